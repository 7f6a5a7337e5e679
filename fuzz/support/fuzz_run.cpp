/*
 * Gives each fuzz input a fresh run of the whole program on disk files, with a scripted console, a
 * scripted keyboard and a fixed clock. Constructing a Run empties the shared private directories
 * and writes a standard data set, over which a target lays its own input. Prepare then builds a
 * new State on those directories, Program runs a command line on it, and Propagate computes every
 * loaded satellite from every loaded station. A broken expectation aborts the process, so the
 * fuzzer sees it as a crash.
 */
#include "fuzz/support/fuzz_run.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "shell/startup.h"
#include "sky/sun.h"

namespace zeq::fuzz {

namespace fs = std::filesystem;

const char* const kSettings =
    "10\n"
    "0.5\n"
    "0.5\n"
    "0\n"
    "0\n"
    "0\n"
    "145.9 2401.0\n"
    "1.0 1.0\n"
    "0.0 0.0\n"
    "290.0 290.0\n"
    "1.0\n";

const char* const kHome =
    "FUZZ\n"
    "40.0\n"
    "-90.0\n"
    "200.0\n"
    "0 5\n"
    "180 10\n";

// In each block a row starts where the row before it ends, from 0 to 256 without a gap. Only two
// satellites have a block, so the rest of the five standard sets run without one.
const char* const kModes =
    "Satellite: AO-7\n"
    "145.9775 0 0\n"
    "0 128 B\n"
    "128 256 A\n"
    "Satellite: AO-10\n"
    "145.810 240 -5\n"
    "0 10 ---\n"
    "10 240 B\n"
    "240 256 ---\n";

// Tokyo stands after the end mark, so the list also holds a station outside the marked block.
const char* const kLocations =
    "starthere\n"
    "51.5 -0.13 20 city London\n"
    "-33.87 151.21 40 city Sydney\n"
    "stophere\n"
    "35.68 139.69 40 city Tokyo\n";

const char* const kKeplerSets =
    "Satellite: AO-7\n"
    "Catalog number: 7530\n"
    "Epoch time:     26328.55633844\n"
    "Element set:    999\n"
    "Inclination:    101.9864 deg\n"
    "RA of node:     343.4523 deg\n"
    "Eccentricity:   0.0012238\n"
    "Arg of perigee: 184.2864 deg\n"
    "Mean anomaly:   327.4930 deg\n"
    "Mean motion:    12.53700728 rev/day\n"
    "Decay rate:     -4.0e-07 rev/day^2\n"
    "Epoch rev:      38061\n"
    "Checksum:       300\n"
    "\n"
    "Satellite: ISS\n"
    "Catalog number: 25544\n"
    "Epoch time:     26328.51782528\n"
    "Element set:    999\n"
    "Inclination:    51.6322 deg\n"
    "RA of node:     267.8467 deg\n"
    "Eccentricity:   0.0003894\n"
    "Arg of perigee: 240.9519 deg\n"
    "Mean anomaly:   119.1075 deg\n"
    "Mean motion:    15.49340543 rev/day\n"
    "Decay rate:     1.0468e-04 rev/day^2\n"
    "Epoch rev:      54233\n";

namespace {

// The process's private directory: $TMPDIR, else /dev/shm (the staged writer syncs
// every file it writes: on a memory file system that costs nothing), else /tmp.
struct Directory {
  // Holds no trailing slash; Data and WorkDir add theirs, since file names are appended to them
  // directly.
  std::string root;
  Directory() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string base = tmp && *tmp ? tmp : (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string pattern = base + "/zeq-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so the buffer must be writable and root is taken
    // only after it succeeds.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + base);
    root = pattern;
    // The time zone is fixed, so local and UTC fields are the same on every machine.
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the TZ value set just before.
    tzset();
  }
  // Runs at a normal exit only: after an abort the directory and the files of the failing input
  // stay behind. Errors go to the ignored code because a destructor must not throw.
  ~Directory() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  std::string Data() const { return root + "/zeq/"; }
  std::string WorkDir() const { return root + "/work/"; }
};

// Created on first use and shared by every Run of the process, so two Runs alive at once would use
// the same files.
Directory& Dirs() {
  static Directory d;
  return d;
}

// The console output of every execution: thrown away, in large writes; on the error
// stream with ZEQ_FUZZ_SHOW set (to see what one input does).
FILE* Discard() {
  static FILE* f = [] {
    if (std::getenv("ZEQ_FUZZ_SHOW")) return stderr;
    FILE* n = std::fopen("/dev/null", "w");
    if (!n) throw std::runtime_error("cannot open /dev/null");
    std::setvbuf(n, nullptr, _IOFBF, 1 << 16);
    return n;
  }();
  return f;
}

void WriteBytes(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

// Read from the source tree once per process; later executions use the copy in memory.
const std::string& TestElements() {
  static const std::string text = [] {
    std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/tests/data/amateur.tle", std::ios::binary);
    if (!in) throw std::runtime_error("missing tests/data/amateur.tle");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return text;
}

}  // namespace

// The same instant for every run, so an input that depends on today's date gives the same result
// each time it is replayed.
std::time_t FixedInstant() { return UtcInstant(2026, 11, 25, 12, 0, 0); }

// Works on groups of three lines, a name and two element lines. A name line takes the given name
// unchanged, even an empty one; past the end of `names` it is cut to the text in its parentheses,
// so "OSCAR 10 (AO-10)" would become "AO-10".
std::string ElementSets(int count, const std::vector<std::string>& names) {
  std::istringstream in(TestElements());
  std::string line, out;
  for (int i = 0; i < count * 3 && std::getline(in, line); ++i) {
    if (i % 3 == 0) {
      const size_t set = static_cast<size_t>(i / 3);
      const size_t open = line.find('('), close = line.find(')');
      if (set < names.size())
        line = names[set];
      else if (open != std::string::npos && close > open)
        line = line.substr(open + 1, close - open - 1);
    }
    out += line + "\n";
  }
  return out;
}

// An empty line counts as an empty name. With fewer lines than sets, the remaining sets keep their
// names from the element file.
std::string NamedElementSets(int count, const std::string& nameLines) {
  std::vector<std::string> names;
  std::istringstream in(nameLines);
  for (std::string line; static_cast<int>(names.size()) < count && std::getline(in, line);) names.push_back(line);
  return ElementSets(count, names);
}

// Always returns exactly `parts` strings, so callers index them unchecked; missing ones are empty.
// The last part takes all that is left, form feeds included: "a\fb\fc" in two parts gives "a" and
// "b\fc".
std::vector<std::string> Split(const uint8_t* data, size_t size, int parts) {
  std::vector<std::string> out(static_cast<size_t>(parts));
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  for (int i = 0; i < parts; ++i) {
    const char* cut = p;
    if (i + 1 < parts)
      while (cut < end && *cut != '\f') ++cut;
    else
      cut = end;
    out[static_cast<size_t>(i)].assign(p, cut);
    p = cut < end ? cut + 1 : end;
  }
  return out;
}

void Require(bool holds, const char* message) {
  if (holds) return;
  std::fprintf(stderr, "zeq fuzz: %s\n", message);
  std::abort();
}

bool NamesAPath(const std::string& text) { return text.find('/') != std::string::npos; }

// Clears what the previous input left, files the program wrote included, so that a result depends
// on the current input alone.
Run::Run() {
  const Directory& d = Dirs();
  for (const std::string& dir : {d.Data(), d.WorkDir()}) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directory(dir);
  }
  Data("zeq.ini", kSettings);
  Data("myqth.dat", kHome);
  Data("nasa.dat", ElementSets(5));
  Data("mode.dat", kModes);
  Data("qth.dat", kLocations);
}

Run::~Run() { CloseConsole(); }

void Run::Data(const char* name, const std::string& contents) { WriteBytes(Dirs().Data() + name, contents); }
void Run::RemoveData(const char* name) {
  std::error_code ignored;
  fs::remove(Dirs().Data() + name, ignored);
}
void Run::Work(const char* name, const std::string& contents) { WriteBytes(Dirs().WorkDir() + name, contents); }
bool Run::DataExists(const char* name) const { return fs::exists(Dirs().Data() + name); }
bool Run::WorkExists(const char* name) const { return fs::exists(Dirs().WorkDir() + name); }
// A missing file reads as an empty string, so ask WorkExists first where the difference matters.
std::string Run::ReadWork(const char* name) const {
  std::ifstream in(Dirs().WorkDir() + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Clearing the pointer lets Prepare and the destructor both call this without closing a stream
// twice.
void Run::CloseConsole() {
  if (in_) std::fclose(in_);
  in_ = nullptr;
}

// Files stay as they are, but the State is replaced: references from an earlier Prepare are dead
// afterwards. The old stream is closed first because it reads straight from console_, which is
// about to change.
State& Run::Prepare(const std::string& console, const std::string& keys) {
  CloseConsole();
  console_ = console;
  // fmemopen refuses an empty buffer: an empty console is /dev/null, at its end at once.
  in_ = console_.empty() ? std::fopen("/dev/null", "r") : fmemopen(console_.data(), console_.size(), "r");
  if (!in_) throw std::runtime_error("cannot open the console input");
  // The State gets plain pointers to the clock and the keyboard, so the Run owns them for as long
  // as the State is in use.
  clock_ = std::make_unique<FixedClock>(FixedInstant());
  keys_ = std::make_unique<ScriptedKeyboard>(1, keys);
  state_ = std::make_unique<State>();
  State& z = *state_;
  z.ConsoleIn = in_;
  z.ConsoleOut = Discard();
  z.ReportStream = z.ConsoleOut;
  z.SystemClock = clock_.get();
  z.Keys = keys_.get();
  z.Dirs.DataDir = Dirs().Data();
  z.Dirs.WorkDir = Dirs().WorkDir();
  z.ReportStepLimit = kReportSteps;
  return z;
}

// Needs a Prepare before it, as it runs on the current State. For {"p", "AO-10"} the program sees
// an argument count of 3, "zeq" first, and a closing null that is not counted.
int Run::Program(const std::vector<std::string>& words) {
  std::vector<std::string> all{"zeq"};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must not grow or change from here on.
  for (std::string& w : all) argv.push_back(w.data());
  argv.push_back(nullptr);
  return RunProgram(*state_, static_cast<int>(all.size()), argv.data());
}

namespace {

// What loaded must give numbers: a look angle that is not finite is a wrong result
// that no sanitizer sees, so it stops the run like a crash, with the satellite named.
void RequireFinite(const State& z, const char* what, double v) {
  if (std::isfinite(v)) return;
  std::fprintf(stderr, "zeq fuzz: %s of satellite %d (%s) from station %d is %g\n", what, z.CurrentSatellite,
               z.SatelliteTable[z.CurrentSatellite].Name, z.CurrentQth, v);
  std::abort();
}

}  // namespace

// Both last indexes are inclusive, so a table whose last index is -1 is passed over. The epoch,
// attitude and position steps depend on the satellite alone and run once for it; the rest is
// repeated for each station.
void Run::Propagate(State& z) {
  for (int16_t s = 0; s <= z.SatelliteLast; ++s) {
    z.CurrentSatellite = s;
    PrepareSatelliteEpoch(z);
    ComputeAttitudeVector(z);
    PropagateSatellite(z);
    for (int16_t q = 0; q <= z.QthLast; ++q) {
      z.CurrentQth = q;
      ComputeLookAngles(z);
      UpdateSunIllumination(z);
      ComputeSquintAndRangeRate(z);
      // The mode is looked up before the squint is adjusted for it, so the squint checked below is
      // the adjusted one.
      FindActiveMode(z);
      AdjustSquintForMode(z);
      const LookAngles& l = z.Look;
      RequireFinite(z, "azimuth", l.Azimuth);
      RequireFinite(z, "elevation", l.Elevation);
      RequireFinite(z, "range", l.Range);
      RequireFinite(z, "range rate", l.RangeRate);
      RequireFinite(z, "squint", l.Squint);
      RequireFinite(z, "mean anomaly", l.MeanAnomaly256);
      RequireFinite(z, "Doppler shift", DopplerShift(z, z.Current().BeaconFrequency));
    }
  }
}

// Starts from a new State, which reads the files as they are now. A nonzero status is returned
// without propagating, and callers use it to tell whether the files loaded.
int Run::TableAndPropagation() {
  State& z = Prepare();
  const int status = Program({"a"});
  if (status == 0) Propagate(z);  // the table prepared the observers
  return status;
}

}  // namespace zeq::fuzz
