// The real program ended by a signal at the worst moments: while a staged file is open
// (the element editor at a prompt, the checksum pass in mid-file, a prediction or an
// eclipse list being written). The files under their own names stay whole, no staged
// temporary is left behind, and the signal is the program's end (status 128 + signal
// to the shell). After SIGKILL the temporary stays, and the next run ignores it. A
// plot run stopped at any block leaves the earlier run's set whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/reports/report_fixture.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The program in the sandbox's working directory, its input a pipe that the test
// writes, its output and errors in a file.
class Child {
 public:
  ~Child() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  // `fileSizeLimit` (bytes, 0 for none) is the limit of each file it writes, as set by
  // `ulimit -f`, with SIGXFSZ at its default action.
  bool Start(const Sandbox& box, const std::vector<std::string>& args, rlim_t fileSizeLimit = 0) {
    int in[2];
    if (pipe(in) != 0) return false;
    const std::string log = box.Root() + "/child-output";
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(in[0], 0);
      close(in[0]);
      close(in[1]);
      const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(out, 1);
      dup2(out, 2);
      if (chdir(box.WorkDir().c_str()) != 0) _exit(126);
      if (fileSizeLimit > 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = fileSizeLimit;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
      }
      std::vector<char*> argv{const_cast<char*>(ZEQ_BINARY)};
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(in[0]);
    input_ = in[1];
    return true;
  }
  bool Type(const std::string& text) const {
    return write(input_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  pid_t Pid() const { return pid_; }
  // The wait status, or -1 after 20 s.
  int Wait() {
    for (int i = 0; i < 2000; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
};

std::set<std::string> Entries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The staged temporary of `name` ("<name>.XXXXXX"), or "" when there is none.
std::string Temporary(const std::string& dir, const std::string& name, std::uintmax_t leastBytes = 0) {
  for (const std::string& e : Entries(dir)) {
    if (e.size() != name.size() + 7 || e.compare(0, name.size() + 1, name + ".") != 0) continue;
    std::error_code ignored;
    if (std::filesystem::file_size(dir + e, ignored) >= leastBytes) return e;
  }
  return "";
}

// Waits up to 20 s for `ready`.
bool WaitFor(const std::function<bool()>& ready) {
  for (int i = 0; i < 2000; ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Earlier files of every name the commands write: they must survive any signal.
const char* const kEarlier[] = {"nasa.tmp", "newnasa.dat", "out.txt", "select.dat"};

void WriteEarlierFiles(Sandbox& box) {
  for (const char* name : kEarlier) box.WriteWork(name, std::string("earlier ") + name + "\n");
}

void ExpectEarlierFilesOnly(const Sandbox& box, const std::set<std::string>& more = {}) {
  std::set<std::string> expected(std::begin(kEarlier), std::end(kEarlier));
  expected.insert(more.begin(), more.end());
  EXPECT_EQ(Entries(box.WorkDir()), expected) << "no staged temporary is left";
  for (const char* name : kEarlier) EXPECT_EQ(box.ReadWork(name), std::string("earlier ") + name + "\n") << name;
}

struct Moment {
  const char* name;
  std::vector<std::string> args;
  std::string input;         // typed at once
  const char* staged;        // the file whose temporary shows the moment has come
  std::uintmax_t leastBytes; // ... once it holds this much
};
void PrintTo(const Moment& m, std::ostream* os) { *os << m.name; }

const Moment kMoments[] = {
    // The element editor at its first field prompt: nasa.tmp is staged already.
    {"EditorPrompt", {"e"}, "0\n", "nasa.tmp", 0},
    // A prediction of 60 days at 1 s (asked to go on), well into writing its file.
    {"Prediction", {"p", "ISS"}, "\n60\n-1\nout.txt\ny\n", "out.txt", 20000},
    // An eclipse list over the whole orbit, the same way.
    {"Eclipses", {"E", "ISS"}, "\n\n60\n-1\nout.txt\ny\n", "out.txt", 20000},
};

struct Ending {
  const char* name;
  int signal;
};

class SignalAtAMoment : public ::testing::TestWithParam<std::tuple<Moment, Ending>> {};

TEST_P(SignalAtAMoment, LeavesTheFilesWholeAndNoTemporary) {
  // Named apart, not as a structured binding: clang 14 lets no lambda capture one.
  const Moment& moment = std::get<0>(GetParam());
  const Ending& ending = std::get<1>(GetParam());
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  WriteEarlierFiles(box);
  Child zeq;
  ASSERT_TRUE(zeq.Start(box, moment.args));
  ASSERT_TRUE(zeq.Type(moment.input));
  ASSERT_TRUE(WaitFor([&] { return !Temporary(box.WorkDir(), moment.staged, moment.leastBytes).empty(); }))
      << box.ReadWork("../child-output");
  kill(zeq.Pid(), ending.signal);
  const int status = zeq.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), ending.signal) << "the shell sees 128 + " << ending.signal;
  ExpectEarlierFilesOnly(box);
}

std::string SignalCaseName(const ::testing::TestParamInfo<std::tuple<Moment, Ending>>& info) {
  return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Moments, SignalAtAMoment,
                         ::testing::Combine(::testing::ValuesIn(kMoments),
                                            ::testing::Values(Ending{"CtrlC", SIGINT}, Ending{"Term", SIGTERM},
                                                              Ending{"HangUp", SIGHUP})),
                         SignalCaseName);

// The checksum pass in the middle of its input (a pipe that stops after one line): its
// staged newnasa.dat is open when the signal comes.
TEST(SignalInChecksumPass, LeavesTheEarlierFileAndNoTemporary) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Sandbox box;
    box.WriteStandardFiles(test::ElementSets(10));
    WriteEarlierFiles(box);
    const std::string fifo = box.WorkDir() + "in.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Child zeq;
    ASSERT_TRUE(zeq.Start(box, {"C", "in.fifo"}));
    const int writer = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string sets = test::ElementSets(1);
    ASSERT_EQ(write(writer, sets.data(), 40), 40);
    ASSERT_TRUE(WaitFor([&] { return !Temporary(box.WorkDir(), "newnasa.dat").empty(); }));
    kill(zeq.Pid(), sig);
    const int status = zeq.Wait();
    close(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    ExpectEarlierFilesOnly(box, {"in.fifo"});
  }
}

// An element update ended while it reads its second downloaded file (a pipe that has
// given half a set): the station's element file stays as it was, with no backup and
// no temporary beside it.
TEST(SignalInUpdate, LeavesTheStationsElementFile) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Sandbox box;
    const std::string before = test::ElementSets(10);
    box.WriteStandardFiles(before);
    const std::set<std::string> dataFiles = Entries(box.DataDir());
    box.WriteWork("first.tle", test::ElementSets(3));
    const std::string fifo = box.WorkDir() + "second.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Child zeq;
    ASSERT_TRUE(zeq.Start(box, {"u", "first.tle", "second.fifo"}));
    const int writer = open(fifo.c_str(), O_WRONLY);  // returns once the update reads it
    ASSERT_GE(writer, 0);
    ASSERT_EQ(write(writer, before.data(), 100), 100);
    kill(zeq.Pid(), sig);
    const int status = zeq.Wait();
    close(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(box.Read("nasa.dat"), before);
    EXPECT_EQ(Entries(box.DataDir()), dataFiles);
  }
}

// The private directory a plot run writes its set into ("plotset.XXXXXX"), or "".
std::string PlotSetDirectory(const std::string& work) {
  for (const std::string& e : Entries(work))
    if (e.size() == 14 && e.compare(0, 8, "plotset.") == 0) return work + e + "/";
  return "";
}

// The answers of a prediction that runs for seconds with plot files: 60 days from
// 1 December 2026 at 10 s, asked to go on.
const char* const kLongPlotRun = "12 1 2026\n60\n-10\nout.txt\ny\n";

// `zeq p ISS` with these answers, run to its end with status 0.
void PredictToTheEnd(Sandbox& box, const std::string& answers) {
  Child zeq;
  ASSERT_TRUE(zeq.Start(box, {"p", "ISS"}));
  ASSERT_TRUE(zeq.Type(answers));
  const int status = zeq.Wait();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << box.ReadWork("../child-output");
}

// A complete plot run of ISS on another day, whose set the stopped runs must leave whole.
void WriteEarlierPlotRun(Sandbox& box) {
  PredictToTheEnd(box, "11 20 2026\n1\n1\nearlier.txt\n");
  ASSERT_TRUE(std::filesystem::exists(box.WorkDir() + "rsst3.dat"));
}

// Starts `zeq p ISS` on the long plot run and waits until it has written the block's
// rsst file into its private directory.
void StartLongPlotRunToBlock(Sandbox& box, Child& zeq, int block) {
  ASSERT_TRUE(zeq.Start(box, {"p", "ISS"}));
  ASSERT_TRUE(zeq.Type(kLongPlotRun));
  const std::string rsst = "rsst" + std::to_string(block) + ".dat";
  ASSERT_TRUE(WaitFor([&] {
    const std::string set = PlotSetDirectory(box.WorkDir());
    return !set.empty() && std::filesystem::exists(set + rsst);
  })) << box.ReadWork("../child-output");
}

// A prediction with plot files stopped by a signal at a chosen block of its set (the
// block's rsst file written into the private directory): the earlier run's set, its
// plotrun.dat and its report stay exactly as they were, and nothing else is left.
TEST(SignalInPlotRun, LeavesTheEarlierSetWhole) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (const int block : {0, 7, 60}) {
      SCOPED_TRACE(std::to_string(sig) + " at block " + std::to_string(block));
      Sandbox box;
      box.WriteStandardFiles(test::ElementSets(10));
      box.Write("zeq.ini", test::Ini(1));
      WriteEarlierPlotRun(box);
      const auto before = test::DirectoryContents(box.WorkDir());
      Child zeq;
      ASSERT_NO_FATAL_FAILURE(StartLongPlotRunToBlock(box, zeq, block));
      kill(zeq.Pid(), sig);
      const int status = zeq.Wait();
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), sig);
      EXPECT_TRUE(test::DirectoryContents(box.WorkDir()) == before) << "the earlier files only, unchanged";
    }
  }
}

