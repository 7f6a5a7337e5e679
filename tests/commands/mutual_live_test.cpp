/*
 * Checks the two-way visibility display by running the whole program in a sandbox, with a fixed
 * clock and a scripted keyboard, and reading back the text it printed. RunKeys supplies the keys
 * and the final q, Split cuts the output at each screen clear into frames and prompt screens, and
 * ParseRow takes a station row apart by column. The tests then compare those pieces with the live
 * table R, with expected prompts and station names, with the spacing of the frames in time, or
 * with the message of a run that stops. Some also look at the program state left after the run.
 */
#include "commands/mutual_live.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/keyboard.h"
#include "shell/startup.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// 40 polls of 25 ms make one second, so a number of polls or of idle keys is also a length of
// simulated time.
constexpr int kPollsPerSecond = 40;  // a 25 ms pause per poll of the fixed clock
constexpr const char* kClear = "\x1b[2J\x1b[H";
constexpr int kIss = 9;  // ISS (ZARYA) in the shipped element file

// ISS is up at the test home station (40 N, 90 W) from 23:49 to 23:59 UTC.
const std::time_t kIssUp = UtcInstant(2026, 11, 25, 23, 52, 0);

std::string Iss() {
  std::istringstream in(test::AmateurElements());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return "ISS\n" + lines[3 * kIss + 1] + "\n" + lines[3 * kIss + 2] + "\n";
}

// A station row: " %4.0f %4.0f %6.0f" az, el, range; " %4.0f" squint; " %+8.0f"
// Doppler; three blanks; "  Up  " or " Down "; " " and the name.
struct Row {
  std::string az, el, range, squint, doppler, status, name;
  // The numeric part alone, as printed, so that two stations can be compared without their names.
  std::string Columns() const { return az + el + range + squint + doppler; }
};

// The offsets follow from the widths: 5 for azimuth, 5 for elevation, 7 for range, 5 for squint
// and 9 for Doppler end at 31, three blanks lead to the status at 34, and one blank after its six
// characters puts the name at 41. A line shorter than 41 gives an empty Row; one of exactly 41
// gives an empty name.
Row ParseRow(const std::string& line) {
  Row r;
  if (line.size() < 41) return r;
  r.az = line.substr(0, 5);
  r.el = line.substr(5, 5);
  r.range = line.substr(10, 7);
  r.squint = line.substr(17, 5);
  r.doppler = line.substr(22, 9);
  r.status = line.substr(34, 6);
  r.name = line.substr(41);
  return r;
}

struct Frame {
  // Stays 0 when the frame has no second line to read the time from.
  std::time_t gmt = 0;
  std::vector<std::string> lines;  // the whole frame
  std::vector<Row> rows;           // home first
};

using test::ParseGmt;

// What follows each screen clear: frames (they begin with the local time line) and
// the prompts of the keys.
struct Screens {
  std::vector<Frame> frames;
  std::vector<std::string> prompts;
};

// Text before the first clear is dropped, and the last piece runs to the end of the output. A
// piece that does not begin with " LOC " counts as a prompt screen, and it is kept whole, so
// answers and error messages printed after the prompt without another clear are part of the same
// string.
Screens Split(const std::string& out) {
  Screens s;
  size_t at = out.find(kClear);
  while (at != std::string::npos) {
    const size_t start = at + std::strlen(kClear);
    const size_t next = out.find(kClear, start);
    const std::string text = out.substr(start, next == std::string::npos ? std::string::npos : next - start);
    at = next;
    if (text.rfind(" LOC ", 0) != 0) {
      s.prompts.push_back(text);
      continue;
    }
    Frame f;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) f.lines.push_back(line);
    if (f.lines.size() > 1) f.gmt = ParseGmt(f.lines[1]);
    // Six lines come before the stations: local time, GMT, a blank, the title, a blank and the
    // column headings. Index 6 is therefore the home row.
    for (size_t i = 6; i < f.lines.size(); ++i) f.rows.push_back(ParseRow(f.lines[i]));
    s.frames.push_back(f);
  }
  return s;
}

