// Which satellite a mode.dat block names: the whole name or the designator in
// parentheses, then the beginning rule of the old files, then the one name that begins
// with the block's name and a blank or "(". And the default beacon that `d` reports.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/clock.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

State& Load(Sandbox& box, const std::string& elements, const std::string& modes) {
  box.Write("nasa.dat", elements);
  box.Write("mode.dat", modes);
  State& z = box.Prepare(0);
  InitConstants(z);
  LoadElementSets(z);
  LoadModes(z);
  return z;
}

// The names of the satellites a block named.
std::vector<std::string> Named(const State& z) {
  std::vector<std::string> names;
  for (int i = 0; i <= z.SatelliteLast; ++i)
    if (z.ModeBlockRead[i]) names.emplace_back(z.SatelliteTable[i].Name);
  return names;
}

TEST(ModeBlocks, NamesOfTheFeed) {
  struct Case {
    const char* line;
    const char* named;   // null: none
    bool notice;         // the block fits several satellites
  };
  const Case cases[] = {
      {"satellite: ISS (ZARYA)", "ISS (ZARYA)", false},
      {"Satellite:   iss (zarya)  \r", "ISS (ZARYA)", false},
      {"SATELLITE:\tES'HAIL 2", "ES'HAIL 2", false},
      {"satellite: AO-7", "OSCAR 7 (AO-7)", false},       // the designator, not AO-73's beginning
      {"satellite: ao-73", "FUNCUBE-1 (AO-73)", false},
      {"satellite: IO-117", "GREENCUBE (IO-117)", false},
      {"satellite: GOMX-1 beacon", "GOMX-1", false},      // a whole name begins the block's name
      {"satellite: ISS", "ISS (ZARYA)", false},           // a name begins with it and a blank
      {"satellite: CUBESAT", nullptr, true},              // XI-IV and XI-V
      {"satellite: UWE", nullptr, false},                 // UWE-3 and UWE-4 go on with "-"
      {"satellite: AO-07", nullptr, false},
      {"satellite:", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    State& z = Load(box, test::AmateurElements(), std::string(c.line) + "\n123.456 0 0\n0 256 B\n");
    const std::vector<std::string> named = Named(z);
    if (c.named) {
      ASSERT_EQ(named, std::vector<std::string>{c.named});
      for (int i = 0; i <= z.SatelliteLast; ++i) {
        if (!z.ModeBlockRead[i]) continue;
        EXPECT_FLOAT_EQ(z.SatelliteTable[i].BeaconFrequency, 123.456e6f);
        EXPECT_EQ(z.SatelliteTable[i].ModeCount, 1);
      }
    } else {
      EXPECT_TRUE(named.empty());
    }
    const std::string notice =
        " Line 1 of " + box.DataDir() + "mode.dat: satellite: CUBESAT fits 2 satellites: block not used\n";
    EXPECT_EQ(box.Output(), c.notice ? notice : "");
  }
}

TEST(ModeBlocks, OrderOfTheRules) {
  struct Case {
    std::vector<std::string> names;
    const char* block;
    int named;  // index; -1: none
    bool notice;
  };
  const Case cases[] = {
      {{"AO-13", "AO-1"}, "AO-13", 0, false},           // the whole name before the beginning rule
      {{"AO-13"}, "AO-13B", 0, false},                  // the beginning rule, as before
      {{"AO-1", "AO-13"}, "AO-13B", 1, false},          // its last match, as before
      {{"AO-7", "AO-7"}, "ao-7", 1, false},             // equal names: the last, as before
      {{"OSCAR 7 (AO-7)", "AO-7"}, "AO-7", 1, false},   // the whole name before a designator
      {{"ONE (X)", "TWO (X)"}, "X", -1, true},
      {{"ISS (ZARYA)", "ISS DEB"}, "ISS", -1, true},
      {{"SAT (A)"}, "SAT", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    std::string elements;
    for (const std::string& n : c.names) elements += test::NamedSet("ISS (ZARYA)", n);
    Sandbox box;
    State& z = Load(box, elements, std::string("satellite: ") + c.block + "\n435 0 0\n");
    for (int i = 0; i <= z.SatelliteLast; ++i) EXPECT_EQ(z.ModeBlockRead[i], i == c.named) << i;
    EXPECT_EQ(box.Output().find("fits 2 satellites: block not used") != std::string::npos, c.notice) << box.Output();
  }
}

// The satellite each block of a file names by the rule of the old files: the last whose
// whole name begins the block line's second word.
std::set<std::string> NamedByTheOldRule(const std::string& elements, const std::string& modes) {
  std::vector<std::string> names;
  const std::vector<std::string> lines = test::Lines(elements);
  for (size_t i = 0; i < lines.size(); i += 3) {
    std::string n = lines[i];
    n.erase(n.find_last_not_of(' ') + 1);
    names.push_back(n);
  }
  auto lower = [](std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  std::set<std::string> named;
  for (const std::string& line : test::Lines(modes)) {
    if (lower(line.substr(0, 10)) != "satellite:") continue;
    std::istringstream words(line);
    std::string keyword, block;
    words >> keyword >> block;
    int last = -1;
    for (size_t i = 0; i < names.size(); ++i)
      if (lower(block).compare(0, names[i].size(), lower(names[i])) == 0) last = static_cast<int>(i);
    if (last >= 0) named.insert(names[static_cast<size_t>(last)]);
  }
  return named;
}

TEST(ModeBlocks, TheSampleNamesWhatItNamedBefore) {
  const std::string elements = test::ReadSourceFile("sample/zeq/nasa.dat");
  const std::string modes = test::ReadSourceFile("sample/zeq/mode.dat");
  Sandbox box;
  State& z = Load(box, elements, modes);
  const std::vector<std::string> named = Named(z);
  EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), NamedByTheOldRule(elements, modes));
  EXPECT_EQ(named, (std::vector<std::string>{"AO-07", "AO-10", "FO-29", "ISS", "SO-50", "AO-73", "QO-100"}));
  EXPECT_EQ(box.Output(), "");
}

// The feed's station: its mode.dat names the satellites of the sample's mode.dat by
// the feed's own names, with the sample's beacons.
TEST(ModeBlocks, TheFeedStationNamesTheSampleSatellites) {
  Sandbox box;
  State& z = Load(box, test::ReadSourceFile("sample/feed/nasa.dat"), test::ReadSourceFile("sample/feed/mode.dat"));
  EXPECT_EQ(box.Output(), "");
  EXPECT_EQ(z.SatelliteLast, 56);
  Sandbox sample;
  State& s = Load(sample, test::ReadSourceFile("sample/zeq/nasa.dat"), test::ReadSourceFile("sample/zeq/mode.dat"));
  struct Pair {
    const char* feed;
    const char* sample;
  };
  const Pair pairs[] = {{"OSCAR 7 (AO-7)", "AO-07"},     {"PHASE 3B (AO-10)", "AO-10"}, {"JAS-2 (FO-29)", "FO-29"},
                        {"ISS (ZARYA)", "ISS"},          {"SAUDISAT 1C (SO-50)", "SO-50"},
                        {"FUNCUBE-1 (AO-73)", "AO-73"}, {"ES'HAIL 2", "QO-100"}};
  auto find = [](const State& st, const char* name) {
    for (int i = 0; i <= st.SatelliteLast; ++i)
      if (std::string(st.SatelliteTable[i].Name) == name) return i;
    return -1;
  };
  EXPECT_EQ(Named(z).size(), std::size(pairs));
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.feed);
    const int f = find(z, p.feed), k = find(s, p.sample);
    ASSERT_GE(f, 0);
    ASSERT_GE(k, 0);
    EXPECT_TRUE(z.ModeBlockRead[f]);
    EXPECT_EQ(z.SatelliteTable[f].BeaconFrequency, s.SatelliteTable[k].BeaconFrequency);
    EXPECT_EQ(z.SatelliteTable[f].AttitudeLon, s.SatelliteTable[k].AttitudeLon);
    ASSERT_EQ(z.SatelliteTable[f].ModeCount, s.SatelliteTable[k].ModeCount);
    for (int m = 0; m < s.SatelliteTable[k].ModeCount; ++m) EXPECT_STREQ(z.Modes[f][m].ModeName, s.Modes[k][m].ModeName);
  }
}

