// The real program at a (pseudo-)terminal: `zeq R 1` on the sample data set.
#include <poll.h>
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

TEST(LiveTerminal, TableRedrawsEndsOnOneKeyAndLeavesTheTerminalAsItWas) {
  SampleCopy sample;
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  termios before{}, now{};
  ASSERT_TRUE(zeq.Modes(&before));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "R", "1"}, sample.WorkDir()));

  const bool redrawn =
      zeq.ReadUntil([](const std::string& out) { return CountOf(out, "\x1b[2J") >= 2 && CountOf(out, " GMT ") >= 2; }, 20);
  ASSERT_TRUE(redrawn) << zeq.Output();
  EXPECT_NE(zeq.Output().find("  MA    Mode Sun Status AOS--LOS\r\n"), std::string::npos);
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_FALSE(now.c_lflag & ICANON) << "keys are taken without ENTER";
  EXPECT_FALSE(now.c_lflag & ECHO);

  ASSERT_TRUE(zeq.Type("#"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status)) << "one key must end the table";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(zeq.Output().find("#"), std::string::npos) << "the key is not echoed";
  ASSERT_TRUE(zeq.Modes(&now));
  EXPECT_TRUE(test::SameModes(before, now));
}

// An arrow key ends the table, and none of its bytes is left for the shell: a line typed
// after the program has ended holds only what is typed then.
TEST(LiveTerminal, ArrowKeyLeavesNothingForTheShell) {
  SampleCopy sample;
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "r", "1"}, sample.WorkDir()));
  ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return CountOf(out, " GMT ") >= 1; }, 20)) << zeq.Output();
  ASSERT_TRUE(zeq.Type("\x1b[A"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  ASSERT_TRUE(zeq.Type("ls\n"));
  std::string line;
  pollfd p{zeq.Slave(), POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) == 1) {
    char buf[64];
    const ssize_t n = read(zeq.Slave(), buf, sizeof buf);
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(line, "ls\n");
}

}  // namespace
}  // namespace zeq
