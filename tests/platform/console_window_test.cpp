// Frames fitted to a terminal window: lines cut at its width, no more lines than it
// has rows, the lines left out counted on the last one.
#include "platform/console_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zeq {
namespace {

std::string Fitted(const std::string& frame, WindowSize size, const char* more = " %d more\n") {
  char* buffer = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&buffer, &length);
  WriteFitted(out, frame.data(), frame.size(), size, more);
  std::fclose(out);
  std::string text(buffer, length);
  std::free(buffer);
  return text;
}

struct FitCase {
  const char* name;
  std::string frame;
  WindowSize size;
  std::string shown;
};

TEST(WriteFitted, CutsLinesAndCountsTheRest) {
  const std::string five = "L1\nL2\nL3\nL4\nL5\n";
  const FitCase cases[] = {
      {"no terminal", "a long line\n" + five, {0, 0}, "a long line\n" + five},
      {"room for all", five, {6, 80}, five},
      {"one line too many", five, {5, 80}, "L1\nL2\nL3\n 2 more\n"},
      {"cut at the width", "123456789\n12\n", {24, 5}, "12345\n12\n"},
      {"the count cut too", five, {3, 4}, "L1\n 4 m\n"},
      {"one row", five, {1, 80}, " 5 more\n"},
      {"escapes take no column", "\x1b[2J\x1b[H LOC 12:00\n", {24, 4}, "\x1b[2J\x1b[H LOC\n"},
      {"a character of two bytes is one column", "\xc3\xa9t\xc3\xa9s\n", {24, 3}, "\xc3\xa9t\xc3\xa9\n"},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Fitted(c.frame, c.size), c.shown);
  }
}

}  // namespace
}  // namespace zeq
