// Processor use of the idle Sun/Moon display: `zeq c 1` on the sample data at a
// pseudo-terminal, measured over 10 s after start-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tests/platform/pty_process.h"

namespace {

using zeq::test::CountOf;

void BM_IdleSunMoonDisplayOneSecond(benchmark::State& state) {
  constexpr double kWindowSeconds = 10.0;
  for (auto _ : state) {
    zeq::test::SampleCopy sample;
    zeq::test::PtyProcess zeq;
    if (!zeq.Start({ZEQ_BINARY, "c", "1"}, sample.WorkDir())) {
      state.SkipWithError("cannot start zeq");
      return;
    }
    // Start-up and the first frames are not idle time.
    if (!zeq.ReadUntil([](const std::string& out) { return CountOf(out, " Moon: ") >= 2; }, 20)) {
      state.SkipWithError("no frame");
      return;
    }
    const int framesBefore = CountOf(zeq.Output(), " Moon: ");
    const double cpuBefore = zeq.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    zeq.ReadFor(kWindowSeconds);
    const double cpuAfter = zeq.CpuSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int frames = CountOf(zeq.Output(), " Moon: ") - framesBefore;
    zeq.Type("q");
    int status = 0;
    zeq.WaitExit(10, &status);
    state.counters["cpu_percent"] = 100.0 * (cpuAfter - cpuBefore) / wall;
    state.counters["frames"] = frames;
  }
}

BENCHMARK(BM_IdleSunMoonDisplayOneSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
