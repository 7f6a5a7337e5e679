/*
 * Runs the `c` command under a fixed clock and checks the times and positions it draws, then runs
 * the real binary at a pseudo-terminal. In the sandboxed tests a ScriptedKeyboard ends the run
 * after a set number of polls, so polls stand for elapsed time, and Frames splits the captured
 * output at each screen clear. The terminal test covers what needs a real terminal: a key typed
 * without ENTER, echo and modes.
 */
#include "commands/sun_moon_display.h"

#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "tests/platform/pty_process.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The display polls 40 times a second; the fixed clock moves 25 ms per poll.
constexpr int kPollsPerSecond = 40;
constexpr const char* kClear = "\x1b[2J\x1b[H";

// `seconds` stays -1 when the text does not match the layout; check it before using the other
// values.
struct Frame {
  std::string text;
  int seconds = -1;  // UTC time of day shown
  double sunAzimuth = 0, moonAzimuth = 0;
};

// Line 1: " hh:mm:ss Sun : az el distance"; line 2: nine blanks, " Moon: az el distance".
std::vector<Frame> Frames(const std::string& out) {
  std::vector<Frame> frames;
  // `at` moves to the next clear before the text is cut, so the last frame runs to the end of the
  // output. Text before the first clear is dropped.
  for (size_t at = out.find(kClear); at != std::string::npos;) {
    const size_t start = at + std::strlen(kClear);
    at = out.find(kClear, start);
    Frame f;
    f.text = out.substr(start, at == std::string::npos ? std::string::npos : at - start);
    int h, m, s;
    double sunEl, sunKm, moonEl, moonKm;
    // White space in the format matches any run of it, so column padding is not checked here; the
    // exact-text test below does that.
    if (std::sscanf(f.text.c_str(), " %d:%d:%d Sun : %lf %lf %lf\n          Moon: %lf %lf %lf", &h, &m, &s,
                    &f.sunAzimuth, &sunEl, &sunKm, &f.moonAzimuth, &moonEl, &moonKm) == 9)
      f.seconds = h * 3600 + m * 60 + s;
    frames.push_back(f);
  }
  return frames;
}

test::RunResult RunDisplay(Sandbox& box, const std::vector<std::string>& args, std::time_t start, int seconds) {
  // The extra poll lets the pass at the final second draw: 3 seconds give 121 polls, at 0.000 to
  // 3.000 s, so frames at 0, 1, 2 and 3.
  ScriptedKeyboard keys(seconds * kPollsPerSecond + 1);
  return box.Run(args, start, "", &keys);
}

void WriteFiles(Sandbox& box) { box.WriteStandardFiles(test::ElementSets(1)); }

TEST(SunMoonDisplay, FrameShowsUtcTimeSunAndMoon) {
  Sandbox box;
  WriteFiles(box);  // home 40 N, 90 W, 200 m
  const test::RunResult r = RunDisplay(box, {"c"}, UtcInstant(2026, 11, 25, 6, 30, 0), 0);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.substr(r.out.find(kClear)), std::string(kClear) +
                                                   " 06:30:00 Sun :   28.73  -68.67   147677368.036\n"
                                                   "          Moon:  187.18   76.65      360054.374\n");
}

struct Refresh {
  const char* name;
  std::vector<std::string> args;
  int startHour, startMinute, startSecond;  // UTC
  int seconds;                              // run time
  std::vector<int> shown;                   // seconds after the start of every frame; empty: every pass
};
void PrintTo(const Refresh& c, std::ostream* os) { *os << c.name; }

class DisplayRefresh : public ::testing::TestWithParam<Refresh> {};

