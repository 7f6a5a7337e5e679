// Processor use of an idle live display running at a pseudo-terminal.
#pragma once

#include <chrono>
#include <string>

#include "tests/platform/pty_process.h"

namespace zeq::bench {

struct IdleWindow {
  double cpuPercent;  // percent of one core over the window
  int frames;         // frames drawn in the window (occurrences of the marker)
};

// Reads the display's output for `seconds`, counting the frames by `marker`, then ends
// the display with q.
inline IdleWindow MeasureIdleWindow(test::PtyProcess& zeq, double seconds, const std::string& marker) {
  const int framesBefore = test::CountOf(zeq.Output(), marker);
  const double cpuBefore = zeq.CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  zeq.ReadFor(seconds);
  const double cpuAfter = zeq.CpuSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int frames = test::CountOf(zeq.Output(), marker) - framesBefore;
  zeq.Type("q");
  int status = 0;
  zeq.WaitExit(10, &status);
  return {100.0 * (cpuAfter - cpuBefore) / wall, frames};
}

}  // namespace zeq::bench
