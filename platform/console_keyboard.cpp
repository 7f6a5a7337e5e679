// The console keyboard of the live displays.
//
// On a terminal the key test needs neither ENTER nor echo: while the displays poll,
// the terminal is in non-canonical, no-echo mode, and its own modes come back as soon
// as a key has arrived, when the keyboard is destroyed, at program end, and before
// Ctrl-C, Ctrl-\ or SIGTERM end the program (or Ctrl-Z stops it). A closed terminal
// (SIGHUP) while the display polls ends the display as q does.
// A key that has arrived is held in a lookahead, so testing for it does not consume it
// and it never reaches the shell after the program ends. On a terminal a key is every
// byte that has arrived together (an arrow key sends ESC [ A): its first byte is the
// key's code, and the rest is consumed with it.
//
// When standard input is not a terminal a waiting byte is a key, and end of input
// counts as a key (read as 'q', the key that ends every live display), so a run with
// no input ends instead of spinning.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/ending_signals.h"
#include "platform/keyboard.h"

namespace zeq {

namespace {

// The terminal that is in polling mode, shared with the signal handlers and the exit
// hook. Only one terminal is switched at a time.
volatile sig_atomic_t rawActive = 0;
int rawFd = -1;
termios savedModes{};

// Puts the saved modes back; async-signal-safe.
void RestoreTerminal() {
  if (rawActive) {
    rawActive = 0;
    tcsetattr(rawFd, TCSANOW, &savedModes);
  }
}

void RestoreAtExit() { RestoreTerminal(); }

void InstallHandler(int sig, void (*handler)(int), int flags) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, nullptr);
}

void OnStop(int sig) {
  const int saved = errno;
  RestoreTerminal();  // the next poll after SIGCONT switches the terminal again
  raise(sig);
  errno = saved;
}

void OnContinue(int) { InstallHandler(SIGTSTP, OnStop, SA_RESETHAND | SA_RESTART); }

// Installs the exit hook and the signal handlers once; a signal that the program was
// started with ignored (nohup) stays ignored.
void InstallHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  std::atexit(RestoreAtExit);
  SetTerminalRestore(RestoreTerminal);
  InstallEndingSignalHandlers();
  struct sigaction old{};
  sigaction(SIGTSTP, nullptr, &old);
  if (old.sa_handler != SIG_IGN) {
    InstallHandler(SIGTSTP, OnStop, SA_RESETHAND | SA_RESTART);
    InstallHandler(SIGCONT, OnContinue, SA_RESTART);
  }
}

// Follows the bytes of a key that begins with ESC until its escape sequence is complete:
// ESC [ parameters final (an arrow key: ESC [ A), ESC O final, or ESC and one byte.
// A key that does not begin with ESC is complete at once.
class EscapeSequence {
 public:
  explicit EscapeSequence(unsigned char first) : state_(first == 0x1b ? kAfterEscape : kDone) {}
  bool Complete() const { return state_ == kDone; }
  void Add(unsigned char c) {
    switch (state_) {
      case kAfterEscape:
        state_ = c == '[' ? kControl : c == 'O' ? kShift : kDone;
        break;
      case kControl:
        if (c >= 0x40 && c <= 0x7e) state_ = kDone;  // parameters and intermediates are 0x20..0x3f
        break;
      case kShift:
        state_ = kDone;
        break;
      case kDone:
        break;
    }
  }

 private:
  enum State { kAfterEscape, kControl, kShift, kDone };
  State state_;
};

class ConsoleKeyboard : public Keyboard {
 public:
  explicit ConsoleKeyboard(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}
  ~ConsoleKeyboard() override {
    if (rawActive && rawFd == fd_) RestoreTerminal();
  }

  bool KeyWaiting() override {
    if (pending_ >= 0 || ended_) return true;
    if (HungUp()) {
      ended_ = true;
      return true;
    }
    if (terminal_) EnterPollingMode();
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, 0);
    if (ready == 0 || (ready < 0 && errno == EINTR)) return false;
    if (ready > 0 && (p.revents & POLLIN)) {
      unsigned char byte = 0;
      const ssize_t n = read(fd_, &byte, 1);
      if (n == 1) {
        pending_ = byte;
        if (terminal_) ConsumeRestOfKey(byte);
        LeavePollingMode();
        return true;
      }
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    }
    // End of input, a hang-up or an unusable descriptor: nothing more will come.
    ended_ = true;
    LeavePollingMode();
    return true;
  }

  int TakeKey() override {
    if (!KeyWaiting()) return 0;
    if (pending_ < 0) return 'q';
    const int key = pending_;
    pending_ = -1;
    return key;
  }

 private:
  // Reads and drops the bytes that came with the first byte of a key, while the terminal
  // is still in polling mode (in line mode they would wait for ENTER and then reach the
  // shell). An escape sequence may arrive in pieces, so until it is complete a short
  // wait lets its rest come in.
  void ConsumeRestOfKey(unsigned char first) {
    constexpr int kSequenceWaitMs = 30;
    EscapeSequence sequence(first);
    for (int reads = 0; reads < 16; ++reads) {
      pollfd p{fd_, POLLIN, 0};
      const int ready = poll(&p, 1, sequence.Complete() ? 0 : kSequenceWaitMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0 || !(p.revents & POLLIN)) return;
      unsigned char rest[64];
      const ssize_t n = read(fd_, rest, sizeof rest);
      if (n <= 0) return;
      for (ssize_t i = 0; i < n; ++i) sequence.Add(rest[i]);
    }
  }

  // Switches the terminal to non-canonical, no-echo input; signals stay on, so Ctrl-C
  // still interrupts. A terminal whose modes cannot be read is polled as it is.
  void EnterPollingMode() {
    if (rawActive) return;
    termios modes{};
    if (tcgetattr(fd_, &modes) != 0) return;
    InstallHooks();
    savedModes = modes;
    rawFd = fd_;
    SetHangUpEndsDisplay(true);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    rawActive = 1;
    if (tcsetattr(fd_, TCSANOW, &modes) != 0) rawActive = 0;
  }

  void LeavePollingMode() {
    SetHangUpEndsDisplay(false);
    if (rawActive && rawFd == fd_) RestoreTerminal();
  }

  int fd_;
  bool terminal_;
  int pending_ = -1;  // the byte of a key that has arrived, -1 when none
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> MakeConsoleKeyboard(int fd) {
  // Keys and console lines share standard input: unbuffered, the stream takes no more
  // bytes than a line, so a key typed after it is seen by the key test.
  if (fd == STDIN_FILENO && isatty(fd) != 1) std::setvbuf(stdin, nullptr, _IONBF, 0);
  return std::make_unique<ConsoleKeyboard>(fd);
}

}  // namespace zeq
