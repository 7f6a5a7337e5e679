/*
 * Runs the S command on scripted answers and checks what it writes to select.dat, how often it
 * asks and how often it complains. The parameterised test takes each Dialogue through a new
 * Sandbox with five satellites, so the valid indices are 0 to 4. The other tests look at the
 * printed list and at a select.dat that cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// A fixed instant, so that no result depends on the day the tests run.
const std::time_t kNow = UtcInstant(2026, 11, 25, 12, 0, 0);

// Builds the expected select.dat: one name on each line in the order given, with repeated indices
// repeated.
std::string Names(State& z, const std::vector<int>& indices) {
  std::string out;
  for (int i : indices) out += std::string(z.SatelliteTable[i].Name) + "\n";
  return out;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Dialogue {
  const char* name;
  const char* answers;
  std::vector<int> written;  // satellite indices, in file order
  // How many answers are refused with " No satellite ".
  int complaints;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails;
// it must stay in the namespace of Dialogue.
void PrintTo(const Dialogue& c, std::ostream* os) { *os << c.name; }

class SelectDialogue : public ::testing::TestWithParam<Dialogue> {};

TEST_P(SelectDialogue, WritesTheChosenNames) {
  const Dialogue& d = GetParam();
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(5));
  // The old content must be gone afterwards, even when nothing is chosen and the file ends up
  // empty.
  box.WriteWork("select.dat", "OLD SELECTION\n");
  const test::RunResult r = box.Run({"S"}, kNow, d.answers);
  EXPECT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  EXPECT_EQ(box.ReadWork("select.dat"), Names(z, d.written));
  EXPECT_EQ(Count(r.out, " No satellite "), d.complaints);
  // Each answer uses up one prompt, whether accepted or refused, and one more prompt gets the
  // empty line or the end of input. OutOfRangeAsksAgain has 1 written and 3 refused, so 5 prompts.
  EXPECT_EQ(Count(r.out, " Which Satellite from the list (<cr> to stop) ?  "),
            static_cast<int>(d.written.size()) + d.complaints + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SelectDialogue,
    ::testing::Values(Dialogue{"IndicesThenEmptyLine", "3\n0\n\n", {3, 0}, 0},
                      Dialogue{"SameIndexTwice", "4\n4\n\n", {4, 4}, 0},
                      Dialogue{"LettersSelectSatelliteZero", "abc\n\n", {0}, 0},
                      Dialogue{"OutOfRangeAsksAgain", "5\n-1\n70000\n2\n\n", {2}, 3},
                      Dialogue{"EndOfInputEnds", "1\n2", {1, 2}, 0},
                      Dialogue{"NothingChosen", "\n", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectSatellites, ListsTheTableAndComplainsOnOneLine) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(3));
  const test::RunResult r = box.Run({"S"}, kNow, "9\n\n");
  State& z = box.Last();
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, " %2d %s\n", i, z.SatelliteTable[i].Name);
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  const size_t complaint = r.out.find(" No satellite 9");
  ASSERT_NE(complaint, std::string::npos);
  const size_t end = r.out.find('\n', complaint);
  // The text right after the complaint's line break must be the next prompt, so nothing is left
  // over from the refused answer.
  EXPECT_EQ(r.out.compare(end + 1, 8, " Which S"), 0) << "a one-line complaint, then the prompt again";
}

TEST(SelectSatellites, UnwritableFileStops) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(2));
  // A directory in the place of the file cannot be opened for writing.
  ASSERT_TRUE(std::filesystem::create_directory(box.WorkDir() + "select.dat"));
  const test::RunResult r = box.Run({"S"}, kNow, "0\n\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find(" cant open select.dat\n"), std::string::npos) << r.out;
  // The file is opened before the first question, so the user answers nothing in vain.
  EXPECT_EQ(r.out.find(" Which Satellite"), std::string::npos);
}

}  // namespace
}  // namespace zeq