// A plot run under a file-size limit (ulimit -f), which its report and its plot files
// pass: the run ends as on a full disk, with status 255 and the report's name and
// reason, and leaves the earlier run's set, its report and nothing else.
TEST(FileSizeLimitInPlotRun, LeavesTheEarlierSetWholeAndNoTemporary) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.Write("zeq.ini", test::Ini(1));
  WriteEarlierPlotRun(box);
  const auto before = test::DirectoryContents(box.WorkDir());
  Child zeq;
  ASSERT_TRUE(zeq.Start(box, {"p", "ISS"}, 20000));
  ASSERT_TRUE(zeq.Type(kLongPlotRun));
  const int status = zeq.Wait();
  const std::string output = box.ReadWork("../child-output");
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << "\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_NE(output.find(" Cant write out.txt: File too large\n"), std::string::npos) << output;
  EXPECT_TRUE(test::DirectoryContents(box.WorkDir()) == before) << "the earlier files only, unchanged";
}

// After kill -9 the private directory and the lock file stay; the earlier set is whole
// all the same, and the next run takes the lock and puts its own set in place.
TEST(SignalInPlotRun, KilledRunLeavesTheEarlierSetAndTheNextRunGoesOn) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.Write("zeq.ini", test::Ini(1));
  WriteEarlierPlotRun(box);
  auto before = test::DirectoryContents(box.WorkDir());
  {
    Child zeq;
    ASSERT_NO_FATAL_FAILURE(StartLongPlotRunToBlock(box, zeq, 5));
    kill(zeq.Pid(), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(zeq.Wait()));
  }
  const std::string stale = PlotSetDirectory(box.WorkDir());
  ASSERT_FALSE(stale.empty());
  auto after = test::DirectoryContents(box.WorkDir());
  after.erase("plotrun.lock");
  after.erase(stale.substr(box.WorkDir().size(), 14));
  after.erase(Temporary(box.WorkDir(), "out.txt"));
  EXPECT_TRUE(after == before);

  PredictToTheEnd(box, "11 21 2026\n1\n1\nagain.txt\n");
  EXPECT_FALSE(std::filesystem::exists(box.WorkDir() + "plotrun.lock"));
  EXPECT_NE(box.ReadWork("plotrun.dat"), before.at("plotrun.dat"));
  EXPECT_NE(box.ReadWork("plotrun.dat").find("\n0 2026-11-21 "), std::string::npos);
}

