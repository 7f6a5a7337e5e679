/*
 * Runs command e, the element editor, in a sandbox with typed answers and checks the files it
 * leaves in the work directory. A two-line nasa.dat comes out as nasa.tmp and newnasa.dat, a
 * keyword kepler.dat as kepler.tmp. Edit writes the input files and makes the run, Answers builds
 * the typed text, and Loaded reads a result back through the element reader so that satellite
 * tables can be compared. The tests cover untouched elements, typed values, the dialogue text and
 * failures, where files already in the work directory must survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/element_checksum.h"
#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/clock.h"
#include "tests/support/harness.h"
#include "tests/support/many_sets.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::time_t kNow = UtcInstant(2026, 11, 25, 12, 0, 0);

using test::KeywordFile;
using test::Lines;

// The satellite table as the element reader leaves it, from a two-line or keyword file.
struct Loaded {
  // z points at the state that Prepare returned from this box, so it is used only while the Loaded
  // object lives.
  Sandbox box;
  State* z;
  Loaded(const char* file, const std::string& text) {
    // The file has to be in place before LoadElementSets runs, and the constants are set up before
    // the load as well.
    box.Write(file, text);
    z = &box.Prepare(0);
    InitConstants(*z);
    LoadElementSets(*z);
  }
};

// Standard data files with the elements in `file` (nasa.dat or kepler.dat).
void WriteData(Sandbox& box, const char* file, const std::string& elements) {
  // Only one element file is written here, so its name decides which of the two formats the editor
  // reads.
  box.Write("zeq.ini", test::kDefaultIni);
  box.Write("myqth.dat", test::kDefaultQth);
  box.Write("mode.dat", "");
  box.Write(file, elements);
}

// The editor's run on those files, with the answers typed.
test::RunResult Edit(Sandbox& box, const char* file, const std::string& elements, const std::string& answers) {
  // The caller keeps the box, because the files written by the run are read from it afterwards.
  WriteData(box, file, elements);
  return box.Run({"e"}, kNow, answers);
}

// The index answer, then the answers of the eleven fields in prompt order.
enum Prompt { kElementSet, kYear, kDay, kInclination, kRaan, kEccentricity, kPerigee, kAnomaly, kMeanMotion,
              // The enumerators index the answer list in Answers, so their order has to be the
              // order of the prompts. kPrompts comes last and is therefore their count, 11.
              kDecay, kOrbit, kPrompts };
// Each prompt not listed gets an empty line, which keeps its value. Answers(1, {{kYear, "95"}})
// gives "1", an empty line for the element set, "95" and nine more empty lines. There is no room
// for a repeated question: a refused value would shift every later answer by one prompt, so the
// dialogue test spells out its input instead.
std::string Answers(int index, const std::vector<std::pair<Prompt, std::string>>& typed) {
  std::vector<std::string> answers(kPrompts);
  for (const auto& [prompt, text] : typed) answers[prompt] = text;
  std::string input = std::to_string(index) + "\n";
  for (const std::string& a : answers) input += a + "\n";
  return input;
}

// With verbose false most fields must match exactly, and only the mean motion and decay rate have
// a tolerance. With verbose true the tolerances allow for the fewer decimals of the keyword file.
void ExpectSameElements(const State& a, const State& b, bool verbose) {
  // Equal counts come first, since the loop indexes both tables by the count of a. A failed ASSERT
  // leaves only this function, and the calling test goes on.
  ASSERT_EQ(a.SatelliteLast, b.SatelliteLast);
  // The keyword file holds six decimals; the two-line file holds the angles to 1e-4
  // degree (more than the float of radians keeps) and the mean motion to 1e-8.
  const double angle = verbose ? 5e-5 : 0;
  // SatelliteLast is the index of the last satellite, not a count, hence the inclusive bound.
  for (int i = 0; i <= a.SatelliteLast; ++i) {
    const Satellite& x = a.SatelliteTable[i];
    const Satellite& y = b.SatelliteTable[i];
    SCOPED_TRACE(x.Name);
    EXPECT_STREQ(x.Name, y.Name);
    EXPECT_EQ(x.CatalogNumber, y.CatalogNumber);
    EXPECT_EQ(x.ElementSetNumber, y.ElementSetNumber);
    EXPECT_EQ(x.EpochYear, y.EpochYear);
    EXPECT_NEAR(x.EpochDay, y.EpochDay, verbose ? 5e-5 : 0);
    EXPECT_NEAR(x.Inclination, y.Inclination, angle);
    EXPECT_NEAR(x.Raan, y.Raan, angle);
    // Rounding to six decimals moves a value by at most 5e-7: 0.5964937 becomes 0.596494, off by
    // 3e-7.
    EXPECT_NEAR(x.Eccentricity, y.Eccentricity, verbose ? 6e-7 : 0);
    EXPECT_NEAR(x.ArgOfPerigee, y.ArgOfPerigee, angle);
    EXPECT_NEAR(x.MeanAnomaly, y.MeanAnomaly, angle);
    // Radians per day in a float hold the mean motion to about 6e-7 revolutions per day.
    EXPECT_NEAR(x.MeanMotion, y.MeanMotion, verbose ? 2e-6 : 1e-6);
    EXPECT_NEAR(x.DecayRate, y.DecayRate, 1e-10);
    EXPECT_EQ(x.EpochRev, y.EpochRev);
  }
}

// The input and the editor's output are both loaded under the same file name and their tables
// compared. The two-line round then also checks the columns of the text itself.
TEST(ElementEditor, OnlyLineEndsWriteEverySatelliteUnchanged) {
  const std::string sets = test::ElementSets(50);
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "kepler.dat" : "nasa.dat");
    const char* file = verbose ? "kepler.dat" : "nasa.dat";
    const std::string elements = verbose ? KeywordFile(sets) : sets;
    Sandbox box;
    const test::RunResult r = Edit(box, file, elements, Answers(7, {}));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string written = box.ReadWork(verbose ? "kepler.tmp" : "nasa.tmp");
    Loaded before(file, elements);
    Loaded after(file, written);
    ExpectSameElements(*before.z, *after.z, verbose);
    if (verbose) {
      // A keyword run must not produce the two-line output, and the column checks below do not
      // apply to it.
      EXPECT_FALSE(std::filesystem::exists(box.WorkDir() + "nasa.tmp"));
      continue;
    }
    // nasa.tmp is in the standard layout and already carries its checksums.
    EXPECT_EQ(box.ReadWork("newnasa.dat"), written);
    const std::vector<std::string> in = Lines(sets);
    const std::vector<std::string> out = Lines(written);
    ASSERT_EQ(out.size(), in.size());
    for (size_t i = 0; i < out.size(); i += 3) {
      SCOPED_TRACE(in[i]);
      const std::string& l1 = out[i + 1];
      const std::string& l2 = out[i + 2];
      for (const std::string* l : {&l1, &l2}) {
        EXPECT_EQ(l->size(), 69u);
        // Index 68 is column 69, the last of the line, and holds the checksum as a digit
        // character.
        EXPECT_EQ((*l)[68], '0' + ElementLineChecksum(l->c_str()));
      }
      EXPECT_EQ(l1.substr(0, 2), "1 ");
      EXPECT_EQ(l2.substr(0, 2), "2 ");
      // The catalog number is compared as a number because its padding may differ from the input:
      // "07530" and " 7530" are equal here. Within the output, both lines must carry the same five
      // characters.
      EXPECT_EQ(std::atoi(l1.substr(2, 5).c_str()), std::atoi(in[i + 1].substr(2, 5).c_str()));
      EXPECT_EQ(l1.substr(2, 5), l2.substr(2, 5));
      // Epoch year, element set, inclination to mean anomaly and revolution number: as read.
      EXPECT_EQ(l1.substr(18, 2), in[i + 1].substr(18, 2));
      EXPECT_EQ(l1.substr(64, 4), in[i + 1].substr(64, 4));
      // These 43 characters are columns 9 to 51. The mean motion after them is left to the next
      // test, which compares its digits.
      EXPECT_EQ(l2.substr(8, 43), in[i + 2].substr(8, 43));
      EXPECT_EQ(l2.substr(63, 5), in[i + 2].substr(63, 5));
    }
  }
}

// Every epoch and mean motion that no answer changed is written with the digits it was
// read with: the two-line columns (nasa.tmp and newnasa.dat) and the keyword values
// (kepler.tmp), over the shipped sample and the 50 sets of amateur.tle that load.
TEST(ElementEditor, UntouchedEpochsAndMeanMotionsKeepTheirDigits) {
  for (const char* source : {"sample/zeq/nasa.dat", "tests/data/amateur.tle"}) {
    SCOPED_TRACE(source);
    std::vector<std::string> in = Lines(test::ReadSourceFile(source));
    // Lines beyond the satellites that fit in the table would have no counterpart in the output.
    // Taking the minimum also keeps resize from padding a shorter file with empty lines.
    in.resize(std::min<size_t>(in.size(), 3 * kMaxSatellites));
    std::string sets;
    for (const std::string& line : in) sets += line + "\n";

    Sandbox box;
    ASSERT_EQ(Edit(box, "nasa.dat", sets, Answers(0, {})).status, 0);
    for (const char* written : {"nasa.tmp", "newnasa.dat"}) {
      SCOPED_TRACE(written);
      const std::vector<std::string> out = Lines(box.ReadWork(written));
      ASSERT_EQ(out.size(), in.size());
      for (size_t i = 0; i < out.size(); i += 3) {
        // Characters are compared rather than numbers, so a last digit lost in a float shows up:
        // all 14 of "26328.07876512" must return.
        EXPECT_EQ(out[i + 1].substr(18, 14), in[i + 1].substr(18, 14)) << in[i];  // epoch year and day
        EXPECT_EQ(out[i + 2].substr(52, 11), in[i + 2].substr(52, 11)) << in[i];  // mean motion
      }
    }

    Sandbox verbose;
    // The expected values are taken from this text and not from the two-line sets, as the editor
    // can only keep the digits it was given.
    const std::string keywords = KeywordFile(sets);
    ASSERT_EQ(Edit(verbose, "kepler.dat", keywords, Answers(0, {})).status, 0);
    // The value of each "Epoch time:" and "Mean motion:" line, in file order.
    auto values = [](const std::string& text) {
      // rfind with position 0 matches only at the start of a line. The stream then skips the
      // padding and stops at the next blank, so anything after the value is ignored. Values stay
      // text, which makes trailing zeros count.
      std::vector<std::string> found;
      for (const std::string& line : Lines(text))
        for (const char* key : {"Epoch time:", "Mean motion:"})
          if (line.rfind(key, 0) == 0) {
            std::istringstream words(line.substr(std::strlen(key)));
            std::string word;
            words >> word;
            found.push_back(word);
          }
      return found;
    };
    const std::vector<std::string> read = values(keywords);
    // Two values for each three-line set, so 150 lines give 100. Without this check two empty
    // lists would compare as equal.
    ASSERT_EQ(read.size(), 2 * in.size() / 3);
    EXPECT_EQ(values(verbose.ReadWork("kepler.tmp")), read);
  }
}

struct TypedValue {
  const char* name;
  Prompt prompt;
  const char* typed;
  const char* twoLine;  // expected text of the field, or null
  int line;             // element line of the field (1 or 2)
  int column;           // first column of the field, from 1
  const char* verbose;  // expected keyword line, or null
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const TypedValue& t, std::ostream* os) { *os << t.name; }

class TypedValues : public ::testing::TestWithParam<TypedValue> {};

// The same sets are edited twice, once with empty answers and once with the typed value. Comparing
// the two outputs, rather than output and input, leaves only the effect of the typed value.
TEST_P(TypedValues, ComeOutAsTyped) {
  const TypedValue& t = GetParam();
  const std::string sets = test::ElementSets(3);
  Sandbox kept, edited;
  ASSERT_EQ(Edit(kept, "nasa.dat", sets, Answers(1, {})).status, 0);
  const test::RunResult r = Edit(edited, "nasa.dat", sets, Answers(1, {{t.prompt, t.typed}}));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" new value "), std::string::npos);
  const std::vector<std::string> before = Lines(kept.ReadWork("nasa.tmp"));
  const std::vector<std::string> after = Lines(edited.ReadWork("nasa.tmp"));
  ASSERT_EQ(after.size(), 9u);
  ASSERT_EQ(before.size(), 9u);
  // Only the field and the checksum digit of its line change.
  const size_t changed = 3 + static_cast<size_t>(t.line);
  const size_t first = static_cast<size_t>(t.column - 1);
  const size_t width = std::strlen(t.twoLine);
  for (size_t i = 0; i < after.size(); ++i) {
    if (i != changed) {
      EXPECT_EQ(after[i], before[i]);
      continue;
    }
    const std::string& line = after[i];
    ASSERT_EQ(line.size(), 69u);
    EXPECT_EQ(line.substr(first, width), t.twoLine) << line;
    EXPECT_EQ(line[68], '0' + ElementLineChecksum(line.c_str()));
    // The expected line is the unedited one with the field patched in. Its checksum belongs to the
    // old text, so only the first 68 characters are compared; the new checksum is verified above.
    std::string unchanged = before[i];
    unchanged.replace(first, width, t.twoLine);
    EXPECT_EQ(line.substr(0, 68), unchanged.substr(0, 68));
  }

  Sandbox verbose;
  ASSERT_EQ(Edit(verbose, "kepler.dat", KeywordFile(sets), Answers(1, {{t.prompt, t.typed}})).status, 0);
  const std::string keywords = verbose.ReadWork("kepler.tmp");
  // The leading line end ties the keyword to the start of a line. Expected texts without a final
  // line end, such as "Epoch time:     95328.0787", check only the beginning of the value.
  EXPECT_NE(keywords.find(std::string("\n") + t.verbose), std::string::npos) << keywords;
}

// The expected texts show the conversions: a typed element set of 12.7 is cut to 12, not rounded
// to 13; an eccentricity of 0.25 becomes 2500000 with its decimal point implied; and a decay rate
// in the two-line file has no zero before its point.
INSTANTIATE_TEST_SUITE_P(
    Fields, TypedValues,
    ::testing::Values(
        TypedValue{"Inclination", kInclination, "98.5", " 98.5000", 2, 9, "Inclination:       98.500000\n"},
        TypedValue{"MeanMotion", kMeanMotion, "14.2", " 14.20000000", 2, 52, "Mean motion:       14.200000\n"},
        TypedValue{"Year95", kYear, "95", "95", 1, 19, "Epoch time:     95328.0787"},
        TypedValue{"Year26", kYear, "26", "26", 1, 19, "Epoch time:     26328.0787"},
        TypedValue{"Day", kDay, "45.5", "26 45.50000000", 1, 19, "Epoch time:     2645.500000\n"},
        TypedValue{"Revolution", kOrbit, "123", "  123", 2, 64, "Epoch rev:          123\n"},
        TypedValue{"NegativeDecay", kDecay, "-0.00001234", " -.00001234", 1, 33, "Decay rate:     -0.0000123400\n"},
        TypedValue{"PositiveDecay", kDecay, "0.00001234", "  .00001234", 1, 33, "Decay rate:     0.0000123400\n"},
        TypedValue{"ElementSet", kElementSet, "12.7", "  12", 1, 65, "Element set:    12\n"},
        TypedValue{"Eccentricity", kEccentricity, "0.25", "2500000", 2, 27, "Eccentricity:       0.250000\n"},
        // A new year alone keeps the day of the year shown.
        TypedValue{"YearAloneKeepsTheDay", kYear, "25", "25328.07876", 1, 19, "Epoch time:     25328.0787"}),
    [](const ::testing::TestParamInfo<TypedValue>& i) { return std::string(i.param.name); });

// The pairs 56 and 57 sit on either side of the century change: 56 loads as 2056 and 57 as 1957.
TEST(ElementEditor, TypedYearsAndDaysLoadBackWithTheirCentury) {
  const std::string sets = test::ElementSets(2);
  for (const auto& [typed, year] : {std::pair{"95", 1995.0f}, std::pair{"26", 2026.0f}, std::pair{"56", 2056.0f},
                                    std::pair{"57", 1957.0f}}) {
    Sandbox box;
    ASSERT_EQ(Edit(box, "nasa.dat", sets, Answers(0, {{kYear, typed}, {kDay, "45.5"}})).status, 0);
    Loaded back("nasa.dat", box.ReadWork("nasa.tmp"));
    EXPECT_EQ(back.z->SatelliteTable[0].EpochYear, year) << typed;
    // 45.5 is exact in binary, so equality needs no tolerance.
    EXPECT_EQ(back.z->SatelliteTable[0].EpochDay, 45.5f);
    // The second satellite was not edited and must keep its year.
    EXPECT_EQ(back.z->SatelliteTable[1].EpochYear, 2026.0f);
  }
}

// Numbers shown with ten decimals, replaced by "#" in the text and collected in order.
std::string WithoutNumbers(const std::string& text, std::vector<double>* numbers) {
  // The sign is part of the number but the padding before it is not. Blanks therefore stay in the
  // shape, and a comparison of shapes also checks the column layout.
  static const std::regex kNumber("-?[0-9]+\\.[0-9]{10}");
  std::string shape;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kNumber), end; it != end; ++it) {
    shape.append(last, (*it)[0].first);
    shape += "#";
    numbers->push_back(std::stod(it->str()));
    last = (*it)[0].second;
  }
  // The text after the last number, or the whole text if there is none, still has to be copied.
  shape.append(last, text.cend());
  return shape;
}

// The input in turn: index 9 is refused and 1 taken, three empty lines keep element set, year and
// day, 200 is refused and 98.5 taken as inclination, an empty line keeps the node, 1 is refused
// and 0.1 taken as eccentricity. Input ends there, yet the five remaining prompts are shown and
// the run ends with status 0.
TEST(ElementEditor, DialogueShowsAsksAndRefuses) {
  Sandbox box;
  const test::RunResult r =
      Edit(box, "nasa.dat", test::ElementSets(2), "9\n1\n\n\n\n200\n98.5\n\n1\n0.1\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<double> numbers;
  EXPECT_EQ(WithoutNumbers(r.out, &numbers),
            "\a\a\a\a\n"
            " WARNING..... ZEQ does not keep all the data stored in\n"
            "              a 2-line element file.  It only keeps what\n"
            "              is necessary for this formulation......\n"
            "\n"
            "    0 OSCAR 7 (AO-7)\n"
            "    1 PHASE 3B (AO-10)\n"
            " Which sat (0-1)  Improper Response!!!! 9\n"
            " Should be between 0 and 1\n"
            " Try Again :  Satellite      : PHASE 3B (AO-10) \n"
            " Catalog Number :           14129 \n"
            " Element Set    :             999 \n"
            " Epoch (year)   :   # \n"
            " Epoch (day)    :  # \n"
            " Inclination    :   # \n"
            " R.A.A.N        :  # \n"
            " Eccentricity   :    # \n"
            " Arg of Perigee :  # \n"
            " Mean Anomaly   :  # \n"
            " Mean Motion    :    # \n"
            " Decay          :   # \n"
            " Orbit #        : # \n"
            "\n"
            " press return to leave value alone..  enter new value to change\n"
            "\n"
            " Element Set    :             999 "
            " Epoch (year)   :   # "
            " Epoch (day)    :  # "
            " Inclination    :   #  Inclination: degrees from 0 to 180\n"
            " Inclination    :   #  new value   #\n"
            " R.A.A.N        :  # "
            " Eccentricity   :    #  Eccentricity: a number from 0 to 0.9999999\n"
            " Eccentricity   :    #  new value    #\n"
            " Arg of Perigee :  # "
            " Mean Anomaly   :  # "
            " Mean Motion    :    # "
            " Decay          :   # "
            " Orbit #        : # ");
  // The elements of AO-10 as its file gives them, and the values typed.
  const double year = 26, day = 328.07876512, inclination = 26.0103, raan = 193.6298, eccentricity = 0.5964937,
               perigee = 159.2832, anomaly = 241.9464, motion = 2.05871, decay = -3e-7, orbit = 29878;
  // First the ten numbers of the listing, then those of the prompts. A refused answer repeats its
  // prompt, so inclination and eccentricity appear twice before their new value; the refused 200
  // and 1 are not printed with decimals.
  const std::vector<double> expected = {year, day, inclination, raan, eccentricity, perigee, anomaly, motion, decay,
                                        orbit, year, day, inclination, inclination, 98.5, raan, eccentricity,
                                        eccentricity, 0.1, perigee, anomaly, motion, decay, orbit};
  ASSERT_EQ(numbers.size(), expected.size());
  // The tolerance is 3e-5 up to a magnitude of 100 and grows in proportion beyond it, to about
  // 0.009 for the orbit number 29878.
  for (size_t i = 0; i < numbers.size(); ++i)
    EXPECT_NEAR(numbers[i], expected[i], 3e-5 * std::max(1.0, std::fabs(expected[i]) / 100)) << i;
}

TEST(ElementEditor, FailuresStopWithTheirMessage) {
  const std::string sets = test::ElementSets(2);
  {
    Sandbox box;
    box.WriteStandardFiles("");
    const test::RunResult r = box.Run({"e"}, kNow, "0\n");
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find(" No satellites to edit\n"), std::string::npos) << r.out;
  }
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "kepler.tmp" : "nasa.tmp");
    Sandbox box;
    // The outputs are opened before the dialogue starts, so the user does not type answers that
    // cannot be saved.
    std::filesystem::remove_all(box.WorkDir());  // nothing can be created there
    const test::RunResult r =
        Edit(box, verbose ? "kepler.dat" : "nasa.dat", verbose ? KeywordFile(sets) : sets, Answers(0, {}));
    EXPECT_EQ(r.status, 255);
    const std::string message =
        std::string(" cant open ") + (verbose ? "kepler.tmp" : "nasa.tmp") + ": No such file or directory\n";
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
    EXPECT_EQ(r.out.find("Which sat"), std::string::npos) << "refused before the first question";
  }
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "kepler.tmp" : "nasa.tmp");
    Sandbox box;
    // An earlier result is present in both rounds and has to survive the failed write.
    box.WriteWork("nasa.tmp", "OLD\n");
    WriteData(box, verbose ? "kepler.dat" : "nasa.dat",
              verbose ? KeywordFile(test::ElementSets(20)) : test::ElementSets(20));
    // r is declared outside the block so that the limit ends with the block while the result
    // remains for the checks. Twenty two-line sets take at least 2800 bytes, well over the limit
    // of 2048.
    test::RunResult r;
    {
      test::FileSizeLimit limit(2048);
      r = box.Run({"e"}, kNow, Answers(0, {}));
    }
    EXPECT_EQ(r.status, 255);
    const std::string message =
        std::string(" Cant write ") + (verbose ? "kepler.tmp" : "nasa.tmp") + ": File too large\n";
    EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(box.WorkDir()))
      files.push_back(entry.path().filename().string());
    // Neither a partial output nor a temporary file may remain beside the old one.
    EXPECT_EQ(files, std::vector<std::string>{"nasa.tmp"});
    EXPECT_EQ(box.ReadWork("nasa.tmp"), "OLD\n");
  }
}

// nasa.tmp and newnasa.dat are both written before either is renamed: when newnasa.dat
// cannot be replaced (here a directory of that name), nasa.tmp stays old as well.
TEST(ElementEditor, BothFilesOldWhenTheCheckedCopyCannotBeWritten) {
  Sandbox box;
  box.WriteWork("nasa.tmp", "OLD\n");
  // A regular file cannot be renamed over a directory, which makes the second output fail while
  // the first could succeed.
  std::filesystem::create_directory(box.WorkDir() + "newnasa.dat");
  const test::RunResult r = Edit(box, "nasa.dat", test::ElementSets(2), Answers(0, {}));
  EXPECT_EQ(r.status, 255);
  const std::string message = " cant open newnasa.dat: Is a directory\n";
  EXPECT_EQ(r.out.substr(r.out.size() - message.size()), message);
  EXPECT_EQ(box.ReadWork("nasa.tmp"), "OLD\n");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(box.WorkDir()))
    files.push_back(entry.path().filename().string());
  // directory_iterator gives entries in no specified order, so they are sorted before the
  // comparison.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"nasa.tmp", "newnasa.dat"}));
}

TEST(ElementEditor, TheTwoLineFileWinsWhenBothArePresent) {
  Sandbox box;
  // Edit then adds nasa.dat to the same box, so both formats are present, and the names of the
  // outputs tell which one was read.
  box.Write("kepler.dat", KeywordFile(test::ElementSets(1)));
  ASSERT_EQ(Edit(box, "nasa.dat", test::ElementSets(2), Answers(0, {})).status, 0);
  EXPECT_TRUE(std::filesystem::exists(box.WorkDir() + "nasa.tmp"));
  EXPECT_TRUE(std::filesystem::exists(box.WorkDir() + "newnasa.dat"));
  EXPECT_FALSE(std::filesystem::exists(box.WorkDir() + "kepler.tmp"));
}

}  // namespace
}  // namespace zeq
