#include "commands/realtime.h"
#include "reports/realtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console_window.h"
#include "platform/fatal.h"
#include "platform/keyboard.h"
#include "shell/startup.h"
#include "tests/support/harness.h"
#include "tests/support/many_sets.h"

namespace zeq {
namespace {

using test::Sandbox;

// A live table polls 40 times a second; the fixed clock moves 25 ms per poll.
constexpr int kPollsPerSecond = 40;
constexpr const char* kClear = "\x1b[2J\x1b[H";

// The element sets of the shipped file, by index, under new names.
std::string Renamed(const std::vector<std::pair<int, std::string>>& sets) {
  std::vector<std::string> lines;
  std::istringstream in(test::AmateurElements());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::string out;
  for (const auto& [index, name] : sets) {
    out += name + "\n" + lines[3 * index + 1] + "\n" + lines[3 * index + 2] + "\n";
  }
  return out;
}

constexpr int kIss = 9;  // ISS (ZARYA) in the shipped file

struct Row {
  std::string text;
  std::string name;
  std::string status;  // "-LOS-", "aos" or "" (variant 0)
  long countdown = 0;  // seconds
};

struct Frame {
  std::time_t gmt = 0;
  std::string localLine, gmtLine, titles;
  std::vector<Row> rows;
};

using test::ParseGmt;

// Columns up to the mean anomaly have fixed widths; the mode name follows, then the
// five-character sunlight status, the status and countdown (variants 1 and 2) and
// the name.
Row ParseRow(const std::string& line) {
  Row r;
  r.text = line;
  size_t at = 43;
  for (; at + 5 <= line.size(); ++at) {
    const std::string sun = line.substr(at, 5);
    if (sun == "  +  " || sun == "  -  " || sun == " ECL " || sun == " vis ") break;
  }
  if (at + 5 > line.size()) return r;
  at += 5;
  if (line.compare(at, 6, " -LOS-") == 0) r.status = "-LOS-";
  if (line.compare(at, 6, "  aos ") == 0) r.status = "aos";
  if (!r.status.empty()) {
    int h, m, s, used = 0;
    if (std::sscanf(line.c_str() + at + 6, " %d:%d:%d%n", &h, &m, &s, &used) != 3) return r;
    r.countdown = h * 3600L + m * 60L + s;
    at += 6 + used;
  }
  const size_t first = line.find_first_not_of(' ', at);
  if (first != std::string::npos) r.name = line.substr(first);
  return r;
}

std::vector<Frame> Frames(const std::string& out) {
  std::vector<Frame> frames;
  size_t at = out.find(kClear);
  while (at != std::string::npos) {
    const size_t start = at + std::strlen(kClear);
    const size_t next = out.find(kClear, start);
    std::istringstream in(out.substr(start, next == std::string::npos ? std::string::npos : next - start));
    Frame f;
    std::getline(in, f.localLine);
    std::getline(in, f.gmtLine);
    std::getline(in, f.titles);
    f.gmt = ParseGmt(f.gmtLine);
    for (std::string line; std::getline(in, line);) f.rows.push_back(ParseRow(line));
    frames.push_back(f);
    at = next;
  }
  return frames;
}

// Runs a live table until the key comes, `seconds` of the fixed clock after the start
// (the pass at the start included).
test::RunResult RunTable(Sandbox& box, const std::vector<std::string>& args, std::time_t start, int seconds) {
  ScriptedKeyboard keys(seconds * kPollsPerSecond + 1);
  return box.Run(args, start, "", &keys);
}

TEST(PrintDoppler, ApproachingSatelliteShowsPositiveShift) {
  struct Case {
    float rangeRate, frequency;
    const char* text;
  } cases[] = {
      {-5.0f, 145.0e6f, "    +2418"},
      {1.0f, 435.0e6f, "    -1451"},
      {2.0f, 2401.0e6f, "   -16018"},
  };
  Sandbox box;
  State& z = box.Prepare(0);
  for (const Case& c : cases) {
    z.Look.RangeRate = c.rangeRate;
    PrintDoppler(z, c.frequency);
  }
  EXPECT_EQ(box.Output(), std::string(cases[0].text) + cases[1].text + cases[2].text);
}

TEST(RealTimeDisplay, UnknownVariantStops) {
  Sandbox box;
  State& z = box.Prepare(0);
  char a0[] = "zeq", a1[] = "R";
  char* argv[] = {a0, a1, nullptr};
  try {
    RealTimeDisplay(z, 2, argv, 3);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), " can't match option 3 in RealTimeDisplay\n");
  }
}

