// Commands p and P on a sandbox: a fixed instant, typed answers, reports in files.
#include "reports/prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Blocks;
using test::ReportBlock;
using test::ReportRow;
using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

// Runs `zeq <letter> <satellite>` with the dialogue answers, one per line.
test::RunResult Predict(Sandbox& box, const std::string& letter, const std::string& satellite,
                        const std::vector<std::string>& answers, std::time_t now = kNow) {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return box.Run({letter, satellite}, now, input);
}

std::vector<ReportRow> AllRows(const std::vector<ReportBlock>& blocks) {
  std::vector<ReportRow> rows;
  for (const ReportBlock& b : blocks) rows.insert(rows.end(), b.rows.begin(), b.rows.end());
  return rows;
}

// Rows of a report keyed by date line and time.
std::map<std::string, std::string> RowsByInstant(const std::vector<ReportBlock>& blocks) {
  std::map<std::string, std::string> rows;
  for (const ReportBlock& b : blocks)
    for (const ReportRow& r : b.rows) rows[b.Line("Prediction Date").substr(22, 30) + r.Time()] = r.text;
  return rows;
}

int Minutes(const std::string& hhmm) { return std::stoi(hhmm.substr(0, 2)) * 60 + std::stoi(hhmm.substr(2, 2)); }

// The data lines of a plot file (after the column count and the titles).
std::vector<std::string> PlotLines(Sandbox& box, const std::string& name, int titles) {
  std::vector<std::string> lines = test::Lines(box.ReadWork(name));
  if (static_cast<int>(lines.size()) <= titles) return {};
  return std::vector<std::string>(lines.begin() + titles + 1, lines.end());
}

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1)
    fields.push_back(line.substr(start, at - start));
  fields.push_back(line.substr(start));
  return fields;
}

// Rows of one block follow each other at the step, above the flat horizon; two blocks
// of one date are separated by at least one step without a row.
TEST(SatellitePrediction, BlocksArePassesAndDates) {
  test::TimeZone utc("UTC0");
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  const test::RunResult r = Predict(box, "p", "ISS", {"", "2", "1", "pass.txt"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<ReportBlock> blocks = Blocks(box.ReadWork("pass.txt"));
  ASSERT_GT(blocks.size(), 8u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    const ReportBlock& b = blocks[i];
    ASSERT_FALSE(b.rows.empty());
    for (size_t k = 0; k < b.rows.size(); ++k) {
      EXPECT_GE(b.rows[k].Number(test::kEl), 0) << b.rows[k].text;
      if (k > 0) {
        EXPECT_EQ(Minutes(b.rows[k].Time()), Minutes(b.rows[k - 1].Time()) + 1) << b.rows[k].text;
      }
    }
    if (i > 0 && b.Line("Prediction Date") == blocks[i - 1].Line("Prediction Date")) {
      EXPECT_GT(Minutes(b.rows.front().Time()), Minutes(blocks[i - 1].rows.back().Time()) + 1);
    }
  }
  EXPECT_EQ(blocks.front().Line("Prediction Date"), "    Prediction Date : Friday November 27 2026    Amsat Day:  17862");
  EXPECT_EQ(blocks.back().Line("Prediction Date"), "    Prediction Date : Saturday November 28 2026    Amsat Day:  17863");
  EXPECT_EQ(blocks.front().Line("Performed on"), "    Performed on    : November 27 2026 12:00:00");
}

// A pass across 0h UTC is two blocks: two headers and, with PlotFlag on, two plot file
// sets; the second starts at 0000 on the next date and one day after the start day.
TEST(SatellitePrediction, PassAcrossMidnightIsTwoBlocks) {
  test::TimeZone utc("UTC0");
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  box.Write("zeq.ini", test::Ini(1));
  const test::RunResult r = Predict(box, "p", "ISS", {"", "2", "1", "pass.txt"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<ReportBlock> blocks = Blocks(box.ReadWork("pass.txt"));
  size_t split = 0;
  for (size_t i = 1; i < blocks.size(); ++i)
    if (blocks[i - 1].rows.back().Time() == "2359" && blocks[i].rows.front().Time() == "0000") split = i;
  ASSERT_GT(split, 0u) << "no pass across midnight";
  EXPECT_EQ(blocks[split - 1].Line("Prediction Date").substr(22, 23), "Friday November 27 2026");
  EXPECT_EQ(blocks[split].Line("Prediction Date").substr(22, 25), "Saturday November 28 2026");

  // One plot file set per block, numbered in order.
  const std::string n0 = std::to_string(split - 1), n1 = std::to_string(split);
  EXPECT_TRUE(std::filesystem::exists(box.WorkDir() + "azel" + std::to_string(blocks.size() - 1) + ".dat"));
  EXPECT_FALSE(std::filesystem::exists(box.WorkDir() + "azel" + std::to_string(blocks.size()) + ".dat"));
  const std::vector<std::string> before = PlotLines(box, "azel" + n0 + ".dat", 9);
  const std::vector<std::string> after = PlotLines(box, "azel" + n1 + ".dat", 9);
  ASSERT_EQ(before.size(), blocks[split - 1].rows.size());
  ASSERT_EQ(after.size(), blocks[split].rows.size());
  EXPECT_EQ(Split(before.back(), '\t')[1], "2359");
  EXPECT_EQ(Split(after.front(), '\t')[0], "     1.0000");
  EXPECT_EQ(Split(after.front(), '\t')[1], "0000");
  EXPECT_EQ(PlotLines(box, "rsst" + n1 + ".dat", 6).at(0).substr(0, 5), "0000 ");
  // 41 ring points per row in the sbst file, each row's time on its points.
  const std::vector<std::string> ring = PlotLines(box, "sbst" + n1 + ".dat", 4);
  ASSERT_EQ(ring.size(), 41 * after.size());
  for (size_t k = 0; k < ring.size(); ++k)
    EXPECT_EQ(ring[k].substr(ring[k].size() - 4), Split(after[k / 41], '\t')[1]) << k;
}

// A single step hidden behind the horizon mask splits a pass into two blocks.
TEST(SatellitePrediction, OneUnprintedStepStartsANewBlock) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "1", "open.txt"}).status, 0);
  // A 30-degree wall from azimuth 340 to 346 hides 23:54 of the evening pass.
  box.Write("myqth.dat", "TEST\n40.0\n-90.0\n200.0\n0 0\n339 0\n340 30\n346 30\n347 0\n359.9 0\n");
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "1", "wall.txt"}).status, 0);
  const std::vector<ReportBlock> open = Blocks(box.ReadWork("open.txt"));
  const std::vector<ReportBlock> wall = Blocks(box.ReadWork("wall.txt"));
  ASSERT_FALSE(open.empty());
  const ReportBlock& pass = open.back();
  ASSERT_EQ(pass.rows.front().Time(), "2351") << "the evening pass";
  ASSERT_EQ(pass.rows[3].Time(), "2354");
  EXPECT_EQ(pass.rows[3].fields[test::kAz], "343");
  ASSERT_EQ(wall.size(), open.size() + 1);
  const ReportBlock& first = wall[wall.size() - 2];
  const ReportBlock& second = wall.back();
  ASSERT_EQ(first.rows.size(), 3u);
  EXPECT_EQ(first.rows.back().Time(), "2353");
  EXPECT_EQ(second.rows.front().Time(), "2355");
  EXPECT_EQ(first.rows.size() + second.rows.size() + 1, pass.rows.size());
  EXPECT_EQ(first.Line("Prediction Date"), second.Line("Prediction Date"));
  EXPECT_EQ(second.rows.front().text, pass.rows[4].text);
}

