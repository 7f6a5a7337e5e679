// Processor use of the idle live mutual display: `zeq M ISS 1` on the sample data at
// a pseudo-terminal with one station added by grid locator, measured over 10 s.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/idle_window.h"
#include "tests/platform/pty_process.h"

namespace {

using zeq::test::CountOf;

void BM_IdleMutualDisplayOneSecond(benchmark::State& state) {
  constexpr double kWindowSeconds = 10.0;
  for (auto _ : state) {
    zeq::test::SampleCopy sample;
    zeq::test::PtyProcess zeq;
    if (!zeq.Start({ZEQ_BINARY, "M", "ISS", "1"}, sample.WorkDir())) {
      state.SkipWithError("cannot start zeq");
      return;
    }
    auto framesAbove = [](int n) {
      return [n](const std::string& out) { return CountOf(out, " Home QTH\r\n") > n; };
    };
    auto prompted = [](const std::string& out) { return out.find(" Grid Locator: ") != std::string::npos; };
    auto added = [](const std::string& out) { return CountOf(out, " FN31pr\r\n") >= 2; };
    if (!zeq.ReadUntil(framesAbove(0), 20) || !zeq.Type("g") || !zeq.ReadUntil(prompted, 10) ||
        !zeq.Type("FN31pr\n") || !zeq.ReadUntil(added, 10)) {
      state.SkipWithError("no frame with the added station");
      return;
    }
    const zeq::bench::IdleWindow idle = zeq::bench::MeasureIdleWindow(zeq, kWindowSeconds, " Home QTH\r\n");
    state.counters["cpu_percent"] = idle.cpuPercent;
    state.counters["frames"] = idle.frames;
  }
}

BENCHMARK(BM_IdleMutualDisplayOneSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
