/*
 * Checks the two writers of element sets, one for the two-line format and one for the keyword
 * format that the code calls verbose. Written captures a writer's text in memory, and the tests
 * compare it by column, as a whole, or by a round trip. For the round trip the text is stored as
 * nasa.dat or kepler.dat, then InitConstants and LoadElementSets run and the satellite table is
 * compared with the original values. The cases start from copies of kBase.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/element_checksum.h"
#include "data/element_writers.h"
#include "data/loaders.h"
#include "orbit/constants.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// The values are positional, so their order must follow ElementValues. The last two are the
// decimal counts of the epoch day and the mean motion; with 0 the verbose writer uses six
// decimals.
const ElementValues kBase{"TEST SAT", 43700, 999, 2026, 328.55633844, 101.9864, 343.4523, 0.0012238,
                          184.2864, 327.4930, 12.53700728, -4.0e-7, 38061, 0, 0};

std::string Written(void (*write)(FILE*, const ElementValues&), const ElementValues& e) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  write(f, e);
  // The stream must be closed before buffer and size are used, because open_memstream brings them
  // up to date at a flush or close. The buffer then belongs to the caller, who frees it.
  std::fclose(f);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

using test::Lines;

// Fields of the two-line format: element line (1 or 2), first column (from 1), width.
struct Column {
  int line;
  int first;
  int width;
};
constexpr Column kCatalog1{1, 3, 5}, kEpochYear{1, 19, 2}, kEpochDay{1, 21, 12}, kDecay{1, 33, 11},
    kElementSet{1, 65, 4}, kCatalog2{2, 3, 5}, kInclination{2, 9, 8}, kEccentricity{2, 27, 7},
    kMeanMotion{2, 52, 12}, kEpochRev{2, 64, 5};

std::string Field(const std::vector<std::string>& set, Column c) {
  // set[0] is the name, so the line number is also the index. Columns count from 1 and substr from
  // 0: kEpochYear, columns 19 and 20, becomes substr(18, 2) and gives 26 for 2026.
  return set[c.line].substr(static_cast<size_t>(c.first - 1), static_cast<size_t>(c.width));
}

struct Layout {
  const char* name;
  void (*change)(ElementValues&);
  Column column;
  const char* text;
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.name; }

class TwoLineLayout : public ::testing::TestWithParam<Layout> {};

TEST_P(TwoLineLayout, FieldsStayInTheirColumns) {
  const Layout& l = GetParam();
  ElementValues e = kBase;
  l.change(e);
  const std::vector<std::string> set = Lines(Written(WriteTwoLineSet, e));
  ASSERT_EQ(set.size(), 3u);
  EXPECT_EQ(set[0], "TEST SAT");
  for (int i : {1, 2}) {
    EXPECT_EQ(set[i].size(), 69u) << set[i];
    EXPECT_EQ(set[i].substr(0, 2), i == 1 ? "1 " : "2 ");
    // ElementLineChecksum counts the first 68 characters alone, so the digit at index 68 has no
    // part in its own sum.
    EXPECT_EQ(set[i][68], '0' + ElementLineChecksum(set[i].c_str())) << set[i];
  }
  EXPECT_EQ(Field(set, kCatalog1), Field(set, kCatalog2));
  EXPECT_EQ(Field(set, l.column), l.text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, TwoLineLayout,
    ::testing::Values(
        Layout{"Year2026", [](ElementValues&) {}, kEpochYear, "26"},
        Layout{"Year1995", [](ElementValues& e) { e.EpochYear = 1995; }, kEpochYear, "95"},
        Layout{"Year2005", [](ElementValues& e) { e.EpochYear = 2005; }, kEpochYear, "05"},
        Layout{"DayRightAligned", [](ElementValues& e) { e.EpochDay = 45.5; }, kEpochDay, " 45.50000000"},
        Layout{"NegativeDecay", [](ElementValues& e) { e.DecayRate = -0.00001234; }, kDecay, " -.00001234"},
        Layout{"PositiveDecay", [](ElementValues& e) { e.DecayRate = 0.00001234; }, kDecay, "  .00001234"},
        Layout{"DecayAtTheFieldLimit", [](ElementValues& e) { e.DecayRate = 0.999999999; }, kDecay, "  .99999999"},
        Layout{"ElementSet", [](ElementValues& e) { e.ElementSetNumber = 12; }, kElementSet, "  12"},
        Layout{"Catalog", [](ElementValues& e) { e.CatalogNumber = 7530; }, kCatalog2, " 7530"},
        Layout{"CatalogLastFiveDigits", [](ElementValues& e) { e.CatalogNumber = 143700; }, kCatalog1, "43700"},
        Layout{"Inclination", [](ElementValues& e) { e.Inclination = 98.5; }, kInclination, " 98.5000"},
        Layout{"Eccentricity", [](ElementValues& e) { e.Eccentricity = 0.5964937; }, kEccentricity, "5964937"},
        Layout{"SmallEccentricity", [](ElementValues& e) { e.Eccentricity = 1e-7; }, kEccentricity, "0000001"},
        Layout{"MeanMotion", [](ElementValues& e) { e.MeanMotion = 14.2; }, kMeanMotion, " 14.20000000"},
        Layout{"SlowMeanMotion", [](ElementValues& e) { e.MeanMotion = 2.05871; }, kMeanMotion, "  2.05871000"},
        Layout{"RevolutionNumber", [](ElementValues& e) { e.EpochRev = 123; }, kEpochRev, "  123"},
        Layout{"RevolutionAbove32767", [](ElementValues& e) { e.EpochRev = 56353; }, kEpochRev, "56353"},
        Layout{"RevolutionLastFiveDigits", [](ElementValues& e) { e.EpochRev = 123456; }, kEpochRev, "23456"}),
    [](const ::testing::TestParamInfo<Layout>& i) { return std::string(i.param.name); });

TEST(WriteTwoLineSet, ExactLines) {
  EXPECT_EQ(Written(WriteTwoLineSet, kBase),
            "TEST SAT\n"
            "1 43700U 00000A   26328.55633844 -.00000040  00000-0  10000-3 0  9992\n"
            "2 43700 101.9864 343.4523 0012238 184.2864 327.4930 12.53700728380619\n");
}

// Found by fuzzing e: the keyword file wrote an eccentricity of 0.9999999 as 1.000000,
// which the reader refuses, so the edited file did not load. The extremes the editor
// accepts load back in both formats.
TEST(ElementWriters, TheEditorsExtremesLoadBack) {
  ElementValues e = kBase;
  e.Name = "EDGE";
  e.Eccentricity = 0.9999999;
  e.MeanMotion = 0.000001;
  e.EpochDay = 366.99999999;
  e.DecayRate = -0.99999999;
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "two-line");
    Sandbox box;
    // LoadElementSets takes the keyword format from kepler.dat and the two-line format from
    // nasa.dat, so the file name must match the writer.
    box.Write(verbose ? "kepler.dat" : "nasa.dat", Written(verbose ? WriteVerboseSet : WriteTwoLineSet, e));
    State& z = box.Prepare(0);
    InitConstants(z);
    LoadElementSets(z);
    ASSERT_EQ(z.SatelliteLast, 0);
    EXPECT_NEAR(z.SatelliteTable[0].Eccentricity, 0.9999999f, verbose ? 1e-6 : 0);
    // Needed beside the tolerance: 1.0 is just 1e-7 away from 0.9999999 and would pass the verbose
    // check above.
    EXPECT_LT(z.SatelliteTable[0].Eccentricity, 1.0f);
    EXPECT_NEAR(z.SatelliteTable[0].MeanMotion, 0.000001f, 1e-12);
  }
}

// The written sets load back as the values written, within the reader's float precision;
// the epoch and the mean motion, held in double, exactly as the file holds them.
TEST(ElementWriters, BothFormatsLoadBack) {
  ElementValues b = kBase;
  b.Name = "OTHER";
  // The second set lies in the other century and has a decay rate of the other sign, so two-digit
  // years and signs are read back both ways.
  b.EpochYear = 1995;
  b.EpochDay = 45.5;
  b.DecayRate = 0.00001234;
  b.EpochRev = 123;
  b.Eccentricity = 0.5964937;
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose ? "verbose" : "two-line");
    auto write = verbose ? WriteVerboseSet : WriteTwoLineSet;
    ElementValues a = kBase;
    // The verbose case uses a name without a blank, so this test says nothing about blanks in
    // verbose names.
    a.Name = verbose ? "TEST-SAT" : "TEST SAT";
    Sandbox box;
    box.Write(verbose ? "kepler.dat" : "nasa.dat", Written(write, a) + Written(write, b));
    State& z = box.Prepare(0);
    InitConstants(z);
    LoadElementSets(z);
    ASSERT_EQ(z.SatelliteLast, 1);
    for (int i = 0; i < 2; ++i) {
      const ElementValues& e = i == 0 ? a : b;
      const Satellite& s = z.SatelliteTable[i];
      EXPECT_STREQ(s.Name, e.Name);
      EXPECT_EQ(s.CatalogNumber, e.CatalogNumber);
      EXPECT_EQ(s.ElementSetNumber, e.ElementSetNumber);
      EXPECT_EQ(s.EpochYear, e.EpochYear);
      // The keyword file holds six decimals of the epoch day, the eccentricity and the mean motion.
      EXPECT_NEAR(s.EpochDay, e.EpochDay, verbose ? 5e-7 : 0);
      EXPECT_FLOAT_EQ(s.Inclination, static_cast<float>(e.Inclination));
      EXPECT_FLOAT_EQ(s.Raan, static_cast<float>(e.Raan));
      // 5e-7 is half a unit of the sixth decimal: 0.0012238 is written as 0.001224, which is off
      // by 2e-7. The two-line format holds seven decimals, so there the match must be exact.
      EXPECT_NEAR(s.Eccentricity, static_cast<float>(e.Eccentricity), verbose ? 5e-7 : 0);
      EXPECT_FLOAT_EQ(s.ArgOfPerigee, static_cast<float>(e.ArgOfPerigee));
      EXPECT_FLOAT_EQ(s.MeanAnomaly, static_cast<float>(e.MeanAnomaly));
      EXPECT_NEAR(s.MeanMotion, e.MeanMotion, verbose ? 5e-7 : 0);
      EXPECT_FLOAT_EQ(s.DecayRate, static_cast<float>(e.DecayRate));
      // A float holds whole numbers exactly up to 16777216, so 38061 needs no tolerance.
      EXPECT_EQ(s.EpochRev, static_cast<float>(e.EpochRev));
    }
  }
}

TEST(WriteVerboseSet, ExactLines) {
  ElementValues e = kBase;
  e.Name = "AO-7";
  // Year and day are written as one number, 05328.556338, so the zero in front must stay.
  e.EpochYear = 2005;
  EXPECT_EQ(Written(WriteVerboseSet, e),
            "Satellite: AO-7\n"
            "Catalog number: 43700\n"
            "Epoch time:     05328.556338\n"
            "Element set:    999\n"
            "Inclination:      101.986400\n"
            "RA of node:       343.452300\n"
            "Eccentricity:       0.001224\n"
            "Arg of perigee:   184.286400\n"
            "Mean anomaly:     327.493000\n"
            "Mean motion:       12.537007\n"
            "Decay rate:     -0.0000004000\n"
            "Epoch rev:        38061\n"
            "\n");
  // A day and a mean motion read with more decimals than six are written with them all.
  e.EpochDayDecimals = 8;
  e.MeanMotionDecimals = 8;
  const std::string lines = Written(WriteVerboseSet, e);
  EXPECT_NE(lines.find("Epoch time:     05328.55633844\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("Mean motion:       12.53700728\n"), std::string::npos) << lines;
}

}  // namespace
}  // namespace zeq
