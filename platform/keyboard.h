// Keyboard polling for the live displays.
#pragma once

#include <string>

namespace zeq {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // True when a keystroke is waiting; does not consume it.
  virtual bool KeyWaiting() = 0;
  // 0 when no keystroke is waiting; otherwise consumes it and returns its code
  // (character in the low byte, scan code in the high byte).
  virtual int TakeKey() = 0;
};

// A keyboard for tests: no key until `pollsBeforeKey` polls have been made,
// then the scripted keys one by one.
class ScriptedKeyboard : public Keyboard {
 public:
  explicit ScriptedKeyboard(int pollsBeforeKey, std::string keys = "q")
      : polls_(pollsBeforeKey), keys_(std::move(keys)) {}
  bool KeyWaiting() override;
  int TakeKey() override;
  int Polls() const { return made_; }

 private:
  int polls_;
  std::string keys_;
  int made_ = 0;
};

}  // namespace zeq

#include <memory>

namespace zeq {

// The keyboard of the console on file descriptor fd: on a terminal, keys arrive
// without ENTER and without echo (the terminal's modes are restored at exit and on
// Ctrl-C, SIGTERM and SIGHUP); otherwise a waiting byte is a key and end of input
// counts as a key.
std::unique_ptr<Keyboard> MakeConsoleKeyboard(int fd);

}  // namespace zeq