// The plot files of a working directory: the set and its run file.
std::map<std::string, std::string> PlotFiles(const Sandbox& box) {
  auto files = test::DirectoryContents(box.WorkDir());
  for (auto it = files.begin(); it != files.end();)
    it = it->first == "plotrun.dat" || it->first.compare(0, 4, "azel") == 0 || it->first.compare(0, 4, "sbst") == 0 ||
                 it->first.compare(0, 4, "rsst") == 0
             ? std::next(it)
             : files.erase(it);
  return files;
}

// Two plot runs at once in one working directory, of one satellite from two dates (as
// much work each, so that they end together): the second waits for the first one's
// lock, and the set left is wholly one run's, as it is when that run is made alone.
TEST(PlotRunsAtOnce, LeaveOneRunsWholeSet) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.Write("zeq.ini", test::Ini(1));
  const std::string answers[] = {"12 1 2026\n10\n-20\n", "12 5 2026\n10\n-20\n"};
  std::vector<std::map<std::string, std::string>> alone;
  for (const std::string& a : answers) {
    PredictToTheEnd(box, a + "alone.txt\n");
    alone.push_back(PlotFiles(box));
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int attempt = 0; attempt < 5; ++attempt) {
    SCOPED_TRACE(attempt);
    Child first, second;
    ASSERT_TRUE(first.Start(box, {"p", "ISS"}));
    ASSERT_TRUE(second.Start(box, {"p", "ISS"}));
    ASSERT_TRUE(first.Type(answers[0] + "first.txt\n"));
    ASSERT_TRUE(second.Type(answers[1] + "second.txt\n"));
    for (Child* run : {&first, &second}) {
      const int status = run->Wait();
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    const auto left = PlotFiles(box);
    EXPECT_TRUE(left == alone[0] || left == alone[1]) << "the files of one run";
    EXPECT_FALSE(std::filesystem::exists(box.WorkDir() + "plotrun.lock"));
  }
}

