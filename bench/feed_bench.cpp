// `zeq a` on a full satellite table: 1000 element sets made from the shipped feed, run
// as the real binary (process start, loading, setup and one rise/set search per set),
// under the default Keplerian model and under SGP4 (sgp4:1).
// Target: under 0.5 s for the 1000 sets. Beside it, start-up in-process up to the
// refusal of an unknown option (`zeq x`), whose whole process bench/time_processes.py
// times against a C program that does nothing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/feed_station.h"
#include "bench/run_zeq.h"
#include "data/model.h"
#include "shell/startup.h"
#include "tests/support/many_sets.h"

namespace {

// The runs read the benchmark's own ../zeq/, whatever ZEQ_DATA the shell has.
const bool kDataVariableCleared = unsetenv("ZEQ_DATA") == 0;

// `sets` element sets made from the shipped feed.
std::string ManySets(int sets) {
  return zeq::test::ManyElementSets(zeq::bench::SourceFile("tests/data/amateur.tle"), sets);
}

void BM_FeedAosTable(benchmark::State& state) {
  const zeq::bench::FeedStation station(ManySets(static_cast<int>(state.range(0))), state.range(1) != 0);
  for (auto _ : state) {
    if (!zeq::bench::RunZeq(station.root + "/work", station.root + "/input.txt", {"a"})) {
      state.SkipWithError("zeq a failed");
      return;
    }
  }
  state.counters["sets_per_second"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FeedAosTable)
    ->ArgNames({"sets", "sgp4"})
    ->ArgsProduct({{50, 57, 1000}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The settings, the home station, the sets with the feed station's mode.dat and the
// satellites' derived values, on a fresh state, then the refusal.
void BM_StartUpRefusedOption(benchmark::State& state) {
  const zeq::bench::FeedStation station(ManySets(static_cast<int>(state.range(0))), false);
  FILE* sink = std::fopen("/dev/null", "w");
  char arg0[] = "zeq", arg1[] = "x";
  char* argv[] = {arg0, arg1, nullptr};
  for (auto _ : state) {
    // A fresh state for every run, as a process starts with; zeroing it is not timed.
    state.PauseTiming();
    auto z = std::make_unique<zeq::State>();
    z->ConsoleOut = sink;
    z->ReportStream = sink;
    z->Dirs.DataDir = station.root + "/zeq/";
    z->Dirs.WorkDir = station.root + "/work/";
    state.ResumeTiming();
    if (zeq::RunProgram(*z, 2, argv) != 255) {
      state.SkipWithError("zeq x was not refused");
      break;
    }
  }
  std::fclose(sink);
}
BENCHMARK(BM_StartUpRefusedOption)->ArgName("sets")->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
