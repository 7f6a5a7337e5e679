// The line reader under every line shape the data files can have: the stored
// characters (NUL bytes included), the line-end flag and the start of the next line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files.h"

namespace zeq {
namespace {

// Runs ReadFileLine over small in-memory files and compares each call's result with a table.
// ReadAll calls it until it reports no more input and stores one Line per call, the failing last
// one included, so each expected list closes with an empty entry. The end flag tells a line closed
// by a line end from one cut off by the end of the file.
struct Line {
  bool read;
  std::string text;  // as stored, NUL bytes included
  bool end;
};

std::vector<Line> ReadAll(const std::string& input, int room) {
  // The stream reads the string's own storage, which therefore has to outlive it; mode "r" leaves
  // the characters unchanged.
  FILE* f = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  std::vector<Line> lines;
  // Room does not count the terminating NUL, hence the extra byte. The 'x' filling exposes a
  // missing terminator.
  std::vector<char> buf(static_cast<size_t>(room) + 1, 'x');
  for (int guard = 0; guard < 20; ++guard) {
    bool end = false;
    int stored = -1;
    const bool read = ReadFileLine(f, buf.data(), room, &end, &stored);
    // The count is used after a failing read too, so it must be set there as well.
    EXPECT_EQ(buf[static_cast<size_t>(stored)], '\0');
    lines.push_back({read, std::string(buf.data(), static_cast<size_t>(stored)), end});
    if (!read) break;
  }
  std::fclose(f);
  return lines;
}

TEST(ReadFileLine, LineShapes) {
  using namespace std::string_literals;
  struct Case {
    std::string input;
    int room;
    std::vector<Line> lines;
  };
  // With room 4, "abcde\nf" stores "abcd", drops the e and still reports the line end, so the next
  // call starts at f. The s suffix keeps the NUL bytes, where a plain literal would stop at the
  // first.
  const Case cases[] = {
      {"ab\ncd\n", 8, {{true, "ab", true}, {true, "cd", true}, {false, "", false}}},
      {"ab\r\ncd", 8, {{true, "ab", true}, {true, "cd", false}, {false, "", false}}},
      {"ab\r", 8, {{true, "ab", true}, {false, "", false}}},
      {"\n\n", 4, {{true, "", true}, {true, "", true}, {false, "", false}}},
      {"", 4, {{false, "", false}}},
      {"abcd\nef\n", 4, {{true, "abcd", true}, {true, "ef", true}, {false, "", false}}},  // exactly the room
      {"abcde\nf", 4, {{true, "abcd", true}, {true, "f", false}, {false, "", false}}},   // one past
      {"abcdefghij\nk\n", 4, {{true, "abcd", true}, {true, "k", true}, {false, "", false}}},
      {"abcd\r\n", 4, {{true, "abcd", true}, {false, "", false}}},  // a CR past the room goes with the rest
      {"abc\r\n", 4, {{true, "abc", true}, {false, "", false}}},
      {"abcd", 4, {{true, "abcd", false}, {false, "", false}}},
      {"a\0b\n\0\n"s, 8, {{true, "a\0b"s, true}, {true, "\0"s, true}, {false, "", false}}},
      {"ab\0"s, 8, {{true, "ab\0"s, false}, {false, "", false}}},
      {"\0\0\0\0\0\0"s, 3, {{true, "\0\0\0"s, false}, {false, "", false}}},
      {"abc\nd", 0, {{true, "", true}, {true, "", false}, {false, "", false}}},
  };
  for (const Case& c : cases) {
    const std::vector<Line> got = ReadAll(c.input, c.room);
    // The counts must agree before the loop indexes both lists.
    ASSERT_EQ(got.size(), c.lines.size()) << testing::PrintToString(c.input) << " room " << c.room;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].read, c.lines[i].read) << testing::PrintToString(c.input) << " line " << i;
      EXPECT_EQ(got[i].text, c.lines[i].text) << testing::PrintToString(c.input) << " line " << i;
      EXPECT_EQ(got[i].end, c.lines[i].end) << testing::PrintToString(c.input) << " line " << i;
    }
  }
}

}  // namespace
}  // namespace zeq
