// The picture script on the plot files of a prediction run: two PNG files per block and
// an overview of the run, chosen blocks only, and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>

#include "platform/clock.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

// Runs the real picture script through the shell on plot files that the program itself has just
// written, and judges it by exit status, exact log text and the PNG files left behind. The fixture
// makes a fresh prediction in a sandbox before a test and counts the report's blocks, because the
// plot files are numbered by block from 0. A test then starts the script, usually through the
// helper that enters the work directory and sends output to log.txt, and looks in that same
// directory for pictures. The refusal tests depend on the directory holding no pictures
// beforehand.
bool IsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  // A missing file or one under 8 bytes fails the read, so the && stops before file_size, which
  // would throw on a missing path. The size bound rejects a file that has little more than a
  // signature.
  return in && std::string(signature, 8) == "\x89PNG\r\n\x1a\n" && std::filesystem::file_size(path) > 1000;
}

class PassPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    // FAIL and GTEST_SKIP both return from SetUp, and the test body then does not run.
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) {
      // CI installs gnuplot: there a missing one is a failure, not a skip.
      if (std::getenv("CI")) FAIL() << "gnuplot is not installed";
      GTEST_SKIP() << "gnuplot is not installed";
    }
    box_.WriteStandardFiles(test::Iss());
    box_.Write("zeq.ini", test::Ini(1));
    // The answers are an empty date, 1 day, a step of 30 seconds and the report name. Ini(1) above
    // turns the plot files on.
    const test::RunResult r = box_.Run({"p", "ISS"}, UtcInstant(2026, 11, 27, 12, 0, 0), "\n1\n-30\npass.txt\n");
    ASSERT_EQ(r.status, 0) << r.out;
    blocks_ = test::Blocks(box_.ReadWork("pass.txt")).size();
    // At least four blocks, 0 to 3: the tests ask for block 3 by number, and copying sbst1 over
    // the last block's file needs a different last block.
    ASSERT_GT(blocks_, 3u);
  }

  // Runs zeq-pictures with `args` in the work directory; its status, output in log.txt.
  int Pictures(const std::string& args) {
    const std::string work = box_.WorkDir();
    // args stays unquoted so that the shell splits it into separate words. The redirection empties
    // log.txt on each call, so the log holds one run's output.
    const std::string command = "cd '" + work + "' && '" + std::string(ZEQ_SOURCE_DIR) + "/plot/zeq-pictures' " +
                                args + " >log.txt 2>&1";
    const int status = std::system(command.c_str());
    // A shell ended by a signal gives -1, which matches no status expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  test::Sandbox box_;
  size_t blocks_ = 0;
};

TEST_F(PassPictures, EveryBlockOfTheRunAndTheOverview) {
  ASSERT_EQ(Pictures(""), 0) << box_.ReadWork("log.txt");
  for (size_t n = 0; n < blocks_; ++n) {
    EXPECT_TRUE(IsPng(box_.WorkDir() + "pass" + std::to_string(n) + "-sky.png")) << n;
    EXPECT_TRUE(IsPng(box_.WorkDir() + "pass" + std::to_string(n) + "-map.png")) << n;
  }
  // Numbers start at 0, so with 5 blocks pass4 is the last and pass5 must not exist.
  EXPECT_FALSE(std::filesystem::exists(box_.WorkDir() + "pass" + std::to_string(blocks_) + "-sky.png"));
  EXPECT_TRUE(IsPng(box_.WorkDir() + "passes-map.png"));
}

TEST_F(PassPictures, NamedBlocksOnlyFromAnyDirectory) {
  // The directory may be named, before or after the blocks.
  const std::string elsewhere = "cd / && '" + std::string(ZEQ_SOURCE_DIR) + "/plot/zeq-pictures' 3 '" +
                                box_.WorkDir() + "' 1 >'" + box_.WorkDir() + "log.txt' 2>&1";
  ASSERT_EQ(std::system(elsewhere.c_str()), 0) << box_.ReadWork("log.txt");
  for (const char* n : {"1", "3"}) {
    EXPECT_TRUE(IsPng(box_.WorkDir() + "pass" + n + "-sky.png")) << n;
    EXPECT_TRUE(IsPng(box_.WorkDir() + "pass" + n + "-map.png")) << n;
  }
  // Naming blocks leaves out the overview as well as the other blocks.
  for (const char* name : {"pass0-sky.png", "pass2-map.png", "passes-map.png"})
    EXPECT_FALSE(std::filesystem::exists(box_.WorkDir() + name)) << name;
}

