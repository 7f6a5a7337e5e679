// Propagation, the rise/set search and the whole AOS/LOS table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/feed_station.h"
#include "bench/run_zeq.h"
#include "data/model.h"
#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "orbit/search.h"
#include "platform/clock.h"
#include "shell/startup.h"

// Counts operator new calls, so that a benchmark can show it allocates nothing. Weak, so
// that another counting definition in the same program takes precedence without a clash.
namespace {
std::atomic<long> g_allocations{0};
}
__attribute__((weak)) void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((weak)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((weak)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zeq::State;

// The first `count` shipped element sets, or the one whose name line starts with `name`.
std::string ElementSets(int count, const std::string& name = "") {
  std::istringstream in(zeq::bench::SourceFile("tests/data/amateur.tle"));
  std::string title, l1, l2, out;
  for (int n = 0; n < count && std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2);) {
    if (!name.empty() && title.compare(0, name.size(), name) != 0) continue;
    out += title + "\n" + l1 + "\n" + l2 + "\n";
    ++n;
  }
  return out;
}

// A data directory and working directory under /tmp, removed at the end.
struct Sandbox {
  std::string root;
  Sandbox() {
    char pattern[] = "/tmp/zeq-bench-XXXXXX";
    root = mkdtemp(pattern);
    std::filesystem::create_directory(root + "/zeq");
    std::filesystem::create_directory(root + "/work");
  }
  ~Sandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(root + "/zeq/" + name, std::ios::binary) << text;
  }
  void WriteStandard(const std::string& elements) const {
    Write("zeq.ini", "10\n0.5\n0.5\n0\n0\n0\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n");
    Write("myqth.dat", "BENCH\n48.1\n11.6\n500.0\n0 0\n");
    Write("nasa.dat", elements);
  }
};

// Starts the program in-process up to the loaded, prepared satellites (no command).
// A fresh state on the sandbox's directories, the clock, and output into `sink`.
std::unique_ptr<State> WiredState(const Sandbox& box, zeq::FixedClock& clock, FILE* sink) {
  auto z = std::make_unique<State>();
  z->ConsoleOut = sink;
  z->ReportStream = sink;
  z->SystemClock = &clock;
  z->Dirs.DataDir = box.root + "/zeq/";
  z->Dirs.WorkDir = box.root + "/work/";
  return z;
}

std::unique_ptr<State> LoadedState(const Sandbox& box, zeq::FixedClock& clock, FILE* sink) {
  auto z = WiredState(box, clock, sink);
  // "zeq x": start-up runs completely, then the unknown option ends the run.
  char arg0[] = "zeq", arg1[] = "x";
  char* argv[] = {arg0, arg1, nullptr};
  zeq::RunProgram(*z, 2, argv);
  return z;
}

// ISS from Munich, ready to propagate.
std::unique_ptr<State> IssScene(const Sandbox& box, zeq::FixedClock& clock, FILE* sink) {
  box.WriteStandard(ElementSets(1, "ISS"));
  auto z = LoadedState(box, clock, sink);
  zeq::PrepareObservers(*z);
  z->CurrentQth = 0;
  z->CurrentSatellite = 0;
  zeq::PrepareSatelliteEpoch(*z);
  z->Time.CurrentDayNumber = zeq::DayNumber(2026, 11, 27);
  return z;
}

// Runs `sample` on the ISS from Munich once per iteration, a second later each time
// over two days; counts what it allocates.
template <typename Sample>
void SampleIssEverySecond(benchmark::State& state, Sample sample) {
  Sandbox box;
  zeq::FixedClock clock(zeq::UtcInstant(2026, 11, 27, 12, 0, 0));
  FILE* sink = std::fopen("/dev/null", "w");
  auto z = IssScene(box, clock, sink);
  float t = 0.25f;
  const long before = g_allocations.load();
  for (auto _ : state) {
    t += 1.0f / 86400;
    if (t > 2) t = 0.25f;
    z->Time.CurrentDayFraction = t;
    sample(*z);
  }
  state.counters["allocations"] = static_cast<double>(g_allocations.load() - before);
  std::fclose(sink);
}

void BM_PropagateAndLookAngles(benchmark::State& state) {
  SampleIssEverySecond(state, [](State& z) {
    zeq::PropagateSatellite(z);
    zeq::ComputeLookAngles(z);
    benchmark::DoNotOptimize(z.Look.Elevation);
    benchmark::DoNotOptimize(z.Look.Azimuth);
  });
}
BENCHMARK(BM_PropagateAndLookAngles);

void BM_FindAosFindLos(benchmark::State& state) {
  Sandbox box;
  zeq::FixedClock clock(zeq::UtcInstant(2026, 11, 27, 12, 0, 0));
  FILE* sink = std::fopen("/dev/null", "w");
  auto z = IssScene(box, clock, sink);
  std::mt19937 random(42);
  std::uniform_real_distribution<float> day(0, 1);
  std::vector<float> starts(256);
  for (float& s : starts) s = day(random);

  auto start = [&](float t) {
    z->Time.CurrentDayFraction = t;
    zeq::PropagateSatellite(*z);
    zeq::ComputeLookAngles(*z);
  };
  size_t i = 0;
  for (auto _ : state) {
    start(starts[i++ % starts.size()]);
    benchmark::DoNotOptimize(zeq::FindAos(*z));
    benchmark::DoNotOptimize(zeq::FindLos(*z));
  }
  std::fclose(sink);
}
BENCHMARK(BM_FindAosFindLos);

// `zeq a` in-process on the shipped element file (57 sets, of which the program loads
// the first 50): start-up, loading and the whole table.
void BM_AosTableInProcess(benchmark::State& state) {
  Sandbox box;
  box.WriteStandard(zeq::bench::SourceFile("tests/data/amateur.tle"));
  zeq::FixedClock clock(zeq::UtcInstant(2026, 11, 27, 12, 0, 0));
  FILE* sink = std::fopen("/dev/null", "w");
  char arg0[] = "zeq", arg1[] = "a";
  char* argv[] = {arg0, arg1, nullptr};
  for (auto _ : state) {
    auto z = WiredState(box, clock, sink);
    benchmark::DoNotOptimize(zeq::RunProgram(*z, 2, argv));
  }
  std::fclose(sink);
}
BENCHMARK(BM_AosTableInProcess)->Unit(benchmark::kMillisecond);

// The real binary: `zeq a` on the same file, output to /dev/null, process start included.
void BM_AosTableProcess(benchmark::State& state) {
  Sandbox box;
  box.WriteStandard(zeq::bench::SourceFile("tests/data/amateur.tle"));
  const std::string work = box.root + "/work";
  for (auto _ : state) {
    if (!zeq::bench::RunZeq(work, "/dev/null", {"a"})) {
      state.SkipWithError("zeq a failed");
      return;
    }
  }
}
BENCHMARK(BM_AosTableProcess)->Unit(benchmark::kMillisecond);

}  // namespace