// Runs zeq M with the keys typed one per poll from the first, then, after a second
// of keys that do nothing, q: the frame drawn at once and the one a second later.
test::RunResult RunKeys(Sandbox& box, const std::vector<std::string>& args, const std::string& keys,
                        const std::string& input = "", std::time_t now = kIssUp) {
  // The blanks are no command, so 40 of them let one second pass before q; with fewer the second
  // frame would not be drawn.
  ScriptedKeyboard keyboard(0, keys + std::string(kPollsPerSecond, ' ') + "q");
  return box.Run(args, now, input, &keyboard);
}

TEST(RealTimeMutual, FrameShowsTheSatelliteAsTheLiveTableDoes) {
  Sandbox box;
  box.WriteStandardFiles(Iss());
  const test::RunResult m = RunKeys(box, {"M", "ISS"}, "");
  ASSERT_EQ(m.status, 0) << m.out;
  // What is printed before the first clear is compared whole, so an extra notice at startup fails
  // here.
  EXPECT_EQ(m.out.substr(0, m.out.find(kClear)), " " + box.DataDir() +
                                                       "mode.dat not found......use default data\n"
                                                       " Matched your input as ISS\n");
  const Screens s = Split(m.out);
  ASSERT_FALSE(s.frames.empty());
  const Frame& f = s.frames[0];
  ASSERT_EQ(f.lines.size(), 7u) << m.out;
  EXPECT_EQ(f.lines[1], " GMT  Wednesday   November 25 2026 23:52:00");
  EXPECT_EQ(f.lines[2], "");
  EXPECT_EQ(f.lines[4], "");
  EXPECT_EQ(f.lines[5], "  Az    El  Range Squnt  Doppler  Status");
  std::smatch title;
  // The three groups catch the MA, the mode and the sun mark, which are looked up in the row of
  // the live table below.
  ASSERT_TRUE(std::regex_match(f.lines[3], title,
                               std::regex(R"(^ Real Time Mutual for: ISS MA: ([ 0-9.]{5}) Mode: (\S+) )"
                                          R"(Satel/SUN \((  \+  |  -  | ECL | vis )\)$)")))
      << f.lines[3];
  static const std::regex row(R"(^ [ 0-9]{4} [ 0-9-]{4} [ 0-9]{6} [ 0-9]{4} [ 0-9+-]{8}   (  Up  | Down ) .*$)");
  EXPECT_TRUE(std::regex_match(f.lines[6], row)) << f.lines[6];
  const Row& home = f.rows[0];
  EXPECT_EQ(home.status, "  Up  ");
  EXPECT_EQ(home.name, "Home QTH");

  // The live table R from the same station at the same instant.
  ScriptedKeyboard once(1);
  const test::RunResult r = box.Run({"R"}, kIssUp, "", &once);
  ASSERT_EQ(r.status, 0);
  const size_t titles = r.out.find("AOS--LOS\n");
  ASSERT_NE(titles, std::string::npos);
  // "AOS--LOS" and its line end are 9 characters, so the text taken starts at the first satellite
  // row and stops before its line end.
  const std::string line = r.out.substr(titles + 9, r.out.find('\n', titles + 9) - titles - 9);
  // " %4.0f %4.0f", " v"/" ^", " %6.0f", " %4.0f", Doppler, "  %5.1f   %s" MA and mode, sun.
  EXPECT_EQ(line.substr(0, 10), home.az + home.el);
  // The live table has a two-character rise or fall mark after the elevation, so from here on its
  // columns lie two places further right than in a station row: the range at 12 instead of 10, the
  // squint at 19 instead of 17.
  EXPECT_EQ(line.substr(12, 7), home.range);
  EXPECT_EQ(line.substr(19, 5), home.squint);
  EXPECT_EQ(line.substr(24, 9), home.doppler);
  EXPECT_EQ(line.substr(35, 5), title[1].str());
  EXPECT_EQ(line.substr(43, title[2].length()), title[2].str());
  EXPECT_NE(line.find(title[3].str()), std::string::npos) << line;
}

