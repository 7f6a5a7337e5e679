// The pass prediction of a low-orbit satellite over 30 and 366 days at a 30-second step
// (2,880 grid points a day, each one propagation), written to a file, with and without
// plot files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/run_zeq.h"
#include "data/model.h"
#include "platform/clock.h"
#include "shell/startup.h"

namespace {

constexpr double kGridPointsPerDay = 24 * 120;

// The dialogue's answers: the start date, the days, a step of 30 s and the report file.
std::string Answers(int days) { return "11 27 2026\n" + std::to_string(days) + "\n-30\npass.txt\n"; }

std::string IssElements() {
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/tests/data/amateur.tle");
  std::string title, l1, l2;
  while (std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2))
    if (title.rfind("ISS", 0) == 0) return "ISS\n" + l1 + "\n" + l2 + "\n";
  return "";
}

// Data and working directories with the ISS set, a flat horizon at 48 N and the
// dialogue's answers; removed at the end. They lie under /tmp, or under the directory
// ZEQ_BENCH_DIR names: the plot files of a run (570 files, 7 MB) are rewritten by every
// iteration, and on a disk file system the flushes of those rewritten files can cost
// more than the program itself (ZEQ_BENCH_DIR=/dev/shm leaves them out).
struct Scene {
  std::string root;
  Scene(int plotFlag, int days) {
    const char* parent = std::getenv("ZEQ_BENCH_DIR");
    std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/zeq-bench-XXXXXX";
    root = mkdtemp(pattern.data());
    std::filesystem::create_directory(root + "/zeq");
    std::filesystem::create_directory(root + "/work");
    Write("zeq/zeq.ini", "10\n0.5\n0.5\n" + std::to_string(plotFlag) +
                             "\n0\n0\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n");
    Write("zeq/myqth.dat", "BENCH\n48.1\n11.6\n500.0\n0 0\n");
    Write("zeq/nasa.dat", IssElements());
    Write("answers.txt", Answers(days));
  }
  ~Scene() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root + "/" + name, std::ios::binary) << text;
  }
};

void SetRates(benchmark::State& state) {
  const double points = kGridPointsPerDay * static_cast<double>(state.range(1));
  state.counters["propagations_per_second"] =
      benchmark::Counter(points * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// `zeq p ISS` in-process: start-up, loading, the dialogue and the whole report.
void BM_PredictionInProcess(benchmark::State& state) {
  const Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  zeq::FixedClock clock(zeq::UtcInstant(2026, 11, 27, 12, 0, 0));
  FILE* sink = std::fopen("/dev/null", "w");
  char arg0[] = "zeq", arg1[] = "p", arg2[] = "ISS";
  char* argv[] = {arg0, arg1, arg2, nullptr};
  for (auto _ : state) {
    auto z = std::make_unique<zeq::State>();
    FILE* answers = std::fopen((scene.root + "/answers.txt").c_str(), "r");
    z->ConsoleIn = answers;
    z->ConsoleOut = sink;
    z->ReportStream = sink;
    z->SystemClock = &clock;
    z->Dirs.DataDir = scene.root + "/zeq/";
    z->Dirs.WorkDir = scene.root + "/work/";
    const int status = zeq::RunProgram(*z, 3, argv);
    std::fclose(answers);
    if (status != 0) {
      state.SkipWithError("zeq p failed");
      break;
    }
  }
  SetRates(state);
  std::fclose(sink);
}
BENCHMARK(BM_PredictionInProcess)
    ->ArgNames({"PlotFlag", "days"})
    ->ArgsProduct({{0, 1}, {30, 366}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The real binary, process start included, the answers on its standard input.
void BM_PredictionProcess(benchmark::State& state) {
  const Scene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const std::string work = scene.root + "/work";
  const std::string answers = scene.root + "/answers.txt";
  for (auto _ : state) {
    if (!zeq::bench::RunZeq(work, answers, {"p", "ISS"})) {
      state.SkipWithError("zeq p failed");
      return;
    }
  }
  SetRates(state);
}
BENCHMARK(BM_PredictionProcess)
    ->ArgNames({"PlotFlag", "days"})
    ->ArgsProduct({{0, 1}, {30, 366}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
