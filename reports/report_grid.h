// The time grid of the stepped reports (prediction, eclipse list, mutual visibility)
// and the time of day of a grid point as the reports print it.
#pragma once

#include <cmath>
#include <cstdint>

#include "data/model.h"
#include "reports/report_watch.h"

namespace zeq {

// Grid points per hour at a step of `stepMinutes`: minutes 0, step, 2 step, ... up to
// 60 minus the step. A step that does not divide 60 leaves the end of the hour out; a
// step above 60 samples nothing. The step is a float, so a step typed in seconds (10 s
// is 1/6 minute) is allowed the rounding of its last bit.
int StepsPerHour(double stepMinutes);

// Walks the grid from StartDayNumber up to `lastDay`: hours from `startHour` on the
// first day (0 on the others) to 23, minutes by Report.StepMinutes. It starts StepCount
// and StepCountAtLastCall at 0; at each point it counts the step in StepCount, sets
// CurrentDayNumber, ClockHour, ClockMinute and CurrentDayFraction, and calls visit().
// A write that failed stops the walk at once; a long walk shows its progress (GridWatch).
// With ReportStepLimit set, the walk ends after that many points.
template <typename Visit>
void WalkGrid(State& z, float startHour, float lastDay, Visit visit) {
  TimeState& t = z.Time;
  StepReportState& r = z.Report;
  const double step = r.StepMinutes;
  const int perHour = StepsPerHour(step);
  r.StepCount = 0;
  r.StepCountAtLastCall = 0;
  GridWatch watch(z, lastDay >= r.StartDayNumber ? std::floor(lastDay - r.StartDayNumber) + 1 : 0);
  long left = z.ReportStepLimit > 0 ? z.ReportStepLimit : -1;
  for (float day = r.StartDayNumber; day <= lastDay; day = static_cast<float>(day + 1.0)) {
    t.CurrentDayNumber = day;
    for (float hour = day == r.StartDayNumber ? startHour : 0.0f; hour <= 23;
         hour = static_cast<float>(hour + 1.0)) {
      t.ClockHour = hour;
      for (int k = 0; k < perHour; ++k) {
        if (left-- == 0) return;
        t.ClockMinute = static_cast<float>(k * step);
        r.StepCount = static_cast<int16_t>(r.StepCount + 1);
        t.CurrentDayFraction = static_cast<float>((hour + t.ClockMinute / 60.0) / 24.0);
        visit();
        watch.Point();
      }
    }
    watch.DayDone();
  }
}

// The time of day of the current grid point (ClockHour and ClockMinute, either of which
// may carry a fraction), rounded to whole minutes or whole seconds and split into
// hours, minutes and seconds, so that a row never reads minute or second 60.
struct TimeOfDay {
  double hour, minute, second;
};
TimeOfDay GridTimeInMinutes(const State& z);
TimeOfDay GridTimeInSeconds(const State& z);

// Prints the grid time as "hhmm" (steps of a minute or more) or "hhmmss" (shorter steps).
void PrintGridTime(const State& z, FILE* stream);
// The same text into `out` (room characters with the terminator).
void FormatGridTime(const State& z, char* out, int room);
// Prints the grid time as "hhmm", the label of the plot files.
void PrintGridHhmm(const State& z, FILE* stream);
// The same "hhmm" into `out` (room characters with the terminator).
void FormatGridHhmm(const State& z, char* out, int room);

// Days from 0h of the report's start day to the grid point.
double DaysSinceStart(const State& z);

}  // namespace zeq
