// Guards of a long stepped report: the size question before the work, the watch over
// the streams and the progress line while the grid is walked.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>

#include "data/model.h"

namespace zeq {

// A report is large above either limit; the user is asked before it is made.
constexpr double kLargeReportBytes = 100e6;
constexpr double kLargeReportRows = 1e6;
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

// Asks whether to go on when `rows` rows of `bytesPerRow` bytes make a large report;
// "y" goes on, anything else stops with nothing written (" Report not written").
void ConfirmReportSize(State& z, double rows, double bytesPerRow);

// The size question for a report on the grid: when even a row at every grid point
// would not make it large, nothing is asked and nothing computed. Otherwise the rows
// are estimated from evenly spread grid points, where rowsAt() tells how many rows the
// point would print, computing nothing that a row depends on later.
template <typename RowsAt>
void ConfirmGridReportSize(State& z, float startHour, float lastDay, double bytesPerRow, double mostRowsPerPoint,
                           RowsAt rowsAt) {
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
  ConfirmReportSize(z, samples > 0 ? rows / samples * points : 0.0, bytesPerRow);
}

// Watches the walk of a report's grid. After every grid point it checks the report
// stream and the plot files: a write that failed stops the report at once with
// " Cant write <file>". A report that has run for more than ProgressAfterSeconds shows
// on the console, at most once a second, how many days are done; only when the report
// goes to a file, so that nothing is added to a report on the console.
class GridWatch {
 public:
  GridWatch(State& z, double days);
  void Point() {
    CheckStreams();
    if ((++points_ & 255) == 0) MaybeShowProgress();
  }
  void DayDone() {
    ++daysDone_;
    MaybeShowProgress();
  }

 private:
  void CheckStreams() const;
  void MaybeShowProgress();
  State& z_;
  double days_;
  long daysDone_ = 0;
  unsigned long points_ = 0;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point shown_;
  bool everShown_ = false;
};

}  // namespace zeq
