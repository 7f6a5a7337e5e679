// What happens when a signal ends the program (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP, and a
// broken pipe unless it is ignored): every listed temporary file or directory is removed,
// the terminal gets its modes back, and the signal then ends the program with its
// default action, so the shell sees it as such (status 130 after Ctrl-C).
// The handler does nothing but unlink, rmdir, tcsetattr and raise: it is async-signal-safe.
#pragma once

#include <atomic>
#include <string>

#include <signal.h>

namespace zeq {

// Installs the handlers once; a signal the program was started with ignored (nohup,
// SIGPIPE ignored by the caller) stays ignored. SIGXFSZ is ignored: a write past the
// file-size limit fails as on a full disk.
void InstallEndingSignalHandlers();

// A path that the handler removes while this object lives: a file, or a directory (the
// handler removes the paths listed later first, so a directory listed before its files
// is empty by the time its turn comes). The path may be listed before the file exists.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(std::string path);
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  friend void RemoveListedPaths();
  // A list the handler walks through `next_` alone: an entry is complete before the
  // head points to it, and each change of the list is one store the handler sees
  // before or after, never half done.
  const std::string path_;
  std::atomic<RemovedOnSignal*> next_;
  RemovedOnSignal* previous_ = nullptr;
};

// Holds the ending signals back (blocks them) for a few steps that must not be cut apart
// (a temporary created and listed, a set of files renamed into place): a signal that
// comes meanwhile is delivered as the outermost holder goes, and the usual cleanup and
// end follow at once. Nests.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The terminal restore that the handler calls first (async-signal-safe; null for none).
void SetTerminalRestore(void (*restore)());

// While set, a hang-up (the terminal was closed) does not end the program: the handler
// restores the terminal and records it, and HungUp() tells the live display to end as
// if q was typed.
void SetHangUpEndsDisplay(bool on);
bool HungUp();

}  // namespace zeq
