// One fuzz execution: a private throw-away data set (data and working directories in
// a temporary directory, emptied before every execution), a fixed clock, the console
// typed from memory and the console output thrown away.
//
// A fuzz target is one file fuzz/<name>.cpp that defines LLVMFuzzerTestOneInput with
// these helpers, and its seed inputs are the folder fuzz/corpus/<name>/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/model.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace zeq::fuzz {

// The instant every execution runs at: a day after the epochs of the seed elements.
std::time_t FixedInstant();

// A small but real data set, written by Run's constructor.
extern const char* const kSettings;    // zeq.ini
extern const char* const kHome;        // myqth.dat
extern const char* const kModes;       // mode.dat
extern const char* const kLocations;   // qth.dat
extern const char* const kKeplerSets;  // kepler.dat: two sets in the keyword format
// The first `count` element sets of tests/data/amateur.tle, each named by the short
// name in its name line's brackets ("OSCAR 7 (AO-7)" is AO-7), or by names[i] when given.
std::string ElementSets(int count, const std::vector<std::string>& names = {});
// The same, named by the first `count` lines of `nameLines` (a set past its last line
// keeps its short name).
std::string NamedElementSets(int count, const std::string& nameLines);

// The input cut at its first `parts` - 1 form feeds ("\f"); missing parts are empty.
std::vector<std::string> Split(const uint8_t* data, size_t size, int parts);
// True when the text names a path outside the working directory ("/" anywhere): a
// typed file name must never reach the rest of the machine.
bool NamesAPath(const std::string& text);

// Stops the run like a crash, with the message, unless `holds`: for wrong results
// that no sanitizer sees (a file a command wrote that the program cannot read back).
void Require(bool holds, const char* message);

// Where the run stops a report: grid points of a stepped report, rows of a forecast.
constexpr long kReportSteps = 3000;

class Run {
 public:
  // Empties the directories and writes the standard data set: settings, home station,
  // five element sets as nasa.dat, modes and locations.
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void Data(const char* name, const std::string& contents);  // a file of the data directory
  void RemoveData(const char* name);
  bool DataExists(const char* name) const;
  void Work(const char* name, const std::string& contents);  // a file of the working directory
  bool WorkExists(const char* name) const;
  std::string ReadWork(const char* name) const;

  // A fresh state wired to the directories, the fixed clock, `console` as the typed
  // input and `keys` as the keyboard (the first poll finds no key, so a live display
  // draws one frame before it takes them).
  State& Prepare(const std::string& console = "", const std::string& keys = "q");
  // Runs `zeq words...` on the prepared state; returns its exit status.
  int Program(const std::vector<std::string>& words);
  // Runs `zeq a` on a fresh state and then one propagation of every loaded satellite
  // from every station, with its mode and sunlight: start-up's loaders and setup, the
  // rise/set table and the geometry on whatever the data files hold.
  int TableAndPropagation();
  // The same propagation on a state whose observers are prepared.
  static void Propagate(State& z);

  State& Last() { return *state_; }

 private:
  void CloseConsole();
  std::unique_ptr<State> state_;
  std::unique_ptr<FixedClock> clock_;
  std::unique_ptr<ScriptedKeyboard> keys_;
  std::string console_;
  FILE* in_ = nullptr;
};

}  // namespace zeq::fuzz
