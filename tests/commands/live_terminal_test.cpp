// The real program at a (pseudo-)terminal: `zeq R 1` on the sample data set.
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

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

// The lines of the last complete frame on the screen (between the last two screen
// clears), the terminal's line ends and the clear itself taken out.
std::vector<std::string> LastFrame(const std::string& out) {
  const std::string clear = "\x1b[2J\x1b[H";
  const size_t last = out.rfind(clear);
  const size_t before = last == std::string::npos || last == 0 ? std::string::npos : out.rfind(clear, last - 1);
  if (before == std::string::npos) return {};
  const std::string frame = out.substr(before + clear.size(), last - before - clear.size());
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = frame.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(frame.substr(at, end - at));
  return lines;
}

// zeq R on the 57 sets of the feed, in a terminal of 80x24 and then, resized, of
// 132x50: every frame keeps its clock and titles on screen, fills no more rows than the
// terminal has (the cursor rests on the last), cuts its lines at the width and counts
// the satellites it leaves out.
TEST(LiveTerminal, TableFitsTheTerminalAndFollowsItsSize) {
  SampleCopy feed("feed");
  test::PtyProcess zeq;
  ASSERT_TRUE(zeq.Open());
  ASSERT_TRUE(zeq.Resize(24, 80));
  ASSERT_TRUE(zeq.Start({ZEQ_BINARY, "R", "1"}, feed.WorkDir()));
  const std::regex more(" ([0-9]+) more below: zeq S chooses the satellites of zeq s");
  for (const auto& [rows, columns] : {std::pair{24, 80}, std::pair{50, 132}}) {
    SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
    if (columns == 132) {
      ASSERT_TRUE(zeq.Resize(static_cast<unsigned short>(rows), static_cast<unsigned short>(columns)));
      const size_t seen = zeq.Output().size();
      // A frame drawn after the resize, and the next one complete.
      ASSERT_TRUE(zeq.ReadUntil([&](const std::string& out) { return CountOf(out.substr(seen), "\x1b[2J") >= 3; },
                                20));
    } else {
      ASSERT_TRUE(zeq.ReadUntil([](const std::string& out) { return CountOf(out, "\x1b[2J") >= 2; }, 20));
    }
    const std::vector<std::string> frame = LastFrame(zeq.Output());
    ASSERT_EQ(frame.size(), static_cast<size_t>(rows - 1)) << zeq.Output().substr(zeq.Output().size() - 3000);
    EXPECT_EQ(frame[0].rfind(" LOC ", 0), 0u);
    EXPECT_EQ(frame[1].rfind(" GMT ", 0), 0u);
    size_t titles = 2;
    while (titles < frame.size() && frame[titles].rfind("  Az    El", 0) != 0) ++titles;
    ASSERT_LT(titles, 4u) << "at most one notice between the clock and the titles";
    bool cut = false;
    for (const std::string& line : frame) {
      EXPECT_LE(line.size(), static_cast<size_t>(columns)) << line;
      cut = cut || line.size() == static_cast<size_t>(columns);
    }
    EXPECT_TRUE(cut || columns == 132) << "the feed's long names pass 80 columns";
    std::smatch m;
    ASSERT_TRUE(std::regex_match(frame.back(), m, more)) << frame.back();
    const size_t shown = frame.size() - titles - 2;
    EXPECT_EQ(shown + std::stoul(m[1]), 57u);
  }
  ASSERT_TRUE(zeq.Type("q"));
  int status = -1;
  ASSERT_TRUE(zeq.WaitExit(10, &status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zeq