// Steps under a minute print hhmmss and widen the titles by two blanks; the rows at
// whole minutes are those of a one-minute step.
TEST(SatellitePrediction, SecondsStep) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "-30", "half.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "1", "whole.txt"}).status, 0);
  const std::vector<ReportBlock> half = Blocks(box.ReadWork("half.txt"));
  ASSERT_FALSE(half.empty());
  EXPECT_EQ(half[0].header[8], "     UTC     Az   El   Range  Sqnt    Dopplr    MA  Mode  Sun    PRSL");
  std::map<std::string, std::string> whole;
  for (const ReportRow& r : AllRows(Blocks(box.ReadWork("whole.txt")))) whole[r.Time()] = r.text;
  int matched = 0;
  for (const ReportRow& r : AllRows(half)) {
    ASSERT_TRUE(std::regex_match(r.Time(), std::regex("[0-2][0-9][0-5][0-9](00|30)"))) << r.text;
    if (r.Time().substr(4) != "00" || !whole.count(r.Time().substr(0, 4))) continue;
    EXPECT_EQ(r.text.substr(10), whole[r.Time().substr(0, 4)].substr(8));
    ++matched;
  }
  EXPECT_GT(matched, 20);
}

// 0 days: the file is created and stays empty; 1.5 days cover the start day only.
TEST(SatellitePrediction, NumberOfDays) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  box.WriteWork("zero.txt", "old report");
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "0", "1", "zero.txt"}).status, 0);
  EXPECT_EQ(box.ReadWork("zero.txt"), "");
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "1", "one.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "ISS", {"", "1.5", "1", "oneandahalf.txt"}).status, 0);
  EXPECT_FALSE(box.ReadWork("one.txt").empty());
  EXPECT_EQ(box.ReadWork("oneandahalf.txt"), box.ReadWork("one.txt"));
}