// The visible table lists exactly the satellites that the full table marks as up.
TEST(RealTimeDisplay, VisibleTableShowsOnlySatellitesAboveTheHorizon) {
  Sandbox box;
  box.WriteStandardFiles(test::AmateurElements());
  const std::time_t now = UtcInstant(2026, 11, 25, 12, 0, 0);
  const test::RunResult all = RunTable(box, {"R"}, now, 0);
  const test::RunResult visible = RunTable(box, {"r"}, now, 0);
  ASSERT_EQ(all.status, 0) << all.out;
  ASSERT_EQ(visible.status, 0) << visible.out;
  const std::vector<Frame> a = Frames(all.out), v = Frames(visible.out);
  ASSERT_EQ(a.size(), 1u) << "the first pass draws";
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].titles, "  Az    El    Range Squnt  Doppler  MA    Mode Sun");
  EXPECT_EQ(a[0].titles, "  Az    El    Range Squnt  Doppler  MA    Mode Sun Status AOS--LOS");
  EXPECT_EQ(static_cast<int>(a[0].rows.size()), box.Last().SatelliteLast + 1);

  std::vector<std::string> up;
  for (const Row& r : a[0].rows)
    if (r.status == "-LOS-") up.push_back(r.name);
  ASSERT_FALSE(up.empty()) << "choose an instant with a satellite up";
  ASSERT_LT(up.size(), a[0].rows.size());
  std::vector<std::string> shown;
  for (const Row& r : v[0].rows) shown.push_back(r.name);
  EXPECT_EQ(shown, up);
  // The visible table's rows are the full table's rows without the status columns.
  for (const Row& r : v[0].rows) {
    for (const Row& full : a[0].rows) {
      if (full.name != r.name) continue;
      const size_t nameColumns = 1 + std::max<size_t>(12, r.name.size());
      EXPECT_EQ(full.text.substr(0, full.text.find(" -LOS- ")), r.text.substr(0, r.text.size() - nameColumns));
    }
  }
}

TEST(RealTimeDisplay, VisibleTableWithNothingUpShowsOnlyTheHeading) {
  Sandbox box;
  box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
  const test::RunResult r = RunTable(box, {"r"}, UtcInstant(2026, 11, 25, 23, 30, 0), 0);
  ASSERT_EQ(r.status, 0);
  const size_t clear = r.out.find(kClear);
  ASSERT_NE(clear, std::string::npos);
  const std::string frame = r.out.substr(clear + std::strlen(kClear));
  EXPECT_EQ(frame.substr(frame.find(" GMT ")),
            " GMT  Wednesday   November 25 2026 23:30:00\n"
            "  Az    El    Range Squnt  Doppler  MA    Mode Sun\n");
}

TEST(RealTimeDisplay, TimeLinesShowLocalTimeThenUtc) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "EST5", 1);
  Sandbox box;
  box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
  const test::RunResult r = RunTable(box, {"R"}, UtcInstant(2026, 11, 26, 2, 3, 4), 0);
  old ? setenv("TZ", saved.c_str(), 1) : unsetenv("TZ");
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].localLine, " LOC  Wednesday   November 25 2026 21:03:04");
  EXPECT_EQ(f[0].gmtLine, " GMT   Thursday   November 26 2026 02:03:04");
  ASSERT_EQ(f[0].rows.size(), 1u);
  // Az, El, range direction, range, squint, Doppler, MA, mode, sun, status, countdown, name.
  static const std::regex row(
      R"(^ [ 0-9-]{4} [ 0-9-]{4} [v^] [ 0-9]{6} [ 0-9]{4} [ 0-9+-]{8}  [ 0-9.]{5}   .*)"
      R"((  \+  |  -  | ECL | vis )( -LOS-|  aos ) \d\d:\d\d:\d\d          ISS$)");
  EXPECT_TRUE(std::regex_match(f[0].rows[0].text, row)) << f[0].rows[0].text;
}

struct Interval {
  const char* name;
  std::vector<std::string> args;
  int gap;  // seconds between redraws; 0: a redraw on every pass
};
void PrintTo(const Interval& c, std::ostream* os) { *os << c.name; }

class RedrawInterval : public ::testing::TestWithParam<Interval> {};

