/*
 * Watches the report stream through its sticky error flag and times the progress line by a steady
 * clock. A failed write ends the run through Fatal, with a message of its own when the report goes
 * to the console.
 */
#include "data/report_guard.h"

#include <cstdio>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"

namespace zeq {

GridWatch::GridWatch(State& z, double days)
    : z_(z), days_(days), start_(std::chrono::steady_clock::now()), shown_(start_) {}

void GridWatch::CheckStreams() const {
  if (std::ferror(z_.ReportStream)) {
    if (z_.ReportStream == z_.ConsoleOut) Fatal("%s", kConsoleWriteFailed);
    Fatal(" Cant write %s: %s\n", z_.ReportName.c_str(), StreamWriteReason(z_.ReportStream).c_str());
  }
}

void GridWatch::MaybeShowProgress() {
  if (z_.ReportStream == z_.ConsoleOut) return;
  const auto now = std::chrono::steady_clock::now();
  const double running = std::chrono::duration<double>(now - start_).count();
  if (running <= z_.ProgressAfterSeconds) return;
  // shown_ starts equal to start_, so without everShown_ a ProgressAfterSeconds below 1 would
  // still hold the first line back for a full second.
  if (everShown_ && std::chrono::duration<double>(now - shown_).count() < 1.0) return;
  everShown_ = true;
  shown_ = now;
  std::fprintf(z_.ConsoleOut, " %ld of %.0f days done\n", daysDone_, days_);
  std::fflush(z_.ConsoleOut);
}

}  // namespace zeq
