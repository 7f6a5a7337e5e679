/*
 * Checks how downloaded text is cut into lines and searched for element sets, whatever else
 * surrounds them. SplitLines has to lose no byte, and ReadElementFeed has to return each set it
 * finds with either usable elements or a fault and the line it lies on. EpochLater is tested
 * apart, on hand-made epochs. The feed texts are put together from the three lines of one real
 * set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/element_feed.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

// Objects at namespace scope in one file are initialized from top to bottom, so kSet has to stay
// above the strings taken from it.
const std::vector<std::string> kSet = test::Lines(test::ElementSets(1));  // AO-7
const std::string kName = kSet[0], kLine1 = kSet[1], kLine2 = kSet[2];

TEST(SplitLines, GiveTheTextBackWithEveryLineEnd) {
  // Covers empty text, a missing last line end, mixed ends, a CR at the very end and a NUL byte.
  // The length 4 is needed for the last, since a string built from the bare literal would stop at
  // the NUL.
  for (const std::string& text : {std::string(), std::string("a"), std::string("a\n"), std::string("a\r\nb\nc"),
                                  std::string("\n\r\n\r"), std::string("x\0y\n", 4)}) {
    std::string joined;
    for (const TextLine& l : SplitLines(text)) joined += l.body + l.end;
    EXPECT_EQ(joined, text);
  }
  const std::vector<TextLine> lines = SplitLines("a\r\nb\r\rc");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].body, "a");
  EXPECT_EQ(lines[0].end, "\r\n");
  EXPECT_EQ(lines[1].body, "b\r\rc");  // a lone CR ends no line
  // Line numbers start at 1, as the fault lines below do.
  EXPECT_EQ(lines[1].number, 2);
}

// One feed text and what is expected of it. The three vectors run parallel, with one entry for
// each set found.
struct FeedCase {
  const char* what;
  std::string text;
  std::vector<std::string> names;     // of the sets found, in order
  std::vector<SetFault> faults;
  std::vector<int> faultLines;        // 0 for a good set
};

TEST(ReadElementFeed, FindsTheSetsOfAnyLayout) {
  const std::string nul = kLine2.substr(0, 30) + std::string(1, '\0') + kLine2.substr(31);
  const FeedCase cases[] = {
      {"ThreeLine", kName + "\n" + kLine1 + "\n" + kLine2 + "\n", {"OSCAR 7 (AO-7)"}, {SetFault::None}, {0}},
      {"TwoLine", kLine1 + "\n" + kLine2 + "\n" + kLine1 + "\r\n" + kLine2, {"", ""},
       {SetFault::None, SetFault::None}, {0, 0}},
      {"ForeignLinesAround", "<pre>\n\nAO-7\n" + kLine1 + "   \n" + kLine2 + "\n</pre>\n", {"AO-7"},
       {SetFault::None}, {0}},
      {"LineOneAlone", "AO-7\n" + kLine1 + "\nAO-8\n" + kLine1 + "\n" + kLine2 + "\n", {"AO-7", "AO-8"},
       {SetFault::BadField, SetFault::None}, {2, 0}},
      {"LineTwoAlone", "AO-7\n" + kLine2 + "\n", {"AO-7"}, {SetFault::BadField}, {2}},
      {"NulByte", "AO-7\n" + kLine1 + "\n" + nul + "\n", {"AO-7"}, {SetFault::BadField}, {3}},
      {"WrongDigit", "AO-7\n" + kLine1 + "\n" + kLine2.substr(0, 68) + "1\n", {"AO-7"}, {SetFault::BadChecksum},
       {3}},
      {"NoMeanMotion", "AO-7\n" + kLine1 + "\n" + kLine2.substr(0, 52) + "00.00000000" + kLine2.substr(63) + "\n",
       {"AO-7"}, {SetFault::BadField}, {3}},
      {"NoSets", "<html>\n1x\n 2 \n</html>\n", {}, {}, {}},
  };
  for (const FeedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<FeedSet> sets = ReadElementFeed(c.text);
    // Must stop the case on a mismatch, because the loop below indexes the expected vectors by
    // set.
    ASSERT_EQ(sets.size(), c.names.size());
    for (size_t i = 0; i < sets.size(); ++i) {
      EXPECT_EQ(sets[i].name, c.names[i]);
      EXPECT_EQ(sets[i].fault, c.faults[i]) << sets[i].why;
      EXPECT_EQ(sets[i].faultLine, c.faultLines[i]);
      if (sets[i].fault != SetFault::None) continue;
      EXPECT_EQ(sets[i].line1, kLine1);  // 69 characters, what follows them dropped
      EXPECT_EQ(sets[i].line2, kLine2);
      EXPECT_EQ(sets[i].elements.CatalogNumber, 7530);
    }
  }
}

// Day 1.5 of 2026 is later than day 365.9 of 2025, so comparing days alone would give the wrong
// answer. The order is strict: an epoch is not later than itself.
TEST(EpochLater, ComparesTheYearFirst) {
  Satellite a{}, b{};
  a.EpochYear = 2026;
  a.EpochDay = 1.5;
  b.EpochYear = 2025;
  b.EpochDay = 365.9;
  EXPECT_TRUE(EpochLater(a, b));
  EXPECT_FALSE(EpochLater(b, a));
  EXPECT_FALSE(EpochLater(a, a));
}

}  // namespace
}  // namespace zeq
