/*
 * Counts a report's grid points and turns a point number back into a date and time without walking
 * the points before it, provided SetGridPoint gets the same start hour that shaped the grid.
 */
#include "reports/report_watch.h"

#include <cmath>

#include "reports/report_grid.h"

namespace zeq {

GridShape ShapeOfGrid(const State& z, float startHour, float lastDay) {
  GridShape g;
  const double start = z.Report.StartDayNumber;
  g.days = lastDay >= start ? static_cast<long>(std::floor(lastDay - start)) + 1 : 0;
  g.firstDayHours = startHour <= 23 ? static_cast<long>(std::floor(23.0 - startHour)) + 1 : 0;
  g.perHour = StepsPerHour(z.Report.StepMinutes);
  return g;
}

void SetGridPoint(State& z, const GridShape& g, float startHour, long index) {
  TimeState& t = z.Time;
  const long firstDayPoints = g.firstDayHours * g.perHour;
  double day = z.Report.StartDayNumber;
  double hour;
  long k;
  if (index < firstDayPoints) {
    hour = startHour + static_cast<double>(index / g.perHour);
    k = index % g.perHour;
  } else {
    // Later days begin at hour 0. With start hour 22 and 4 points an hour the first day holds 8
    // points, so index 13 gives j = 5: the next day, hour 1, k = 1.
    const long j = index - firstDayPoints;
    const long perDay = 24L * g.perHour;
    day += 1.0 + static_cast<double>(j / perDay);
    hour = static_cast<double>((j % perDay) / g.perHour);
    k = j % g.perHour;
  }
  t.CurrentDayNumber = static_cast<float>(day);
  t.ClockHour = static_cast<float>(hour);
  t.ClockMinute = static_cast<float>(k * static_cast<double>(z.Report.StepMinutes));
  t.CurrentDayFraction = static_cast<float>((t.ClockHour + t.ClockMinute / 60.0) / 24.0);
}

}  // namespace zeq
