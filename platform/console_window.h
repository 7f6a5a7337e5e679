// The window of the terminal that the console writes to, and frames fitted to it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

namespace zeq {

// Rows and columns of a terminal window; 0 and 0 when the console is no terminal (a
// pipe, a file), and then nothing is fitted.
struct WindowSize {
  int rows = 0;
  int columns = 0;
  bool Known() const { return rows > 0 && columns > 0; }
};

class ConsoleWindow {
 public:
  virtual ~ConsoleWindow() = default;
  // The size now: a window that is resized gives its new size on the next call.
  virtual WindowSize Size() = 0;
};

// The window of the terminal on file descriptor fd; unknown when fd is no terminal.
std::unique_ptr<ConsoleWindow> MakeConsoleWindow(int fd);

// A window of a fixed size, for tests.
class FixedWindow : public ConsoleWindow {
 public:
  FixedWindow(int rows, int columns) : size_{rows, columns} {}
  WindowSize Size() override { return size_; }

 private:
  WindowSize size_;
};

// Writes the `length` bytes of `frame`, lines that end in '\n', to `out` so that they
// fit the window: each line cut at the window's width, and at most rows - 1 lines, so
// that the cursor rests on the last row and the first line never scrolls away. When
// lines are left out, the last row that is written says how many, with `more` (a
// format with one %d, the count; it ends in '\n' and is cut like the others).
// Escape sequences (the clear-screen) take no column, nor do the continuation bytes
// of UTF-8 characters. An unknown size writes the frame as it is.
void WriteFitted(FILE* out, const char* frame, size_t length, WindowSize size, const char* more);

}  // namespace zeq
