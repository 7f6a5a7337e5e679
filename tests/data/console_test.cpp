/*
 * Feeds typed input to the console readers and checks both what they return and what they print.
 * Prepare takes the input text and gives the State that a reader works on, and Output gives back
 * the printed prompts and refusals. The tests go from single lines and number parsing to questions
 * that repeat until an answer fits, and end with choosing a satellite by name. The end of input is
 * tried too, because a loop that waits for a good answer must not spin there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/fatal.h"
#include "data/console.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

TEST(ConsoleInput, LineReaders) {
  Sandbox box;
  // Each read below takes the next line of this text, so the expectations must stay in the order
  // of the input. The length counts the whole line, 5 for 12.5x, although the number ends before
  // the x.
  State& z = box.Prepare(0, "\n12.5x\n-3e2 m\r\n70000\n\nhello world\n" + std::string(200, 'a') + "\nnext\nlast");
  int length = -1;
  EXPECT_EQ(ReadRealLine(z, &length), 0.0f);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(ReadRealLine(z, &length), 12.5f);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(ReadRealLine(z, &length), -300.0f);  // CR LF is one line end
  EXPECT_EQ(length, 6);
  EXPECT_EQ(ReadIntegerLine(z, &length), static_cast<int16_t>(70000 - 65536));  // low 16 bits
  // An empty line comes back as one blank, so a caller must tell it by the length 0, not by the
  // text.
  EXPECT_STREQ(ReadTextLine(z, &length), " ");
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(ReadTextLine(z, &length), "hello world");
  EXPECT_EQ(length, 11);
  // A line longer than the room is cut; the next read starts on the next line.
  EXPECT_EQ(std::strlen(ReadTextLine(z, &length)), 131u);
  EXPECT_STREQ(ReadTextLine(z, &length), "next");
  // End of input ends the line, with or without a line end.
  EXPECT_STREQ(ReadTextLine(z, &length), "last");
  EXPECT_STREQ(ReadTextLine(z, &length), " ");
  EXPECT_EQ(length, 0);
}

TEST(DecimalReader, TakesOnlyFiniteDecimalNumbers) {
  struct Case {
    const char* text;
    bool number;
    double value;
  };
  // An exponent mark without digits is left out, so 1e gives 1, and 0x1A stops at the x and gives
  // 0. 1e400 is refused because it is beyond the range of a double.
  const Case cases[] = {
      {"12.5", true, 12.5}, {" -3e2", true, -300}, {".5", true, 0.5}, {"5.", true, 5},   {"+7", true, 7},
      {"1e", true, 1},      {"nan", false, 0},     {"inf", false, 0}, {"0x1A", true, 0}, {"1e400", false, 0},
      {"-1e400", false, 0}, {".", false, 0},       {"", false, 0},    {"abc", false, 0},
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(ReadDecimal(c.text, &v), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  double v = 0;
  EXPECT_FALSE(ReadWholeDecimal("0x1A", &v));  // the 0 is followed by more than blanks
  EXPECT_FALSE(ReadWholeDecimal("40.0l5", &v));
  EXPECT_TRUE(ReadWholeDecimal("  40.5  ", &v));
  long n = 0;
  EXPECT_FALSE(ReadWholeInteger("1e3", &n));
  EXPECT_FALSE(ReadWholeInteger("9999999999", &n));
  EXPECT_TRUE(ReadWholeInteger(" -70000 ", &n));
  EXPECT_EQ(n, -70000);
}

TEST(AskNumber, RefusesUntilOneNumberInRange) {
  Sandbox box;
  // The first eight answers are refused: something after the number, a value that is not finite,
  // 100 above the limit of 90, and a line of blanks. Blanks are thus not the same as an empty
  // line, which AskNumber can accept.
  State& z = box.Prepare(0, "105 W\n52,1\n40.0l5\n5 6\n1e400\nnan\n100\n  \n-45.5\n");
  const NumberQuestion q{" Lat: ", " Latitude: a number from -90 to 90, north positive\n", -90, 90};
  const NumberAnswer a = AskNumber(z, q);
  EXPECT_EQ(a.value, -45.5);
  std::string expected;
  for (int i = 0; i < 8; ++i) expected += " Lat:  Latitude: a number from -90 to 90, north positive\n";
  EXPECT_EQ(box.Output(), expected + " Lat: ");
}

TEST(AskNumber, EmptyAnswersAndTheEndOfInput) {
  Sandbox box;
  State& z = box.Prepare(0, "\n");
  EXPECT_EQ(AskNumber(z, {"", "", 1, 2}).length, 0);  // empty: the caller's meaning
  EXPECT_EQ(AskNumber(z, {"", "", 1, 2}).length, 0);  // end of input reads as empty
  State& y = box.Prepare(0, "\n0\n");
  NumberQuestion step{"", " step\n", -100, 100};
  // With zero ruled out, the empty line is refused as well as the typed 0, which makes the two
  // hints in the output. The third read finds the end of input and is fatal.
  step.zeroAllowed = false;
  EXPECT_EQ(test::FatalMessage([&] { AskNumber(y, step); }), " No answer: end of input\n");
  EXPECT_EQ(box.Output(), " step\n step\n");
}

TEST(AskNumbers, SeveralNumbersOnOneLine) {
  Sandbox box;
  State& z = box.Prepare(0, "12 40 2026\n12 25 26\n1 2 3 4\n1,2\n12 25\n");
  // These are the defaults: 12 25 replaces the month and day and leaves the year.
  float month = 3, day = 4, year = 2026;
  AskStartDate(z, "", &month, &day, &year);  // day 40 refused, year 26 refused, four numbers, comma
  EXPECT_EQ(month, 12);
  EXPECT_EQ(day, 25);
  EXPECT_EQ(year, 2026);  // not typed: kept
  const std::string out = box.Output();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
  State& y = box.Prepare(0, "");
  AskStartDate(y, "", &month, &day, &year);  // end of input: an empty answer keeps the date
  EXPECT_EQ(month, 12);
}

TEST(ConsoleInput, NotANumberReadsAsZero) {
  EXPECT_EQ(ParseDecimal("abc"), 0.0);
  EXPECT_EQ(ParseDecimal("nan"), 0.0);
  EXPECT_EQ(ParseDecimal("  -.5e1x"), -5.0);
  EXPECT_EQ(ParseDecimal("1e"), 1.0);
  const char* text = "7 8";
  const char* end = nullptr;
  EXPECT_EQ(ParseDecimal(text, &end), 7.0);
  EXPECT_EQ(end, text + 1);
}

TEST(AskIntegerInRange, ComplainsUntilInRangeAndLeavesRestOfLine) {
  Sandbox box;
  // Answers are read word by word across line ends. After 400 is refused, 42 on the same line is
  // the next try, and the text behind it stays for the next reader.
  State& z = box.Prepare(0, "0\n  abc\n400 42 rest\n");
  EXPECT_EQ(AskIntegerInRange(z, 1, 360), 42);
  EXPECT_EQ(box.Output(),
            " Improper Response!!!! 0\n Should be between 1 and 360\n Try Again : "
            " Improper Response!!!! abc\n Should be between 1 and 360\n Try Again : "
            " Improper Response!!!! 400\n Should be between 1 and 360\n Try Again : ");
  char rest[80];
  ReadConsoleLine(z, rest, 79);
  EXPECT_STREQ(rest, " rest");
}

TEST(AskIntegerInRange, EndOfInputStops) {
  Sandbox box;
  State& z = box.Prepare(0, "0\n");
  EXPECT_THROW(AskIntegerInRange(z, 1, 5), FatalError);
}

class ChooseSatelliteTest : public testing::Test {
 protected:
  // Prepares box_ anew, so finish with one State before asking for the next. SatelliteLast is the
  // index of the last entry and starts at -1, which is why it is raised before a name is stored.
  State& WithNames(std::initializer_list<const char*> names, const std::string& input = "") {
    State& z = box_.Prepare(0, input);
    for (const char* n : names) std::strcpy(z.SatelliteTable[++z.SatelliteLast].Name, n);
    return z;
  }
  std::string Choose(State& z, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    try {
      ChooseSatellite(z, static_cast<int>(argv.size()), argv.data());
    } catch (const FatalError& e) {
      return box_.Output() + e.what();
    }
    return box_.Output();
  }
  Sandbox box_;
};

TEST_F(ChooseSatelliteTest, MatchesCaseBlindPrefixes) {
  struct Case {
    std::vector<const char*> names;
    const char* typed;
    int16_t chosen;
    const char* message;
  };
  // A chosen value of -1 means that the index is not checked. ao-1 begins both AO-10 and AO-13 and
  // is ambiguous, but AO-1 typed in full wins over AO-13.
  const Case cases[] = {
      {{"AO-10", "AO-13"}, "ao-13", 1, " Matched your input as AO-13\n"},
      {{"AO-10", "AO-13"}, "ao-1", -1, " Multiple Names.  Please be more specific \n"},
      {{"AO-1", "AO-13"}, "AO-1", 0, " Matched your input as AO-1\n"},  // a whole name first
      {{"AO-10"}, "AO-100", -1, " Could Not Match Satellite AO-100 in List\n"},
      {{}, "AO", -1, " Could Not Match Satellite AO in List\n"},
  };
  for (const Case& c : cases) {
    State& z = box_.Prepare(0);
    for (const char* n : c.names) std::strcpy(z.SatelliteTable[++z.SatelliteLast].Name, n);
    const std::string out = Choose(z, {"zeq", "p", c.typed});
    EXPECT_EQ(out, c.message) << c.typed;
    if (c.chosen >= 0) {
      EXPECT_EQ(z.CurrentSatellite, c.chosen);
    }
  }
}

TEST_F(ChooseSatelliteTest, PromptListsNamesAndAnEmptyAnswerMatchesAll) {
  State& z = WithNames({"AO-10", "FO-29"}, "fo\n");
  EXPECT_EQ(Choose(z, {"zeq", "p"}), " AO-10\n FO-29\n Which Satellite from the list ?   Matched your input as FO-29\n");
  EXPECT_EQ(z.CurrentSatellite, 1);

  State& two = WithNames({"AO-10", "FO-29"}, "\n");
  // An empty answer begins every name, so two entries are ambiguous and a single entry is chosen.
  EXPECT_NE(Choose(two, {"zeq", "p"}).find(" Multiple Names."), std::string::npos);
  State& one = WithNames({"AO-10"}, "\n");
  EXPECT_NE(Choose(one, {"zeq", "p"}).find(" Matched your input as AO-10\n"), std::string::npos);
  // End of input is no answer, not an empty name.
  State& none = WithNames({"AO-10"}, "");
  // The prompt's blanks run into the blank that starts the message. The last pair of blanks ends
  // right before "No", so adding 2 cuts there.
  const std::string out = Choose(none, {"zeq", "p"});
  EXPECT_EQ(out.substr(out.rfind("  ") + 2), "No answer: end of input\n") << out;
}

}  // namespace
}  // namespace zeq
