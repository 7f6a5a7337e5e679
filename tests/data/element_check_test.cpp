/*
 * Drives RewriteChecksums, which copies an element file to newnasa.dat with recomputed checksum
 * digits, first by direct calls and then through the program's C command. Inputs start as real
 * element sets and are damaged at known places, so the expected console text and output bytes
 * follow from the intact sets. Each test works in its own Sandbox: files are written first,
 * Prepare yields the State, and the output and directory are examined after the run. The later
 * tests cover failures, where the old newnasa.dat has to survive and no partial copy may stay
 * behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/element_check.h"
#include "data/element_checksum.h"
#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// Fixed time handed to Prepare and Run, so that no result depends on the day the tests run.
const std::time_t kNow = UtcInstant(2026, 11, 25, 12, 0, 0);

using test::Lines;

// The line end follows the last line too, so joining undamaged lines with the default end gives
// back the text of test::ElementSets exactly. The comparisons of newnasa.dat rely on this.
std::string Joined(const std::vector<std::string>& lines, const char* end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Runs the check pass on `input` (as in.tle in the working directory); returns the
// console output, or the fatal message.
std::string CheckFile(Sandbox& box, const std::string& input) {
  box.WriteWork("in.tle", input);
  State& z = box.Prepare(kNow);
  // FatalMessage answers "(no error)" when the call returns normally. That text is turned into
  // nothing below, so a clean run yields just its console output.
  const std::string fatal = test::FatalMessage([&] { RewriteChecksums(z, "in.tle", true); });
  return box.Output() + (fatal == "(no error)" ? "" : fatal);
}

// The names of the files in the working directory.
std::vector<std::string> WorkFiles(const Sandbox& box) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(box.WorkDir()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives names in no specified order; sorting makes the list comparable with
  // a fixed one.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RewriteChecksums, RealSetsAreCopiedByteForByte) {
  const std::string lf = test::AmateurElements();
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // Their exponent fields carry "+": counted as 2 it would change most digits.
  ASSERT_NE(lf.find("00000+0"), std::string::npos);
  // The third input lacks its final line end, and the copy may not add one. 57 sets of two element
  // lines give the 114 in the message.
  for (const std::string& input : {lf, crlf, lf.substr(0, lf.size() - 1)}) {
    Sandbox box;
    EXPECT_EQ(CheckFile(box, input),
              " Checked 114 element lines of 57 sets: every checksum digit is right; newnasa.dat written\n");
    EXPECT_EQ(box.ReadWork("newnasa.dat"), input);
    // An exact listing also shows that no temporary file is left beside the result.
    EXPECT_EQ(WorkFiles(box), (std::vector<std::string>{"in.tle", "newnasa.dat"}));
  }
}

// One damaged input with its expected report and result. Both functions receive the intact sets,
// so `corrected` has to repeat whatever damage the program keeps, such as an extra blank line.
// They are plain function pointers, which the lambdas below convert to because they capture
// nothing.
struct Damage {
  const char* name;
  std::vector<std::string> (*damage)(std::vector<std::string>);  // applied to 5 real sets
  std::string messages;
  std::vector<std::string> (*corrected)(std::vector<std::string>);  // newnasa.dat from the 5 sets
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Serves as `corrected` where the rewrite should restore the intact sets completely.
std::vector<std::string> Same(std::vector<std::string> l) { return l; }

// A name line of the shipped sets: the name and blanks to 24 characters.
std::string NameLine(const std::string& name) { return name + std::string(24 - name.size(), ' '); }

const Damage kDamages[] = {
    {"WrongDigit",
     [](std::vector<std::string> l) {
       l[11][68] = '7';  // computed: 3
       return l;
     },
     " CheckSum Error for Satellite " + NameLine("LUSAT (LO-19)") + "\n   line 2 Old = 7  New = 3\n"
     " Checked 10 element lines of 5 sets: 1 wrong checksum digit corrected; newnasa.dat written\n",
     Same},
    {"BlankInTheChecksumPosition",
     [](std::vector<std::string> l) {
       // The old digit is reported as the character minus '0', without a check that it is a digit:
       // a blank gives 32 - 48 = -16.
       l[1][68] = ' ';
       return l;
     },
     " CheckSum Error for Satellite " + NameLine("OSCAR 7 (AO-7)") + "\n   line 1 Old = -16  New = 6\n"
     " Checked 10 element lines of 5 sets: 1 wrong checksum digit corrected; newnasa.dat written\n",
     Same},
    {"ShortLineThenAWrongDigit",
     [](std::vector<std::string> l) {
       l[4].erase(20, 1);  // 68 characters
       l[8][68] = '0';     // computed: 5
       return l;
     },
     " Line 5 of in.tle is shorter than 69 characters: copied unchanged\n"
     " CheckSum Error for Satellite " + NameLine("UOSAT 2 (UO-11)") + "\n   line 2 Old = 0  New = 5\n"
     " Checked 10 element lines of 5 sets: 1 wrong checksum digit corrected, 1 line too short;"
     " newnasa.dat written\n",
     [](std::vector<std::string> l) {
       l[4].erase(20, 1);
       return l;
     }},
    {"TextAfterTheChecksumIsKept",
     [](std::vector<std::string> l) {
       // The digit is replaced in place at column 69; what follows it neither enters the sum nor
       // gets cut off.
       l[1] += "  extra";
       l[1][68] = '1';
       return l;
     },
     " CheckSum Error for Satellite " + NameLine("OSCAR 7 (AO-7)") + "\n   line 1 Old = 1  New = 6\n"
     " Checked 10 element lines of 5 sets: 1 wrong checksum digit corrected; newnasa.dat written\n",
     [](std::vector<std::string> l) {
       l[1] += "  extra";
       return l;
     }},
    {"BlankLinesBetweenSetsAndAtTheEnd",
     [](std::vector<std::string> l) {
       // The later position is filled first, so that index 3 still means the start of the second
       // set. The blank lines end up before the second and third sets and at the end, and are not
       // counted as element lines.
       l.insert(l.begin() + 6, "");
       l.insert(l.begin() + 3, "   ");
       l.push_back("");
       return l;
     },
     " Checked 10 element lines of 5 sets: every checksum digit is right; newnasa.dat written\n",
     [](std::vector<std::string> l) {
       // Blank lines are copied as they stand, the three spaces included.
       l.insert(l.begin() + 6, "");
       l.insert(l.begin() + 3, "   ");
       l.push_back("");
       return l;
     }},
    {"EmptyNameLine",
     [](std::vector<std::string> l) {
       l[3] = "";
       l[5][68] = '1';
       return l;
     },
     " CheckSum Error for Satellite \n"
     "   line 2 Old = 1  New = 9\n"
     " Checked 10 element lines of 5 sets: 1 wrong checksum digit corrected; newnasa.dat written\n",
     [](std::vector<std::string> l) {
       l[3] = "";
       return l;
     }},
    {"FileEndsInsideASet",
     [](std::vector<std::string> l) {
       l.resize(14);
       return l;
     },
     " in.tle ends inside the set of " + NameLine("EYESAT A (AO-27)") + "\n" +
         " Checked 9 element lines of 5 sets: 1 set cut short; newnasa.dat written\n",
     [](std::vector<std::string> l) {
       l.resize(14);
       return l;
     }},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {};

// The expected messages are the same for both line ends, so a CR may not count as part of a line.
// In the short-line case, 68 characters and a CR would otherwise pass as 69.
TEST_P(DamagedFile, IsReportedAndCorrected) {
  const Damage& d = GetParam();
  const std::vector<std::string> sets = Lines(test::ElementSets(5));
  // The damages index and resize these lines without checks of their own, so a wrong count has to
  // end the test here.
  ASSERT_EQ(sets.size(), 15u);
  for (const char* end : {"\n", "\r\n"}) {
    SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
    Sandbox box;
    EXPECT_EQ(CheckFile(box, Joined(d.damage(sets), end)), d.messages);
    const std::string written = box.ReadWork("newnasa.dat");
    EXPECT_EQ(written, Joined(d.corrected(sets), end));
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<Damage>& i) { return std::string(i.param.name); });

// The last argument switches only the console report; the wrong digit is still corrected in the
// file.
TEST(RewriteChecksums, ReportOffWritesTheSameFileSilently) {
  std::vector<std::string> sets = Lines(test::ElementSets(3));
  sets[1][68] = '0';
  Sandbox box;
  box.WriteWork("in.tle", Joined(sets));
  State& z = box.Prepare(kNow);
  RewriteChecksums(z, "in.tle", false);
  EXPECT_EQ(box.Output(), "");
  EXPECT_EQ(box.ReadWork("newnasa.dat"), test::ElementSets(3));
}

// Input and output are the same file here. Opening the output by truncating newnasa.dat before the
// input is read would lose the sets.
TEST(RewriteChecksums, CheckingNewnasaItselfReplacesIt) {
  std::vector<std::string> sets = Lines(test::ElementSets(2));
  sets[2][68] = '9';
  Sandbox box;
  box.WriteWork("newnasa.dat", Joined(sets));
  State& z = box.Prepare(kNow);
  RewriteChecksums(z, "newnasa.dat", true);
  EXPECT_EQ(box.ReadWork("newnasa.dat"), test::ElementSets(2));
}

TEST(RewriteChecksums, FailuresStopWithTheirMessage) {
  Sandbox box;
  box.WriteWork("in.tle", test::ElementSets(1));
  State& z = box.Prepare(kNow);
  EXPECT_EQ(test::FatalMessage([&] { RewriteChecksums(z, "missing.tle", true); }),
            " Can't open file missing.tle: No such file or directory\n");

  // The output cannot be created: a working directory that does not exist.
  const std::string input = box.WorkDir() + "in.tle";
  // The input is passed with its full path, so changing WorkDir makes just the creation of
  // newnasa.dat fail.
  z.Dirs.WorkDir = box.Root() + "/no-such-directory/";
  EXPECT_EQ(test::FatalMessage([&] { RewriteChecksums(z, input.c_str(), true); }),
            " Can't open file newnasa.dat: No such file or directory\n");
}

// The element lines alone take 114 * 70 = 7980 bytes, well above the limit of 4096, so writing
// breaks off part way. The old contents must survive that, which rules out writing straight into
// newnasa.dat.
TEST(RewriteChecksums, AWriteErrorLeavesTheOldFileAndNoCutCopy) {
  Sandbox box;
  box.WriteWork("in.tle", test::AmateurElements());
  box.WriteWork("newnasa.dat", "OLD\n");
  State& z = box.Prepare(kNow);
  std::string message;
  {
    // The limit lives only in this block; the second attempt below has to get past writing and
    // fail at the rename instead.
    test::FileSizeLimit limit(4096);
    message = test::FatalMessage([&] { RewriteChecksums(z, "in.tle", true); });
  }
  EXPECT_EQ(message, " Cant write newnasa.dat: File too large\n");
  EXPECT_EQ(box.ReadWork("newnasa.dat"), "OLD\n");
  EXPECT_EQ(WorkFiles(box), (std::vector<std::string>{"in.tle", "newnasa.dat"}));

  // The rename fails: newnasa.dat is a directory.
  std::filesystem::remove(box.WorkDir() + "newnasa.dat");
  std::filesystem::create_directory(box.WorkDir() + "newnasa.dat");
  EXPECT_EQ(test::FatalMessage([&] { RewriteChecksums(z, "in.tle", true); }),
            " Cant write newnasa.dat: Is a directory\n");
  // The newnasa.dat listed here is the directory. The finished copy that could not be renamed must
  // have been removed.
  EXPECT_EQ(WorkFiles(box), (std::vector<std::string>{"in.tle", "newnasa.dat"}));
}

// Runs the whole program with the command C on my.tle, whose only fault is the last digit of its
// second set. The file name comes from the command line or from the answer to a prompt, and both
// ways must give the same report and result.
class CommandC : public ::testing::Test {
 protected:
  void SetUp() override {
    box.WriteStandardFiles(test::ElementSets(2));
    box.Write("mode.dat", "");
    std::vector<std::string> sets = Lines(test::ElementSets(2));
    sets[5][68] = '0';  // computed: 9
    box.WriteWork("my.tle", Joined(sets));
  }
  Sandbox box;
  // Expected from both ways of naming the file. The name appears as it stands in the file, padded
  // with blanks to 24 characters.
  const std::string report =
      " CheckSum Error for Satellite PHASE 3B (AO-10)        \n"
      "   line 2 Old = 0  New = 9\n"
      " Checked 4 element lines of 2 sets: 1 wrong checksum digit corrected; newnasa.dat written\n";
};

// A corrected digit is not a failure: the exit status stays 0.
TEST_F(CommandC, TakesTheFileFromTheCommandLine) {
  const test::RunResult r = box.Run({"C", "my.tle"}, kNow);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, report);
  EXPECT_EQ(box.ReadWork("newnasa.dat"), test::ElementSets(2));
}

TEST_F(CommandC, AsksForTheFileOtherwise) {
  const test::RunResult r = box.Run({"C"}, kNow, "my.tle\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " Filename to check: " + report);
  EXPECT_EQ(box.ReadWork("newnasa.dat"), test::ElementSets(2));

  // Empty standard input ends the run with status 255 rather than asking again. The two blanks in
  // the text are the end of the prompt and the start of the message.
  const test::RunResult none = box.Run({"C"}, kNow, "");
  EXPECT_EQ(none.status, 255);
  EXPECT_EQ(none.out, " Filename to check:  No answer: end of input\n");
  const test::RunResult missing = box.Run({"C", "nasa.dat"}, kNow);
  EXPECT_EQ(missing.status, 255);
  EXPECT_EQ(missing.out, " Can't open file nasa.dat: No such file or directory\n");

  // A copy that cannot be written is told before the question.
  std::filesystem::remove(box.WorkDir() + "newnasa.dat");
  std::filesystem::create_directory(box.WorkDir() + "newnasa.dat");
  // No prompt appears in the output, although an answer is waiting. The text also differs from the
  // "Cant write" of a failed rename, since this check comes before any copying.
  const test::RunResult directory = box.Run({"C"}, kNow, "my.tle\n");
  EXPECT_EQ(directory.status, 255);
  EXPECT_EQ(directory.out, " Can't open file newnasa.dat: Is a directory\n");
}

}  // namespace
}  // namespace zeq
