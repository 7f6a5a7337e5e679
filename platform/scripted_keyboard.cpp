/*
 * Hands out scripted keys in order once KeyWaiting has run more than polls_ times.
 */
#include "platform/keyboard.h"

namespace zeq {

bool ScriptedKeyboard::KeyWaiting() {
  ++made_;
  return made_ > polls_ && !keys_.empty();
}

int ScriptedKeyboard::TakeKey() {
  // This check advances made_ too.
  if (!KeyWaiting()) return 0;
  int key = static_cast<unsigned char>(keys_.front());
  keys_.erase(0, 1);
  return key;
}

}  // namespace zeq
