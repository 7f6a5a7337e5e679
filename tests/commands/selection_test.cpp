/*
 * Runs the command S in a sandbox with scripted answers and checks the exit status, the printed
 * dialogue and what ends up in select.dat. One parameterized test walks a table of dialogues;
 * separate tests cover the listing, a file that cannot be opened and a write that fails. Expected
 * names come from the State that the run leaves behind, so box.Last() is read after Run, not
 * before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 25, 12, 0, 0);

// Keeps the order and the repeats of the indices, as the file must: {3, 0} gives the name of 3,
// then that of 0. Indices are not checked against the table.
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
  std::vector<int> written;  // satellite indices, in file order; empty: the old file kept
  // One for each refused answer: "5 6", "52,1" and "3x" make 3.
  int complaints;
};
void PrintTo(const Dialogue& c, std::ostream* os) { *os << c.name; }

class SelectDialogue : public ::testing::TestWithParam<Dialogue> {};

// Each answer is one index alone on its line, 0 to the last satellite; anything else is
// refused with one line and asked again. The file is replaced after the last answer.
TEST_P(SelectDialogue, WritesTheChosenNames) {
  const Dialogue& d = GetParam();
  Sandbox box;
  // Six sets give the indices 0 to 5, which the complaint text counted below spells out.
  box.WriteStandardFiles(test::ElementSets(6));
  box.WriteWork("select.dat", "OLD SELECTION\n");
  const test::RunResult r = box.Run({"S"}, kNow, d.answers);
  EXPECT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  EXPECT_EQ(box.ReadWork("select.dat"), d.written.empty() ? "OLD SELECTION\n" : Names(z, d.written));
  EXPECT_EQ(Count(r.out, " in the list: answer 0 to 5\n"), d.complaints);
  // Each accepted or refused answer takes one prompt, and one more meets the empty line or the end
  // of input: one name and two complaints make 4.
  EXPECT_EQ(Count(r.out, " Which Satellite from the list (<cr> to stop) ?  "),
            static_cast<int>(d.written.size()) + d.complaints + 1);
  EXPECT_EQ(Count(r.out, " No satellite chosen: select.dat is unchanged\n"), d.written.empty() ? 1 : 0);
}

// An empty line ends the dialogue but a line of blanks is refused. A last answer without a newline
// still counts. 65541 cut to 16 bits would be the valid index 5, so it has to be refused before
// any narrowing.
INSTANTIATE_TEST_SUITE_P(
    Answers, SelectDialogue,
    ::testing::Values(Dialogue{"IndicesThenEmptyLine", "3\n0\n\n", {3, 0}, 0},
                      Dialogue{"SameIndexTwice", "4\n4\n\n", {4, 4}, 0},
                      Dialogue{"BlanksAroundAnIndex", " 2 \n\n", {2}, 0},
                      Dialogue{"LettersAreRefused", "abc\nISS\n1\n\n", {1}, 2},
                      Dialogue{"MoreThanTheNumberIsRefused", "5 6\n52,1\n3x\n5\n\n", {5}, 3},
                      Dialogue{"BlanksAreRefused", "   \n0\n\n", {0}, 1},
                      Dialogue{"OutOfRangeIsRefused", "6\n-1\n65541\n1e3\n2\n\n", {2}, 4},
                      Dialogue{"EndOfInputEnds", "1\n2", {1, 2}, 0},
                      Dialogue{"NothingChosenKeepsTheOldFile", "\n", {}, 0},
                      Dialogue{"EndOfInputAtOnceKeepsTheOldFile", "", {}, 0},
                      Dialogue{"OnlyRefusedAnswersKeepTheOldFile", "x\n", {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SelectSatellites, ListsTheTableAndComplainsOnOneLine) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(3));
  const test::RunResult r = box.Run({"S"}, kNow, "9\n\n");
  State& z = box.Last();
  // SatelliteLast is the last valid index, not a count, hence the <=.
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, " %2d %s\n", i, z.SatelliteTable[i].Name);
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  const size_t complaint = r.out.find(" No satellite 9 in the list: answer 0 to 2\n");
  ASSERT_NE(complaint, std::string::npos);
  const size_t end = r.out.find('\n', complaint);
  // end is the newline of the complaint, so the 8 characters after it must already be the prompt.
  EXPECT_EQ(r.out.compare(end + 1, 8, " Which S"), 0) << "a one-line complaint, then the prompt again";
}

TEST(SelectSatellites, UnwritableFileStops) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(2));
  // A directory in the place of the file cannot be opened for writing.
  ASSERT_TRUE(std::filesystem::create_directory(box.WorkDir() + "select.dat"));
  const test::RunResult r = box.Run({"S"}, kNow, "0\n\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_NE(r.out.find(" cant open select.dat: Is a directory\n"), std::string::npos) << r.out;
  // The file is tried before the first question, so no answers are typed in vain.
  EXPECT_EQ(r.out.find(" Which Satellite"), std::string::npos);
}

TEST(SelectSatellites, FailedWriteKeepsThePreviousSelection) {
  Sandbox box;
  box.WriteStandardFiles(test::ElementSets(2));
  box.WriteWork("select.dat", "OLD SELECTION\n");
  const test::RunResult r = box.RunWithNoRoom({"S"}, kNow, "0\n1\n\n");
  EXPECT_EQ(r.status, 255);
  // Comparing the whole tail also shows that nothing is printed after the error.
  EXPECT_EQ(r.out.substr(r.out.find(" Cant write")), " Cant write select.dat: File too large\n") << r.out;
  EXPECT_EQ(box.ReadWork("select.dat"), "OLD SELECTION\n");
  // Counts the entries of the work directory: select.dat alone may be there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(box.WorkDir()), {}), 1) << "no temporary file left";
}

}  // namespace
}  // namespace zeq
