// The run file beside the plot sets, the set put in place of an earlier run's only
// when it is whole, and the lock that keeps two runs apart.
#include "reports/plot_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/directory_lock.h"
#include "shell/startup.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

TEST(PlotRun, SetNames) {
  for (const char* name : {"azel0.dat", "sbst12.dat", "rsst007.dat"}) EXPECT_TRUE(IsPlotSetName(name)) << name;
  for (const char* name : {"azel.dat", "azelx.dat", "azel1.txt", "azel1.dat.bak", "sbst1a.dat", "xazel1.dat",
                           "AZEL1.dat", "plotrun.dat", "pass.txt"})
    EXPECT_FALSE(IsPlotSetName(name)) << name;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Every printed row has its line: the block, the UTC date, the time exactly as the row
// shows it and the row's Sun status.
TEST(PlotRun, OneLinePerRowWithTheReportsTimeAndSunStatus) {
  for (const char* step : {"-30", "1"}) {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    box.Write("zeq.ini", test::Ini(1));
    ASSERT_EQ(box.Run({"p", "ISS"}, kNow, std::string("\n1\n") + step + "\npass.txt\n").status, 0);
    const std::vector<test::ReportBlock> blocks = test::Blocks(box.ReadWork("pass.txt"));
    ASSERT_GT(blocks.size(), 2u);
    const std::vector<std::string> lines = test::Lines(box.ReadWork("plotrun.dat"));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "ZEQ plot run");
    EXPECT_EQ(lines[1], "Satellite: ISS");
    EXPECT_EQ(lines[2].substr(0, 9), "Station: ");
    EXPECT_EQ(lines[2].find('\n'), std::string::npos);
    EXPECT_EQ(lines[3].substr(0, 6), "Home: ");
    EXPECT_EQ(lines[5], "Rows: set date time sun");
    const std::map<std::string, std::string> padded = {
        {"ECL", " ECL "}, {"vis", " vis "}, {"+", "  +  "}, {"-", "  -  "}};
    size_t at = 6, ecl = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
      for (const test::ReportRow& row : blocks[b].rows) {
        ASSERT_LT(at, lines.size());
        const std::vector<std::string> w = Words(lines[at++]);
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(w[0], std::to_string(b));
        EXPECT_EQ(w[1], "2026-11-27");
        EXPECT_EQ(w[2], row.fields.at(0));
        ASSERT_TRUE(padded.count(w[3])) << w[3];
        EXPECT_NE(row.text.find(padded.at(w[3])), std::string::npos) << row.text << " / " << w[3];
        ecl += w[3] == "ECL";
      }
    }
    EXPECT_EQ(at, lines.size());
    EXPECT_GT(ecl, 0u) << "a day of ISS passes holds eclipsed rows";
  }
}

// The names in plotrun.dat, which the pictures put in their titles, show their control
// bytes as "?" like every other text from a file.
TEST(PlotRun, NamesWithControlBytesAreWrittenVisible) {
  Sandbox box;
  std::string set = test::Iss();
  set.replace(0, 3, "ISS\x1b[2J\a");
  box.WriteStandardFiles(set);
  box.Write("zeq.ini", test::Ini(1));
  std::string qth = test::kDefaultQth;
  qth.replace(0, 4, "TEST\x1b]0;X\a");
  box.Write("myqth.dat", qth);
  ASSERT_EQ(box.Run({"p", "ISS"}, kNow, "\n1\n1\npass.txt\n").status, 0);
  const std::vector<std::string> lines = test::Lines(box.ReadWork("plotrun.dat"));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1], "Satellite: ISS?[2J?");
  EXPECT_EQ(lines[2], "Station: TEST?]0;X?");
}

// With plot files on, a report named as one of the run's own files (a plot file,
// plotrun.dat, the lock) would be put over the set the run has just written: it is
// refused before anything is written. Without plot files such a name is a report.
TEST(PlotRun, AReportNamedAsAPlotFileOfTheRunIsRefused) {
  for (const char* name : {"azel0.dat", "sbst3.dat", "plotrun.dat", "plotrun.lock", "./rsst1.dat"}) {
    SCOPED_TRACE(name);
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    box.Write("zeq.ini", test::Ini(1));
    ASSERT_EQ(box.Run({"p", "ISS"}, kNow, "\n1\n1\nearlier.txt\n").status, 0);
    const auto before = test::DirectoryContents(box.WorkDir());
    const test::RunResult r = box.Run({"p", "ISS"}, kNow, std::string("\n1\n1\n") + name + "\n");
    EXPECT_EQ(r.status, 255);
    const std::string message = std::string(" Cant write ") + name + ": it is a plot file of this run (PlotFlag is on)\n";
    ASSERT_GE(r.out.size(), message.size());
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message) << r.out;
    EXPECT_TRUE(test::DirectoryContents(box.WorkDir()) == before) << "nothing written";
  }
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  box.Write("zeq.ini", test::Ini(0));
  ASSERT_EQ(box.Run({"p", "ISS"}, kNow, "\n1\n1\nazel0.dat\n").status, 0);
  EXPECT_NE(box.ReadWork("azel0.dat").find("Prediction For"), std::string::npos);
}

