// `zeq a` on a full satellite table: 1000 element sets made from the shipped feed, run
// as the real binary (process start, loading, setup and one rise/set search per set).
// Target: under 0.5 s for the 1000 sets.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/run_zeq.h"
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

// The feed station of the sample with `sets` element sets, under /tmp; removed at the end.
struct Station {
  std::string root;
  explicit Station(int sets) {
    char pattern[] = "/tmp/zeq-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directory(root + "/zeq");
    std::filesystem::create_directory(root + "/work");
    for (const char* file : {"zeq.ini", "myqth.dat", "mode.dat"})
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
  const Station station(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!zeq::bench::RunZeq(station.root + "/work", station.root + "/input.txt", {"a"})) {
      state.SkipWithError("zeq a failed");
      return;
    }
  }
  state.counters["sets_per_second"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FeedAosTable)->ArgName("sets")->Arg(50)->Arg(57)->Arg(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
