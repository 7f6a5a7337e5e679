#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The named element sets of the shipped file, in file order.
std::string Pick(const std::vector<std::string>& names) {
  std::istringstream in(test::AmateurElements());
  std::string title, l1, l2, out;
  while (std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2)) {
    for (const std::string& n : names) {
      if (title.compare(0, n.size(), n) == 0) out += title + "\n" + l1 + "\n" + l2 + "\n";
    }
  }
  return out;
}

// The lines from the table header on.
std::vector<std::string> TableLines(const std::string& out, const std::string& header) {
  std::vector<std::string> lines;
  const size_t at = out.find(header);
  if (at == std::string::npos) return lines;
  std::istringstream in(out.substr(at));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

const std::regex kTime(R"((\d\d:)?\d\d:\d\d:\d\d)");

// Seconds of every time in a line: HH:MM:SS or DD:HH:MM:SS.
std::vector<long> Times(const std::string& line) {
  std::vector<long> seconds;
  for (std::sregex_iterator it(line.begin(), line.end(), kTime), end; it != end; ++it) {
    std::vector<long> fields;
    std::istringstream parts(it->str());
    for (std::string part; std::getline(parts, part, ':');) fields.push_back(std::atol(part.c_str()));
    long total = 0;
    if (fields.size() == 4) total = fields[0] * 86400;
    const size_t h = fields.size() - 3;
    seconds.push_back(total + fields[h] * 3600 + fields[h + 1] * 60 + fields[h + 2]);
  }
  return seconds;
}

// Seconds since Friday 0h of every weekday-and-time in an absolute row.
std::vector<long> SinceFriday(const std::string& line) {
  static const std::regex at(R"((\w+day) (\d\d):(\d\d):(\d\d))");
  std::vector<long> seconds;
  for (std::sregex_iterator it(line.begin(), line.end(), at), end; it != end; ++it) {
    const long day = (*it)[1] == "Friday" ? 0 : (*it)[1] == "Saturday" ? 86400 : -1000000;
    seconds.push_back(day + std::stol((*it)[2]) * 3600 + std::stol((*it)[3]) * 60 + std::stol((*it)[4]));
  }
  return seconds;
}

// Compares a table with its expected text: layout, names and weekdays exactly, times
// within `tolerance` seconds (a time of zero exactly).
void ExpectTable(const std::vector<std::string>& actual, const std::vector<std::string>& expected, long tolerance) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    EXPECT_EQ(std::regex_replace(actual[i], kTime, "#"), std::regex_replace(expected[i], kTime, "#"));
    const std::vector<long> got = Times(actual[i]);
    const std::vector<long> want = Times(expected[i]);
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], want[k] == 0 ? 0 : tolerance) << k;
  }
}

class AosLosTableTest : public testing::Test {
 protected:
  void SetUp() override {
    sandbox.Write("zeq.ini", test::kDefaultIni);
    // 45 N, 20 E: in view of the geostationary ES'HAIL 2 (about 38 degrees up).
    sandbox.Write("myqth.dat", "TEST\n45.0\n20.0\n100.0\n0 0\n");
    sandbox.Write("nasa.dat", Pick({"OSCAR 7", "ISS", "BEESAT-1", "ITUPSAT1", "ES'HAIL 2"}));
  }
  Sandbox sandbox;
  // Friday 27 November 2026, 23:55:00 UTC: two satellites are up and set after midnight.
  const std::time_t now = UtcInstant(2026, 11, 27, 23, 55, 0);
};

TEST_F(AosLosTableTest, RelativeTimesFromNow) {
  const test::RunResult r = sandbox.Run({"a"}, now);
  EXPECT_EQ(r.status, 0);
  ExpectTable(TableLines(r.out, "        Sat "),
              {
                  "        Sat       AOS            LOS",
                  " OSCAR 7 (AO-7) 00:03:25:08    00:00:14:30",  // rises later: wait, then pass length
                  "  ISS (ZARYA) 00:08:56:34    00:00:04:39",
                  "     BEESAT-1 00:00:00:00    00:00:09:10",      // already up: time left
                  "     ITUPSAT1 00:00:00:00    00:00:06:28",
                  "    ES'HAIL 2 Rise/Set Time > 2 Days from now!!",  // in view, never sets
              },
              5);
}

