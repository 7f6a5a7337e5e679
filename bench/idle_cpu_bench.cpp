// Processor use of an idle live table: `zeq R 1` on the sample data at a
// pseudo-terminal, measured over 10 s after start-up, with the delay of each redraw
// after the second it belongs to.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <chrono>
#include <ctime>
#include <string>

#include "tests/platform/pty_process.h"

namespace {

using zeq::test::CountOf;

// Milliseconds past the last whole second of the system clock.
double MillisecondsIntoSecond() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_nsec / 1e6;
}

void BM_IdleLiveTableOneSecond(benchmark::State& state) {
  constexpr double kWindowSeconds = 10.0;
  for (auto _ : state) {
    zeq::test::SampleCopy sample;
    zeq::test::PtyProcess zeq;
    if (!zeq.Start({ZEQ_BINARY, "R", "1"}, sample.WorkDir())) {
      state.SkipWithError("cannot start zeq");
      return;
    }
    // Start-up and the first redraws are not idle time.
    if (!zeq.ReadUntil([](const std::string& out) { return CountOf(out, "\x1b[2J") >= 2; }, 20)) {
      state.SkipWithError("no redraw");
      return;
    }
    const double cpuBefore = zeq.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    int redraws = 0;
    double worstLag = 0;
    for (;;) {
      const double left =
          kWindowSeconds - std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      if (left <= 0) break;
      const int seen = CountOf(zeq.Output(), "\x1b[2J");
      if (zeq.ReadUntil([seen](const std::string& out) { return CountOf(out, "\x1b[2J") > seen; }, left)) {
        ++redraws;
        const double lag = MillisecondsIntoSecond();
        if (lag > worstLag) worstLag = lag;
      }
    }
    const double cpuAfter = zeq.CpuSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    zeq.Type("q");
    int status = 0;
    zeq.WaitExit(10, &status);
    state.counters["cpu_percent"] = 100.0 * (cpuAfter - cpuBefore) / wall;
    state.counters["redraws"] = redraws;
    state.counters["worst_redraw_lag_ms"] = worstLag;
  }
}

BENCHMARK(BM_IdleLiveTableOneSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
