// The SGP4/SDP4 model against the Keplerian one: one propagation of each (a near-Earth
// set and a deep-space one), and the AOS/LOS table of the first 50 shipped sets under
// SGP4 as a whole process against the pyephem peer on the same sets at the same instant.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/feed_station.h"
#include "bench/run_zeq.h"
#include "data/model.h"
#include "orbit/calendar.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "shell/startup.h"

namespace {

using zeq::State;
using zeq::bench::FeedStation;
using zeq::bench::SourceFile;

// The first 50 sets of the shipped feed (three lines each).
std::string First50Sets() {
  std::istringstream in(SourceFile("tests/data/amateur.tle"));
  std::string out, line;
  for (int n = 0; n < 150 && std::getline(in, line); ++n) out += line + "\n";
  return out;
}

// One satellite of the feed ready to propagate under `model`, its clock at 27 Nov 2026.
std::unique_ptr<State> Scene(const FeedStation& station, zeq::FixedClock& clock, FILE* sink, zeq::OrbitModel model) {
  auto z = std::make_unique<State>();
  z->ConsoleOut = z->ReportStream = sink;
  z->SystemClock = &clock;
  z->Dirs.DataDir = station.root + "/zeq/";
  z->Dirs.WorkDir = station.root + "/work/";
  char arg0[] = "zeq", arg1[] = "x";  // start-up, then the unknown option ends the run
  char* argv[] = {arg0, arg1, nullptr};
  zeq::RunProgram(*z, 2, argv);
  z->Set.Model = model;
  z->CurrentSatellite = 0;
  zeq::PrepareSatelliteEpoch(*z);
  z->Time.CurrentDayNumber = zeq::DayNumber(2026, 11, 27);
  return z;
}

// PropagateSatellite of the set named `name`, a second later at each iteration.
void Propagate(benchmark::State& state, const char* name, zeq::OrbitModel model) {
  std::istringstream in(SourceFile("tests/data/amateur.tle"));
  std::string title, l1, l2, set;
  while (set.empty() && std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2))
    if (title.rfind(name, 0) == 0) set = title + "\n" + l1 + "\n" + l2 + "\n";
  FeedStation station(set);
  zeq::FixedClock clock(zeq::UtcInstant(2026, 11, 27, 12, 0, 0));
  FILE* sink = std::fopen("/dev/null", "w");
  auto z = Scene(station, clock, sink, model);
  float t = 0.25f;
  for (auto _ : state) {
    t += 1.0f / 86400;
    if (t > 2) t = 0.25f;
    z->Time.CurrentDayFraction = t;
    zeq::PropagateSatellite(*z);
    benchmark::DoNotOptimize(z->Sat.SatPosition[0]);
  }
  std::fclose(sink);
}

void BM_PropagateKeplerNearEarth(benchmark::State& state) { Propagate(state, "ISS", zeq::OrbitModel::Kepler); }
void BM_PropagateSgp4NearEarth(benchmark::State& state) { Propagate(state, "ISS", zeq::OrbitModel::Sgp4); }
void BM_PropagateKeplerDeepSpace(benchmark::State& state) { Propagate(state, "PHASE 3B", zeq::OrbitModel::Kepler); }
void BM_PropagateSdp4DeepSpace(benchmark::State& state) { Propagate(state, "PHASE 3B", zeq::OrbitModel::Sgp4); }
BENCHMARK(BM_PropagateKeplerNearEarth);
BENCHMARK(BM_PropagateSgp4NearEarth);
BENCHMARK(BM_PropagateKeplerDeepSpace);
BENCHMARK(BM_PropagateSdp4DeepSpace);

// `zeq a` under SGP4 on the first 50 sets: the real binary, process start included.
void BM_AosTableSgp4Process(benchmark::State& state) {
  FeedStation station(First50Sets());
  for (auto _ : state) {
    if (!zeq::bench::RunZeq(station.root + "/work", station.root + "/input.txt", {"a"})) {
      state.SkipWithError("zeq a failed");
      return;
    }
  }
}
BENCHMARK(BM_AosTableSgp4Process)->Unit(benchmark::kMillisecond);

// The peer on the same sets from the same station (52 N, 5 E) at the current instant:
// bench/pyephem_next_pass.py under the system's python3 (with python3-ephem).
void BM_PyephemNextPassProcess(benchmark::State& state) {
  FeedStation station(First50Sets());
  const std::string elements = station.root + "/zeq/nasa.dat";
  const std::string script = std::string(ZEQ_SOURCE_DIR) + "/bench/pyephem_next_pass.py";
  for (auto _ : state) {
    char now[32];
    const std::time_t t = std::time(nullptr);
    std::strftime(now, sizeof now, "%Y/%m/%d %H:%M:%S", std::gmtime(&t));
    const std::string command = "/usr/bin/python3 " + script + " " + elements + " 52.0 5.0 '" + now + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the pyephem peer did not run (python3-ephem missing?)");
      return;
    }
  }
}
BENCHMARK(BM_PyephemNextPassProcess)->Unit(benchmark::kMillisecond);

}  // namespace
