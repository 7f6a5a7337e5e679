/*
 * Sets how many points an hour of the grid has and turns the point WalkGrid leaves in z.Time into
 * text. The clock is rounded to one whole count of minutes or seconds before it is split, and the
 * Print functions send what the Format functions build. The state is only read.
 */
#include "reports/report_grid.h"

#include <cmath>
#include <cstdio>

#include "platform/fixed_format.h"

namespace zeq {

int StepsPerHour(double stepMinutes) {
  // Written as a negation so that a NaN step also gives 0.
  if (!(stepMinutes > 0)) return 0;
  // The count of k with (k + 1) x step <= 60, allowing the rounding of a float step.
  constexpr double kAllowance = 1e-6;
  // A 10 s step held as a float is slightly above 1/6, so 60 / step is about 359.99999; the
  // allowance lifts it past 360 before the floor.
  return static_cast<int>(std::floor(60.0 * (1.0 + kAllowance) / stepMinutes));
}

namespace {

// Minutes since 0h of the grid point's day.
double MinutesOfDay(const State& z) { return static_cast<double>(z.Time.ClockHour) * 60.0 + z.Time.ClockMinute; }

}  // namespace

TimeOfDay GridTimeInMinutes(const State& z) {
  // nearbyint rounds halves to even, as printf does with a minute of 5.5.
  const double total = std::nearbyint(MinutesOfDay(z));
  // 10:59.5 is 659.5, rounded to 660, hence 11:00. 23:59.5 gives hour 24, as the day is not
  // carried.
  const double hour = std::floor(total / 60.0);
  return {hour, total - hour * 60.0, 0.0};
}

TimeOfDay GridTimeInSeconds(const State& z) {
  const double total = std::nearbyint(MinutesOfDay(z) * 60.0);
  const double hour = std::floor(total / 3600.0);
  const double minute = std::floor((total - hour * 3600.0) / 60.0);
  return {hour, minute, total - hour * 3600.0 - minute * 60.0};
}

void PrintGridTime(const State& z, FILE* stream) {
  char text[kFixedRoom];
  FormatGridTime(z, text, sizeof text);
  std::fputs(text, stream);
}

void PrintGridHhmm(const State& z, FILE* stream) {
  char text[kFixedRoom];
  FormatGridHhmm(z, text, sizeof text);
  std::fputs(text, stream);
}

void FormatGridHhmm(const State& z, char* out, int room) {
  const TimeOfDay t = GridTimeInMinutes(z);
  if (room >= 5 && FormatTwoDigits(out, t.hour) && FormatTwoDigits(out + 2, t.minute)) {
    out[4] = '\0';
    return;
  }
  // Starts again at out[0], overwriting digits a half-successful attempt left.
  std::snprintf(out, static_cast<size_t>(room), "%02.0f%02.0f", t.hour, t.minute);
}

void FormatGridTime(const State& z, char* out, int room) {
  if (z.Report.StepMinutes >= 1) {
    FormatGridHhmm(z, out, room);
    return;
  }
  const TimeOfDay t = GridTimeInSeconds(z);
  if (room >= 7 && FormatTwoDigits(out, t.hour) && FormatTwoDigits(out + 2, t.minute) &&
      FormatTwoDigits(out + 4, t.second)) {
    out[6] = '\0';
    return;
  }
  std::snprintf(out, static_cast<size_t>(room), "%02.0f%02.0f%02.0f", t.hour, t.minute, t.second);
}

double DaysSinceStart(const State& z) {
  const TimeState& t = z.Time;
  // Uses the unrounded clock: 06:00 on the second day gives 0.25 + 1 = 1.25.
  return (t.ClockHour + t.ClockMinute / 60.0) / 24.0 + (static_cast<double>(t.CurrentDayNumber) - z.Report.StartDayNumber);
}

}  // namespace zeq
