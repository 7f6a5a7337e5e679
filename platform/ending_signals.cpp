#include "platform/ending_signals.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace zeq {

namespace {

constexpr int kSlots = 8;
constexpr int kPathRoom = PATH_MAX;

// A slot is filled before it is marked used and marked unused before it is reused, so
// the handler only ever reads a complete path.
char temporaryPaths[kSlots][kPathRoom];
volatile sig_atomic_t slotUsed[kSlots];

void (*volatile terminalRestore)() = nullptr;
volatile sig_atomic_t hangUpEndsDisplay = 0;
volatile sig_atomic_t hungUp = 0;
// Depth of the EndingSignalsHeld now alive, and the signal that came meanwhile (0: none).
volatile sig_atomic_t heldDepth = 0;
volatile sig_atomic_t heldSignal = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

void OnEndingSignal(int sig) {
  if (heldDepth > 0) {
    heldSignal = sig;
    return;
  }
  const int saved = errno;
  if (void (*restore)() = terminalRestore) restore();
  if (sig == SIGHUP && hangUpEndsDisplay) {
    hungUp = 1;
    errno = saved;
    return;
  }
  for (int i = 0; i < kSlots; ++i)
    if (slotUsed[i]) unlink(temporaryPaths[i]);
  // Default action from here on: the signal, blocked while the handler runs, ends the
  // program as soon as the handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved;
}

}  // namespace

void InstallEndingSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int sig : kEndingSignals) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction action{};
    action.sa_handler = OnEndingSignal;
    sigfillset(&action.sa_mask);  // one cleanup at a time
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}

EndingSignalsHeld::EndingSignalsHeld() { heldDepth = heldDepth + 1; }

EndingSignalsHeld::~EndingSignalsHeld() {
  heldDepth = heldDepth - 1;
  if (heldDepth > 0) return;
  // A signal that comes from here on is handled at once; one noted before is raised
  // now (its handler runs before raise returns).
  if (const int sig = heldSignal) {
    heldSignal = 0;
    raise(sig);
  }
}

int RegisterTemporaryFile(const char* path) {
  const size_t n = std::strlen(path);
  if (n >= static_cast<size_t>(kPathRoom)) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (slotUsed[i]) continue;
    std::memcpy(temporaryPaths[i], path, n + 1);
    slotUsed[i] = 1;
    return i;
  }
  return -1;
}

void ForgetTemporaryFile(int slot) {
  if (slot >= 0 && slot < kSlots) slotUsed[slot] = 0;
}

void SetTerminalRestore(void (*restore)()) { terminalRestore = restore; }

void SetHangUpEndsDisplay(bool on) { hangUpEndsDisplay = on ? 1 : 0; }

bool HungUp() { return hungUp != 0; }

}  // namespace zeq
