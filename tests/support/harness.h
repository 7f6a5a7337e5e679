// Runs the program in-process on a throw-away data set: a temporary data directory
// ("<tmp>/zeq/") and working directory ("<tmp>/work/"), a fixed clock, typed console
// input and captured console output.
#pragma once

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/model.h"
#include "platform/clock.h"
#include "platform/keyboard.h"

namespace zeq::test {

// A settings file: 10 min step, 0.5 deg tolerance, 0.5 min floor, switches off.
extern const char* const kDefaultIni;
// A home station: 40 N, 90 W (west negative), 200 m, flat 0-degree horizon.
extern const char* const kDefaultQth;

// The text of a file in the repository (path relative to the source tree).
std::string ReadSourceFile(const std::string& relative);
// The 57 real element sets shipped for tests.
std::string AmateurElements();
// The first `count` element sets of AmateurElements().
std::string ElementSets(int count);

// While it lives, writes to regular files fail once a file would pass `bytes` (the
// write returns EFBIG instead of raising SIGXFSZ): for the write-error paths.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(unsigned long bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  unsigned long long savedLimit_;
  void (*savedHandler_)(int);
};

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// Every entry of a directory with its contents ("(directory)" for a directory): what a
// run left there, to compare with what was there before.
std::map<std::string, std::string> DirectoryContents(const std::string& dir);

// The UTC instant of a live display's " GMT weekday month dd yyyy hh:mm:ss" line; 0
// when the line is not one.
std::time_t ParseGmt(const std::string& line);

// The message of the FatalError that `action` throws, or "(no error)".
std::string FatalMessage(const std::function<void()>& action);

struct RunResult {
  int status = 0;
  std::string out;
};

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Writes a data file (into the data directory) or removes it.
  void Write(const std::string& name, const std::string& contents);
  void Remove(const std::string& name);
  void WriteWork(const std::string& name, const std::string& contents);
  std::string Read(const std::string& name) const;
  std::string ReadWork(const std::string& name) const;
  bool Exists(const std::string& name) const;
  std::string Root() const { return root_; }
  std::string DataDir() const { return root_ + "/zeq/"; }
  std::string WorkDir() const { return root_ + "/work/"; }

  // Writes kDefaultIni, kDefaultQth and the given elements as nasa.dat.
  void WriteStandardFiles(const std::string& elements);

  // A fresh state wired to this sandbox, the clock at `now`, console input `input`.
  // The state stays alive (and inspectable) until the next call.
  State& Prepare(std::time_t now, const std::string& input = "");
  // Runs `zeq args...` on a fresh state; the output is everything the console received.
  RunResult Run(const std::vector<std::string>& args, std::time_t now, const std::string& input = "",
                Keyboard* keys = nullptr);
  // Runs `zeq args...` while no file can grow (writes fail as on a full disk).
  RunResult RunWithNoRoom(const std::vector<std::string>& args, std::time_t now, const std::string& input = "");
  // Output captured since Prepare (closes and reopens nothing: flushes and reads).
  std::string Output();

  State& Last() { return *state_; }

 private:
  void CloseStreams();
  std::string root_;
  std::unique_ptr<State> state_;
  std::unique_ptr<FixedClock> clock_;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  char* outBuffer_ = nullptr;
  size_t outSize_ = 0;
};

}  // namespace zeq::test
