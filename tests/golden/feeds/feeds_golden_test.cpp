// Golden reports of whole runs: the sample station and stations built from the 57-set
// feed (its first 50 sets, and all 57, and the first 50 under SGP4), each with a fixed
// clock. The texts were written
// by the program as it was when the satellite table held 50 sets; a file of 50 sets or
// fewer must still print every character the same.
//
// To rewrite the golden files after an intended change of the output:
//   ZEQ_UPDATE_GOLDEN=1 build/default/zeq_tests --gtest_filter='*FeedGolden*'
// The files are written without the dump's lines about satellites without a mode.dat
// block (their own test covers them). A 57-set file written by the table of 50 holds
// its maximum notice; one written since is compared as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 27, 12, 0, 0);

struct Station {
  const char* name;      // prefix of its golden files
  int sets;              // element sets of the feed; 0: the sample's own nasa.dat
  const char* modeFile;  // relative to the source tree
  const char* satellite; // chosen for the prediction
  bool sgp4 = false;     // zeq.ini's line 12 chooses SGP4
};

constexpr Station kStations[] = {
    {"sample", 0, "sample/zeq/mode.dat", "AO-10"},
    {"feed50", 50, "tests/golden/feeds/feed-mode.dat", "ISS"},
    {"feed57", 57, "tests/golden/feeds/feed-mode.dat", "ISS"},
    {"sgp4feed50", 50, "tests/golden/feeds/feed-mode.dat", "ISS", true},
};

struct Command {
  const char* name;  // suffix of its golden file
  std::vector<std::string> words;
  bool withSatellite;
  const char* input;
};

const Command kCommands[] = {
    {"a", {"a"}, false, ""},
    {"A", {"A"}, false, ""},
    {"d", {"d"}, false, ""},
    {"p", {"p"}, true, "\n1\n5\n\n"},
};

bool Updating() {
  const char* v = std::getenv("ZEQ_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

std::string GoldenPath(const std::string& file) {
  return std::string(ZEQ_SOURCE_DIR) + "/tests/golden/feeds/" + file;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The run's console output, the sandbox's paths written as <data>/ and <work>/.
std::string RunAt(const Station& s, const Command& c) {
  Sandbox box;
  for (const char* file : {"zeq.ini", "myqth.dat", "qth.dat"})
    box.Write(file, test::ReadSourceFile(std::string("sample/zeq/") + file));
  if (s.sgp4) box.Write("zeq.ini", test::ReadSourceFile("sample/zeq/zeq.ini") + "sgp4\n");
  box.Write("nasa.dat", s.sets == 0 ? test::ReadSourceFile("sample/zeq/nasa.dat") : test::ElementSets(s.sets));
  box.Write("mode.dat", test::ReadSourceFile(s.modeFile));
  std::vector<std::string> words = c.words;
  if (c.withSatellite) words.push_back(s.satellite);
  const test::RunResult r = box.Run(words, kNow, c.input);
  EXPECT_EQ(r.status, 0) << r.out;
  return Replaced(Replaced(r.out, box.DataDir(), "<data>/"), box.WorkDir(), "<work>/");
}

bool Has(const std::string& line, const char* part) { return line.find(part) != std::string::npos; }

// Lines the program prints today and did not print with a table of 50: the notice of
// satellites without a mode.dat block (after the dump's table).
std::vector<std::string> WithoutNewNotices(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& l : lines)
    if (!Has(l, "no mode.dat block")) kept.push_back(l);
  return kept;
}

// The lines of the full table's notice, printed when the 51st set was refused.
std::vector<std::string> WithoutTableFull(const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& l : lines)
    if (!Has(l, " Read in Maximum Number of Satellites") && !Has(l, " Last Satellite Read in is ")) kept.push_back(l);
  return kept;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

class FeedGolden : public testing::TestWithParam<Station> {};

TEST_P(FeedGolden, ReportsPrintAsWithTheTableOfFifty) {
  test::TimeZone utc("UTC0");
  const Station& s = GetParam();
  for (const Command& c : kCommands) {
    SCOPED_TRACE(std::string(s.name) + " " + c.name);
    const std::string file = GoldenPath(std::string(s.name) + "-" + c.name + ".txt");
    const std::string out = RunAt(s, c);
    const std::string now = Joined(WithoutNewNotices(test::Lines(out)));
    if (Updating()) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << now;
      continue;
    }
    const std::string golden = test::ReadSourceFile("tests/golden/feeds/" + std::string(s.name) + "-" + c.name + ".txt");
    const std::vector<std::string> old = WithoutTableFull(test::Lines(golden));
    if (Joined(old) == golden) {
      EXPECT_EQ(now, golden);
      if (c.words[0] != "d") {
        EXPECT_EQ(out, golden);  // only the dump has the new notice
      }
      continue;
    }
    // Written when the table held 50: the same text without the full table's notice,
    // and a row for each set the table of 50 refused.
    const std::vector<std::string> lines = test::Lines(now);
    ASSERT_GE(lines.size(), old.size());
    EXPECT_EQ(Joined(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(old.size()))),
              Joined(old));
    const std::vector<std::string> extra(lines.begin() + static_cast<long>(old.size()), lines.end());
    if (c.words[0] == "p") {
      EXPECT_TRUE(extra.empty()) << Joined(extra);
      continue;
    }
    const std::vector<std::string> names = test::Lines(test::ElementSets(s.sets));
    ASSERT_EQ(extra.size(), static_cast<size_t>(s.sets - 50)) << Joined(extra);
    for (size_t i = 0; i < extra.size(); ++i) {
      std::string name = names[(50 + i) * 3];
      name.erase(name.find_last_not_of(' ') + 1);
      EXPECT_TRUE(Has(extra[i], name.c_str())) << extra[i] << " / " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Stations, FeedGolden, testing::ValuesIn(kStations),
                         [](const testing::TestParamInfo<Station>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeq
