#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "tests/platform/pty_process.h"

namespace zeq {
namespace {

using test::PtyProcess;
using test::SameModes;

bool PollingModes(const termios& t) { return !(t.c_lflag & ICANON) && !(t.c_lflag & ECHO) && (t.c_lflag & ISIG); }

TEST(ConsoleKeyboardStream, WaitingBytesAreKeysAndEndOfInputIsQ) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  auto keys = MakeConsoleKeyboard(fds[0]);
  EXPECT_FALSE(keys->KeyWaiting());
  EXPECT_EQ(keys->TakeKey(), 0);

  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  EXPECT_TRUE(keys->KeyWaiting());
  EXPECT_TRUE(keys->KeyWaiting()) << "the test must not consume the key";
  EXPECT_EQ(keys->TakeKey(), 'a');
  EXPECT_EQ(keys->TakeKey(), 'b');
  EXPECT_FALSE(keys->KeyWaiting());

  close(fds[1]);
  EXPECT_TRUE(keys->KeyWaiting());
  EXPECT_EQ(keys->TakeKey(), 'q');
  EXPECT_TRUE(keys->KeyWaiting()) << "the end of input stays a waiting key";
  close(fds[0]);
}

TEST(ConsoleKeyboardStream, EmptyInputEndsAtOnce) {
  const int fd = open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  auto keys = MakeConsoleKeyboard(fd);
  EXPECT_TRUE(keys->KeyWaiting());
  EXPECT_EQ(keys->TakeKey(), 'q');
  close(fd);
}

TEST(ConsoleKeyboardTerminal, PollsWithoutEchoAndRestoresModesOnAKey) {
  PtyProcess pty;
  ASSERT_TRUE(pty.Open());
  termios before{}, now{};
  ASSERT_TRUE(pty.Modes(&before));
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    auto keys = MakeConsoleKeyboard(pty.Slave());
    EXPECT_FALSE(keys->KeyWaiting());
    ASSERT_TRUE(pty.Modes(&now));
    EXPECT_TRUE(PollingModes(now)) << "no ENTER, no echo, Ctrl-C still works";

    ASSERT_TRUE(pty.Type("k"));  // no line end: non-canonical input sees it at once
    bool waiting = false;
    for (int i = 0; i < 200 && !waiting; ++i) {
      waiting = keys->KeyWaiting();
      if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(waiting);
    ASSERT_TRUE(pty.Modes(&now));
    EXPECT_TRUE(SameModes(before, now)) << "modes come back as soon as a key has arrived";
    EXPECT_EQ(keys->TakeKey(), 'k');

    EXPECT_FALSE(keys->KeyWaiting());  // polling again
    ASSERT_TRUE(pty.Modes(&now));
    EXPECT_TRUE(PollingModes(now));
  }
  ASSERT_TRUE(pty.Modes(&now));
  EXPECT_TRUE(SameModes(before, now)) << "destroying the keyboard restores the modes";
}

// Polls until a key is waiting (at most 2 s).
bool WaitForKey(Keyboard& keys) {
  for (int i = 0; i < 400; ++i) {
    if (keys.KeyWaiting()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A key that sends several bytes is one key: its first byte is the code, and the rest
// is consumed with it, so nothing of it is left for the next key or for the shell.
TEST(ConsoleKeyboardTerminal, AKeyOfSeveralBytesIsTakenWhole) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"ArrowUp", "\x1b[A"},
      {"FunctionKey", "\x1b[15~"},
      {"ApplicationArrow", "\x1bOB"},
      {"AltX", "\x1bx"},
      {"Escape", "\x1b"},
  };
  PtyProcess pty;
  ASSERT_TRUE(pty.Open());
  termios before{}, now{};
  ASSERT_TRUE(pty.Modes(&before));
  auto keys = MakeConsoleKeyboard(pty.Slave());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(keys->KeyWaiting());
    ASSERT_TRUE(pty.Type(c.bytes));
    ASSERT_TRUE(WaitForKey(*keys));
    EXPECT_EQ(keys->TakeKey(), 0x1b);
    EXPECT_FALSE(keys->KeyWaiting()) << "the rest of the key is gone";
    ASSERT_TRUE(pty.Type("k"));
    ASSERT_TRUE(WaitForKey(*keys));
    EXPECT_EQ(keys->TakeKey(), 'k');
  }
  keys.reset();
  ASSERT_TRUE(pty.Modes(&now));
  EXPECT_TRUE(SameModes(before, now));
}

// A child polls the terminal as a live display does and is ended in some way while
// the terminal is switched; the terminal's modes must be as before afterwards.
struct WayOut {
  const char* name;
  int signal;  // 0: the child calls exit() with the keyboard still alive
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

pid_t StartPollingChild(int slave, int ready, bool exitAfterSwitch) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  setpgid(0, 0);
  auto keys = MakeConsoleKeyboard(slave);
  keys->KeyWaiting();
  if (write(ready, "r", 1) != 1) _exit(120);
  if (exitAfterSwitch) {
    keys.release();  // leaves the keyboard alive: only the exit hook can restore
    std::exit(3);
  }
  for (int i = 0; i < 2000; ++i) {  // at most 20 s, then give up
    if (keys->KeyWaiting()) _exit(keys->TakeKey() == 'q' ? 4 : 122);  // a hang-up reads as q
    usleep(10000);
  }
  _exit(121);
}

bool WaitReady(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c;
  return poll(&p, 1, 10000) == 1 && read(fd, &c, 1) == 1;
}

bool WaitChild(pid_t pid, int* status, int options = 0) {
  for (int i = 0; i < 1000; ++i) {
    const pid_t r = waitpid(pid, status, WNOHANG | options);
    if (r == pid) return true;
    usleep(10000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, status, 0);
  return false;
}

// A child polling the keyboard on a fresh pseudo-terminal, with the modes from before.
class PollingChild {
 protected:
  ~PollingChild() {
    if (ready_[0] >= 0) close(ready_[0]);
    if (ready_[1] >= 0) close(ready_[1]);
  }
  // Opens the terminal and starts the child; returns once it polls in its own modes.
  ::testing::AssertionResult Start(bool exitAfterSwitch) {
    if (!pty.Open() || !pty.Modes(&before)) return ::testing::AssertionFailure() << "no pseudo-terminal";
    if (pipe(ready_) != 0) return ::testing::AssertionFailure() << "no pipe";
    child = StartPollingChild(pty.Slave(), ready_[1], exitAfterSwitch);
    if (child <= 0) return ::testing::AssertionFailure() << "no child";
    if (!WaitReady(ready_[0])) return ::testing::AssertionFailure() << "child not polling";
    return ::testing::AssertionSuccess();
  }
  PtyProcess pty;
  termios before{}, now{};
  pid_t child = -1;

 private:
  int ready_[2] = {-1, -1};
};

class ConsoleKeyboardWayOut : public ::testing::TestWithParam<WayOut>, protected PollingChild {};
class ConsoleKeyboardJobControl : public ::testing::Test, protected PollingChild {};

TEST_P(ConsoleKeyboardWayOut, RestoresTheTerminal) {
  const WayOut& way = GetParam();
  ASSERT_TRUE(Start(way.signal == 0));
  if (way.signal != 0) {
    ASSERT_TRUE(pty.Modes(&now));
    EXPECT_TRUE(PollingModes(now));
    kill(child, way.signal);
  }
  int status = 0;
  ASSERT_TRUE(WaitChild(child, &status));
  if (way.signal == SIGHUP) {
    ASSERT_TRUE(WIFEXITED(status)) << "a closed terminal ends the display as q does";
    EXPECT_EQ(WEXITSTATUS(status), 4);
  } else if (way.signal != 0) {
    ASSERT_TRUE(WIFSIGNALED(status)) << "the signal keeps its default action";
    EXPECT_EQ(WTERMSIG(status), way.signal);
  } else {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
  }
  ASSERT_TRUE(pty.Modes(&now));
  EXPECT_TRUE(SameModes(before, now));
}

INSTANTIATE_TEST_SUITE_P(Ways, ConsoleKeyboardWayOut,
                         ::testing::Values(WayOut{"CtrlC", SIGINT}, WayOut{"Term", SIGTERM},
                                           WayOut{"HangUp", SIGHUP}, WayOut{"Exit", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleKeyboardJobControl, StopRestoresAndContinueSwitchesAgain) {
  ASSERT_TRUE(Start(false));

  kill(child, SIGTSTP);
  int status = 0;
  ASSERT_TRUE(WaitChild(child, &status, WUNTRACED));
  ASSERT_TRUE(WIFSTOPPED(status));
  ASSERT_TRUE(pty.Modes(&now));
  EXPECT_TRUE(SameModes(before, now)) << "a stopped display leaves the shell a usable terminal";

  kill(child, SIGCONT);
  bool polling = false;
  for (int i = 0; i < 500 && !polling; ++i) {
    usleep(10000);
    polling = pty.Modes(&now) && PollingModes(now);
  }
  EXPECT_TRUE(polling) << "polling resumes in the display's modes";

  kill(child, SIGTERM);
  ASSERT_TRUE(WaitChild(child, &status));
  ASSERT_TRUE(pty.Modes(&now));
  EXPECT_TRUE(SameModes(before, now));
}

}  // namespace
}  // namespace zeq