// Step 60 samples minute 0 of every hour, step 90 nothing.
TEST(SatellitePrediction, HourlyAndLongerSteps) {
  Sandbox box;
  box.WriteStandardFiles(test::Ao10());
  ASSERT_EQ(Predict(box, "p", "AO-10", {"", "2", "60", "hourly.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "AO-10", {"", "2", "1", "minutes.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "AO-10", {"", "2", "90", "none.txt"}).status, 0);
  const std::map<std::string, std::string> minutes = RowsByInstant(Blocks(box.ReadWork("minutes.txt")));
  const std::map<std::string, std::string> hourly = RowsByInstant(Blocks(box.ReadWork("hourly.txt")));
  ASSERT_GT(hourly.size(), 5u);
  size_t onTheHour = 0;
  for (const auto& [instant, text] : minutes) onTheHour += instant.substr(instant.size() - 2) == "00";
  EXPECT_EQ(hourly.size(), onTheHour);
  for (const auto& [instant, text] : hourly) {
    EXPECT_EQ(instant.substr(instant.size() - 2), "00");
    ASSERT_TRUE(minutes.count(instant)) << instant;
    EXPECT_EQ(text, minutes.at(instant));
  }
  EXPECT_EQ(box.ReadWork("none.txt"), "");
}

// P starts the first day at the hour asked, the later days at 0h; a fractional hour
// keeps its fraction on the first day and the rows show the real time of day.
TEST(SatellitePrediction, StartHour) {
  Sandbox box;
  box.WriteStandardFiles(test::Ao10());
  ASSERT_EQ(Predict(box, "P", "AO-10", {"12 3 2026", "1", "10", "20", "late.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "AO-10", {"12 3 2026", "2", "10", "all.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "P", "AO-10", {"12 3 2026", "2", "60", "20.5", "half.txt"}).status, 0);
  ASSERT_EQ(Predict(box, "p", "AO-10", {"12 3 2026", "2", "30", "thirty.txt"}).status, 0);
  const std::map<std::string, std::string> all = RowsByInstant(Blocks(box.ReadWork("all.txt")));
  const std::map<std::string, std::string> late = RowsByInstant(Blocks(box.ReadWork("late.txt")));
  size_t afterEight = 0;
  for (const auto& [instant, text] : all)
    afterEight += instant.find("December 03") != std::string::npos && instant.substr(instant.size() - 4) >= "2000";
  EXPECT_EQ(late.size(), afterEight);
  for (const auto& [instant, text] : late) {
    EXPECT_GE(instant.substr(instant.size() - 4), "2000");
    EXPECT_EQ(text, all.at(instant));
  }

  const std::map<std::string, std::string> half = RowsByInstant(Blocks(box.ReadWork("half.txt")));
  const std::map<std::string, std::string> thirty = RowsByInstant(Blocks(box.ReadWork("thirty.txt")));
  std::vector<std::string> firstDay, secondDay;
  for (const auto& [instant, text] : half) {
    ASSERT_TRUE(thirty.count(instant)) << instant;
    EXPECT_EQ(text, thirty.at(instant));
    (instant.find("December 03") != std::string::npos ? firstDay : secondDay).push_back(instant.substr(instant.size() - 4));
  }
  EXPECT_EQ(firstDay, (std::vector<std::string>{"2030", "2130", "2230"}));
  ASSERT_FALSE(secondDay.empty());
  for (const std::string& t : secondDay) EXPECT_EQ(t.substr(2), "00");
}

// With PlotFlag off only the report is written; GroundTrace puts the plot heights at 0.
TEST(SatellitePrediction, PlotSwitches) {
  struct Case {
    int plotFlag, groundTrace;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    box.Write("zeq.ini", test::Ini(c.plotFlag, 0, c.groundTrace));
    ASSERT_EQ(Predict(box, "p", "ISS", {"", "1", "1", "pass.txt"}).status, 0);
    const size_t blocks = Blocks(box.ReadWork("pass.txt")).size();
    ASSERT_GT(blocks, 2u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(box.WorkDir())) files += entry.is_regular_file();
    EXPECT_EQ(files, c.plotFlag ? 1 + 3 * blocks : 1u);
    if (!c.plotFlag) continue;
    for (size_t n = 0; n < blocks; ++n) {
      for (const std::string& line : PlotLines(box, "azel" + std::to_string(n) + ".dat", 9)) {
        const std::vector<std::string> f = Split(line, '\t');
        ASSERT_EQ(f.size(), 7u) << line;
        const double height = std::atof(f[6].c_str());
        if (c.groundTrace) {
          EXPECT_EQ(height, 0) << line;
        } else {
          EXPECT_NEAR(height, 420, 30) << line;
        }
      }
      const std::vector<std::string> rsst = PlotLines(box, "rsst" + std::to_string(n) + ".dat", 6);
      ASSERT_EQ(rsst.size(), 1u);
      EXPECT_EQ(std::atof(rsst[0].substr(rsst[0].size() - 10).c_str()) == 0, c.groundTrace == 1) << rsst[0];
    }
  }
}

// A satellite that never rises above the horizon prints nothing, not even a header.
TEST(SatellitePrediction, NeverInView) {
  Sandbox box;
  box.WriteStandardFiles(test::NamedSet("ES'HAIL 2", "QO-100"));
  ASSERT_EQ(Predict(box, "p", "QO-100", {"", "2", "10", "pass.txt"}).status, 0);
  EXPECT_EQ(box.ReadWork("pass.txt"), "");
}

}  // namespace
}  // namespace zeq
