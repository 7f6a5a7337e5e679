// Data files that are no files of text: a FIFO that no one writes (an open would wait
// for ever), a device that never ends (/dev/zero), a directory; files far too large;
// files whose every line earns a notice; a NUL byte or a line of 100 KB in the
// element file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = 1795608000;  // 2026-11-25 12:00:00 UTC

enum class Odd { Fifo, Zero, Directory };

void PutOddFile(Sandbox& box, const std::string& name, Odd kind) {
  const std::string path = box.DataDir() + name;
  std::filesystem::remove(path);
  switch (kind) {
    case Odd::Fifo:
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case Odd::Zero:
      ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
      break;
    case Odd::Directory:
      ASSERT_TRUE(std::filesystem::create_directory(path));
      break;
  }
}

// Each data file as a FIFO, as /dev/zero and as a directory: the run ends at once
// with the line that names the file and why (or, for the files a run can do without,
// a notice and the run goes on).
TEST(OddDataFiles, EndAtOnceNamingTheFileAndWhy) {
  struct Case {
    const char* file;
    std::vector<std::string> args;
    std::string input;
    int status;
    const char* message;  // "<data>" for the data directory, "<why>" for the reason
  };
  const Case cases[] = {
      {"zeq.ini", {"a"}, "", 255, " Cant open <data>zeq.ini: <why>\n"},
      {"myqth.dat", {"a"}, "", 255, " Cant open <data>myqth.dat: <why>\n"},
      {"nasa.dat", {"d"}, "", 0, " Cant read <data>nasa.dat: <why>: no satellites loaded\n"},
      {"revcor.dat", {"d"}, "", 255, " Cant read <data>revcor.dat: <why>\n"},
      {"mode.dat", {"d"}, "", 0, " <data>mode.dat cannot be read (<why>): not a mode file......use default data\n"},
      {"station.ini", {"t", "ISS"}, "", 255, " Cant read <data>station.ini: <why>\n"},
      {"qth.dat", {"m", "ISS"}, "\n1\n10\n\n", 255, " could not open file <data>qth.dat: <why>\n"},
  };
  const struct {
    Odd kind;
    const char* why;
  } kinds[] = {{Odd::Fifo, "not a regular file"}, {Odd::Zero, "not a regular file"}, {Odd::Directory, "Is a directory"}};
  for (const Case& c : cases) {
    for (const auto& k : kinds) {
      SCOPED_TRACE(std::string(c.file) + " " + k.why + (k.kind == Odd::Zero ? " (/dev/zero)" : ""));
      Sandbox box;
      box.WriteStandardFiles(test::ElementSets(10));
      PutOddFile(box, c.file, k.kind);
      const test::RunResult r = box.Run(c.args, kNow, c.input);
      std::string message = c.message;
      message.replace(message.find("<data>"), 6, box.DataDir());
      message.replace(message.find("<why>"), 5, k.why);
      EXPECT_EQ(r.status, c.status) << r.out;
      EXPECT_NE(r.out.find(message), std::string::npos) << r.out;
    }
  }
}

// A regular file far larger than its format allows is refused before it is read.
TEST(OddDataFiles, FileLargerThanItsFormatIsRefused) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(10));
  box.Write("myqth.dat", std::string(test::kDefaultQth) + std::string(2 << 20, '\n'));
  const test::RunResult r = box.Run({"a"}, kNow);
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, " Cant open " + box.DataDir() + "myqth.dat: larger than 1048576 bytes\n");
}

// A file of lines that each earn a notice prints a bounded number of them and says how
// many more there were, once per file.
TEST(OddDataFiles, NoticesPerFileAreBounded) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(3));
  std::string junk;
  for (int i = 0; i < 100; ++i) junk += "junk line\n1 nothing\n2 nothing\n";
  box.Write("nasa.dat", junk + test::ElementSets(3));
  std::string modes;
  for (int i = 0; i < 30; ++i) modes += std::string(100, 'x') + "\n";
  box.Write("mode.dat", modes + "satellite: AO-7\n145.9 0 0\n");
  const test::RunResult r = box.Run({"d"}, kNow);
  EXPECT_EQ(r.status, 0);
  int nasaNotices = 0, modeNotices = 0;
  for (const std::string& line : test::Lines(r.out)) {
    if (line.find(" of " + box.DataDir() + "nasa.dat") != std::string::npos) ++nasaNotices;
    if (line.find(" of " + box.DataDir() + "mode.dat") != std::string::npos) ++modeNotices;
  }
  EXPECT_EQ(nasaNotices, NoticeLimit::kMostNotices);
  EXPECT_EQ(modeNotices, NoticeLimit::kMostNotices);
  EXPECT_NE(r.out.find(" 80 more notices about " + box.DataDir() + "nasa.dat skipped\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 10 more notices about " + box.DataDir() + "mode.dat skipped\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("OSCAR 7 (AO-7)"), std::string::npos) << "the good sets after the junk still load";
}

// A NUL byte in a name line no longer cuts the name silently, and a line too long for
// the reader is cut with a notice.
TEST(OddDataFiles, NulInANameAndAnOverlongNameLineAreTold) {
  const std::string sets = test::ElementSets(2);
  const size_t firstEnd = sets.find('\n');
  struct Case {
    const char* what;
    std::string nameLine;
    std::string notice;
    std::string name;  // as loaded
  };
  const Case cases[] = {
      {"Nul", std::string("AO-7\0 PART TWO", 14), " Line 1 of <data>nasa.dat holds a NUL byte: read as ?\n",
       "AO-7? PART TWO"},
      {"Overlong", "AO-7 " + std::string(100000, 'x'), " Line 1 of <data>nasa.dat is longer than 79 characters: the "
       "rest is ignored\n", "AO-7 " + std::string(33, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.WriteStandardFiles(c.nameLine + sets.substr(firstEnd));
    const test::RunResult r = box.Run({"d"}, kNow);
    std::string notice = c.notice;
    notice.replace(notice.find("<data>"), 6, box.DataDir());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(notice), std::string::npos) << r.out;
    EXPECT_STREQ(box.Last().SatelliteTable[0].Name, c.name.c_str());
    EXPECT_EQ(box.Last().SatelliteLast, 1);
  }
}

}  // namespace
}  // namespace zeq

namespace zeq {
namespace {

// The same NUL in the home station's name line is read as "?"; in the keyword element
// file, where it would cut a value short as well, it stops the run naming the line.
TEST(OddDataFiles, NulInTheStationNameAndInTheKeywordFile) {
  {
    Sandbox box;
    box.WriteStandardFiles(test::ElementSets(2));
    box.Write("myqth.dat", std::string("QZ0\0ZZZ\n40\n-90\n200\n0 0\n", 24));
    const test::RunResult r = box.Run({"a"}, kNow);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(" Line 1 of " + box.DataDir() + "myqth.dat holds a NUL byte: read as ?\n"), std::string::npos)
        << r.out;
    EXPECT_STREQ(box.Last().HomeQth().Name, "QZ0?ZZZ\n");
  }
  {
    Sandbox box;
    box.WriteStandardFiles("");
    box.Remove("nasa.dat");
    box.Write("kepler.dat", std::string("Satellite: AO-10\nMean motion: 2.05\0" "871003\n", 41));
    const test::RunResult r = box.Run({"d"}, kNow);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, " Line 2 of " + box.DataDir() + "kepler.dat holds a NUL byte\n");
  }
}

}  // namespace
}  // namespace zeq
