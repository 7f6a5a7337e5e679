// Command m on a sandbox: a fixed instant, typed answers, the table taken apart by its
// fixed columns.
#include "commands/mutual_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/search.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

// Two stations a few hundred and a thousand km from home (40 N 90 W), and one on the
// far side of the Earth.
const std::string kChicago = "41.88 -87.63 180 city Chicago\n";
const std::string kDenver = "39.74 -104.99 1600 city Denver\n";
const std::string kSydney = "-33.87 151.21 40 city Sydney\n";
std::string Block(const std::string& stations) { return "Stations\nstarthere\n" + stations + "stophere\n"; }

// Runs `zeq m ISS` with the answers (start date, days, step, file), one per line.
test::RunResult Mutual(Sandbox& box, const std::vector<std::string>& answers, const std::string& satellite = "ISS") {
  std::string input;
  for (const std::string& a : answers) input += a + "\n";
  return box.Run({"m", satellite}, kNow, input);
}

// A sandbox with the standard files, ISS, and the given qth.dat block.
void Stage(Sandbox& box, const std::string& stations) {
  box.WriteStandardFiles(test::Iss());
  box.Write("qth.dat", Block(stations));
}

// A row of the table by its fixed columns: four blanks, the time (hhmm or hhmmss),
// the home station's " az el range sqnt" (widths 5 5 8 5), "  |", the other station's
// "az el range sqnt" (widths 4 5 8 5), "  MA" (7), "  mode" (5), " name".
struct StationColumns {
  double az, el, range, sqnt;
};
struct MutualRow {
  std::string text;
  std::string time;
  std::string homeText;  // the home columns as printed
  StationColumns home, other;
  double ma;
  std::string mode, name;
  size_t bar;  // column of the "|"
  int Seconds() const { return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(2, 2)) * 60 +
                               (time.size() == 6 ? std::stoi(time.substr(4, 2)) : 0); }
};

MutualRow ParseRow(const std::string& line) {
  MutualRow r;
  r.text = line;
  size_t width = 0;
  while (4 + width < line.size() && std::isdigit(static_cast<unsigned char>(line[4 + width]))) ++width;
  EXPECT_TRUE(width == 4 || width == 6) << line;
  r.time = line.substr(4, width);
  size_t at = 4 + width;
  auto take = [&](size_t n) {
    const std::string field = line.substr(at, n);
    at += n;
    return field;
  };
  auto number = [&](size_t n) { return std::stod(take(n)); };
  const size_t homeStart = at;
  r.home = {number(5), number(5), number(8), number(5)};
  r.homeText = line.substr(homeStart, at - homeStart);
  EXPECT_EQ(take(3), "  |") << line;
  r.bar = at - 1;
  r.other = {number(4), number(5), number(8), number(5)};
  // The mean anomaly is "  %5.1f", 0 to 256 also before the epoch (255.96 prints 256.0).
  EXPECT_EQ(take(2), "  ") << line;
  const char* begin = line.c_str() + at;
  char* end = nullptr;
  r.ma = std::strtod(begin, &end);
  at += static_cast<size_t>(end - begin);
  EXPECT_TRUE(r.ma >= 0 && r.ma <= 256) << line;
  EXPECT_EQ(take(2), "  ") << line;
  const std::string mode = take(3);
  r.mode = mode.substr(mode.find_first_not_of(' '));
  EXPECT_EQ(take(1), " ") << line;
  r.name = line.substr(at);
  return r;
}

// A block: the eleven header lines, rule to rule, and its rows.
struct MutualBlock {
  std::vector<std::string> header;
  std::vector<MutualRow> rows;
};

std::vector<MutualBlock> Blocks(const std::string& report) {
  const std::string rule = "    " + std::string(70, '-');
  const std::vector<std::string> lines = test::Lines(report);
  std::vector<MutualBlock> blocks;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const bool opens = l.size() >= rule.size() && l.compare(l.size() - rule.size(), rule.size(), rule) == 0 &&
                       i + 1 < lines.size() && lines[i + 1].compare(0, 19, "    Prediction Date") == 0;
    if (opens) {
      blocks.emplace_back();
      for (size_t k = 0; k < 11 && i < lines.size(); ++k, ++i)
        blocks.back().header.push_back(k == 0 ? rule : lines[i]);
      --i;
      continue;
    }
    if (!blocks.empty() && l.size() > 8 && l.compare(0, 4, "    ") == 0 && std::isdigit(static_cast<unsigned char>(l[4])))
      blocks.back().rows.push_back(ParseRow(l));
  }
  return blocks;
}

