// The real program at a (pseudo-)terminal: `zeq t ISS` on the sample data set with a
// rotator and a radio daemon.
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/clock.h"
#include "tests/platform/pty_process.h"
#include "tests/support/daemons.h"

namespace zeq {
namespace {

using test::CountOf;

// Follows one session from connection to exit; both daemons must exist before station.ini is
// written, because it names the ports they listen on.
TEST(TrackTerminal, RedrawsEndsOnOneKeyRestoresTheTerminalAndClosesTheLinks) {
  test::SampleCopy sample;
  SystemClock clock;
  // station.ini sets no limits, so the range on the screen can only come from this reply.
  test::RecordingDaemon rotator(&clock, true, "min_az=0.0\nmax_az=450.0\nmin_el=0.0\nmax_el=90.0\ndone\n");
  test::RecordingDaemon radio(&clock);
  {
    // The block closes the stream, which flushes the file before the program starts and reads it.
    std::ofstream ini(sample.WorkDir() + "/../zeq/station.ini");
    ini << "rotator 127.0.0.1:" << rotator.Port() << "\nradio 127.0.0.1:" << radio.Port() << "\n";
  }
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "t", "ISS"}, sample.WorkDir()));
  // Waits for a redraw and for the daemon's limits, which may arrive after the first frame.
  const bool redrawn = zeq.ReadUntil(
      [](const std::string& out) {
        return CountOf(out, "\x1b[2J") >= 2 && CountOf(out, "limits az 0 to 450, el 0 to 90 (daemon)") >= 1;
      },
      20);
  ASSERT_TRUE(redrawn) << zeq.Output();
  // The terminal's output processing turns each newline into \r\n.
  EXPECT_NE(zeq.Output().find("  Az    El    Range Squnt  Doppler  MA    Mode Sun Status AOS--LOS\r\n"),
            std::string::npos);
  // Needs no wait: the limits shown above already came over this connection.
  EXPECT_TRUE(rotator.ClientConnected());
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_FALSE(now.c_lflag & ICANON);

  ASSERT_TRUE(zeq.Type("q"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status)) << "one key must end the display";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
  // The daemon's thread may notice the close only after the program has exited, so it gets up to
  // about a second.
  for (int i = 0; i < 100 && rotator.ClientConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(rotator.ClientConnected());
}

}  // namespace
}  // namespace zeq