// Stations added by key: what the prompt screen shows and the rows that follow.
struct KeyCase {
  const char* name;
  std::string keys, input;
  std::vector<std::string> prompts;  // the screen after each key, up to the next clear
  std::vector<std::string> added;    // names of the added stations' rows
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MutualKeys : public ::testing::TestWithParam<KeyCase> {};

const char* const kPositionWanted =
    " Three numbers wanted: latitude -90 to 90 (north positive), longitude -360 to 360 (east positive),"
    " altitude -1000 to 100000 m\n";

// The second frame is the one examined, since by then all keys of the case have been taken; the
// first is drawn after only one of them. Row 0 is the home station and is left out of the names.
TEST_P(MutualKeys, AddStations) {
  const KeyCase& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Iss());
  box.Write("qth.dat",
            "starthere\n51.5 -0.13 20 city London\nstophere\n"
            "41.71 -72.73 30 QX1AB Newington\n48.85 2.35 35 city Paris\n");
  const test::RunResult r = RunKeys(box, {"M", "ISS"}, c.keys, c.input);
  ASSERT_EQ(r.status, 0) << r.out;
  const Screens s = Split(r.out);
  EXPECT_EQ(s.prompts, c.prompts);
  ASSERT_EQ(s.frames.size(), 2u);
  std::vector<std::string> names;
  for (size_t i = 1; i < s.frames[1].rows.size(); ++i) names.push_back(s.frames[1].rows[i].name);
  EXPECT_EQ(names, c.added);
  // Home holds index 0 of the station table, so the last index equals the number of stations
  // added, and a refused entry must leave it unchanged.
  EXPECT_EQ(box.Last().QthLast, static_cast<int>(c.added.size()));
}

const std::string kPositionPrompt = " Latitude,Longitude,Altitude: ";
// The typed line does not appear in the captured output, so the refusal follows directly on the
// prompt.
const std::string kPositionRefused = kPositionPrompt + kPositionWanted;