std::vector<MutualRow> Rows(const std::string& report) {
  std::vector<MutualRow> rows;
  for (const MutualBlock& b : Blocks(report)) rows.insert(rows.end(), b.rows.begin(), b.rows.end());
  return rows;
}

// The column titles of option 1; `wide` is the two blanks of rows with seconds.
std::vector<std::string> Titles(const std::string& wide) {
  return {"            Local" + wide + "            |             Dx",
          " UTC" + wide + "   Az   El   Range  Sqnt |  Az   El   Range  Sqnt   MA   Mde"};
}

// Rows of one day at one-minute steps: every row has both stations above their
// horizons; several stations in one step give one row each, in the block's order,
// with the same time and home columns; the times of a block follow at the step.
TEST(MutualTable, RowsAndBlocks) {
  test::TimeZone zone("UTC0");
  Sandbox box;
  Stage(box, kChicago + kDenver + kSydney);
  const test::RunResult run = Mutual(box, {"", "1", "1", "m.txt"});
  ASSERT_EQ(run.status, 0) << run.out;
  const std::vector<MutualBlock> blocks = Blocks(box.ReadWork("m.txt"));
  ASSERT_GE(blocks.size(), 3u);
  int shared = 0;
  for (const MutualBlock& b : blocks) {
    ASSERT_EQ(b.header.size(), 11u);
    EXPECT_EQ(b.header[1].substr(0, 45), "    Prediction Date : Friday November 27 2026");
    EXPECT_EQ(b.header[2], "    Prediction For  :  3 Sites");
    EXPECT_EQ(b.header[3], "    Performed on    : November 27 2026 12:00:00");
    EXPECT_EQ(b.header[4].substr(0, 26), "    Satellite       : ISS ");
    EXPECT_EQ(b.header[8], "    " + Titles("")[0]);
    EXPECT_EQ(b.header[9], "    " + Titles("")[1]);
    ASSERT_FALSE(b.rows.empty());
    for (size_t i = 0; i < b.rows.size(); ++i) {
      const MutualRow& r = b.rows[i];
      EXPECT_EQ(r.time.size(), 4u) << r.text;
      EXPECT_EQ(r.bar, b.header[9].find('|')) << r.text;
      EXPECT_GE(r.home.el, 0) << r.text;
      EXPECT_GE(r.other.el, 0) << r.text;
      EXPECT_TRUE(r.name == "Chicago" || r.name == "Denver") << r.text;
      EXPECT_EQ(r.mode, "---");
      if (i == 0) continue;
      const MutualRow& p = b.rows[i - 1];
      if (r.time == p.time) {
        ++shared;
        EXPECT_EQ(r.homeText, p.homeText) << p.text << "\n" << r.text;
        EXPECT_EQ(r.ma, p.ma);
        EXPECT_EQ(p.name, "Chicago");
        EXPECT_EQ(r.name, "Denver");
        EXPECT_NE(r.other.az, p.other.az);
      } else {
        EXPECT_EQ(r.Seconds() - p.Seconds(), 60) << p.text << "\n" << r.text;
      }
    }
  }
  EXPECT_GT(shared, 0) << "no step seen from both stations";
}

// Steps below the home mask print nothing, even where a station sees the satellite:
// with a 20-degree mask the table is the flat-horizon table without the rows whose
// home elevation lies below 20 degrees.
TEST(MutualTable, HomeMaskHidesRows) {
  Sandbox box;
  Stage(box, kChicago + kDenver);
  ASSERT_EQ(Mutual(box, {"", "1", "1", "flat.txt"}).status, 0);
  box.Write("myqth.dat", "TEST\n40.0\n-90.0\n200.0\n0 20\n359.9 20\n");
  ASSERT_EQ(Mutual(box, {"", "1", "1", "mask.txt"}).status, 0);
  const std::vector<MutualRow> flat = Rows(box.ReadWork("flat.txt"));
  const std::vector<MutualRow> mask = Rows(box.ReadWork("mask.txt"));
  std::set<std::string> masked;
  for (const MutualRow& r : mask) {
    EXPECT_GE(r.home.el, 20) << r.text;
    masked.insert(r.text);
  }
  int hidden = 0;
  for (const MutualRow& r : flat) {
    if (r.home.el >= 21) {
      EXPECT_TRUE(masked.count(r.text)) << r.text;
    }
    if (r.home.el <= 19) {
      EXPECT_FALSE(masked.count(r.text)) << r.text;
      ++hidden;
    }
    masked.erase(r.text);
  }
  EXPECT_TRUE(masked.empty()) << "rows of the masked table that the flat one lacks: " << *masked.begin();
  EXPECT_GT(hidden, 10);
  EXPECT_FALSE(mask.empty());
}

