// The picture script on the plot files of a prediction: two PNG files per block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(PassPictures, SkyChartAndMapFromOneBlock) {
  if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) {
    // CI installs gnuplot: there a missing one is a failure, not a skip.
    if (std::getenv("CI")) FAIL() << "gnuplot is not installed";
    GTEST_SKIP() << "gnuplot is not installed";
  }
  test::Sandbox box;
  box.WriteStandardFiles(test::Iss());
  box.Write("zeq.ini", test::Ini(1));
  const test::RunResult r = box.Run({"p", "ISS"}, UtcInstant(2026, 11, 27, 12, 0, 0), "\n1\n-30\npass.txt\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string work = box.WorkDir();
  for (const char* block : {"0", "3"}) {
    const std::string command = std::string(ZEQ_SOURCE_DIR) + "/plot/zeq-pictures " + block + " '" + work +
                                "' >'" + work + "log.txt' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << box.ReadWork("log.txt");
    EXPECT_TRUE(IsPng(work + "pass" + block + "-sky.png")) << block;
    EXPECT_TRUE(IsPng(work + "pass" + block + "-map.png")) << block;
  }
  // A block that does not exist is named.
  const std::string missing = std::string(ZEQ_SOURCE_DIR) + "/plot/zeq-pictures 999 '" + work + "' 2>'" + work +
                              "log.txt'";
  EXPECT_NE(std::system(missing.c_str()), 0);
  EXPECT_EQ(box.ReadWork("log.txt"), " Cant open azel999.dat\n");
}

}  // namespace
}  // namespace zeq
