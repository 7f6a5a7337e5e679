// Commands p and P on a sandbox: a fixed instant, typed answers, reports in files.
#include "commands/prediction.h"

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

// With PlotFlag off only the report is written, with it also three plot files per block
// and the run file; GroundTrace puts the plot heights at 0.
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
    EXPECT_EQ(files, c.plotFlag ? 2 + 3 * blocks : 1u);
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

// AO-13 carries the S/N columns of its mode (B: S/N B; S..: S/N S in the second
// column; BS.: both; ---: none) and its azel lines both values; AO-10 none.
TEST(SatellitePrediction, SignalToNoiseColumns) {
  const std::string modes = "145.81 0 0\n0 140 B\n140 170 S..\n170 200 BS.\n200 256 ---\n";
  Sandbox box;
  box.WriteStandardFiles(test::NamedSet("PHASE 3B (AO-10)", "AO-13") + test::Ao10());
  box.Write("zeq.ini", test::Ini(1));
  box.Write("mode.dat", "Satellite: AO-13\n" + modes + "Satellite: AO-10\n" + modes);
  for (const std::string name : {"AO-13", "AO-10"}) {
    ASSERT_EQ(Predict(box, "p", name, {"11 28 2026", "1", "10", name + ".txt"}).status, 0);
    const std::vector<ReportBlock> blocks = Blocks(box.ReadWork(name + ".txt"));
    std::set<std::string> seen;
    for (const ReportRow& r : AllRows(blocks)) {
      const std::string& mode = r.fields[test::kMode];
      seen.insert(mode);
      // The S/N part follows the five-character sunlight column.
      const std::string sn = r.text.substr(56 + mode.size());
      const bool b = name == "AO-13" && (mode == "B" || mode == "BS.");
      const bool twoColumns = name == "AO-13" && (mode == "S.." || mode == "BS.");
      ASSERT_EQ(sn.size(), twoColumns ? 20u : b ? 10u : 0u) << r.text;
      if (twoColumns && !b) {
        EXPECT_EQ(sn.substr(0, 11), std::string(11, ' ')) << r.text;
      }
      const std::string numbers = std::regex_replace(sn, std::regex("  *"), " ");
      EXPECT_TRUE(std::regex_match(numbers, std::regex("( -?[0-9]+\\.[0-9][0-9])* ?"))) << r.text;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"B", "S..", "BS.", "---"})) << name;
    for (size_t n = 0; n < blocks.size(); ++n) {
      const std::string azel = "azel" + std::to_string(n) + ".dat";
      for (const std::string& line : PlotLines(box, azel, 9))
        EXPECT_EQ(Split(line, '\t').size(), name == "AO-13" ? 9u : 7u) << line;
    }
  }
}

// Five days before AO-10's epoch (24 November) the propagated mean anomaly is negative;
// the rows print it on the 0-256 scale and take the mode its schedule gives there.
TEST(SatellitePrediction, BeforeTheEpochTheMeanAnomalyIsOnTheSameScale) {
  Sandbox box;
  box.WriteStandardFiles(test::Ao10());
  box.Write("mode.dat", "Satellite: AO-10\n145.810 240 -5\n0 10 ---\n10 240 B\n240 256 ---\n");
  ASSERT_EQ(Predict(box, "p", "AO-10", {"11 19 2026", "2", "5", "ao10.txt"}, UtcInstant(2026, 11, 19, 0, 0, 0)).status,
            0);
  const std::vector<ReportRow> rows = AllRows(Blocks(box.ReadWork("ao10.txt")));
  ASSERT_GT(rows.size(), 50u);
  std::set<std::string> modes;
  for (const ReportRow& r : rows) {
    const double ma = r.Number(test::kMa);
    EXPECT_GE(ma, 0) << r.text;
    EXPECT_LE(ma, 256) << r.text;  // a phase of 255.96 prints 256.0
    // A phase printed as 10.0 or 240.0 may lie a hair below the window's edge.
    if (std::fabs(ma - 10) > 0.05 && std::fabs(ma - 240) > 0.05) {
      EXPECT_EQ(r.fields[test::kMode], ma >= 10 && ma < 240 ? "B" : "---") << r.text;
    }
    modes.insert(r.fields[test::kMode]);
  }
  EXPECT_EQ(modes, (std::set<std::string>{"B", "---"}));
}