// `d` names, below its table, every satellite that kept the default beacon for want of
// a block; with no mode.dat at all, every satellite.
TEST(ModeBlocks, DumpNamesTheSatellitesWithoutABlock) {
  test::TimeZone utc("UTC0");
  const std::time_t now = UtcInstant(2026, 11, 27, 12, 0, 0);
  for (const bool withModes : {true, false}) {
    SCOPED_TRACE(withModes);
    Sandbox box;
    box.WriteStandardFiles(test::ReadSourceFile("sample/zeq/nasa.dat"));
    if (withModes) box.Write("mode.dat", test::ReadSourceFile("sample/zeq/mode.dat"));
    const test::RunResult r = box.Run({"d"}, now);
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> lines = test::Lines(r.out);
    std::vector<std::string> notices;
    for (const std::string& l : lines)
      if (l.find("no mode.dat block") != std::string::npos) notices.push_back(l);
    const std::set<std::string> named = {"AO-07", "AO-10", "FO-29", "ISS", "SO-50", "AO-73", "QO-100"};
    std::vector<std::string> expected;
    for (const std::string& l : test::Lines(test::ReadSourceFile("sample/zeq/nasa.dat"))) {
      if (l.empty() || l[0] == '1' || l[0] == '2') continue;
      std::string name = l.substr(0, l.find_last_not_of(' ') + 1);
      if (withModes && named.count(name)) continue;
      expected.push_back(" " + name + ": no mode.dat block: beacon 145.0000 MHz assumed");
    }
    EXPECT_EQ(notices, expected);
    ASSERT_GE(lines.size(), notices.size());
    // The notices follow the table.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(notices.size()), lines.end()), notices);
  }
}

}  // namespace
}  // namespace zeq
