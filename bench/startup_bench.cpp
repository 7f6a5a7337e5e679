// Start-up in-process, up to the refusal of an unknown option (`zeq x`): the settings,
// the home station, the element sets of the shipped feed (its first 50, or 1000 made
// from it) with the feed station's mode.dat, and the satellites' derived values. The
// process start of the same command is timed whole by bench/time_processes.py.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/model.h"
#include "shell/startup.h"
#include "tests/support/many_sets.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A data directory under /tmp with `sets` element sets; removed at the end.
struct DataDirectory {
  std::string root;
  explicit DataDirectory(int sets) {
    char pattern[] = "/tmp/zeq-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directory(root + "/zeq");
    for (const char* file : {"zeq.ini", "myqth.dat", "mode.dat"})
      Write(std::string("zeq/") + file, ReadSource(std::string("sample/feed/") + file));
    Write("zeq/nasa.dat", zeq::test::ManyElementSets(ReadSource("tests/data/amateur.tle"), sets));
  }
  ~DataDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  }
};

void BM_StartUpRefusedOption(benchmark::State& state) {
  const DataDirectory data(static_cast<int>(state.range(0)));
  FILE* sink = std::fopen("/dev/null", "w");
  char arg0[] = "zeq", arg1[] = "x";
  char* argv[] = {arg0, arg1, nullptr};
  for (auto _ : state) {
    // A fresh state for every run, as a process starts with; zeroing it is not timed.
    state.PauseTiming();
    auto z = std::make_unique<zeq::State>();
    z->ConsoleOut = sink;
    z->ReportStream = sink;
    z->Dirs.DataDir = data.root + "/zeq/";
    z->Dirs.WorkDir = data.root + "/";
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