// The start date warns only when it lies before today's UTC date, naming the largest
// field that is earlier; a date in the next year is no warning.
TEST(SatellitePrediction, StartDateWarnings) {
  const std::string month = " ********* Input Month < Current Month\n\n";
  const std::string day = " ********* Input Day < Current Day\n\n";
  const std::string year = " ********* Input Year < Current Year\n           MA calculations will be wrong\n\n";
  struct Case {
    std::time_t now;
    const char* tz;
    const char* typed;
    std::string warning;
  } cases[] = {
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "2 20 2026", month},
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "3 10 2026", day},
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "4 10 2025", year},
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "3 10", day},
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "3 15 2026", ""},
      {UtcInstant(2026, 3, 15, 12, 0, 0), "UTC0", "", ""},
      {UtcInstant(2026, 12, 20, 12, 0, 0), "UTC0", "1 5 2027", ""},
      {UtcInstant(2026, 12, 20, 12, 0, 0), "UTC0", "1 5", month},
      // Local time already on the 16th: today's date is the UTC date, the 15th.
      {UtcInstant(2026, 3, 15, 20, 0, 0), "JST-9", "", ""},
  };
  for (const Case& c : cases) {
    test::TimeZone zone(c.tz);
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    const test::RunResult r = Predict(box, "p", "ISS", {c.typed, "0", "1", "x.txt"}, c.now);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string prompt = " Enter Start Date (month day year) (<cr> for current date) : ";
    const size_t after = r.out.find(prompt) + prompt.size();
    EXPECT_EQ(r.out.substr(after, r.out.find(" Number of Days") - after), c.warning) << c.typed;
  }
}

// A refused answer prints what is wanted and the prompt again: zero, empty and
// sub-second steps, spans and start hours out of range.
TEST(SatellitePrediction, RefusedAnswers) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  const test::RunResult r =
      Predict(box, "P", "ISS", {"13 1 2026", "", "-1", "400", "1", "0", "", "0.01", "-0.5", "x", "5", "25", "-1", "20", ""});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string wantedDate = " Start date: month (1-12), day (1-31) and year (1901-2099), or <cr> for today\n";
  const std::string wantedDays = " Number of days: a number from 0 to 366\n";
  const std::string wantedStep =
      " Step: minutes from 0.0167 (one second) to 1440, or seconds as a negative number from -1 to -86400\n";
  const std::string wantedHour = " Start hour: a number from 0 to 24\n";
  const std::string days = " Number of Days for Prediction: ";
  const std::string step = " Step Size (minutes....input negative value for seconds): ";
  const std::string hour = " Start Hour (<cr> for 0.0): ";
  const std::string expected = " Matched your input as ISS\n Enter Start Date (month day year) (<cr> for current date) : " +
                               wantedDate + " Enter Start Date (month day year) (<cr> for current date) : " + days +
                               wantedDays + days + wantedDays + days + step + wantedStep + step + wantedStep + step +
                               wantedStep + step + wantedStep + step + wantedStep + step + hour + wantedHour + hour +
                               wantedHour + hour + " FileName to write output to (cr for screen): ";
  const size_t start = r.out.find(" Matched");
  ASSERT_NE(start, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(start, expected.size()), expected);
  EXPECT_NE(r.out.find("    Prediction Date"), std::string::npos) << "the report follows on the console";
}

TEST(SatellitePrediction, EndOfInputWhileAStepIsWanted) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  const test::RunResult r = Predict(box, "p", "ISS", {"", "1"});
  EXPECT_EQ(r.status, 255);
  const std::string message = " No answer: end of input\n";
  ASSERT_GT(r.out.size(), message.size());
  EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
}

// A report that cannot be written in full ends the run with status 255 and names the
// file; a report file that cannot be created likewise.
TEST(SatellitePrediction, WriteErrors) {
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    const test::RunResult r = Predict(box, "p", "ISS", {"", "1", "1", "/dev/full"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out.substr(r.out.rfind("screen): ") + 9), " Cant write /dev/full: No space left on device\n");
  }
  {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    const test::RunResult r = Predict(box, "p", "ISS", {"", "1", "1", "missing/pass.txt"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out.substr(r.out.rfind("screen): ") + 9), "Can't open file missing/pass.txt: No such file or directory\n");
  }
}

}  // namespace
}  // namespace zeq
