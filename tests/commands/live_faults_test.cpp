// The live displays of the real program at a pseudo-terminal, treated roughly: random
// keys, a window resize, a closed terminal. None may crash; each ends as q ends it
// (status 0) and leaves the terminal in its own modes. Station control runs with both
// daemons turned off, so no daemon of the machine is driven.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/pty_process.h"

namespace zeq {
namespace {

using test::CountOf;
using test::SampleCopy;

struct Display {
  const char* name;
  std::vector<std::string> args;  // after the program
  const char* frameMark;          // a text every frame holds
  bool anyKeyEnds;                // false: only q ends it (M), other keys are commands
  const char* stationIni = nullptr;  // station.ini of the data directory, or none
};
void PrintTo(const Display& d, std::ostream* os) { *os << d.name; }

const Display kDisplays[] = {
    {"AllSatellites", {"R", "1"}, " GMT ", true},
    {"Visible", {"r", "1"}, " GMT ", true},
    {"SunMoon", {"c", "1"}, "\x1b[2J", true},
    {"Mutual", {"M", "ISS", "1"}, " Home QTH\r\n", false},
    {"StationControl", {"t", "ISS"}, "radio: none\r\n", true, "rotator none\nradio none\n"},
};

// CloseTerminal closes the terminal itself (its modes can no longer be read); HangUp
// sends the same SIGHUP while the terminal stays, so that its modes can be checked.
enum class Rough { RandomKeys, Resize, CloseTerminal, HangUp };

class LiveDisplayFaults : public ::testing::TestWithParam<std::tuple<Display, Rough>> {};

// Bytes a user might hit by mistake, less the ones the terminal turns into signals and
// the letters that the mutual display takes as commands.
std::string RandomKeys(unsigned seed, bool anyKeyEnds) {
  std::mt19937 random(seed);
  std::string keys;
  while (keys.size() < (anyKeyEnds ? 1u : 40u)) {
    const char c = static_cast<char>(random() % 256);
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 3 || u == 0x1c || u == 0x1a || u == 0x11 || u == 0x13 || u == 0x7f || u == 4) continue;
    if (std::string("gGlLoOqQ").find(c) != std::string::npos) continue;
    keys.push_back(c);
  }
  return keys;
}

TEST_P(LiveDisplayFaults, EndsAsForQWithTheTerminalRestored) {
  const auto& [display, rough] = GetParam();
  SampleCopy sample;
  if (display.stationIni) std::ofstream(sample.WorkDir() + "/../zeq/station.ini") << display.stationIni;
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  std::vector<std::string> args{ZEQ_BINARY};
  args.insert(args.end(), display.args.begin(), display.args.end());
  ASSERT_TRUE(zeq.Start(args, sample.WorkDir()));
  const std::string mark = display.frameMark;
  ASSERT_TRUE(zeq.ReadUntil([&](const std::string& out) { return CountOf(out, mark) >= 1; }, 20)) << zeq.Output();

  switch (rough) {
    case Rough::RandomKeys:
      ASSERT_TRUE(zeq.Type(RandomKeys(18, display.anyKeyEnds)));
      if (!display.anyKeyEnds) {
        // Keys that are no command leave the display running; it still draws.
        const int frames = CountOf(zeq.Output(), mark);
        ASSERT_TRUE(zeq.ReadUntil([&](const std::string& out) { return CountOf(out, mark) > frames; }, 10));
        ASSERT_TRUE(zeq.Type("q"));
      }
      break;
    case Rough::Resize: {
      ASSERT_TRUE(zeq.Resize(10, 40));
      ASSERT_TRUE(zeq.Resize(50, 200));
      const int frames = CountOf(zeq.Output(), mark);
      ASSERT_TRUE(zeq.ReadUntil([&](const std::string& out) { return CountOf(out, mark) > frames; }, 10))
          << "the display goes on after a resize";
      ASSERT_TRUE(zeq.Type("q"));
      break;
    }
    case Rough::CloseTerminal:
      zeq.CloseMaster();
      break;
    case Rough::HangUp:
      kill(zeq.Pid(), SIGHUP);
      break;
  }
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(15, &status)) << zeq.Output();
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  if (rough == Rough::CloseTerminal) return;
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Display, Rough>>& info) {
  static const char* const kRough[] = {"RandomKeys", "Resize", "CloseTerminal", "HangUp"};
  return std::string(std::get<0>(info.param).name) + kRough[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Displays, LiveDisplayFaults,
                         ::testing::Combine(::testing::ValuesIn(kDisplays),
                                            ::testing::Values(Rough::RandomKeys, Rough::Resize,
                                                              Rough::CloseTerminal, Rough::HangUp)),
                         CaseName);

}  // namespace
}  // namespace zeq
