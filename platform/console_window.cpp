/*
 * Fits a text frame to a terminal window whose size is asked of the terminal anew on each call.
 * The caller passes that size to WriteFitted, which splits the frame into lines and sends each,
 * and the note on omitted ones, through one cutting routine that adds the line end.
 */
#include "platform/console_window.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace zeq {

namespace {

class TerminalWindow : public ConsoleWindow {
 public:
  explicit TerminalWindow(int fd) : fd_(fd) {}
  WindowSize Size() override {
    winsize w{};
    if (isatty(fd_) != 1 || ioctl(fd_, TIOCGWINSZ, &w) != 0) return {};
    return {w.ws_row, w.ws_col};
  }

 private:
  int fd_;
};

// Bytes of `line` (n bytes, no line end) that fill at most `columns` columns.
size_t BytesWithin(const char* line, size_t n, int columns) {
  int used = 0;
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == 0x1b) {  // ESC [ parameters final, or ESC and one byte: no column
      size_t j = i + 1;
      if (j < n && line[j] == '[') {
        ++j;
        while (j < n && !(line[j] >= 0x40 && line[j] <= 0x7e)) ++j;
      }
      // A sequence cut off by the end of the line stops at n, not past it.
      i = std::min(j + 1, n);
      continue;
    }
    if ((c & 0xc0) != 0x80) {  // the first byte of a character
      // Tested only at a new character, so continuation bytes and escape sequences after the last
      // column are still kept.
      if (used == columns) break;
      ++used;
    }
    ++i;
  }
  return i;
}

void WriteLine(FILE* out, const char* line, size_t n, int columns) {
  std::fwrite(line, 1, BytesWithin(line, n, columns), out);
  std::fputc('\n', out);
}

}  // namespace

std::unique_ptr<ConsoleWindow> MakeConsoleWindow(int fd) { return std::make_unique<TerminalWindow>(fd); }

void WriteFitted(FILE* out, const char* frame, size_t length, WindowSize size, const char* more) {
  if (!size.Known()) {
    std::fwrite(frame, 1, length, out);
    return;
  }
  const char* end = frame + length;
  const long lines = std::count(frame, end, '\n') + (length > 0 && end[-1] != '\n' ? 1 : 0);
  const long room = std::max(size.rows - 1, 1);
  // The note takes one line of the room: with 24 rows and 30 lines, room is 23, 22 are shown and
  // the note counts 8.
  const long shown = lines <= room ? lines : room - 1;
  const char* p = frame;
  for (long k = 0; k < shown; ++k) {
    const char* e = std::find(p, end, '\n');
    WriteLine(out, p, static_cast<size_t>(e - p), size.columns);
    p = e < end ? e + 1 : end;
  }
  if (shown == lines) return;
  char note[160];
  const int n = std::snprintf(note, sizeof note, more, static_cast<int>(lines - shown));
  // snprintf returns the untruncated length, or a negative value on error.
  const size_t used = std::min(static_cast<size_t>(std::max(n, 0)), sizeof note - 1);
  WriteLine(out, note, used > 0 && note[used - 1] == '\n' ? used - 1 : used, size.columns);
}

}  // namespace zeq