TEST_F(PassPictures, WrongArgumentsAndMissingBlocks) {
  const std::string usage = "usage: zeq-pictures [directory] [block ...]   (block: a number n of azel<n>.dat)\n";
  // "0 x" starts with a valid block: one bad word refuses the whole command.
  for (const char* args : {"x", "-1", "1.5", "0 x", "--help", "/no/such/dir"}) {
    EXPECT_EQ(Pictures(args), 2) << args;
    EXPECT_EQ(box_.ReadWork("log.txt"), usage) << args;
  }
  // A well-formed number passes the argument check and fails on the absent file, hence status 1
  // and not 2.
  EXPECT_EQ(Pictures("999"), 1);
  EXPECT_EQ(box_.ReadWork("log.txt"), " Cant open azel999.dat: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(box_.WorkDir() + "passes-map.png"));
}

// A set that plotrun.dat does not describe is refused before any picture is drawn: a
// block's file replaced by another block's or by an earlier run's, a set that the run
// did not write, a run file missing.
TEST_F(PassPictures, RefusesASetThatThePlotRunFileDoesNotDescribe) {
  const std::string work = box_.WorkDir();
  const std::string last = std::to_string(blocks_ - 1);
  const std::string past = std::to_string(blocks_);
  const struct {
    const char* what;
    std::function<void()> mix;
    std::string message;
  } cases[] = {
      {"azel of another block", [&] { std::filesystem::copy_file(work + "azel0.dat", work + "azel1.dat",
                                                                std::filesystem::copy_options::overwrite_existing); },
       " azel1.dat is not the file that plotrun.dat describes: the plot files are mixed (run zeq again)\n"},
      {"sbst of another block", [&] { std::filesystem::copy_file(work + "sbst1.dat", work + "sbst" + last + ".dat",
                                                                std::filesystem::copy_options::overwrite_existing); },
       " sbst" + last + ".dat is not the file that plotrun.dat describes: the plot files are mixed (run zeq again)\n"},
      {"rsst of another block", [&] { std::filesystem::copy_file(work + "rsst2.dat", work + "rsst0.dat",
                                                                std::filesystem::copy_options::overwrite_existing); },
       " rsst0.dat is not the file that plotrun.dat describes: the plot files are mixed (run zeq again)\n"},
      {"a set past the run's last", [&] {
         // All three kinds are copied, so the extra set is complete in itself and only plotrun.dat
         // can show that it does not belong.
         for (const char* kind : {"azel", "sbst", "rsst"})
           std::filesystem::copy_file(work + kind + "0.dat", work + kind + past + ".dat");
       },
       " azel" + past + ".dat is not the file that plotrun.dat describes: the plot files are mixed (run zeq again)\n"},
      {"a missing sbst", [&] { std::filesystem::remove(work + "sbst2.dat"); },
       " sbst2.dat is not the file that plotrun.dat describes: the plot files are mixed (run zeq again)\n"},
      {"no run file", [&] { std::filesystem::remove(work + "plotrun.dat"); },
       " No plotrun.dat in " + work.substr(0, work.size() - 1) +
           ": the plot files are not known to be one run's (run zeq again)\n"},
  };
  // Taken before the first change, as every case must start from the run's own files.
  const auto whole = test::DirectoryContents(work);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.mix();
    EXPECT_EQ(Pictures(""), 1);
    EXPECT_EQ(box_.ReadWork("log.txt"), c.message);
    // With only azel1.dat replaced, block 0 is intact and still refused: the check covers the
    // whole set, not just the blocks asked for.
    EXPECT_EQ(Pictures("0"), 1) << "also for a block of its own";
    for (const auto& e : std::filesystem::directory_iterator(work))
      EXPECT_NE(e.path().extension(), ".png") << e.path();
    // Back to the run's own set.
    for (const auto& e : std::filesystem::directory_iterator(work))
      if (!whole.count(e.path().filename().string()) && e.path().filename() != "log.txt")
        std::filesystem::remove(e.path());
    // Rewriting every saved file undoes overwrites and brings back deleted files; the loop above
    // has removed the added ones.
    for (const auto& [name, text] : whole) box_.WriteWork(name, text);
  }
}

}  // namespace
}  // namespace zeq