// No row, no header and no message: a station that never shares a pass with home, a
// span below one day and a step above an hour.
// A span with no common visibility says so after the prompts.
TEST(MutualTable, EmptyReports) {
  struct Case {
    std::string stations, days, step;
  } cases[] = {{kSydney, "1", "1"}, {kChicago, "0.5", "1"}, {kChicago, "1", "61"}};
  for (const Case& c : cases) {
    Sandbox box;
    Stage(box, c.stations);
    const test::RunResult r = Mutual(box, {"", c.days, c.step, ""});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string tail =
        " FileName to write output to (cr for screen):  No common visibility during the time interval\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << c.stations << c.days << " " << c.step;
  }
}

// With a mode whose name begins with Bo (any case) both squint columns read
// |90 - squint|; the home squint is adjusted once however many rows share the step.
TEST(MutualTable, ModeBoSquintInBothColumns) {
  Sandbox box;
  Stage(box, kChicago + kDenver);
  box.Write("mode.dat", "Satellite: ISS\n145.800 0 0\n0 256 V\n");
  ASSERT_EQ(Mutual(box, {"", "1", "1", "v.txt"}).status, 0);
  box.Write("mode.dat", "Satellite: ISS\n145.800 0 0\n0 256 bO\n");
  ASSERT_EQ(Mutual(box, {"", "1", "1", "b.txt"}).status, 0);
  const std::vector<MutualRow> v = Rows(box.ReadWork("v.txt"));
  const std::vector<MutualRow> b = Rows(box.ReadWork("b.txt"));
  ASSERT_EQ(v.size(), b.size());
  ASSERT_FALSE(v.empty());
  bool changed = false;
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].mode, "V");
    EXPECT_EQ(b[i].mode, "bO");
    EXPECT_EQ(b[i].time + b[i].name, v[i].time + v[i].name);
    EXPECT_EQ(b[i].home.el, v[i].home.el);
    EXPECT_EQ(b[i].other.range, v[i].other.range);
    EXPECT_EQ(b[i].home.sqnt, std::fabs(90 - v[i].home.sqnt)) << v[i].text << "\n" << b[i].text;
    EXPECT_EQ(b[i].other.sqnt, std::fabs(90 - v[i].other.sqnt)) << v[i].text << "\n" << b[i].text;
    changed = changed || b[i].home.sqnt != v[i].home.sqnt;
  }
  EXPECT_TRUE(changed);
}

// Steps under a minute print the seconds, and the column titles move over by two
// blanks so that the "|" stays above the rows'.
TEST(MutualTable, SecondsSteps) {
  struct Case {
    const char* step;
    std::set<std::string> seconds;
  } cases[] = {{"-20", {"00", "20", "40"}}, {"0.5", {"00", "30"}}};
  for (const Case& c : cases) {
    Sandbox box;
    Stage(box, kChicago);
    ASSERT_EQ(Mutual(box, {"", "1", c.step, "s.txt"}).status, 0);
    const std::vector<MutualBlock> blocks = Blocks(box.ReadWork("s.txt"));
    ASSERT_FALSE(blocks.empty());
    std::set<std::string> seen;
    for (const MutualBlock& b : blocks) {
      EXPECT_EQ(b.header[8], "    " + Titles("  ")[0]);
      EXPECT_EQ(b.header[9], "    " + Titles("  ")[1]);
      for (const MutualRow& r : b.rows) {
        ASSERT_EQ(r.time.size(), 6u) << r.text;
        EXPECT_EQ(r.bar, b.header[9].find('|')) << r.text;
        seen.insert(r.time.substr(4));
      }
    }
    EXPECT_EQ(seen, c.seconds) << c.step;
  }
}

