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

#include "bench/run_zeq.h"
#include "data/model.h"
#include "shell/startup.h"
#include "tests/support/many_sets.h"

namespace {

// The runs read the benchmark's own ../zeq/, whatever ZEQ_DATA the shell has.
const bool kDataVariableCleared = unsetenv("ZEQ_DATA") == 0;

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The feed station's settings (its first eleven lines) with line 12 naming SGP4, or
// without that line: the default Keplerian model.
std::string Settings(bool sgp4) {
  std::istringstream in(ReadSource("sample/feed/zeq.ini"));
  std::string out, line;
  for (int n = 0; n < 11 && std::getline(in, line); ++n) out += line + "\n";
  return sgp4 ? out + "sgp4\n" : out;
}

// The feed station of the sample with `sets` element sets, under /tmp; removed at the end.
struct Station {
  std::string root;
  Station(int sets, bool sgp4) {
    char pattern[] = "/tmp/zeq-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directory(root + "/zeq");
    std::filesystem::create_directory(root + "/work");
    Write("zeq/zeq.ini", Settings(sgp4));
    for (const char* file : {"myqth.dat", "mode.dat"})
      Write(std::string("zeq/") + file, ReadSource(std::string("sample/feed/") + file));
    Write("zeq/nasa.dat", zeq::test::ManyElementSets(ReadSource("tests/data/amateur.tle"), sets));
    Write("input.txt", "");
  }
  ~Station() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  }
};

void BM_FeedAosTable(benchmark::State& state) {
  const Station station(static_cast<int>(state.range(0)), state.range(1) != 0);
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
  const Station station(static_cast<int>(state.range(0)), false);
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