TEST_P(DisplayRefresh, FollowsTheInterval) {
  const Refresh& c = GetParam();
  Sandbox box;
  WriteFiles(box);
  const std::time_t start = UtcInstant(2026, 11, 25, c.startHour, c.startMinute, c.startSecond);
  const test::RunResult r = RunDisplay(box, c.args, start, c.seconds);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<Frame> frames = Frames(r.out);
  if (c.shown.empty()) {
    // Many frames share a second here, so only their number is compared: 1 second gives 41.
    EXPECT_EQ(static_cast<int>(frames.size()), c.seconds * kPollsPerSecond + 1);
    return;
  }
  const int startSeconds = c.startHour * 3600 + c.startMinute * 60 + c.startSecond;
  std::vector<int> shown;
  for (const Frame& f : frames) {
    ASSERT_GE(f.seconds, 0) << f.text;
    // Adding a day keeps the difference positive past midnight: from 23:59:58 (86398) to 00:00:03
    // (3) gives 5.
    shown.push_back((f.seconds - startSeconds + 86400) % 86400);
  }
  EXPECT_EQ(shown, c.shown);
  // The time base runs on across the change of minute, hour or date: no jumps.
  for (size_t i = 1; i < frames.size(); ++i) {
    // The remainder takes the short way round north: 359.95 to 0.05 counts as 0.1, not 359.9.
    EXPECT_LT(std::fabs(std::remainder(frames[i].sunAzimuth - frames[i - 1].sunAzimuth, 360)), 0.2) << i;
    EXPECT_LT(std::fabs(std::remainder(frames[i].moonAzimuth - frames[i - 1].moonAzimuth, 360)), 0.2) << i;
  }
}

// Some runs stop between redraws: 12 seconds at an interval of 5 show 0, 5 and 10, as 15 lies past
// the end.
INSTANTIATE_TEST_SUITE_P(
    Intervals, DisplayRefresh,
    ::testing::Values(Refresh{"EverySecondByDefault", {"c"}, 12, 0, 0, 3, {0, 1, 2, 3}},
                      Refresh{"TenAcrossAMinute", {"c", "10"}, 12, 0, 55, 30, {0, 10, 20, 30}},
                      Refresh{"FiveAcrossAnHour", {"c", "5"}, 12, 59, 58, 12, {0, 5, 10}},
                      Refresh{"FiveAcrossMidnight", {"c", "5"}, 23, 59, 58, 12, {0, 5, 10}},
                      // Started within one interval after midnight: the first frame still at once.
                      Refresh{"FirstFrameAtOnceAfterMidnight", {"c", "10"}, 0, 0, 3, 20, {0, 10, 20}},
                      Refresh{"FourthWordKeepsTheDefault", {"c", "10", "x"}, 12, 0, 0, 2, {0, 1, 2}},
                      Refresh{"NotANumberRedrawsOnEveryPass", {"c", "abc"}, 12, 0, 0, 1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SunMoonDisplay, AWaitingKeyEndsItAndIsLeftToTheKeyboard) {
  Sandbox box;
  WriteFiles(box);
  // Built here rather than through RunDisplay, so that the keyboard can be questioned after the
  // run.
  ScriptedKeyboard keys(5 * kPollsPerSecond);
  const test::RunResult r = box.Run({"c"}, UtcInstant(2026, 11, 25, 12, 0, 0), "", &keys);
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(keys.Polls(), 5 * kPollsPerSecond + 1) << "ends on the first poll that finds the key";
  // The 200 polls without a key span 0.000 to 4.975 s, which gives frames 0 to 4; the key at 5.000
  // s comes before a sixth.
  EXPECT_EQ(Frames(r.out).size(), 5u);
  EXPECT_EQ(keys.TakeKey(), 'q');
}

// The real program at a pseudo-terminal: one key ends it, unechoed, and the terminal
// gets its modes back.
TEST(SunMoonDisplay, AtATerminalOneKeyEndsItAndRestoresTheModes) {
  test::SampleCopy sample;
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  // Taken before the program starts, as the reference for the final comparison.
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "c", "1"}, sample.WorkDir()));
  // A second Moon line means at least one redraw, so the key arrives while the display is running.
  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return test::CountOf(out, " Moon: ") >= 2; }, 20))
      << zeq.Output();
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_FALSE(now.c_lflag & ICANON) << "keys are taken without ENTER";
  // No frame contains this character, so finding it in the output could only mean an echo.
  ASSERT_TRUE(zeq.Type("#"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status)) << "one key must end the display";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(zeq.Output().find("#"), std::string::npos) << "the key is not echoed";
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
}

}  // namespace
}  // namespace zeq
