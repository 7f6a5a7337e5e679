// `zeq t` of the real program at a pseudo-terminal, treated roughly: random keys, a
// window resize, a closed terminal, a hang-up end it as q does (status 0) with the
// terminal in its own modes; SIGINT and SIGTERM end it by that signal, the terminal
// restored and the daemon's connection closed. No daemon of the machine is driven:
// station.ini turns both off, or names a recording daemon on a free loopback port.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "tests/platform/pty_process.h"
#include "tests/support/daemons.h"

namespace zeq {
namespace {

using test::CountOf;

void WriteStation(const test::SampleCopy& sample, const std::string& text) {
  std::ofstream ini(sample.WorkDir() + "/../zeq/station.ini");
  ini << text;
}

// Bytes a user might hit by mistake, less the ones the terminal turns into signals.
std::string RandomKeys(unsigned seed) {
  std::mt19937 random(seed);
  std::string keys;
  while (keys.size() < 8) {
    const unsigned char u = static_cast<unsigned char>(random() % 256);
    if (u == 3 || u == 0x1c || u == 0x1a || u == 0x11 || u == 0x13 || u == 0x7f || u == 4) continue;
    keys.push_back(static_cast<char>(u));
  }
  return keys;
}

enum class Rough { RandomKeys, Resize, CloseTerminal, HangUp };

class TrackFaults : public ::testing::TestWithParam<Rough> {};

TEST_P(TrackFaults, EndsAsForQWithTheTerminalRestored) {
  const Rough rough = GetParam();
  test::SampleCopy sample;
  WriteStation(sample, "rotator none\nradio none\n");
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "t", "ISS"}, sample.WorkDir()));
  const char* mark = "radio: none\r\n";
  ASSERT_TRUE(zeq.ReadUntil([&](const std::string& out) { return CountOf(out, mark) >= 1; }, 20)) << zeq.Output();
  switch (rough) {
    case Rough::RandomKeys:
      ASSERT_TRUE(zeq.Type(RandomKeys(18)));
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

std::string RoughName(const ::testing::TestParamInfo<Rough>& info) {
  static const char* const kNames[] = {"RandomKeys", "Resize", "CloseTerminal", "HangUp"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Roughly, TrackFaults,
                         ::testing::Values(Rough::RandomKeys, Rough::Resize, Rough::CloseTerminal, Rough::HangUp),
                         RoughName);

class TrackEndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(TrackEndingSignal, RestoresTheTerminalAndClosesTheConnection) {
  const int sig = GetParam();
  test::SampleCopy sample;
  SystemClock clock;
  test::RecordingDaemon rotator(&clock);
  WriteStation(sample, "rotator 127.0.0.1:" + std::to_string(rotator.Port()) + "\nradio none\n");
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "t", "ISS"}, sample.WorkDir()));
  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return CountOf(out, "rotator: connected (") >= 1; }, 20))
      << zeq.Output();
  // The program sees the connection as soon as the kernel has it; the daemon's thread
  // takes it from its accept queue a moment later.
  for (int i = 0; i < 200 && !rotator.ClientConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(rotator.ClientConnected());
  kill(zeq.Pid(), sig);
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(15, &status)) << zeq.Output();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), sig) << "the shell sees 128 + " << sig;
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
  for (int i = 0; i < 200 && rotator.ClientConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(rotator.ClientConnected());
}

std::string SignalName(const ::testing::TestParamInfo<int>& info) { return info.param == SIGINT ? "CtrlC" : "Term"; }

INSTANTIATE_TEST_SUITE_P(Signals, TrackEndingSignal, ::testing::Values(SIGINT, SIGTERM), SignalName);

}  // namespace
}  // namespace zeq
