/*
 * Checks console input from the bottom up: the line readers and the decimal parser first, then the
 * integer question that repeats until its range is met, and last the satellite choice by argument
 * or prompt. Each test scripts its keyboard text through Sandbox::Prepare, and the replies are
 * read back from the captured output. Reads consume the script in order, so moving one expectation
 * changes what the later ones see.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fatal.h"
#include "shell/console.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

TEST(ConsoleInput, LineReaders) {
  Sandbox box;
  // The length counts the typed characters, not those that parsed: "12.5x" gives 12.5 but length
  // 5, and "-3e2 m" gives 6 because the CR is not counted.
  State& z = box.Prepare(0, "\n12.5x\n-3e2 m\r\n70000\n\nhello world\n" + std::string(200, 'a') + "\nnext\nlast");
  int length = -1;
  EXPECT_EQ(ReadRealLine(z, &length), 0.0f);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(ReadRealLine(z, &length), 12.5f);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(ReadRealLine(z, &length), -300.0f);  // CR LF is one line end
  EXPECT_EQ(length, 6);
  // 70000 does not fit 16 bits and wraps to 4464 instead of being clamped or refused.
  EXPECT_EQ(ReadIntegerLine(z, &length), static_cast<int16_t>(70000 - 65536));  // low 16 bits
  EXPECT_STREQ(ReadTextLine(z, &length), " ");
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(ReadTextLine(z, &length), "hello world");
  EXPECT_EQ(length, 11);
  // A line longer than the room is cut; the next read starts on the next line.
  EXPECT_EQ(std::strlen(ReadTextLine(z, &length)), 131u);
  EXPECT_STREQ(ReadTextLine(z, &length), "next");
  // End of input ends the line, with or without a line end.
  EXPECT_STREQ(ReadTextLine(z, &length), "last");
  // Reading past the end looks just like an empty line: a single blank with length 0.
  EXPECT_STREQ(ReadTextLine(z, &length), " ");
  EXPECT_EQ(length, 0);
}

TEST(ConsoleInput, NotANumberReadsAsZero) {
  EXPECT_EQ(ParseDecimal("abc"), 0.0);
  EXPECT_EQ(ParseDecimal("nan"), 0.0);
  EXPECT_EQ(ParseDecimal("  -.5e1x"), -5.0);
  // An exponent mark without digits is dropped and the number before it stands.
  EXPECT_EQ(ParseDecimal("1e"), 1.0);
  const char* text = "7 8";
  const char* end = nullptr;
  EXPECT_EQ(ParseDecimal(text, &end), 7.0);
  EXPECT_EQ(end, text + 1);
}

TEST(AskIntegerInRange, ComplainsUntilInRangeAndLeavesRestOfLine) {
  Sandbox box;
  // Answers are taken word by word, not line by line: 400 is refused, then 42 from the same line
  // is accepted without a new line being typed.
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
  State& WithNames(std::initializer_list<const char*> names, const std::string& input = "") {
    State& z = box_.Prepare(0, input);
    // SatelliteLast is the index of the last entry, not a count, so it is raised before the name
    // is stored; the first name lands at index 0.
    for (const char* n : names) std::strcpy(z.SatelliteTable[++z.SatelliteLast].Name, n);
    return z;
  }
  std::string Choose(State& z, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // A refusal may arrive as an exception; its text is appended to the console output so that
    // matches and refusals compare as one string.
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
    // -1 marks a refused choice, for which CurrentSatellite is not checked.
    int16_t chosen;
    const char* message;
  };
  // Typed text must be a prefix of exactly one name. A full match gets no preference: "AO-1" also
  // begins "AO-13", so it stays ambiguous.
  const Case cases[] = {
      {{"AO-10", "AO-13"}, "ao-13", 1, " Matched your input as AO-13\n"},
      {{"AO-10", "AO-13"}, "ao-1", -1, " Multiple Names.  Please be more specific \n"},
      {{"AO-1", "AO-13"}, "AO-1", -1, " Multiple Names.  Please be more specific \n"},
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
  EXPECT_NE(Choose(two, {"zeq", "p"}).find(" Multiple Names."), std::string::npos);
  // Here the input ends without even a line end, and the only name is still chosen.
  State& one = WithNames({"AO-10"}, "");
  EXPECT_NE(Choose(one, {"zeq", "p"}).find(" Matched your input as AO-10\n"), std::string::npos);
}

}  // namespace
}  // namespace zeq