TEST_F(AosLosTableTest, AbsoluteTimesWithWeekdays) {
  const test::RunResult r = sandbox.Run({"A"}, now);
  EXPECT_EQ(r.status, 0);
  ExpectTable(TableLines(r.out, "        Sat "),
              {
                  "        Sat          Day    AOS               Day     LOS",
                  " OSCAR 7 (AO-7)     Saturday 03:20:08        Saturday 03:34:38",
                  "  ISS (ZARYA)     Saturday 08:51:34        Saturday 08:56:13",
                  "     BEESAT-1       Friday 00:00:00        Saturday 00:04:10",  // sets after midnight
                  "     ITUPSAT1       Friday 00:00:00        Saturday 00:01:28",
                  "    ES'HAIL 2 Rise/Set Time > 2 Days from now!!",
              },
              5);
}

// The horizon mask decides whether a satellite counts as up now. With a mask of 30
// degrees towards the north-west, ITUPSAT1 (23 degrees up at azimuth 301) is above the
// horizon but below the mask: its rise is searched, and the search returns now.
// BEESAT-1 (14 degrees up at azimuth 340, where the mask is 7) is above the mask.
TEST_F(AosLosTableTest, HorizonMaskDecidesWhoIsUp) {
  sandbox.Write("myqth.dat", "TEST\n45.0\n20.0\n100.0\n0 5\n290 30\n310 30\n350 0\n");
  const test::RunResult r = sandbox.Run({"A"}, now);
  EXPECT_EQ(r.status, 0);
  ExpectTable(TableLines(r.out, "        Sat "),
              {
                  "        Sat          Day    AOS               Day     LOS",
                  " OSCAR 7 (AO-7)     Saturday 03:20:08        Saturday 03:34:38",
                  "  ISS (ZARYA)     Saturday 08:51:34        Saturday 08:56:13",
                  "     BEESAT-1       Friday 00:00:00        Saturday 00:04:10",  // above the mask
                  "     ITUPSAT1       Friday 23:55:00        Saturday 00:01:28",  // below it: now
                  "    ES'HAIL 2 Rise/Set Time > 2 Days from now!!",
              },
              5);
}

TEST_F(AosLosTableTest, RelativeAndAbsoluteTablesAgree) {
  const std::vector<std::string> rel = TableLines(sandbox.Run({"a"}, now).out, "        Sat ");
  const std::vector<std::string> abs = TableLines(sandbox.Run({"A"}, now).out, "        Sat ");
  ASSERT_EQ(rel.size(), abs.size());
  const long fridayToNow = 23 * 3600 + 55 * 60;
  for (size_t i = 1; i < rel.size(); ++i) {
    SCOPED_TRACE(abs[i]);
    const std::vector<long> r = Times(rel[i]);
    const std::vector<long> a = SinceFriday(abs[i]);
    ASSERT_EQ(r.size(), a.size());
    if (r.empty()) continue;
    // A satellite already up shows 00:00:00 today; its pass counts from now.
    const long aos = a[0] == 0 ? fridayToNow : a[0];
    EXPECT_NEAR(r[0], aos - fridayToNow, 1);
    EXPECT_NEAR(r[1], a[1] - aos, 2);
  }
}

TEST(AosLosTable, EmptyTableSaysSo) {
  Sandbox sandbox;
  sandbox.WriteStandardFiles("");
  const test::RunResult r = sandbox.Run({"a"}, UtcInstant(2026, 11, 27, 12, 0, 0));
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = TableLines(r.out, "        Sat ");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "        Sat       AOS            LOS");
  EXPECT_EQ(lines[1], " No satellites loaded: the table is empty");
}

}  // namespace
}  // namespace zeq
