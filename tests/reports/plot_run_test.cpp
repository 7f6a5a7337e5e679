// The run file beside the plot sets, and the removal of an earlier run's sets.
#include "reports/plot_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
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

}  // namespace
}  // namespace zeq
