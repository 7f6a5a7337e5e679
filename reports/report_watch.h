// The size question of a stepped report, from the shape of its time grid.
#pragma once

#include <cmath>
#include <cstdint>

#include "data/model.h"
#include "data/report_guard.h"

namespace zeq {

// Grid points sampled to estimate the rows of a large report.
constexpr long kSizeSamples = 4000;

// The grid points of a report: the start hour's hours on the first day, all 24 on the
// others, StepsPerHour(step) points in every hour.
struct GridShape {
  long days = 0;           // days from StartDayNumber up to the last day
  long firstDayHours = 0;  // hours of the first day, from the start hour to 23
  int perHour = 0;
  double Points() const {
    return days <= 0 ? 0.0 : (static_cast<double>(firstDayHours) + (days - 1) * 24.0) * perHour;
  }
};
GridShape ShapeOfGrid(const State& z, float startHour, float lastDay);
// Sets the time fields to grid point `index` (0-based, in walking order) as WalkGrid does.
void SetGridPoint(State& z, const GridShape& g, float startHour, long index);

// The size question for a report on the grid: when even a row at every grid point
// would not make it large, nothing is asked and nothing computed. Otherwise the rows
// are estimated from evenly spread grid points, where rowsAt() tells how many rows the
// point would print, computing nothing that a row depends on later. The question itself
// is the command's `confirm`.
template <typename RowsAt>
void ConfirmGridReportSize(State& z, ReportSizeCheck confirm, float startHour, float lastDay, double bytesPerRow,
                           double mostRowsPerPoint, RowsAt rowsAt) {
  const GridShape g = ShapeOfGrid(z, startHour, lastDay);
  const double points = g.Points();
  const double most = points * mostRowsPerPoint;
  if (most <= kLargeReportRows && most * bytesPerRow <= kLargeReportBytes) return;
  const long total = static_cast<long>(points);
  const long samples = total < kSizeSamples ? total : kSizeSamples;
  double rows = 0;
  for (long s = 0; s < samples; ++s) {
    const long index = static_cast<long>((static_cast<double>(s) + 0.5) * static_cast<double>(total) / samples);
    SetGridPoint(z, g, startHour, index);
    rows += rowsAt();
  }
  confirm(z, samples > 0 ? rows / samples * points : 0.0, bytesPerRow);
}

}  // namespace zeq