// Ctrl-C at a prompt stops the command before anything is written.
TEST(SignalAtAPrompt, CtrlCWritesNothing) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  Child zeq;
  ASSERT_TRUE(zeq.Start(box, {"S"}));
  ASSERT_TRUE(zeq.Type("0\n1\n"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  kill(zeq.Pid(), SIGINT);
  const int status = zeq.Wait();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(Entries(box.WorkDir()).empty());
}

// SIGKILL cannot be handled: the report's earlier file is whole, the temporary stays,
// and the next run neither reads it nor minds it.
TEST(KilledReport, NextRunIgnoresTheStaleTemporary) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.WriteWork("out.txt", "earlier\n");
  {
    Child zeq;
    ASSERT_TRUE(zeq.Start(box, {"p", "ISS"}));
    ASSERT_TRUE(zeq.Type("\n60\n-1\nout.txt\ny\n"));
    ASSERT_TRUE(WaitFor([&] { return !Temporary(box.WorkDir(), "out.txt", 20000).empty(); }));
    kill(zeq.Pid(), SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(zeq.Wait()));
  }
  EXPECT_EQ(box.ReadWork("out.txt"), "earlier\n");
  const std::string stale = Temporary(box.WorkDir(), "out.txt");
  ASSERT_FALSE(stale.empty());

  Child again;
  ASSERT_TRUE(again.Start(box, {"p", "ISS"}));
  ASSERT_TRUE(again.Type("\n1\n10\nout.txt\n"));
  const int status = again.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string report = box.ReadWork("out.txt");
  EXPECT_NE(report.find("Prediction Date"), std::string::npos);
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(Entries(box.WorkDir()), (std::set<std::string>{"out.txt", stale}));
}

}  // namespace
}  // namespace zeq
