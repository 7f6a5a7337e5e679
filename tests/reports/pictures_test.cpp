// The picture script on the plot files of a prediction run: two PNG files per block and
// an overview of the run, chosen blocks only, and its refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "platform/clock.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

bool IsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  return in && std::string(signature, 8) == "\x89PNG\r\n\x1a\n" && std::filesystem::file_size(path) > 1000;
}

class PassPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) {
      // CI installs gnuplot: there a missing one is a failure, not a skip.
      if (std::getenv("CI")) FAIL() << "gnuplot is not installed";
      GTEST_SKIP() << "gnuplot is not installed";
    }
    box_.WriteStandardFiles(test::Iss());
    box_.Write("zeq.ini", test::Ini(1));
    const test::RunResult r = box_.Run({"p", "ISS"}, UtcInstant(2026, 11, 27, 12, 0, 0), "\n1\n-30\npass.txt\n");
    ASSERT_EQ(r.status, 0) << r.out;
    blocks_ = test::Blocks(box_.ReadWork("pass.txt")).size();
    ASSERT_GT(blocks_, 3u);
  }

  // Runs zeq-pictures with `args` in the work directory; its status, output in log.txt.
  int Pictures(const std::string& args) {
    const std::string work = box_.WorkDir();
    const std::string command = "cd '" + work + "' && '" + std::string(ZEQ_SOURCE_DIR) + "/plot/zeq-pictures' " +
                                args + " >log.txt 2>&1";
    const int status = std::system(command.c_str());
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
  for (const char* name : {"pass0-sky.png", "pass2-map.png", "passes-map.png"})
    EXPECT_FALSE(std::filesystem::exists(box_.WorkDir() + name)) << name;
}

TEST_F(PassPictures, WrongArgumentsAndMissingBlocks) {
  const std::string usage = "usage: zeq-pictures [directory] [block ...]   (block: a number n of azel<n>.dat)\n";
  for (const char* args : {"x", "-1", "1.5", "0 x", "--help", "/no/such/dir"}) {
    EXPECT_EQ(Pictures(args), 2) << args;
    EXPECT_EQ(box_.ReadWork("log.txt"), usage) << args;
  }
  EXPECT_EQ(Pictures("999"), 1);
  EXPECT_EQ(box_.ReadWork("log.txt"), " Cant open azel999.dat\n");
  EXPECT_FALSE(std::filesystem::exists(box_.WorkDir() + "passes-map.png"));
}

}  // namespace
}  // namespace zeq