// A complete run removes the sets of an earlier run that it did not write over, and only those: the block
// numbers that remain are this run's.
TEST(PlotRun, EarlierRunsSetsAreRemoved) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  box.Write("zeq.ini", test::Ini(1));
  ASSERT_EQ(box.Run({"p", "ISS"}, kNow, "\n2\n1\nlong.txt\n").status, 0);
  const size_t longRun = test::Blocks(box.ReadWork("long.txt")).size();
  const std::vector<std::string> kept = {"azel.dat", "azel1.txt", "sbst1a.dat", "notes.dat"};
  for (const std::string& name : kept) box.WriteWork(name, "mine\n");
  std::filesystem::create_directory(box.WorkDir() + "azel99.dat");  // not a file: left alone

  ASSERT_EQ(box.Run({"P", "ISS"}, kNow, "\n1\n1\n20\nshort.txt\n").status, 0);
  const size_t shortRun = test::Blocks(box.ReadWork("short.txt")).size();
  ASSERT_GT(shortRun, 0u);
  ASSERT_LT(shortRun, longRun);
  for (size_t n = 0; n < longRun; ++n)
    for (const char* kind : {"azel", "sbst", "rsst"})
      EXPECT_EQ(std::filesystem::exists(box.WorkDir() + kind + std::to_string(n) + ".dat"), n < shortRun)
          << kind << n;
  for (const std::string& name : kept) EXPECT_EQ(box.ReadWork(name), "mine\n") << name;
  EXPECT_TRUE(std::filesystem::is_directory(box.WorkDir() + "azel99.dat"));
}

// Runs `zeq args...` on the state that box.Prepare made.
test::RunResult RunPrepared(Sandbox& box, State& z, const std::vector<std::string>& args) {
  std::vector<std::string> words{"zeq"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  test::RunResult r;
  r.status = RunProgram(z, static_cast<int>(argv.size()), argv.data());
  r.out = box.Output();
  return r;
}

// A plot file that cannot be written (a disk that fills at once, after a few kB, or
// within a long sbst file) drops the whole set with one notice: the earlier run's set is
// exactly as it was. With the report on the screen the run ends with status 0; a report
// file that fails too ends it with 255 and leaves the earlier report as well.
TEST(PlotRun, FullDiskLeavesTheEarlierSetWhole) {
  struct Case {
    unsigned long room;  // bytes a file may grow to
    const char* report;  // the answer at the file prompt
    int status;
    const char* notice;  // the console output holds it
  };
  const Case cases[] = {
      {0, "", 0, "0.dat: File too large: the report goes on without plot files"},
      {2000, "", 0, "azel0.dat: File too large: the report goes on without plot files"},
      {40000, "", 0, ".dat: File too large: the report goes on without plot files"},
      {40000, "again.txt", 255, " Cant write again.txt: File too large\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.room) + " bytes, report \"" + c.report + "\"");
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    box.Write("zeq.ini", test::Ini(1));
    ASSERT_EQ(box.Run({"p", "ISS"}, kNow, "\n1\n-30\nearlier.txt\n").status, 0);
    const auto before = test::DirectoryContents(box.WorkDir());
    State& z = box.Prepare(kNow, std::string("\n2\n-10\n") + c.report + "\n");
    test::RunResult r;
    {
      test::FileSizeLimit limit(c.room);
      r = RunPrepared(box, z, {"p", "ISS"});
    }
    EXPECT_EQ(r.status, c.status);
    const size_t at = r.out.find(c.notice);
    EXPECT_NE(at, std::string::npos) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    const char* const dropped = "the report goes on without plot files";
    EXPECT_EQ(r.out.find(dropped), r.out.rfind(dropped)) << "one notice";
    EXPECT_TRUE(test::DirectoryContents(box.WorkDir()) == before) << "the earlier files only, unchanged";
  }
}

// While another process holds the lock of the plot files, a command that would write
// them waits, then stops with a message naming the directory and writes nothing.
TEST(PlotRun, ASecondRunWaitsThenStopsAndWritesNothing) {
  const struct {
    std::vector<std::string> args;
    const char* input;
  } commands[] = {
      {{"p", "ISS"}, "\n1\n-30\nsecond.txt\n"},
      {{"J", "ISS"}, "240 -5\n1 24 1994\n30\n1\nsecond.txt\n"},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(c.args[0]);
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    box.Write("zeq.ini", test::Ini(1));
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
      DirectoryLock lock(box.WorkDir() + "plotrun.lock", 0);
      const char got = lock.Result() == DirectoryLock::Outcome::Held ? 'y' : 'n';
      char done;
      if (write(held[1], &got, 1) != 1 || read(release[0], &done, 1) < 0) _exit(1);
      _exit(0);
    }
    char got = 0;
    ASSERT_EQ(read(held[0], &got, 1), 1);
    ASSERT_EQ(got, 'y');
    const auto before = test::DirectoryContents(box.WorkDir());
    State& z = box.Prepare(kNow, c.input);
    z.PlotLockWaitSeconds = 0.2;
    const test::RunResult r = RunPrepared(box, z, c.args);
    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    waitpid(holder, &status, 0);
    for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
    EXPECT_EQ(r.status, 255);
    const std::string message =
        " Plot files in " + box.WorkDir() + " are being written by another run: try again when it ends\n";
    ASSERT_GE(r.out.size(), message.size());
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
    EXPECT_TRUE(test::DirectoryContents(box.WorkDir()) == before) << "nothing written";
  }
}

}  // namespace
}  // namespace zeq
