// Texts read from files, made safe to show on a terminal or in a report.
#pragma once

#include <cstddef>
#include <string>

namespace zeq {

// A text read from a file, as it may go to a terminal or a report: every control
// character (C0, DEL and the C1 controls U+0080-U+009F) and every byte that is no part
// of valid UTF-8 is shown as "?", one "?" a byte (one for a C1 control); the rest is
// kept as it is. An escape sequence in a name cannot clear the screen or retitle the
// terminal. The stored text is left as it was, so names still match as read.
std::string Visible(const char* text);
std::string Visible(const char* text, size_t length);
// The same for a text that ends with its own line end (a station name read as a
// whole line): a last "\n" is kept.
std::string VisibleLine(const char* text);

}  // namespace zeq
