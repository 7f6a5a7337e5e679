/*
 * Checks the table that the `d` command prints by reading its text back into numbers and comparing
 * them with values worked out separately. Dump runs the command in a sandbox at a chosen time,
 * checks the heading and hands each table line to ReadRow. References reads the same element file
 * and computes sizes, periods and epochs in double, and a row finds its expected values by
 * satellite name. The last test uses two hand-made sets and then an empty element file, where
 * whole output lines matter as much as numbers.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const char* const kHeading =
    " #    Beacon  Alon  Alat   Apogee    Perigee   Period   Ecc     Age\n"
    "        Mhz   deg   deg      Km         Km       min            days\n";

using test::Lines;

// One row of the table, read back from its columns.
struct Row {
  int modes;
  double beacon, alon, alat, apogee, perigee, period, eccentricity, age;
  std::string name;
};

Row ReadRow(const std::string& line) {
  Row r{};
  int used = 0;
  // The blank before %n skips the gap after the age, so `used` is the index where the name starts.
  // %n does not count as a conversion, so a full row gives 9.
  const int n = std::sscanf(line.c_str(), "%3d%10lf%5lf%5lf%10lf%10lf%10lf%9lf%7lf %n", &r.modes, &r.beacon, &r.alon,
                            &r.alat, &r.apogee, &r.perigee, &r.period, &r.eccentricity, &r.age, &used);
  EXPECT_EQ(n, 9) << line;
  EXPECT_EQ(line.back(), ' ') << line;
  // Takes everything up to the closing blank, so a name with blanks inside stays whole.
  r.name = line.substr(static_cast<size_t>(used), line.size() - used - 1);
  return r;
}

// Orbit size and element age from a two-line set, in double: Kepler's third law with
// GM 398600 km^3/s^2 and an Earth radius of 6378.14 km, days counted on the civil calendar.
struct Reference {
  double apogee, perigee, period, eccentricity;
  double epoch;  // days since 1970-01-01
};

double CivilDays(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days(std::chrono::year(year) / month / day).time_since_epoch().count();
}

std::map<std::string, Reference> References(const std::string& twoLine) {
  std::map<std::string, Reference> refs;
  const std::vector<std::string> l = Lines(twoLine);
  for (size_t i = 0; i + 2 < l.size(); i += 3) {
    const double motion = std::stod(l[i + 2].substr(52, 11));
    // The field holds digits only, with the decimal point implied: 0001234 means 0.0001234.
    const double e = std::stod("0." + l[i + 2].substr(26, 7));
    // Revolutions per day become radians per second, to suit a GM in km^3/s^2.
    const double n = motion * 2 * M_PI / 86400;
    const double a = std::cbrt(398600 / (n * n));
    const int year = 2000 + std::stoi(l[i + 1].substr(18, 2));
    // The day of the year starts at 1.0 for 1 January 0h, hence the -1 below: day 329.0 of 2026 is
    // 25 November 0h.
    const double day = std::stod(l[i + 1].substr(20, 12));
    refs[l[i]] = {a * (1 + e) - 6378.14, a * (1 - e) - 6378.14, 1440 / motion, e, CivilDays(year, 1, 1) - 1 + day};
  }
  return refs;
}

struct ModeData {
  int modes;
  double beacon, alon, alat;
};

class DumpOfTheSample : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* file : {"zeq.ini", "myqth.dat", "nasa.dat", "mode.dat"})
      box.Write(file, test::ReadSourceFile(std::string("sample/zeq/") + file));
  }
  std::vector<Row> Dump(std::time_t now) {
    const test::RunResult r = box.Run({"d"}, now);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, std::strlen(kHeading)), kHeading);
    std::vector<Row> rows;
    for (const std::string& line : Lines(r.out.substr(std::strlen(kHeading)))) {
      // Notices do not have the table's columns and would fail in ReadRow.
      if (line.find(": no mode.dat block: ") != std::string::npos) break;  // the notices below the table
      rows.push_back(ReadRow(line));
    }
    return rows;
  }
  Sandbox box;
};

TEST_F(DumpOfTheSample, RowsAgreeWithTheFilesAndAnIndependentOrbitSize) {
  const std::time_t now = UtcInstant(2026, 12, 1, 18, 30, 0);
  const std::vector<Row> rows = Dump(now);
  const std::map<std::string, Reference> refs = References(test::ReadSourceFile("sample/zeq/nasa.dat"));
  ASSERT_EQ(rows.size(), 20u);
  // mode.dat of the sample; the others have none.
  const std::map<std::string, ModeData> modes = {
      {"AO-07", {1, 145.9775, 0, 0}}, {"AO-10", {3, 145.81, 240, -5}}, {"FO-29", {1, 435.795, 0, 0}},
      {"ISS", {1, 145.8, 0, 0}},      {"SO-50", {1, 436.795, 0, 0}},   {"AO-73", {1, 145.935, 0, 0}},
      {"QO-100", {1, 10489.55, 0, 0}}};
  const double today = CivilDays(2026, 12, 1);  // the time of day does not count
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ASSERT_EQ(refs.count(r.name), 1u);
    const Reference& ref = refs.at(r.name);
    const auto m = modes.find(r.name);
    // A satellite without a mode.dat block must show no modes and the assumed beacon of 145 MHz.
    const ModeData mode = m != modes.end() ? m->second : ModeData{0, 145.0, 0, 0};
    EXPECT_EQ(r.modes, mode.modes);
    // Half a unit of the fourth decimal plus a little, and a relative part for limited precision:
    // about 0.001 MHz at 10489.55. The period, eccentricity and age limits below are likewise just
    // over half a unit of the last printed digit.
    EXPECT_NEAR(r.beacon, mode.beacon, 6e-5 + mode.beacon * 1e-7);
    EXPECT_EQ(r.alon, mode.alon);
    EXPECT_EQ(r.alat, mode.alat);
    EXPECT_NEAR(r.apogee, ref.apogee, 0.1);
    EXPECT_NEAR(r.perigee, ref.perigee, 0.1);
    EXPECT_NEAR(r.period, ref.period, 0.06);
    EXPECT_NEAR(r.eccentricity, ref.eccentricity, 6e-6);
    EXPECT_NEAR(r.age, today - ref.epoch, 0.006);
  }
}

TEST_F(DumpOfTheSample, AgesGrowOnePerDay) {
  const std::vector<Row> first = Dump(UtcInstant(2026, 12, 30, 0, 0, 0));
  const std::vector<Row> later = Dump(UtcInstant(2026, 12, 30, 23, 59, 59));
  const std::vector<Row> next = Dump(UtcInstant(2026, 12, 31, 6, 0, 0));
  // Three days after 30 December, so the count must carry over the end of the year.
  const std::vector<Row> year = Dump(UtcInstant(2027, 1, 2, 6, 0, 0));
  ASSERT_EQ(first.size(), 20u);
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].name);
    EXPECT_EQ(later[i].age, first[i].age);
    // Both ages are rounded to 0.01, so their difference can be off by as much as 0.01.
    EXPECT_NEAR(next[i].age - first[i].age, 1, 0.011);
    EXPECT_NEAR(year[i].age - first[i].age, 3, 0.011);
  }
}

TEST(DumpSatellites, SunAndTodaysEpochAndEmptyTable) {
  Sandbox box;
  box.WriteStandardFiles(
      "SUN\n"
      "1 99998U 00000A   26329.00000000  .00000000  00000-0  10000-3 0  9990\n"
      "2 99998  23.4400   0.0000 0000000 282.9000 323.0000  0.00273790    06\n"
      "TODAY\n"
      "1 99999U 00000A   26329.00000000  .00000000  00000-0  10000-3 0  9991\n"
      "2 99999  51.6000  10.0000 0000000  10.0000 350.0000 15.50000000   123\n");
  box.Write("mode.dat", "");
  // Both epochs are 0h of this day, so at 20:00 the age must still print as 0.00.
  const test::RunResult r = box.Run({"d"}, UtcInstant(2026, 11, 25, 20, 0, 0));  // day 329
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(Lines(r.out).size(), 6u) << r.out;
  EXPECT_EQ(Lines(r.out)[4], " SUN: no mode.dat block: beacon 145.0000 MHz assumed");
  EXPECT_EQ(Lines(r.out)[5], " TODAY: no mode.dat block: beacon 145.0000 MHz assumed");
  // The pseudo-satellite takes the Sun's distance (149597872 km as a float) and a year.
  EXPECT_EQ(Lines(r.out)[2], "  0  145.0000    0    0  149591493.9  149591493.9    525600.0  0.00000   0.00 SUN ");
  // ReadRow can take this row but not the one for SUN, whose eleven-character distances would be
  // split by the ten-character fields. That distance is 149597872 - 6378.14 = 149591493.86,
  // printed as 149591493.9.
  const Row today = ReadRow(Lines(r.out)[3]);
  EXPECT_EQ(today.name, "TODAY");
  EXPECT_EQ(today.age, 0.0);
  EXPECT_NEAR(today.period, 1440 / 15.5, 0.06);

  // With no element sets the run still succeeds: first the notice from loading, then the heading,
  // then the remark that the table is empty.
  box.Write("nasa.dat", "");
  const test::RunResult empty = box.Run({"d"}, UtcInstant(2026, 11, 25, 20, 0, 0));
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, " No element sets in " + box.DataDir() + "nasa.dat: no satellites loaded\n" +
                           std::string(kHeading) + " No satellites loaded: the table is empty\n");
}

}  // namespace
}  // namespace zeq
