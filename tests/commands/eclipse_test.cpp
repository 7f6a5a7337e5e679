// Command E on a sandbox: a fixed instant and typed answers.
#include "commands/eclipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Blocks;
using test::ReportBlock;
using test::ReportRow;
using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);
const std::string kNone = " No eclipses found during the time interval!!\n";

// Runs `zeq E ISS`: the choice (empty: the whole orbit; 1: in view), then the start
// date, days, step and file.
test::RunResult Eclipses(Sandbox& box, const std::vector<std::string>& answers) {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return box.Run({"E", "ISS"}, kNow, input);
}

std::vector<ReportRow> Rows(const std::string& report) {
  std::vector<ReportRow> rows;
  for (const ReportBlock& b : Blocks(report)) rows.insert(rows.end(), b.rows.begin(), b.rows.end());
  return rows;
}

// The whole orbit lists every eclipsed step, the view choice those above the horizon;
// every row is eclipsed and a row of both lists is the same text.
TEST(EclipsePrediction, WholeOrbitOrInView) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  ASSERT_EQ(Eclipses(box, {"", "", "1", "1", "all.txt"}).status, 0);
  ASSERT_EQ(Eclipses(box, {"1", "", "1", "1", "view.txt"}).status, 0);
  ASSERT_EQ(Eclipses(box, {"0", "", "1", "1", "zero.txt"}).status, 0);
  EXPECT_EQ(box.ReadWork("zero.txt"), box.ReadWork("all.txt"));
  const std::vector<ReportRow> all = Rows(box.ReadWork("all.txt"));
  const std::vector<ReportRow> view = Rows(box.ReadWork("view.txt"));
  // ISS spends about a third of each orbit in the shadow.
  EXPECT_NEAR(all.size(), 1440 / 3.0, 1440 / 10.0);
  ASSERT_FALSE(view.empty());
  ASSERT_LT(view.size(), all.size() / 4);
  std::map<std::string, std::string> byTime;
  for (const ReportRow& r : all) {
    EXPECT_EQ(r.fields[test::kSun], "ECL") << r.text;
    byTime[r.Time()] = r.text;
  }
  for (const ReportRow& r : view) {
    EXPECT_GE(r.Number(test::kEl), 0) << r.text;
    ASSERT_TRUE(byTime.count(r.Time())) << r.text;
    EXPECT_EQ(r.text, byTime[r.Time()]);
  }
}

// Seconds of the day of a row time hhmmss.
int SecondOfDay(const std::string& t) {
  return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 + std::stoi(t.substr(4, 2));
}

// The shadow entries and exits of ISS of the sample element set on 25 November 2026, at
// one-second steps, against an independent computation: python3-ephem 4.1.4 (SGP4 on the
// same element set, its own Sun and shadow), EarthSatellite.eclipsed bisected to a
// millisecond, gave entry 00:40:25.8, exit 01:15:18.2, entry 02:13:21.4, exit 02:48:12.2
// (tests/reports/make_eclipse_reference.py prints them).
// The model here agrees within about 3 s; with a Sun vector of the Sun's length (0.987
// AU in November) the narrower shadow put the entries about 8 s late.
TEST(EclipsePrediction, IssEntriesAndExitsAgreeWithAnIndependentComputation) {
  Sandbox box;
  box.WriteStandardFiles(test::ReadSourceFile("sample/zeq/nasa.dat"));
  ASSERT_EQ(Eclipses(box, {"", "11 25 2026", "1", "-1", "ecl.txt"}).status, 0);
  // The first eclipsed second of each run of eclipsed rows, and the first sunlit one after it.
  std::vector<int> crossings;
  int previous = -10;
  for (const ReportRow& r : Rows(box.ReadWork("ecl.txt"))) {
    const int t = SecondOfDay(r.Time());
    if (t != previous + 1) {
      if (previous >= 0) crossings.push_back(previous + 1);
      crossings.push_back(t);
    }
    previous = t;
  }
  ASSERT_GE(crossings.size(), 4u);
  const double reference[] = {40 * 60 + 25.8, 3600 + 15 * 60 + 18.2, 2 * 3600 + 13 * 60 + 21.4,
                              2 * 3600 + 48 * 60 + 12.2};
  for (int i = 0; i < 4; ++i) {
    // The true crossing lies within the second before the first row of the new state.
    EXPECT_NEAR(crossings[static_cast<size_t>(i)] - 0.5, reference[i], 4.5) << (i % 2 ? "exit " : "entry ") << i / 2;
  }
}

TEST(EclipsePrediction, NoEclipsesFound) {
  struct Case {
    const char* days;
    const char* step;
  } cases[] = {{"0", "1"}, {"0.5", "1"}, {"1", "90"}};
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    const test::RunResult r = Eclipses(box, {"", "", c.days, c.step, ""});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - kNone.size()), kNone) << c.days << " " << c.step;
    EXPECT_EQ(r.out.find("Prediction Date"), std::string::npos);
  }
}

TEST(EclipsePrediction, Dialogue) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  const test::RunResult r = Eclipses(box, {"2", "yes", "1", "", "1", "0", "-30", ""});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string choice =
      " Do you want to determine eclipses for entire orbit (press ENTER)\n"
      " or determine eclipses that occur while in view locally (enter a 1) :";
  const std::string wanted = " Eclipses: <cr> or 0 for the entire orbit, 1 for those in view\n";
  const size_t start = r.out.find(choice);
  ASSERT_NE(start, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(start, 3 * choice.size() + 2 * wanted.size()), choice + wanted + choice + wanted + choice);
  EXPECT_NE(r.out.find(" Enter Start Day (month day year) (<cr> for current date) : "), std::string::npos);
  // Half-minute steps show seconds.
  const std::vector<ReportRow> rows = Rows(r.out);
  ASSERT_FALSE(rows.empty());
  for (const ReportRow& row : rows) EXPECT_EQ(row.Time().size(), 6u) << row.text;
  EXPECT_EQ(r.out.find(kNone), std::string::npos);
}

// An eclipsed step in view is " ECL " in the live table at the same instant too.
TEST(EclipsePrediction, AgreesWithTheLiveTable) {
  Sandbox box;
  box.WriteStandardFiles(test::Iss());
  ASSERT_EQ(Eclipses(box, {"1", "", "1", "1", "view.txt"}).status, 0);
  const std::vector<ReportRow> view = Rows(box.ReadWork("view.txt"));
  ASSERT_FALSE(view.empty());
  int checked = 0;
  for (const ReportRow& row : {view.front(), view.back()}) {
    const int hour = std::stoi(row.Time().substr(0, 2)), minute = std::stoi(row.Time().substr(2, 2));
    ScriptedKeyboard keys(1);
    const test::RunResult live = box.Run({"R"}, UtcInstant(2026, 11, 27, hour, minute, 0), "", &keys);
    ASSERT_EQ(live.status, 0);
    std::istringstream lines(live.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.size() < 12 || line.substr(line.size() - 3) != "ISS") continue;
      EXPECT_NE(line.find(" ECL "), std::string::npos) << row.Time() << ": " << line;
      double az = 0, el = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &az, &el), 2);
      EXPECT_NEAR(az, row.Number(test::kAz), 1.01);
      EXPECT_NEAR(el, row.Number(test::kEl), 1.01);
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
}  // namespace zeq