// One station: the header names it, cut to 8 characters like the rows.
TEST(MutualTable, OneStationIsNamed) {
  Sandbox box;
  Stage(box, "41.88 -87.63 180 city Chicagoland Hub\n");
  const test::RunResult run = Mutual(box, {"", "1", "1", "one.txt"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find(" Read in 1 locations\n"), std::string::npos);
  const std::vector<MutualBlock> blocks = Blocks(box.ReadWork("one.txt"));
  ASSERT_FALSE(blocks.empty());
  for (const MutualBlock& b : blocks) {
    EXPECT_EQ(b.header[2], "    Prediction For  : Chicagol");
    for (const MutualRow& r : b.rows) EXPECT_EQ(r.name, "Chicagol") << r.text;
  }
}

// The questions: no warning for a start date in the past, a zero step refused with
// one line and the question again, then the report of that date on the console.
TEST(MutualTable, Dialogue) {
  test::TimeZone zone("UTC0");
  Sandbox box;
  Stage(box, kChicago + kDenver);
  const test::RunResult r = Mutual(box, {"11 20 2025", "1", "0", "1", ""});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string step = " Step Size (minutes....input negative value for seconds): ";
  const std::string expected =
      " Read in 2 locations\n Matched your input as ISS\n"
      " Enter Start Day (month day year) (<cr> for current date) : "
      " Number of Days for Prediction: " +
      step +
      " Step: minutes from 0.0167 (one second) to 1440, or seconds as a negative number from -1 to -86400\n" + step +
      " FileName to write output to (cr for screen):     " + std::string(70, '-') +
      "\n    Prediction Date : Thursday November 20 2025";
  const size_t start = r.out.find(" Read in");
  ASSERT_NE(start, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(start, expected.size()), expected);
  EXPECT_FALSE(Rows(r.out).empty());
}

// Failures end the run with status 255 and one message.
TEST(MutualTable, Failures) {
  ASSERT_TRUE(std::filesystem::exists("/dev/full"));
  struct Case {
    std::string qth;  // qth.dat, or "-" for none
    std::string satellite;
    std::string file;
    std::string message;  // "%s" stands for the data directory
  } cases[] = {
      {"starthere\nstophere\n" + kChicago, "ISS", "x.txt", " Read in 0 locations\n NO Qth specified in qth.dat\n"},
      {kChicago + kDenver, "ISS", "x.txt", " Read in 0 locations\n NO Qth specified in qth.dat\n"},
      {"-", "ISS", "x.txt", " could not open file %sqth.dat: No such file or directory\n"},
      {Block(kChicago), "XYZ", "x.txt", " Could Not Match Satellite XYZ in List\n"},
      {Block(kChicago), "ISS", "missing/x.txt", "Can't open file missing/x.txt: No such file or directory\n"},
      {Block(kChicago), "ISS", "/dev/full", " Cant write /dev/full: No space left on device\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteStandardFiles(test::Iss());
    if (c.qth != "-") box.Write("qth.dat", c.qth);
    std::string message = c.message;
    if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, box.DataDir());
    const test::RunResult r = Mutual(box, {"", "1", "1", c.file}, c.satellite);
    EXPECT_EQ(r.status, 255) << r.out;
    ASSERT_GE(r.out.size(), message.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
  }
}

// Minutes of the day at which the satellite rises and then sets for `qth`, searched
// from `fromMinute` of 27 November 2026 by the rise/set search.
struct Pass {
  double aos, los;
};
Pass SearchPass(State& z, int16_t qth, double fromMinute) {
  z.CurrentQth = qth;
  test::SetInstant(z, 2026, 11, 27, fromMinute / 60);
  PropagateSatellite(z);
  ComputeLookAngles(z);
  EXPECT_LT(z.Look.Elevation, 0) << "the search must start below the horizon";
  const double aos = FindAos(z) * 60.0;
  const double los = FindLos(z) * 60.0;
  return {aos, los};
}

// The look angles from home and from each station equal those of the live table r
// run with that station as home at the same instant; and a pass seen from both has
// its shared minutes where the rise/set search puts the overlap of the two passes.
TEST(MutualTable, AgreesWithLiveTableAndPassSearch) {
  const std::string home = test::kDefaultQth;
  const std::string chicago = "Chicago\n41.88\n-87.63\n180\n0 0\n";
  const std::string denver = "Denver\n39.74\n-104.99\n1600\n0 0\n";
  Sandbox box;
  Stage(box, kChicago + kDenver);
  ASSERT_EQ(Mutual(box, {"", "1", "1", "m.txt"}).status, 0);
  const std::vector<MutualRow> rows = Rows(box.ReadWork("m.txt"));

  // The step seen from both stations with the highest lowest elevation.
  std::map<std::string, std::map<std::string, MutualRow>> byTime;  // time -> station -> row
  for (const MutualRow& r : rows) byTime[r.time][r.name] = r;
  std::string best;
  double bestLow = -1;
  for (const auto& [time, stations] : byTime) {
    if (stations.size() != 2) continue;
    const double low =
        std::min({stations.at("Chicago").home.el, stations.at("Chicago").other.el, stations.at("Denver").other.el});
    if (low > bestLow) {
      bestLow = low;
      best = time;
    }
  }
  ASSERT_GE(bestLow, 2) << "no step seen well from both stations";
  const int hour = std::stoi(best.substr(0, 2)), minute = std::stoi(best.substr(2, 2));

  struct Live {
    std::string myqth;
    StationColumns expected;
  } lives[] = {{home, byTime[best]["Chicago"].home},
               {chicago, byTime[best]["Chicago"].other},
               {denver, byTime[best]["Denver"].other}};
  for (const Live& l : lives) {
    box.Write("myqth.dat", l.myqth);
    ScriptedKeyboard keys(1);
    const test::RunResult live = box.Run({"r"}, UtcInstant(2026, 11, 27, hour, minute, 0), "", &keys);
    ASSERT_EQ(live.status, 0);
    int found = 0;
    for (const std::string& line : test::Lines(live.out)) {
      if (line.size() < 12 || line.substr(line.size() - 4) != " ISS") continue;
      StationColumns c{};
      char direction[3] = {};
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %2s %lf %lf", &c.az, &c.el, direction, &c.range, &c.sqnt), 5)
          << line;
      EXPECT_EQ(c.az, l.expected.az) << best << " " << line;
      EXPECT_EQ(c.el, l.expected.el) << best << " " << line;
      EXPECT_EQ(c.range, l.expected.range) << best << " " << line;
      EXPECT_EQ(c.sqnt, l.expected.sqnt) << best << " " << line;
      ++found;
    }
    EXPECT_EQ(found, 1) << l.myqth;
  }

  // The rise/set search from home and from each station, twenty minutes before.
  auto z = test::MakeState();
  z->CurrentSatellite = test::AddSatellite(*z, test::ShippedElements("ISS (ZARYA)"));
  PrepareSatellites(*z);
  test::SetHome(*z, 40, -90, 200);
  const float stations[2][3] = {{41.88f, -87.63f, 180}, {39.74f, -104.99f, 1600}};
  for (const auto& s : stations) {
    QthLocation& q = z->Qth[++z->QthLast];
    q = QthLocation{};
    q.Latitude = s[0];
    q.Longitude = s[1];
    q.Altitude = s[2];
  }
  PrepareObservers(*z);
  PrepareSatelliteEpoch(*z);
  ComputeAttitudeVector(*z);
  const double at = hour * 60 + minute;
  const Pass homePass = SearchPass(*z, 0, at - 20);
  const char* names[2] = {"Chicago", "Denver"};
  for (int16_t i = 1; i <= 2; ++i) {
    const Pass pass = SearchPass(*z, i, at - 20);
    const double first = std::max(homePass.aos, pass.aos), last = std::min(homePass.los, pass.los);
    ASSERT_LT(first, at);
    ASSERT_GT(last, at);
    // The station's run of consecutive minutes around the chosen step.
    std::set<int> minutes;
    for (const MutualRow& r : rows)
      if (r.name == names[i - 1]) minutes.insert(r.Seconds() / 60);
    int lo = static_cast<int>(at), hi = static_cast<int>(at);
    while (minutes.count(lo - 1)) --lo;
    while (minutes.count(hi + 1)) ++hi;
    // The grid takes the first and last whole minutes inside the overlap; the search
    // stops on its first sample past each crossing.
    EXPECT_NEAR(lo, first, 1.5) << names[i - 1];
    EXPECT_NEAR(hi, last, 1.5) << names[i - 1];
    EXPECT_GE(lo, first - 0.5) << names[i - 1];
    EXPECT_LE(hi, last + 0.5) << names[i - 1];
  }
}

}  // namespace
}  // namespace zeq
