// Processor use of the idle live mutual display: `zeq M ISS 1` on the sample data at
// a pseudo-terminal with one station added by grid locator, measured over 10 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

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
    const int framesBefore = CountOf(zeq.Output(), " Home QTH\r\n");
    const double cpuBefore = zeq.CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    zeq.ReadFor(kWindowSeconds);
    const double cpuAfter = zeq.CpuSeconds();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int frames = CountOf(zeq.Output(), " Home QTH\r\n") - framesBefore;
    zeq.Type("q");
    int status = 0;
    zeq.WaitExit(10, &status);
    state.counters["cpu_percent"] = 100.0 * (cpuAfter - cpuBefore) / wall;
    state.counters["frames"] = frames;
  }
}

BENCHMARK(BM_IdleMutualDisplayOneSecond)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