TEST_P(RedrawInterval, FollowsTheCommandLine) {
  const Interval& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
  const int seconds = 30;
  const test::RunResult r = RunTable(box, c.args, UtcInstant(2026, 11, 25, 12, 0, 0), seconds);
  ASSERT_EQ(r.status, 0);
  const std::vector<Frame> f = Frames(r.out);
  if (c.gap == 0) {
    EXPECT_EQ(static_cast<int>(f.size()), seconds * kPollsPerSecond + 1);
    return;
  }
  ASSERT_GE(f.size(), 3u);
  for (size_t i = 1; i < f.size(); ++i) EXPECT_EQ(f[i].gmt - f[i - 1].gmt, c.gap) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Words, RedrawInterval,
    ::testing::Values(Interval{"Default", {"R"}, 1}, Interval{"Ten", {"R", "10"}, 10},
                      Interval{"FourthWordIgnoresTheInterval", {"R", "10", "x"}, 1},
                      Interval{"FractionRoundsUp", {"r", "2.5"}, 3}, Interval{"NotANumber", {"R", "abc"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The first frame comes at once, whatever the interval and the time of day.
TEST(RealTimeDisplay, FirstFrameAtOnce) {
  struct Case {
    std::vector<std::string> args;
    int hour;
    int frames;  // in the 5 seconds of the run
  };
  const Case cases[] = {
      {{"R", "20000"}, 1, 1},  // the interval is longer than the time since 0h UTC
      {{"r", "86400"}, 23, 1},
      {{"R"}, 0, 6},  // at 0h UTC the default interval has not passed since 0h either
      {{"R", "0"}, 0, 5 * kPollsPerSecond + 1},
      {{"R", "-5"}, 0, 5 * kPollsPerSecond + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back() + " at hour " + std::to_string(c.hour));
    Sandbox box;
    box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
    const std::time_t start = UtcInstant(2026, 11, 25, c.hour, 0, 0);
    const test::RunResult r = RunTable(box, c.args, start, 5);
    ASSERT_EQ(r.status, 0);
    const std::vector<Frame> f = Frames(r.out);
    ASSERT_EQ(static_cast<int>(f.size()), c.frames);
    EXPECT_EQ(f[0].gmt, start);
  }
}

// A clock that moves on by a fixed step at every pause, to follow a table for days.
class SteppingClock : public Clock {
 public:
  SteppingClock(std::time_t start, int step) : now_(start), step_(step) {}
  std::time_t Now() override { return now_; }
  void Pause(int) override { now_ += step_; }

 private:
  std::time_t now_;
  int step_;
};

constexpr int kEshail = 40;  // ES'HAIL 2, geostationary, in the shipped file

// A satellite that stays on one side of the horizon has nothing to find: its search
// stores now + 48 hours, and when that time has passed it searches again, so the
// countdown never goes below zero.
TEST(RealTimeDisplay, StoredTimeThatPassesWithoutACrossingIsSearchedAgain) {
  struct Case {
    const char* name;
    const char* qth;
    const char* status;
    int searches;  // at the start, then one when the first 48 hours have passed
  };
  const Case cases[] = {
      {"InView", "TEST\n45.0\n20.0\n100.0\n0 0\n", "-LOS-", 1 + 1},
      {"NeverRises", test::kDefaultQth, "aos", 2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.WriteStandardFiles(Renamed({{kEshail, "QO-100"}}));
    box.Write("myqth.dat", c.qth);
    const int step = 600;
    const int polls = 3 * 24 * 3600 / step;
    const std::time_t start = UtcInstant(2026, 11, 25, 12, 0, 0);
    State& z = box.Prepare(start);
    SteppingClock clock(start, step);
    ScriptedKeyboard keys(polls);
    z.SystemClock = &clock;
    z.Keys = &keys;
    char a0[] = "zeq", a1[] = "R", a2[] = "1";
    char* argv[] = {a0, a1, a2, nullptr};
    ASSERT_EQ(RunProgram(z, 3, argv), 0);
    const std::vector<Frame> frames = Frames(box.Output());
    ASSERT_EQ(static_cast<int>(frames.size()), polls);
    for (const Frame& f : frames) {
      ASSERT_EQ(f.rows.size(), 1u);
      EXPECT_EQ(f.rows[0].status, c.status) << f.gmtLine;
      EXPECT_GE(f.rows[0].countdown, 0) << f.gmtLine << ": " << f.rows[0].text;
      EXPECT_LE(f.rows[0].countdown, 48 * 3600) << f.gmtLine;
    }
    EXPECT_EQ(z.RealTimeSearches, c.searches);
  }
}

// An interval of an hour or more goes on across 0h UTC: hourly and two-hourly frames
// from 22:30 continue at 00:30 and later (the hours of day once went back to 0 there,
// and no interval of an hour or more passed again until the next 22:30).
TEST(RealTimeDisplay, HourlyIntervalGoesOnAcrossMidnight) {
  for (int interval : {3600, 7200}) {
    SCOPED_TRACE(interval);
    Sandbox box;
    box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
    const int step = 60;
    const int polls = 6 * 3600 / step;
    const std::time_t start = UtcInstant(2026, 11, 25, 22, 30, 0);
    State& z = box.Prepare(start);
    SteppingClock clock(start, step);
    ScriptedKeyboard keys(polls);
    z.SystemClock = &clock;
    z.Keys = &keys;
    const std::string word = std::to_string(interval);
    char a0[] = "zeq", a1[] = "R";
    std::vector<char> a2(word.begin(), word.end());
    a2.push_back('\0');
    char* argv[] = {a0, a1, a2.data(), nullptr};
    ASSERT_EQ(RunProgram(z, 3, argv), 0);
    const std::vector<Frame> frames = Frames(box.Output());
    ASSERT_EQ(static_cast<int>(frames.size()), 6 * 3600 / interval);
    for (size_t i = 0; i < frames.size(); ++i)
      EXPECT_EQ(frames[i].gmt, start + static_cast<std::time_t>(i) * interval) << frames[i].gmtLine;
  }
}

// One satellite followed through rises and sets, across a UTC midnight.
struct Pass {
  const char* name;
  int startHour, startMinute;
  int seconds;    // of simulated time
  int crossings;  // horizon crossings seen after the start
};
void PrintTo(const Pass& c, std::ostream* os) { *os << c.name; }

class FollowedPass : public ::testing::TestWithParam<Pass> {};

TEST_P(FollowedPass, CountdownsPointAtTheCrossingsAndEachCrossingSearchesOnce) {
  const Pass& p = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Renamed({{kIss, "ISS"}}));
  const int interval = 10;
  const test::RunResult r = RunTable(box, {"R", std::to_string(interval)},
                                     UtcInstant(2026, 11, 25, p.startHour, p.startMinute, 0), p.seconds);
  ASSERT_EQ(r.status, 0);
  const std::vector<Frame> frames = Frames(r.out);
  ASSERT_GT(frames.size(), 100u);

  // Runs of frames with the same status; each run points at one event time.
  struct Run {
    std::string status;
    std::time_t firstFrame;
    std::time_t event;
  };
  std::vector<Run> runs;
  for (const Frame& f : frames) {
    ASSERT_EQ(f.rows.size(), 1u);
    const Row& row = f.rows[0];
    const std::time_t event = f.gmt + row.countdown;
    if (runs.empty() || runs.back().status != row.status) {
      runs.push_back({row.status, f.gmt, event});
    } else {
      ASSERT_EQ(event, runs.back().event) << "countdown jumped at " << f.gmtLine << ": " << row.text;
    }
  }
  ASSERT_EQ(static_cast<int>(runs.size()), p.crossings + 1);
  for (size_t i = 1; i < runs.size(); ++i) {
    // The satellite changes sides within the search's resolution of the time shown.
    EXPECT_NEAR(static_cast<double>(runs[i].firstFrame), static_cast<double>(runs[i - 1].event), interval + 60)
        << runs[i].status << " run " << i;
    EXPECT_GT(runs[i].event, runs[i].firstFrame);
  }
  // Start-up searches the next AOS (unless up) and LOS; after that only a crossing
  // from a known side searches, once: the first rise from the start does not.
  const bool upAtStart = runs[0].status == "-LOS-";
  const int startSearches = upAtStart ? 1 : 2;
  const int crossingSearches = upAtStart ? p.crossings : p.crossings - 1;
  EXPECT_EQ(box.Last().RealTimeSearches, startSearches + crossingSearches);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FollowedPass,
    ::testing::Values(
        // Below at 23:30; up 23:49-23:59, then the next rise and set after midnight.
        Pass{"BelowBeforeMidnight", 23, 30, 2 * 3600 + 15 * 60, 4},
        // Up at 23:55 until 23:59; the next rise after midnight.
        Pass{"UpBeforeMidnight", 23, 55, 100 * 60, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Variant 2: the satellites of select.dat, matched by the beginning of their names.
struct Selection {
  const char* name;
  std::string file;
  std::vector<std::string> listed;  // in display order
};
void PrintTo(const Selection& c, std::ostream* os) { *os << c.name; }

class SelectedTable : public ::testing::TestWithParam<Selection> {};

TEST_P(SelectedTable, ListsTheMatchingSatellites) {
  const Selection& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Renamed({{1, "AO-10"}, {0, "Ao-7"}, {7, "FO-29"}, {kIss, "AO-13"}, {4, "AO-1X"}}));
  box.WriteWork("select.dat", c.file);
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].titles, "  Az    El    Range Squnt  Doppler  MA    Mode Sun Status AOS--LOS");
  std::vector<std::string> names;
  for (const Row& row : f[0].rows) names.push_back(row.name);
  EXPECT_EQ(names, c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SelectedTable,
    ::testing::Values(
        Selection{"PrefixInAnyCase", "ao\n", {"AO-10", "Ao-7", "AO-13", "AO-1X"}},
        // A satellite named again is listed once, where it was named first.
        Selection{"FileOrderAndRepeats", "fo-29\nAO-10\n\nFO\n", {"FO-29", "AO-10"}},
        Selection{"RepeatedByAShorterPrefix", "AO-13\nao\n", {"AO-13", "AO-10", "Ao-7", "AO-1X"}},
        Selection{"CrLfLineEnds", "ao-10\r\nfo\r\n", {"AO-10", "FO-29"}},
        // Only a real line end is dropped: the last line keeps its last character.
        Selection{"LastLineWithoutLineEnd", "FO-29\nAO-13", {"FO-29", "AO-13"}},
        Selection{"LastLineWithLineEnd", "AO-1\n", {"AO-10", "AO-13", "AO-1X"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 10,000 copies of one name: one row, and no word of a full table.
TEST(SelectedTable, ThousandsOfCopiesGiveOneRow) {
  Sandbox box;
  box.WriteStandardFiles(Renamed({{kIss, "ISS"}, {7, "FO-29"}}));
  std::string file;
  for (int i = 0; i < 10000; ++i) file += "ISS\n";
  box.WriteWork("select.dat", file);
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(f[0].rows.size(), 1u);
  EXPECT_EQ(f[0].rows[0].name, "ISS");
  EXPECT_EQ(r.out.find("more than"), std::string::npos);
}

// A NUL inside a line would cut it into a prefix that selects other satellites: the
// line is skipped with its number.
TEST(SelectedTable, LineWithNulIsSkipped) {
  Sandbox box;
  box.WriteStandardFiles(Renamed({{1, "AO-10"}, {0, "AO-7"}, {7, "FO-29"}}));
  box.WriteWork("select.dat", std::string("FO-29\nAO\0-10\n", 12));
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" Line 2 of select.dat holds a NUL byte: skipped\n"), std::string::npos) << r.out;
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(f[0].rows.size(), 1u);
  EXPECT_EQ(f[0].rows[0].name, "FO-29");
}

// A select.dat of binary bytes (a NUL in nearly every line) prints 20 notices and one
// line that counts the rest, not a notice per line.
TEST(SelectedTable, NoticesOfOneFileAreLimited) {
  Sandbox box;
  box.WriteStandardFiles(Renamed({{1, "AO-10"}, {0, "AO-7"}, {7, "FO-29"}}));
  std::string file = "FO-29\n";
  for (int i = 0; i < 500; ++i) file += std::string("A\0B\n", 4);
  box.WriteWork("select.dat", file);
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out;
  size_t notices = 0;
  for (size_t at = 0; (at = r.out.find("holds a NUL byte: skipped\n", at)) != std::string::npos; ++at) ++notices;
  EXPECT_EQ(notices, 20u) << r.out;
  EXPECT_NE(r.out.find(" Line 21 of select.dat holds a NUL byte: skipped\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 480 more notices about select.dat skipped\n"), std::string::npos) << r.out;
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(f[0].rows.size(), 1u);
  EXPECT_EQ(f[0].rows[0].name, "FO-29");
}

struct BadSelection {
  const char* name;
  const char* file;  // nullptr: no file
  const char* message;
};
void PrintTo(const BadSelection& c, std::ostream* os) { *os << c.name; }

class SelectedTableStops : public ::testing::TestWithParam<BadSelection> {};

TEST_P(SelectedTableStops, WithTheMessage) {
  const BadSelection& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Renamed({{1, "AO-10"}, {7, "FO-29"}}));
  if (c.file) box.WriteWork("select.dat", c.file);
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  EXPECT_EQ(r.status, 255);
  const size_t at = r.out.find(c.message);
  ASSERT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(at + std::strlen(c.message), r.out.size()) << "the message is the last output";
  EXPECT_EQ(r.out.find(kClear), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SelectedTableStops,
    ::testing::Values(
        BadSelection{"Missing", nullptr,
                     " cant open select.dat: No such file or directory\n run ZEQ with the S option to generate. (ZEQ S)\n"},
        BadSelection{"Empty", "", " No sats matched from select.dat\n"},
        BadSelection{"OnlyEmptyLines", "\n\r\n", " No sats matched from select.dat\n"},
        BadSelection{"NoMatch", "UO\nAO-100\n", " No sats matched from select.dat\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectedTable, MatchesAndRepeatsListEachSatelliteOnce) {
  Sandbox box;
  box.WriteStandardFiles(test::ManyElementSets(test::AmateurElements(), kMaxSatellites));
  // The feed's names: each matches its set and its copies, 1000 in all; then ISS again.
  std::string select;
  const std::vector<std::string> lines = test::Lines(test::AmateurElements());
  for (size_t i = 0; i < lines.size(); i += 3) select += lines[i].substr(0, lines[i].find_last_not_of(' ') + 1) + "\n";
  box.WriteWork("select.dat", select + "ISS\n");
  const test::RunResult r = RunTable(box, {"s"}, UtcInstant(2026, 11, 25, 12, 0, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out.substr(0, 400);
  const std::vector<Frame> f = Frames(r.out);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].rows.size(), static_cast<size_t>(kMaxSatellites));
  EXPECT_EQ(r.out.find("more than"), std::string::npos);
}


// The first frame of a live table in a terminal window of rows x columns.
std::vector<std::string> FrameInWindow(Sandbox& box, const std::vector<std::string>& args, std::time_t now,
                                       WindowSize size) {
  State& z = box.Prepare(now);
  ScriptedKeyboard keys(1);
  FixedWindow window(size.rows, size.columns);
  z.Keys = &keys;
  z.Window = size.Known() ? &window : nullptr;
  std::vector<std::string> words{"zeq"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  EXPECT_EQ(RunProgram(z, static_cast<int>(words.size()), argv.data()), 0);
  const std::string out = box.Output();
  const size_t clear = out.find(kClear);
  EXPECT_NE(clear, std::string::npos) << out;
  return test::Lines(clear == std::string::npos ? "" : out.substr(clear + std::strlen(kClear)));
}

// In a terminal the frame keeps its time lines and titles, shows the rows that fit
// below them, each cut at the window's width (the name is the last column), and
// counts the others on its last line; a frame that fits is the frame without a
// terminal, character for character.
TEST(RealTimeDisplay, FrameFitsTheTerminalWindow) {
  Sandbox box;
  box.WriteStandardFiles(test::AmateurElements());
  const std::time_t now = UtcInstant(2026, 11, 25, 12, 0, 0);
  for (const char* letter : {"R", "r"}) {
    const std::vector<std::string> whole = FrameInWindow(box, {letter}, now, {});
    ASSERT_GT(whole.size(), 3u);
    for (const WindowSize size : {WindowSize{24, 80}, WindowSize{50, 132}, WindowSize{60, 200}}) {
      SCOPED_TRACE(std::string(letter) + " in " + std::to_string(size.rows) + "x" + std::to_string(size.columns));
      const std::vector<std::string> fitted = FrameInWindow(box, {letter}, now, size);
      const size_t room = static_cast<size_t>(size.rows - 1);
      if (whole.size() <= room) {
        EXPECT_EQ(fitted, whole);
        continue;
      }
      ASSERT_EQ(fitted.size(), room);
      for (size_t i = 0; i + 1 < room; ++i) EXPECT_EQ(fitted[i], whole[i].substr(0, size.columns));
      const std::string more = " " + std::to_string(whole.size() - (room - 1)) +
                               " more below: zeq S chooses the satellites of zeq s";
      EXPECT_EQ(fitted.back(), more);
    }
  }
  // The table of all 57 needs more than 24 rows, and some of its rows more than 80
  // columns; the visible table fits 50 rows.
  EXPECT_GT(FrameInWindow(box, {"R"}, now, {}).size(), 50u);
  bool wide = false;
  for (const std::string& line : FrameInWindow(box, {"R"}, now, {})) wide = wide || line.size() > 80;
  EXPECT_TRUE(wide);
  EXPECT_LT(FrameInWindow(box, {"r"}, now, {}).size(), 49u);
}

}  // namespace
}  // namespace zeq
