// `zeq t` of the real program at a pseudo-terminal: SIGINT and SIGTERM end it by that
// signal, the terminal restored and the daemon's connection closed. No daemon of the
// machine is driven: station.ini names a recording daemon on a free loopback port. (Random
// keys, a resize and a hang-up are rows of the live displays' table.)
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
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
