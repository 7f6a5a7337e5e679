#include "platform/ending_signals.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace zeq {

void RemoveListedPaths();

namespace {

static_assert(std::atomic<RemovedOnSignal*>::is_always_lock_free, "the handler reads the list without a lock");
std::atomic<RemovedOnSignal*> listHead{nullptr};

void (*volatile terminalRestore)() = nullptr;
volatile sig_atomic_t hangUpEndsDisplay = 0;
volatile sig_atomic_t hungUp = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kEndingSignals) sigaddset(&set, sig);
  return set;
}

void OnEndingSignal(int sig) {
  const int saved = errno;
  if (void (*restore)() = terminalRestore) restore();
  if (sig == SIGHUP && hangUpEndsDisplay) {
    hungUp = 1;
    errno = saved;
    return;
  }
  RemoveListedPaths();
  // Default action from here on: the signal, blocked while the handler runs, ends the
  // program as soon as the handler returns.
  signal(sig, SIG_DFL);
  raise(sig);
  errno = saved;
}

}  // namespace

void RemoveListedPaths() {
  for (RemovedOnSignal* p = listHead.load(); p; p = p->next_.load()) {
    const char* path = p->path_.c_str();
    if (unlink(path) != 0 && errno != ENOENT) rmdir(path);
  }
}

void InstallEndingSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // A file that grows past the size limit of the shell (ulimit -f) fails to write, with
  // EFBIG, as on a full disk, so that the writer names the file, removes its temporary
  // and leaves the earlier file, instead of the program ending at once with the
  // temporaries in place.
  signal(SIGXFSZ, SIG_IGN);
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

RemovedOnSignal::RemovedOnSignal(std::string path) : path_(std::move(path)), next_(listHead.load()) {
  if (RemovedOnSignal* next = next_.load()) next->previous_ = this;
  listHead.store(this);
}

RemovedOnSignal::~RemovedOnSignal() {
  RemovedOnSignal* next = next_.load();
  if (previous_) previous_->next_.store(next);
  else listHead.store(next);
  if (next) next->previous_ = previous_;
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  const int saved = errno;  // of the step held, for its caller
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
  errno = saved;
}

void SetTerminalRestore(void (*restore)()) { terminalRestore = restore; }

void SetHangUpEndsDisplay(bool on) { hangUpEndsDisplay = on ? 1 : 0; }

bool HungUp() { return hungUp != 0; }

}  // namespace zeq