// An empty answer ends g and o without a message, while l refuses it like any other text that is
// not three numbers in range. An added station is named after what was typed, commas included, but
// one found by o takes the name from the list in lower case. In the last case none of the keys may
// open a prompt, not even the capital Q, or the run would end before its second frame.
INSTANTIATE_TEST_SUITE_P(
    Keys, MutualKeys,
    ::testing::Values(
        KeyCase{"GridLocator", "g", "FN31pr\n", {" Grid Locator: "}, {"FN31pr"}},
        KeyCase{"GridLocatorEmpty", "g", "\n", {" Grid Locator: "}, {}},
        KeyCase{"GridLocatorFiveCharacters", "g", "FN31p\n", {" Grid Locator:  \a\aGrid Locator input error\n"}, {}},
        KeyCase{"Position", "l", "50 10 200\n", {kPositionPrompt}, {"50 10 200"}},
        KeyCase{"PositionWithCommas", "l", "-33.9, 151.2, 40\n", {kPositionPrompt}, {"-33.9, 151.2, 40"}},
        KeyCase{"PositionTwoNumbers", "l", "50 10\n", {kPositionRefused}, {}},
        KeyCase{"PositionFourNumbers", "l", "50 10 200 7\n", {kPositionRefused}, {}},
        KeyCase{"PositionWord", "l", "50 ten 200\n", {kPositionRefused}, {}},
        KeyCase{"PositionPastThePole", "l", "95 10 200\n", {kPositionRefused}, {}},
        KeyCase{"PositionEmpty", "l", "\n", {kPositionRefused}, {}},
        KeyCase{"NameFound", "o", "NEWINGTON\ny\n", {" City,Callsign or Grid:  Matched qx1ab newington "},
                {"qx1ab newington"}},
        KeyCase{"NameTwoMatchesOneTaken", "o", "city\nn\ny\n",
                {" City,Callsign or Grid:  Matched city london  Matched city paris "}, {"city paris"}},
        KeyCase{"NameEmpty", "o", "\n", {" City,Callsign or Grid: "}, {}},
        KeyCase{"EachKeyAddsOne", "glo", "FN31pr\n50 10 200\nparis\ny\n",
                {" Grid Locator: ", kPositionPrompt, " City,Callsign or Grid:  Matched city paris "},
                {"FN31pr", "50 10 200", "city paris"}},
        KeyCase{"CapitalsAndOtherKeysAreIgnored", "GLOQx 1", "", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// In a terminal of 9 rows by 40 columns the frame keeps its six heading lines and the
// home row, and counts the stations that do not fit on its last line; each line is cut
// at the width (a station row ends with its status there).
TEST(RealTimeMutual, FrameFitsTheTerminalWindow) {
  Sandbox box;
  box.WriteStandardFiles(Iss());
  State& z = box.Prepare(kIssUp, "50 10 200\n51 11 300\n52 12 400\n");
  ScriptedKeyboard keys(0, "lll" + std::string(kPollsPerSecond, ' ') + "q");
  FixedWindow window(9, 40);
  z.Keys = &keys;
  z.Window = &window;
  // The argument vector needs writable strings and a closing null, as main would receive them;
  // hence arrays instead of literals.
  char a0[] = "zeq", a1[] = "M", a2[] = "ISS";
  char* argv[] = {a0, a1, a2, nullptr};
  ASSERT_EQ(RunProgram(z, 3, argv), 0);
  const Screens s = Split(box.Output());
  ASSERT_EQ(s.frames.size(), 2u);
  // The first frame comes after the first key: one station, and all eight lines fit.
  const std::vector<std::string>& first = s.frames[0].lines;
  // Six headings, home and one station make eight lines, which leaves the ninth row of the window
  // free.
  ASSERT_EQ(first.size(), 8u);
  EXPECT_EQ(first[3].size(), 40u);
  EXPECT_EQ(first[3].rfind(" Real Time Mutual for: ISS MA:", 0), 0u);
  EXPECT_EQ(first[5], "  Az    El  Range Squnt  Doppler  Status");
  // Three blanks and the six characters of the status fill columns 31 to 39, the last of the 40,
  // so the names are cut off completely.
  EXPECT_EQ(first[6].substr(31), "     Up  ");
  EXPECT_EQ(first[7].substr(31), "    Down ");
  const std::vector<std::string>& last = s.frames[1].lines;
  ASSERT_EQ(last.size(), 8u);
  EXPECT_EQ(last[6].substr(31), "     Up  ");
  // With three stations added ten lines would be needed. The count takes the eighth line, so the
  // station that stood there in the first frame is now hidden too, and the number is 3, not 2.
  EXPECT_EQ(last[7], " 3 more stations below");
}

TEST(RealTimeMutual, AddedStationsAreWhereTheyWereTyped) {
  Sandbox box;
  box.WriteStandardFiles(Iss());
  RunKeys(box, {"M", "ISS"}, "gl", "FN31pr\n50 10 200\n");
  const State& z = box.Last();
  ASSERT_EQ(z.QthLast, 2);
  const double dpr = z.C.DegreesPerRadian;
  // The expected position is the centre of the locator square. For the latitude, N gives 40, the
  // digit 1 adds 1, r adds 17 steps of 2.5 minutes (0.708333) and half a step adds 0.020833:
  // 41.729167. For the longitude, F gives -80, the digit 3 adds 6, p adds 15 steps of 5 minutes
  // (1.25) and half a step adds 0.041667: -72.708333.
  EXPECT_NEAR(z.Qth[1].Latitude * dpr, 41.729167, 1e-5);
  EXPECT_NEAR(z.Qth[1].Longitude * dpr, -72.708333, 1e-5);
  // A locator carries no height, so the station is placed at 0.
  EXPECT_EQ(z.Qth[1].Altitude, 0);
  EXPECT_NEAR(z.Qth[2].Latitude * dpr, 50, 1e-5);
  EXPECT_NEAR(z.Qth[2].Longitude * dpr, 10, 1e-5);
  // The height is typed in metres and kept in kilometres: 200 becomes 0.2.
  EXPECT_NEAR(z.Qth[2].Altitude, 0.2, 1e-7);
}

TEST(RealTimeMutual, StationAtHomeShowsTheHomeColumns) {
  Sandbox box;
  box.WriteStandardFiles(Iss());
  for (std::time_t t : {kIssUp, UtcInstant(2026, 11, 25, 12, 0, 0)}) {
    // The typed position repeats the home station's, so a difference between the two rows can only
    // come from how added stations are computed or printed.
    const Screens s = Split(RunKeys(box, {"M", "ISS"}, "l", "40 -90 200\n", t).out);
    ASSERT_EQ(s.frames.size(), 2u);
    ASSERT_EQ(s.frames[0].rows.size(), 2u);
    const Row& home = s.frames[0].rows[0];
    const Row& added = s.frames[0].rows[1];
    // The printed text is compared, with no tolerance, since both rows belong to the same frame
    // and instant.
    EXPECT_EQ(added.Columns(), home.Columns());
    EXPECT_EQ(added.status, home.status);
  }
}

// A station added by locator sees the satellite as the live table does from a home
// station at that locator's position.
TEST(RealTimeMutual, LocatorStationAgreesWithTheLiveTableFromThere) {
  Sandbox box;
  box.WriteStandardFiles(Iss());
  const std::time_t t = UtcInstant(2026, 11, 25, 23, 50, 0);
  const Screens s = Split(RunKeys(box, {"M", "ISS"}, "g", "FN31pr\n", t).out);
  ASSERT_EQ(s.frames.size(), 2u);
  ASSERT_EQ(s.frames[0].rows.size(), 2u);
  const Row& far = s.frames[0].rows[1];

  // The same sandbox now gets a home station at the centre of FN31pr with height 0, the values the
  // locator gave the added station, so the second run computes from the same place.
  box.Write("myqth.dat", "FN31PR\n41.7291667\n-72.7083333\n0\n0 0\n");
  ScriptedKeyboard once(1);
  const test::RunResult r = box.Run({"R"}, t, "", &once);
  const size_t titles = r.out.find("AOS--LOS\n");
  ASSERT_NE(titles, std::string::npos) << r.out;
  const std::string line = r.out.substr(titles + 9);
  const double columns[][2] = {
      {std::atof(far.az.c_str()), std::atof(line.substr(0, 5).c_str())},
      {std::atof(far.el.c_str()), std::atof(line.substr(5, 5).c_str())},
      {std::atof(far.range.c_str()), std::atof(line.substr(12, 7).c_str())},
      {std::atof(far.squint.c_str()), std::atof(line.substr(19, 5).c_str())},
      {std::atof(far.doppler.c_str()), std::atof(line.substr(24, 9).c_str())},
  };
  // Printed to whole units: the last digit may round either way.
  for (const auto& c : columns) EXPECT_NEAR(c[0], c[1], 1.0) << line;
}

TEST(RealTimeMutual, ModeBMeasuresEverySquintFromTheOrbitNormal) {
  auto squints = [](const std::string& mode) {
    Sandbox box;
    // Each call gets a sandbox of its own, so the two runs differ in nothing but the mode word
    // written to the file.
    box.WriteStandardFiles(Iss());
    box.Write("mode.dat", "Satellite: ISS\n145.8 0 0\n0 256 " + mode + "\n");
    const Screens s = Split(RunKeys(box, {"M", "ISS"}, "g", "FN31pr\n").out);
    std::vector<double> out;
    // at() throws if no frame was drawn, which fails the test instead of reading past an empty
    // vector.
    for (const Row& r : s.frames.at(0).rows) out.push_back(std::atof(r.squint.c_str()));
    return out;
  };
  const std::vector<double> plain = squints("V"), modeB = squints("bO");
  ASSERT_EQ(plain.size(), 2u);
  ASSERT_EQ(modeB.size(), 2u);
  for (size_t i = 0; i < plain.size(); ++i) {
    // A plain squint of 30 must become 60, and one of 120 must become 30. Both values are printed
    // in whole degrees, hence the tolerance of 1.
    EXPECT_NEAR(modeB[i], std::fabs(90 - plain[i]), 1.0) << i;
    // At a plain squint of 45 the rule gives 45 again and the check above would pass without it;
    // this line demands an instant at which the two modes differ visibly.
    EXPECT_GT(std::fabs(modeB[i] - plain[i]), 1.0) << "choose an instant where the rule shows";
  }
}

struct CommandLine {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  bool asked;  // the satellite list and prompt were shown
  int gap;     // seconds between frames
};
void PrintTo(const CommandLine& c, std::ostream* os) { *os << c.name; }

class MutualCommandLine : public ::testing::TestWithParam<CommandLine> {};

TEST_P(MutualCommandLine, ChoosesTheSatelliteAndTheInterval) {
  const CommandLine& c = GetParam();
  Sandbox box;
  // A second satellite is in the list, so the name or the answer has to pick ISS out of two.
  box.WriteStandardFiles(Iss() + test::ElementSets(1));
  // 00:00:02: the interval since the start of the day is shorter than most intervals.
  const std::time_t start = UtcInstant(2026, 11, 25, 0, 0, 2);
  // q comes after 30 simulated seconds. That is enough for the longest interval used here, 10
  // seconds, to give the three frames demanded below, at 0, 10 and 20 seconds.
  ScriptedKeyboard keys(30 * kPollsPerSecond, "q");
  const test::RunResult r = box.Run(c.args, start, c.input, &keys);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string before = r.out.substr(0, r.out.find(kClear));
  const bool asked = before.find(" ISS\n OSCAR 7 (AO-7)\n Which Satellite from the list ?  ") !=
                     std::string::npos;
  EXPECT_EQ(asked, c.asked) << before;
  EXPECT_NE(before.find(" Matched your input as ISS\n"), std::string::npos) << before;
  const std::vector<Frame> f = Split(r.out).frames;
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[0].gmt, start) << "the first frame comes at once";
  // The gaps must be exact, so an interval that slipped by even one second between two frames
  // would show.
  for (size_t i = 1; i < f.size(); ++i) EXPECT_EQ(f[i].gmt - f[i - 1].gmt, c.gap) << i;
}

// A first word that is a number is taken as the interval, not as a name, so "5" alone still leads
// to the satellite list. The name matches in either case, and without an interval the frames come
// every second.
INSTANTIATE_TEST_SUITE_P(
    Words, MutualCommandLine,
    ::testing::Values(CommandLine{"NameOnly", {"M", "iss"}, "", false, 1},
                      CommandLine{"NameAndInterval", {"M", "ISS", "5"}, "", false, 5},
                      CommandLine{"IntervalOnly", {"M", "5"}, "ISS\n", true, 5},
                      CommandLine{"Nothing", {"M"}, "ISS\n", true, 1},
                      CommandLine{"WordsAfterTheSecondAreIgnored", {"M", "ISS", "10", "x", "y"}, "", false, 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct Failure {
  const char* name;
  std::vector<std::string> args;
  std::string keys, input;
  std::string message;  // the last output; "<data>" stands for the data directory
};
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

class MutualStops : public ::testing::TestWithParam<Failure> {};

TEST_P(MutualStops, WithTheMessage) {
  const Failure& c = GetParam();
  Sandbox box;
  // Three satellites are in the list, so the empty name of the ambiguous case fits more than one
  // of them.
  box.WriteStandardFiles(Iss() + test::ElementSets(2));
  std::string message = c.message;
  const size_t data = message.find("<data>");
  // The directory is known only once the sandbox exists, so the table of cases holds a mark of six
  // characters that is replaced here.
  if (data != std::string::npos) message.replace(data, 6, box.DataDir());
  const test::RunResult r = RunKeys(box, c.args, c.keys, c.input);
  EXPECT_EQ(r.status, 255);
  // The sizes are unsigned: without this check a shorter output would make the subtraction below
  // wrap around, and substr would throw.
  ASSERT_GE(r.out.size(), message.size());
  EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
  // Each stop comes before anything is drawn, even in the case that needs a key, because the first
  // key is taken before the first frame.
  EXPECT_TRUE(Split(r.out).frames.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MutualStops,
    ::testing::Values(Failure{"Unmatched", {"M", "XO-99"}, "", "", " Could Not Match Satellite XO-99 in List\n"},
                      Failure{"Ambiguous", {"M", "", "1"}, "", "", " Multiple Names.  Please be more specific \n"},
                      Failure{"NoInputForThePrompt", {"M"}, "", "", " No answer: end of input\n"},
                      Failure{"NoLocationList", {"M", "ISS"}, "o", "paris\n", " could not open file <data>qth.dat: No such file or directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zeq
