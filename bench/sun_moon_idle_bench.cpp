// Processor use of the idle Sun/Moon display: `zeq c 1` on the sample data at a
// pseudo-terminal, measured over 10 s after start-up.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/idle_window.h"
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
    const zeq::bench::IdleWindow idle = zeq::bench::MeasureIdleWindow(zeq, kWindowSeconds, " Moon: ");
    state.counters["cpu_percent"] = idle.cpuPercent;
    state.counters["frames"] = idle.frames;
  }
}

BENCHMARK(BM_IdleSunMoonDisplayOneSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
