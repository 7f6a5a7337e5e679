/*
 * Runs the program inside the test process and captures what it does. A sandbox owns a temporary
 * directory tree, the console streams, the clock and the state; each run first goes through
 * Prepare, which replaces the streams, clock and state but leaves the data and work files alone,
 * so successive runs can build on each other. The program then writes into a memory stream that
 * Output turns into a string. The remaining helpers read test data, turn results into comparable
 * values, and make file writes fail on demand.
 */
#include "tests/support/harness.h"

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "platform/fatal.h"
#include "shell/startup.h"

namespace zeq::test {

namespace {
// The tests run the program on data directories of their own: a ZEQ_DATA of the shell
// that runs them must not reach the programs they start.
const bool kDataVariableCleared = unsetenv("ZEQ_DATA") == 0;
}  // namespace

const char* const kDefaultIni =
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

const char* const kDefaultQth =
    "TEST\n"
    "40.0\n"
    "-90.0\n"
    "200.0\n"
    "0 0\n";

std::string ReadSourceFile(const std::string& relative) {
  std::ifstream in(std::string(ZEQ_SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("missing test file " + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string AmateurElements() { return ReadSourceFile("tests/data/amateur.tle"); }

std::string ElementSets(int count) {
  std::istringstream in(AmateurElements());
  std::string line, out;
  // A set takes three lines, a name and two element lines, so a count of 2 copies six lines. A
  // count beyond the end of the file yields just the sets there are.
  for (int i = 0; i < count * 3 && std::getline(in, line); ++i) out += line + "\n";
  return out;
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  savedLimit_ = limit.rlim_cur;
  // The default action of SIGXFSZ ends the process, which here would take the whole test run with
  // it.
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit moves. The hard limit stays as it was, so the destructor can raise the
  // soft one again without privileges.
  limit.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = savedLimit_;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, savedHandler_);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line end adds no empty entry, but blank lines inside the text are kept: "a\n\nb\n"
  // gives "a", "" and "b".
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::map<std::string, std::string> DirectoryContents(const std::string& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    // Indexing creates the entry, so an empty file still appears, with an empty text.
    // Subdirectories are not entered.
    std::string& text = entries[e.path().filename().string()];
    if (e.is_directory()) {
      text = "(directory)";
    } else {
      std::ifstream in(e.path(), std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return entries;
}

std::time_t ParseGmt(const std::string& line) {
  char weekday[16], month[16];
  int day, year, h, m, s;
  // The widths of 15 leave room for the terminating null in the 16-byte arrays. All seven fields
  // must convert.
  if (std::sscanf(line.c_str(), " GMT %15s %15s %d %d %d:%d:%d", weekday, month, &day, &year, &h, &m, &s) != 7)
    return 0;
  // The index counts from 0 and the month from 1: a match at index 2 passes month 3.
  for (int i = 0; i < 12; ++i)
    if (std::strcmp(month, MonthNames[i]) == 0) return UtcInstant(year, i + 1, day, h, m, s);
  return 0;
}

// Other exception types pass through to the caller.
std::string FatalMessage(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.what();
  }
  return "(no error)";
}

Sandbox::Sandbox() {
  // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/zeq-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  std::filesystem::create_directory(root_ + "/zeq");
  std::filesystem::create_directory(root_ + "/work");
}

Sandbox::~Sandbox() {
  CloseStreams();
  // With an error code remove_all reports failure there instead of throwing, which a destructor
  // must not do.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void Sandbox::CloseStreams() {
  if (in_) std::fclose(in_);
  if (out_) std::fclose(out_);
  // The memory stream's buffer belongs to the caller and may be freed only after fclose, which can
  // still update it. Clearing the members afterwards lets Prepare and the destructor both call
  // this at any time.
  std::free(outBuffer_);
  in_ = out_ = nullptr;
  outBuffer_ = nullptr;
  outSize_ = 0;
}

namespace {
void WriteText(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

void Sandbox::Write(const std::string& name, const std::string& contents) { WriteText(DataDir() + name, contents); }
void Sandbox::Remove(const std::string& name) { std::filesystem::remove(DataDir() + name); }
void Sandbox::WriteWork(const std::string& name, const std::string& contents) {
  WriteText(WorkDir() + name, contents);
}
std::string Sandbox::Read(const std::string& name) const { return ReadText(DataDir() + name); }
std::string Sandbox::ReadWork(const std::string& name) const { return ReadText(WorkDir() + name); }
bool Sandbox::Exists(const std::string& name) const { return std::filesystem::exists(DataDir() + name); }

void Sandbox::WriteStandardFiles(const std::string& elements) {
  Write("zeq.ini", kDefaultIni);
  Write("myqth.dat", kDefaultQth);
  Write("nasa.dat", elements);
}

State& Sandbox::Prepare(std::time_t now, const std::string& input) {
  CloseStreams();
  // The input file lies beside the data and work directories, so it does not show up in a listing
  // of either.
  const std::string inputPath = root_ + "/console-input";
  WriteText(inputPath, input);
  in_ = std::fopen(inputPath.c_str(), "r");
  out_ = open_memstream(&outBuffer_, &outSize_);
  clock_ = std::make_unique<FixedClock>(now);
  state_ = std::make_unique<State>();
  State& z = *state_;
  z.ConsoleIn = in_;
  z.ConsoleOut = out_;
  // Reports and console text share one stream, so Output returns them interleaved in the order
  // written.
  z.ReportStream = out_;
  z.SystemClock = clock_.get();
  z.Dirs.DataDir = DataDir();
  z.Dirs.WorkDir = WorkDir();
  return z;
}

std::string Sandbox::Output() {
  // A memory stream brings its buffer pointer and size up to date only on a flush or close.
  // Prepare must have run before this.
  std::fflush(out_);
  return std::string(outBuffer_, outSize_);
}

namespace {

RunResult RunWords(State& z, const std::vector<std::string>& args) {
  std::vector<std::string> words{"zeq"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once the word list is complete, since growing it could move the
  // strings. Two arguments give a count of 3 and four pointers, the last one null.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  RunResult r;
  r.status = RunProgram(z, static_cast<int>(words.size()), argv.data());
  return r;
}

}  // namespace

RunResult Sandbox::Run(const std::vector<std::string>& args, std::time_t now, const std::string& input,
                       Keyboard* keys) {
  State& z = Prepare(now, input);
  // Set after Prepare, which has just replaced the state.
  z.Keys = keys;
  RunResult r = RunWords(z, args);
  r.out = Output();
  return r;
}

RunResult Sandbox::RunWithNoRoom(const std::vector<std::string>& args, std::time_t now, const std::string& input) {
  State& z = Prepare(now, input);  // the console input is written while there is room
  // Declared outside the block so that the result outlives the limit, which is lifted at the
  // closing brace.
  RunResult r;
  {
    FileSizeLimit none(0);  // the console output is in memory, not in a file
    r = RunWords(z, args);
  }
  r.out = Output();
  return r;
}

}  // namespace zeq::test

