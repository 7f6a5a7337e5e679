/*
 * Formats a message into a fixed buffer, cut at 1023 characters, and throws it.
 */
#include "platform/fatal.h"

#include <cstdarg>
#include <cstdio>

namespace zeq {

void Fatal(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw FatalError(text);
}

}  // namespace zeq
