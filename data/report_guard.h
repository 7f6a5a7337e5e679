// Guards of a long report: the size question before the work, and the watch over the
// report's streams with the progress line while it is written.
#pragma once

#include <chrono>

#include "data/model.h"

namespace zeq {

// A report is large above either limit; the user is asked before it is made.
constexpr double kLargeReportBytes = 100e6;
constexpr double kLargeReportRows = 1e6;

// The size question of a report, asked by the command before the report is made (the
// console's ConfirmReportSize): the builders below the commands only say how large the
// report will be, and a refused size stops the run.
using ReportSizeCheck = void (*)(State& z, double rows, double bytesPerRow);

// Watches a report while it is written. After every point (a grid point, a row) it
// checks the report stream: a write that failed stops the report at once with
// " Cant write <file>: <reason>" (a plot file that fails only drops the plot files, at
// the end of its block). A report that has run for more than ProgressAfterSeconds shows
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
