/*
 * Checks byte by byte what replaces unprintable text: a broken UTF-8 sequence costs one question
 * mark per byte, while a well-formed C1 control (two bytes) costs one in all.
 */
#include "platform/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zeq {
namespace {

TEST(VisibleText, ControlsAndBrokenUtf8AreShownAsQuestionMarks) {
  // Literals are split after some escapes because \x takes every hex digit that follows: "\x9b2J"
  // would read the 2 as part of the escape.
  const struct {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain", "AO-7 (OSCAR 7)", "AO-7 (OSCAR 7)"},
      {"escape sequences and bell", "ISS\x1b[2J\x1b]0;PWNED\a", "ISS?[2J?]0;PWNED?"},
      {"tab, line end, DEL", "A\tB\nC\x7f", "A?B?C?"},
      {"valid UTF-8 kept", "K\xc3\xb6ln \xe2\x82\xac \xf0\x9f\x9b\xb0", "K\xc3\xb6ln \xe2\x82\xac \xf0\x9f\x9b\xb0"},
      {"C1 control CSI as UTF-8", "A\xc2\x9b" "2J", "A?2J"},
      {"C1 control CSI as a lone byte", "A\x9b" "2J", "A?2J"},
      {"no-break space is no control", "A\xc2\xa0" "B", "A\xc2\xa0" "B"},
      {"cut sequence", "A\xe2\x82", "A??"},
      {"overlong slash", "\xc0\xaf", "??"},
      {"overlong three bytes", "\xe0\x80\xaf", "???"},
      {"surrogate", "\xed\xa0\x80", "???"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "????"},
      {"stray continuation", "\x80\xbf", "??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Visible(c.text.c_str()), c.shown);
    EXPECT_EQ(Visible(c.text.data(), c.text.size()), c.shown);
  }
  // The explicit 3 keeps the NUL inside the string; a plain C string would end at "A".
  EXPECT_EQ(Visible(std::string("A\0B", 3).data(), 3), "A?B");
}

TEST(VisibleText, AStationNameKeepsItsOwnLineEnd) {
  EXPECT_EQ(VisibleLine("QZ0ZZZ\x1b[31m\n"), "QZ0ZZZ?[31m\n");
  EXPECT_EQ(VisibleLine("QZ0ZZZ"), "QZ0ZZZ");
  // Only the final line end survives; an earlier one counts as a control.
  EXPECT_EQ(VisibleLine("\n\n"), "?\n");
}

}  // namespace
}  // namespace zeq
