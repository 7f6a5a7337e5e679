// The real program at a (pseudo-)terminal: `zeq M ISS 1` on the sample data set, a
// station added by grid locator, then q.
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/platform/pty_process.h"

namespace zeq {
namespace {

using test::CountOf;
using test::SampleCopy;

TEST(LiveMutualTerminal, KeysAddAStationWithAnEchoedLineAndQEndsIt) {
  SampleCopy sample;
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "M", "ISS", "1"}, sample.WorkDir()));

  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return out.find(" Home QTH\r\n") != std::string::npos; },
                            20))
      << zeq.Output();
  EXPECT_NE(zeq.Output().find(" Real Time Mutual for: ISS MA: "), std::string::npos);
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_FALSE(now.c_lflag & ICANON) << "keys are taken without ENTER";
  EXPECT_FALSE(now.c_lflag & ECHO);

  // The locator is read as a line, echoed, in the terminal's own mode.
  ASSERT_TRUE(zeq.Type("g"));
  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return out.find(" Grid Locator: ") != std::string::npos; },
                            10))
      << zeq.Output();
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(now.c_lflag & ICANON);
  EXPECT_TRUE(now.c_lflag & ECHO);
  ASSERT_TRUE(zeq.Type("FN31pr\n"));
  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return CountOf(out, " FN31pr\r\n") >= 2; }, 10))
      << zeq.Output();
  EXPECT_NE(zeq.Output().find(" Grid Locator: FN31pr\r\n"), std::string::npos) << "the line is echoed";

  // The next frame is drawn with keys polled again.
  const int frames = CountOf(zeq.Output(), " Home QTH\r\n");
  ASSERT_TRUE(zeq.ReadUntil([frames](const std::string& out) { return CountOf(out, " Home QTH\r\n") > frames; }, 10));
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_FALSE(now.c_lflag & ICANON);
  EXPECT_FALSE(now.c_lflag & ECHO);

  ASSERT_TRUE(zeq.Type("q"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status)) << "q must end the display";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
}

}  // namespace
}  // namespace zeq
