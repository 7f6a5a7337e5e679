// What happens when a signal ends the program (Ctrl-C, Ctrl-\, SIGTERM, SIGHUP, and a
// broken pipe unless it is ignored): every staged temporary file still open is removed,
// the terminal gets its modes back, and the signal then ends the program with its
// default action, so the shell sees it as such (status 130 after Ctrl-C).
// The handler does nothing but unlink, tcsetattr and raise: it is async-signal-safe.
#pragma once

namespace zeq {

// Installs the handlers once; a signal the program was started with ignored (nohup,
// SIGPIPE ignored by the caller) stays ignored.
void InstallEndingSignalHandlers();

// A temporary file that the handler removes; returns a slot for ForgetTemporaryFile,
// -1 when the path is too long or every slot is taken (the file is then not removed on
// a signal, and nothing else changes).
int RegisterTemporaryFile(const char* path);
void ForgetTemporaryFile(int slot);

// Holds the ending signals back for a few steps that must not be cut apart (a
// temporary created and listed, an earlier file removed and the new one renamed into
// its place), without a system call: while one of these lives, the handler only notes
// a signal that comes, and the last one to go raises it again, so the usual cleanup
// and end follow at once. Nests.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;
};

// The terminal restore that the handler calls first (async-signal-safe; null for none).
void SetTerminalRestore(void (*restore)());

// While set, a hang-up (the terminal was closed) does not end the program: the handler
// restores the terminal and records it, and HungUp() tells the live display to end as
// if q was typed.
void SetHangUpEndsDisplay(bool on);
bool HungUp();

}  // namespace zeq
