/*
 * Tests how orbital elements get from nasa.dat (two-line form) or kepler.dat (keyword form) into
 * the satellite table of State, and how revcor.dat then adjusts the revolution numbers. Each test
 * writes files into a Sandbox, calls Load, and compares table entries, console notices or the
 * fatal message. Three outcomes are kept apart: a wrong checksum gives a notice and the set loads,
 * a damaged two-line set is left out with a notice, and unusable values or a bad keyword file stop
 * the run. Most damage cases start from real sets, so the values around the damage stay plausible.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"
#include "tests/support/many_sets.h"

namespace zeq {
namespace {

using test::Sandbox;

// Constants are set up before the elements are loaded. The State comes from the box, so a test can
// rewrite a file and call this again to load anew.
State& Load(Sandbox& box) {
  State& z = box.Prepare(0);
  InitConstants(z);
  LoadElementSets(z);
  return z;
}

// SatelliteLast is the index of the last entry, not a count, hence the <=. The name must match
// exactly; without a match the result is null, so callers assert on it before use.
const Satellite* Find(const State& z, const char* name) {
  for (int i = 0; i <= z.SatelliteLast; ++i)
    if (std::string(z.SatelliteTable[i].Name) == name) return &z.SatelliteTable[i];
  return nullptr;
}

TEST(TwoLineElements, RealSetsLoad) {
  Sandbox box;
  box.Write("nasa.dat", test::AmateurElements());
  State& z = Load(box);
  EXPECT_EQ(z.SatelliteLast, 56);
  EXPECT_EQ(z.Format, ElementFormat::TwoLine);
  EXPECT_EQ(box.Output(), "");

  const Satellite* ao7 = Find(z, "OSCAR 7 (AO-7)");  // trailing blanks of the name line dropped
  ASSERT_NE(ao7, nullptr);
  EXPECT_EQ(ao7->CatalogNumber, 7530);
  EXPECT_EQ(ao7->EpochYear, 2026.0f);
  // The epoch field holds a two-digit year followed by the day of the year: 26328.55633844 is day
  // 328.55633844 of 2026.
  EXPECT_FLOAT_EQ(ao7->EpochDay, 328.55633844f);
  EXPECT_FLOAT_EQ(ao7->DecayRate, -4.0e-7f);
  EXPECT_EQ(ao7->ElementSetNumber, 999);
  EXPECT_FLOAT_EQ(ao7->Inclination, 101.9864f);
  EXPECT_FLOAT_EQ(ao7->Raan, 343.4523f);
  // The file leaves out the decimal point: the digits 0012238 stand for 0.0012238.
  EXPECT_FLOAT_EQ(ao7->Eccentricity, 0.0012238f);
  EXPECT_FLOAT_EQ(ao7->ArgOfPerigee, 184.2864f);
  EXPECT_FLOAT_EQ(ao7->MeanAnomaly, 327.4930f);
  EXPECT_FLOAT_EQ(ao7->MeanMotion, 12.53700728f);
  EXPECT_EQ(ao7->EpochRev, 38061.0f);
  EXPECT_DOUBLE_EQ(ao7->Bstar, 0.41371e-4);
  EXPECT_EQ(ao7->MeanMotionDdot, 0.0);
  // Element files carry no frequency or modes. Without other data a satellite gets this default
  // frequency and one placeholder mode that lasts to phase 256, while ModeCount stays 0.
  EXPECT_EQ(ao7->BeaconFrequency, 145000000.0f);
  EXPECT_EQ(ao7->ModeCount, 0);
  EXPECT_STREQ(z.Modes[0][0].ModeName, "---");
  EXPECT_EQ(z.Modes[0][0].PhaseEnd, 256);

  const Satellite* ao10 = Find(z, "PHASE 3B (AO-10)");
  ASSERT_NE(ao10, nullptr);
  EXPECT_FLOAT_EQ(ao10->Eccentricity, 0.5964937f);
  EXPECT_FLOAT_EQ(ao10->MeanMotion, 2.05871f);  // a blank in column 53 takes no digit of the rev number
  EXPECT_EQ(ao10->EpochRev, 29878.0f);

  const Satellite* eshail = Find(z, "ES'HAIL 2");
  ASSERT_NE(eshail, nullptr);
  EXPECT_EQ(eshail->CatalogNumber, 43700);  // above 32767
  // The epoch year is stored with four digits, for every set of the feed.
  for (int i = 0; i <= z.SatelliteLast; ++i) EXPECT_EQ(z.SatelliteTable[i].EpochYear, 2026.0f);
}

// Hand-written sets for values that real ones seldom show: years on both sides of 2000, the
// largest five-digit catalog number, the smallest nonzero eccentricity and a set with an empty
// name.
TEST(TwoLineElements, FieldEdgeCases) {
  Sandbox box;
  box.Write("nasa.dat",
            "AO-13   \n"
            "1 43700U 18090A   98364.50000000  .00000000  00000-0  00000-0 0   123\n"
            "2 43700   0.0150 100.0000 0001234  10.0000 350.0000  1.00270000 56353\n"
            "\n"
            "1 99999U 00001A   00001.00000000  .00000000  00000-0  00000-0 0    10\n"
            "2 99999  51.0000  10.0000 0000001  10.0000 350.0000 15.50000000   123\n");
  State& z = Load(box);
  ASSERT_EQ(z.SatelliteLast, 1);
  const Satellite& a = z.SatelliteTable[0];
  EXPECT_STREQ(a.Name, "AO-13");
  EXPECT_EQ(a.EpochYear, 1998.0f);
  // The line ends in "123": columns 65 to 68 hold the set number 12, and the 3 in column 69 is the
  // checksum digit. Reading one column too far would give 123.
  EXPECT_EQ(a.ElementSetNumber, 12);
  // The same holds for the revolution number: "56353" is revolution 5635 followed by the digit 3.
  EXPECT_EQ(a.EpochRev, 5635.0f);
  const Satellite& b = z.SatelliteTable[1];
  EXPECT_STREQ(b.Name, "");
  EXPECT_EQ(b.CatalogNumber, 99999);
  // Two-digit years are split between the centuries: 98 became 1998 above, 00 becomes 2000.
  EXPECT_EQ(b.EpochYear, 2000.0f);
  EXPECT_EQ(b.ElementSetNumber, 1);
  EXPECT_EQ(b.EpochRev, 12.0f);
  EXPECT_FLOAT_EQ(b.Eccentricity, 1e-7f);
}

TEST(TwoLineElements, CrLfAndEndOfFileCases) {
  const std::string sets = test::ElementSets(2);
  std::string crlf;
  for (char c : sets) crlf += (c == '\n') ? std::string("\r\n") : std::string(1, c);
  Sandbox box;
  box.Write("nasa.dat", crlf);
  State& z = Load(box);
  ASSERT_EQ(z.SatelliteLast, 1);
  EXPECT_STREQ(z.SatelliteTable[1].Name, "PHASE 3B (AO-10)");
  // The revolution number ends just before the checksum digit, near the end of the line, so it
  // would show a line end handled wrongly.
  EXPECT_EQ(z.SatelliteTable[1].EpochRev, 29878.0f);

  // A final blank line is no set and no error.
  box.Write("nasa.dat", sets + "\n");
  EXPECT_EQ(Load(box).SatelliteLast, 1);
  EXPECT_EQ(box.Output(), "");

  // A set cut short loads nothing and says so; a last line without its line end is whole.
  box.Write("nasa.dat", sets + "UOSAT 2 (UO-11)\n1 14781U 84021B   26329.15533646  .00000594  00000+0  65486-4 0  9991\n");
  EXPECT_EQ(Load(box).SatelliteLast, 1);
  EXPECT_NE(box.Output().find("ends inside the set of UOSAT 2 (UO-11): that set is not loaded"), std::string::npos);
  box.Write("nasa.dat", sets.substr(0, sets.size() - 1));
  EXPECT_EQ(Load(box).SatelliteTable[1].EpochRev, 29878.0f);
}

// These values can be read but describe no usable orbit, so the run stops, unlike the damaged
// fields further down, which cost only their own set.
TEST(TwoLineElements, UnusableElementsStopNamingTheSatellite) {
  Sandbox box;
  box.Write("nasa.dat",
            "BAD\n"
            "1 00001U 00001A   26001.00000000  .00000000  00000-0  00000-0 0    10\n"
            "2 00001  51.0000  10.0000 0001000  10.0000 350.0000  0.00000000   123\n");
  EXPECT_NE(test::FatalMessage([&] { Load(box); }).find("of BAD is not above 0"), std::string::npos);
  box.Write("kepler.dat", "Satellite: HYPER\nEccentricity: 1.2\nMean motion: 1\n");
  // The two-line file is preferred when both exist, so it has to go before kepler.dat is read.
  box.Remove("nasa.dat");
  EXPECT_NE(test::FatalMessage([&] { Load(box); }).find("of HYPER is outside 0 to 1"), std::string::npos);
  // Found by fuzzing: an orbit this slow propagated to not-a-number look angles.
  box.Write("kepler.dat", "Satellite: CRAWL\nMean motion: 1e-45\n");
  EXPECT_EQ(test::FatalMessage([&] { Load(box); }), " Mean motion 1e-45 of CRAWL is below 0.000001 rev/day !!!\n");
  // The limit itself is allowed: 0.000001 rev/day loads, together with a decay rate just inside
  // its bound of 1.
  box.Write("kepler.dat", "Satellite: SLOW\nMean motion: 0.000001\nEpoch time: 57001\nDecay rate: 0.99999999\n");
  // Exact equality with a double literal holds because MeanMotion is stored in more than float
  // precision; 0.000001 rounded to float would differ.
  EXPECT_EQ(Load(box).SatelliteTable[0].MeanMotion, 0.000001);
}

// The shipped sets of AO-7, the ISS and AO-10, in that order, as their three lines each.
struct ThreeSets {
  std::string lines[9];
  ThreeSets() {
    std::istringstream in(test::AmateurElements());
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    // Index of each name line in the feed; at three lines a set, 27 is the tenth set and 3 the
    // second.
    const int first[3] = {0, 27, 3};
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) lines[3 * k + i] = all[first[k] + i];
  }
  std::string Text() const {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
  }
};

// A damaged set is not loaded: one notice names its line and the satellite, and the
// sets after it are read on.
TEST(TwoLineElements, DamagedSetsAreNotLoaded) {
  struct Damage {
    const char* name;
    int line;  // of the ISS set: 1 or 2
    // A std::function is needed because the edits made by `put` capture their column and text,
    // which a plain function pointer can't hold.
    std::function<void(std::string&)> edit;
    const char* reason;
  };
  // Builds an edit that overwrites text from a column counted from 1, as the notices count. The
  // length of the line stays the same: put(9, "     nan") replaces the eight characters of columns
  // 9 to 16 and moves nothing after them.
  auto put = [](int column, const char* text) {
    return [column, text](std::string& l) { l.replace(static_cast<size_t>(column - 1), std::strlen(text), text); };
  };
  // Several of these would pass a plain strtod, which accepts "nan", "inf" and hexadecimal, so the
  // loader has to be stricter. Many edits also upset the checksum, yet the one expected notice
  // names the field and not the digit.
  const Damage damages[] = {
      {"NanInclination", 2, put(9, "     nan"), "has a bad inclination (columns 9-16)"},
      {"InfiniteRaan", 2, put(18, "     inf"), "has a bad right ascension of the node (columns 18-25)"},
      {"HugeMeanAnomaly", 2, put(44, "    1e40"), "has a bad mean anomaly (columns 44-51)"},
      {"HugeMeanMotion", 2, put(53, "       1e40"), "has a bad mean motion (columns 53-63)"},
      {"LetterInEccentricity", 2, put(27, "00074x1"), "has a bad eccentricity (columns 27-33)"},
      {"InclinationOutOfRange", 2, put(9, "200.0000"), "has a bad inclination (columns 9-16)"},
      {"BlankEpochDay", 1, put(21, "            "), "has a bad epoch day (columns 21-32)"},
      {"HexDecay", 1, put(34, " 0x0000001"), "has a bad decay rate (columns 34-43)"},
      {"LetterInDragTerm", 1, put(54, " 2809x-4"), "has a bad drag term (columns 54-61)"},
      {"DragTermWithoutExponent", 1, put(54, " 28098  "), "has a bad drag term (columns 54-61)"},
      {"DecimalPointInSecondDerivative", 1, put(45, " 1234.-5"),
       "has a bad second derivative of the mean motion (columns 45-52)"},
      {"Line2CutAtColumn58", 2, [](std::string& l) { l.resize(58); }, "is shorter than 68 columns"},
      {"Line1Cut", 1, [](std::string& l) { l.resize(60); }, "is shorter than 68 columns"},
      {"WrongLineNumber", 1, put(1, "3"), "does not begin with \"1 \""},
      {"NoBlankAfterLineNumber", 2, put(2, "x"), "does not begin with \"2 \""},
      {"OtherCatalogNumber", 2, put(3, "25545"), "has another catalog number than line 1"},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    ThreeSets sets;
    d.edit(sets.lines[3 + d.line]);
    Sandbox box;
    box.Write("nasa.dat", sets.Text());
    State& z = Load(box);
    // Two of three sets remain. The one after the damage takes the next table entry, so no gap is
    // left.
    ASSERT_EQ(z.SatelliteLast, 1);
    EXPECT_STREQ(z.SatelliteTable[0].Name, "OSCAR 7 (AO-7)");
    EXPECT_STREQ(z.SatelliteTable[1].Name, "PHASE 3B (AO-10)");
    EXPECT_EQ(box.Output(), " Line " + std::to_string(4 + d.line) + " of " + box.DataDir() +
                                "nasa.dat (ISS (ZARYA)) " + d.reason + ": set not loaded\n");
  }
  // Two lines in the wrong order: line 1 of the set is where the first is missing.
  ThreeSets swapped;
  std::swap(swapped.lines[4], swapped.lines[5]);
  Sandbox box;
  box.Write("nasa.dat", swapped.Text());
  EXPECT_EQ(Load(box).SatelliteLast, 1);
  EXPECT_NE(box.Output().find(" Line 5 of "), std::string::npos) << box.Output();
}

TEST(TwoLineElements, DragTermAndSecondDerivativeKeepTheirExponents) {
  struct Case {
    const char* columns;  // eight columns
    double value;
  };
  // The field is a sign, five digits with the decimal point implied before them, and a signed
  // power of ten: "+12345+1" is 0.12345 * 10 = 1.2345. A blank field counts as 0.
  const Case cases[] = {
      {" 28098-4", 0.28098e-4}, {"-11606-4", -0.11606e-4}, {"+12345+1", 1.2345},
      {" 00000+0", 0.0},        {"        ", 0.0},         {" 10000-9", 1e-10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    ThreeSets sets;
    // Positions are counted from 0 here: 53 is column 54 and, below, 44 is column 45. The checksum
    // digits no longer fit, but that does not keep a set from loading.
    sets.lines[4].replace(53, 8, c.columns);  // the drag term of ISS
    sets.lines[7].replace(44, 8, c.columns);  // the second derivative of AO-10
    Sandbox box;
    box.Write("nasa.dat", sets.Text());
    const State& z = Load(box);
    ASSERT_EQ(z.SatelliteLast, 2);
    // The tolerance is relative to the value. For an expected 0 it is 0 as well, so the result
    // must be exact.
    EXPECT_NEAR(z.SatelliteTable[1].Bstar, c.value, 1e-15 * std::fabs(c.value));
    EXPECT_NEAR(z.SatelliteTable[2].MeanMotionDdot, c.value, 1e-15 * std::fabs(c.value));
  }
}

// A wrong or missing checksum digit is reported once per set; the set still loads.
TEST(TwoLineElements, ChecksumErrorsAreReportedAndTheSetLoaded) {
  struct Case {
    const char* name;
    std::function<void(ThreeSets&)> edit;
    int line;  // of the file, in the notice
  };
  const Case cases[] = {
      {"Line2Digit", [](ThreeSets& s) { s.lines[5].back() = '8'; }, 6},
      {"Line1Digit", [](ThreeSets& s) { s.lines[4].back() = '0'; }, 5},
      {"BothLinesOneNotice", [](ThreeSets& s) { s.lines[4].back() = '0'; s.lines[5].back() = '0'; }, 5},
      {"MissingDigit", [](ThreeSets& s) { s.lines[5].pop_back(); }, 6},
      {"EditedField", [](ThreeSets& s) { s.lines[5][10] = '2'; }, 6},  // inclination 52.6318, old digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeSets sets;
    c.edit(sets);
    Sandbox box;
    box.Write("nasa.dat", sets.Text());
    State& z = Load(box);
    ASSERT_EQ(z.SatelliteLast, 2);
    // The elements come from the lines as they stand, in spite of the wrong digit.
    EXPECT_FLOAT_EQ(z.SatelliteTable[1].MeanMotion, 15.49581740f);
    EXPECT_EQ(box.Output(), " Checksum error in line " + std::to_string(c.line) + " of " + box.DataDir() +
                                "nasa.dat (ISS (ZARYA))\n");
  }
}

TEST(TwoLineElements, BlankLinesBetweenSetsArePassedOver) {
  ThreeSets sets;
  Sandbox box;
  // Separators of different kinds, empty, of spaces only and with CR LF, stand before, between and
  // after the sets.
  box.Write("nasa.dat", "\n" + sets.lines[0] + "\n" + sets.lines[1] + "\n" + sets.lines[2] + "\n\n   \n" +
                            sets.lines[3] + "\n" + sets.lines[4] + "\n" + sets.lines[5] + "\n\r\n" +
                            sets.lines[6] + "\n" + sets.lines[7] + "\n" + sets.lines[8] + "\n\n\n");
  State& z = Load(box);
  ASSERT_EQ(z.SatelliteLast, 2);
  EXPECT_STREQ(z.SatelliteTable[1].Name, "ISS (ZARYA)");
  EXPECT_FLOAT_EQ(z.SatelliteTable[2].MeanMotion, 2.05871f);
  EXPECT_EQ(box.Output(), "");
  // A blank line directly before a line 1 is still that set's empty name, and counts
  // as a line in the notices.
  box.Write("nasa.dat", sets.lines[0] + "\n" + sets.lines[1] + "\n" + sets.lines[2] + "\n\n\n" + sets.lines[4] +
                            "\n" + sets.lines[5].substr(0, 60) + "\n");
  EXPECT_EQ(Load(box).SatelliteLast, 0);
  EXPECT_EQ(box.Output(),
            " Line 7 of " + box.DataDir() + "nasa.dat () is shorter than 68 columns: set not loaded\n");
}

// A full table alone is no reason for a notice. It appears only when another set follows the
// thousandth, so trailing blank lines may not be taken for one.
TEST(TwoLineElements, TheMaximumNoticeOnlyForASetTooMany) {
  const std::string full = test::ManyElementSets(test::AmateurElements(), kMaxSatellites);
  const std::string oneMore = test::ManyElementSets(test::AmateurElements(), kMaxSatellites + 1);
  // Works because the text for one more set begins with the text for the smaller number, leaving
  // just the additional set.
  const std::string last = oneMore.substr(full.size());
  // Set 999 is the feed's set 999 % 57 = 30, CUBEBUG-2 (LO-74), in its 18th round.
  const std::string notice = " Read in Maximum Number of Satellites 1000\n Last Satellite Read in is CUBEBUG-2 (LO-74) #17\n";
  struct Case {
    const char* name;
    std::string file;
    const char* output;
  };
  const Case cases[] = {
      {"FullAndABlankLine", full + "\n", ""},
      {"FullAndBlankLines", full + "\n  \n\r\n", ""},
      {"OneMore", oneMore, notice.c_str()},
      {"OneMoreAfterABlankLine", full + "\n" + last, notice.c_str()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.Write("nasa.dat", c.file);
    const State& z = Load(box);
    // The set beyond the maximum is dropped, and the table stays at its 1000 entries, indexes 0 to
    // 999.
    EXPECT_EQ(z.SatelliteLast, kMaxSatellites - 1);
    EXPECT_EQ(box.Output(), c.output);
    // Every set is there, in file order.
    EXPECT_STREQ(z.SatelliteTable[57].Name, "OSCAR 7 (AO-7) #1");
    EXPECT_EQ(z.SatelliteTable[57].CatalogNumber, 90057);
    EXPECT_EQ(z.SatelliteTable[57].MeanMotion, z.SatelliteTable[0].MeanMotion);
  }
}

// The first satellite gives all keywords, with units and odd capitals. The second gives a few in
// another order, so it shows that fields left out do not take over the values of the satellite
// before.
const char* const kVerbose =
    "Satellite: AO-10\n"
    "Catalog number:  14129\n"
    "Epoch time:      26328.07876512\n"
    "Element set:     999\n"
    "INCLINATION:       26.0103 deg\n"
    "RA of node:       193.6298 deg\n"
    "Eccentricity:    0.5964937\n"
    "Arg of perigee:   159.2832 deg\n"
    "Mean anomaly:     241.9464 deg\n"
    "Mean motion:      2.05871000 rev/day\n"
    "Decay rate:      -3.0e-07 rev/day^2\n"
    "Epoch rev:           29878\n"
    "Checksum:          321\n"
    "\n"
    "satellite: OSCAR-7\n"
    "Epoch time:      98001.5\n"
    "Mean motion:      12.5 rev/day\n"
    "Catalog number:  43700\n";

// A "Satellite" line in any case opens a new entry, and the lines after it fill that entry until
// the next one. Units behind a number are passed over, and the Checksum line is accepted although
// its value is not compared with anything here.
TEST(VerboseElements, ReadsKeywordsInAnyCaseAndOrder) {
  Sandbox box;
  box.Write("kepler.dat", kVerbose);
  State& z = Load(box);
  EXPECT_EQ(z.Format, ElementFormat::Verbose);
  ASSERT_EQ(z.SatelliteLast, 1);
  const Satellite& a = z.SatelliteTable[0];
  EXPECT_STREQ(a.Name, "AO-10");
  EXPECT_EQ(a.CatalogNumber, 14129);
  EXPECT_EQ(a.EpochYear, 2026.0f);
  // Split like the two-line epoch: 26328.07876512 is year 26 and day 328.07876512.
  EXPECT_FLOAT_EQ(a.EpochDay, 328.07876512f);
  EXPECT_EQ(a.ElementSetNumber, 999);
  EXPECT_FLOAT_EQ(a.Inclination, 26.0103f);
  EXPECT_FLOAT_EQ(a.Raan, 193.6298f);
  EXPECT_FLOAT_EQ(a.Eccentricity, 0.5964937f);
  EXPECT_FLOAT_EQ(a.ArgOfPerigee, 159.2832f);
  EXPECT_FLOAT_EQ(a.MeanAnomaly, 241.9464f);
  EXPECT_FLOAT_EQ(a.MeanMotion, 2.05871f);
  EXPECT_FLOAT_EQ(a.DecayRate, -3.0e-7f);
  EXPECT_EQ(a.EpochRev, 29878.0f);
  const Satellite& b = z.SatelliteTable[1];
  EXPECT_STREQ(b.Name, "OSCAR-7");
  EXPECT_EQ(b.EpochYear, 1998.0f);
  EXPECT_EQ(b.CatalogNumber, 43700);
  EXPECT_EQ(b.Inclination, 0.0f);  // not given
  EXPECT_EQ(b.BeaconFrequency, 145000000.0f);
  EXPECT_EQ(a.Bstar, 0.0);  // the keyword format has no drag term
}

TEST(VerboseElements, ErrorsAndLimits) {
  Sandbox box;
  // The added line ends in CR LF, while the expected message ends in a plain line feed: the CR is
  // taken off before the line is quoted.
  box.Write("kepler.dat", std::string(kVerbose) + "Perigee height: 500 km\r\n");
  EXPECT_EQ(test::FatalMessage([&] { Load(box); }), " Could Not Match KeyWord Perigee height: 500 km\n");
  // A value before the first "Satellite" line has no entry to go to, so it ends the run.
  box.Write("kepler.dat", "Inclination: 98 deg\nSatellite: LATE\n");
  EXPECT_THROW(Load(box), FatalError);

  std::string many;
  // Runs to 1001, one more than the table holds, so the notice must name SAT1000 and the last name
  // is dropped.
  for (int i = 1; i <= kMaxSatellites + 1; ++i)
    many += "Satellite: SAT" + std::to_string(i) + "\nMean motion: 14 rev/day\n";
  box.Write("kepler.dat", many);
  State& z = Load(box);
  EXPECT_EQ(z.SatelliteLast, kMaxSatellites - 1);
  EXPECT_EQ(box.Output(), " Read in Maximum Number of Satellites 1000\n Last Satellite Read in is SAT1000\n");
}

// The keyword file reads every value by the number rule: a value that is not a finite
// number, or lies outside its range, stops the run with the line's number.
TEST(VerboseElements, EveryValueIsAFiniteNumberInItsRange) {
  struct Case {
    const char* line;
    const char* message;  // after " Line 2 of <path>" or " Cant read line 2 of <path>"
  };
  // The first group cannot be read as the number asked for: 1e40 is too large, "12.5deg" lacks the
  // blank before its unit, a catalog number takes no exponent, and the epoch "26" has no day. The
  // second group reads well but lies outside its range, as 26400.5 does with day 400.5.
  const Case cases[] = {
      {"Inclination: nan deg", "cant read"},
      {"Mean motion: 1e40 rev/day", "cant read"},
      {"Mean anomaly: 0x1A deg", "cant read"},
      {"RA of node: 12.5deg", "cant read"},
      {"Epoch rev:", "cant read"},
      {"Catalog number: 1e3", "cant read"},
      {"Epoch time: 2x328.5", "cant read"},
      {"Epoch time: 26", "cant read"},
      {"Inclination: 200 deg", ": the inclination must be from 0 to 180\n"},
      {"Arg of perigee: -361", ": the argument of perigee must be from -360 to 360\n"},
      {"Epoch time: 26400.5", ": the epoch day must be from 0 to 367\n"},
      {"Decay rate: 2 rev/day^2", ": the decay rate must be from -1 to 1\n"},
      {"Element set: 40000", ": the element set number must be from 0 to 32767\n"},
      {"Mean motion: -1", ": the mean motion must be from 0 to 100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("kepler.dat", std::string("Satellite: AO-10\n") + c.line + "\nMean motion: 2\n");
    const std::string path = box.DataDir() + "kepler.dat";
    // "cant read" is just a marker that selects the fixed message; the path in either text is
    // known only once the box exists.
    const std::string expected = std::string(c.message) == "cant read" ? " Cant read line 2 of " + path + "\n"
                                                                        : " Line 2 of " + path + c.message;
    EXPECT_EQ(test::FatalMessage([&] { Load(box); }), expected);
  }
}

// The shipped two-line sets written out in the keyword format, fields copied from their
// columns (blanks in names become '-', as a name there is one word).
std::string AsKeywordFile(const std::string& twoLine) {
  std::istringstream in(twoLine);
  std::string name, l1, l2, out;
  // Positions start at 0, so field(l1, 18, 14) is columns 19 to 32, the year and day of the epoch
  // together.
  auto field = [](const std::string& line, size_t from, size_t width) { return line.substr(from, width); };
  // Takes three lines at a time and stops at the first incomplete group, so the input may not
  // contain blank lines between sets.
  while (std::getline(in, name) && std::getline(in, l1) && std::getline(in, l2)) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name)
      if (c == ' ') c = '-';
    out += "Satellite: " + name + "\n";
    out += "Catalog number: " + field(l1, 2, 5) + "\n";
    out += "Epoch time:      " + field(l1, 18, 14) + "\n";
    out += "Element set:     " + field(l1, 64, 4) + "\n";
    out += "Inclination:     " + field(l2, 8, 8) + " deg\n";
    out += "RA of node:      " + field(l2, 17, 8) + " deg\n";
    // The two-line form implies the decimal point, so it has to be written out here.
    out += "Eccentricity:    0." + field(l2, 26, 7) + "\n";
    out += "Arg of perigee:  " + field(l2, 34, 8) + " deg\n";
    out += "Mean anomaly:    " + field(l2, 43, 8) + " deg\n";
    out += "Mean motion:     " + field(l2, 52, 11) + " rev/day\n";
    out += "Decay rate:      " + field(l1, 33, 10) + " rev/day^2\n";
    out += "Epoch rev:       " + field(l2, 63, 5) + "\n";
    out += "Checksum:        " + field(l2, 68, 1) + "\n\n";
  }
  return out;
}

// Checks the two readers against each other: the same elements in either format must give the same
// table. Separate boxes let both tables exist at once and keep nasa.dat from hiding kepler.dat.
TEST(VerboseElements, RealSetsLoadAsTheirTwoLineForm) {
  Sandbox twoLine, verbose;
  twoLine.Write("nasa.dat", test::AmateurElements());
  verbose.Write("kepler.dat", AsKeywordFile(test::AmateurElements()));
  State& a = Load(twoLine);
  State& b = Load(verbose);
  ASSERT_EQ(b.SatelliteLast, 56);
  EXPECT_EQ(verbose.Output(), "");
  for (int i = 0; i <= 56; ++i) {
    const Satellite& x = a.SatelliteTable[i];
    const Satellite& y = b.SatelliteTable[i];
    SCOPED_TRACE(x.Name);
    EXPECT_EQ(x.CatalogNumber, y.CatalogNumber);
    EXPECT_EQ(x.EpochYear, y.EpochYear);
    EXPECT_EQ(x.EpochDay, y.EpochDay);
    EXPECT_EQ(x.ElementSetNumber, y.ElementSetNumber);
    EXPECT_EQ(x.Inclination, y.Inclination);
    EXPECT_EQ(x.Raan, y.Raan);
    // Compared to within a few units in the last place, unlike its neighbours, because one file
    // implies the decimal point and the other writes it out. The drag term is not compared, since
    // the keyword format has none.
    EXPECT_FLOAT_EQ(x.Eccentricity, y.Eccentricity);
    EXPECT_EQ(x.ArgOfPerigee, y.ArgOfPerigee);
    EXPECT_EQ(x.MeanAnomaly, y.MeanAnomaly);
    EXPECT_EQ(x.MeanMotion, y.MeanMotion);
    EXPECT_EQ(x.DecayRate, y.DecayRate);
    EXPECT_EQ(x.EpochRev, y.EpochRev);
  }
}

// With both files present the two-line one is read and the keyword file ignored, though it is
// valid. Only when neither can be opened does the run stop, with both paths in the message.
TEST(ElementFiles, TwoLineFileWinsAndMissingBothIsFatal) {
  Sandbox box;
  box.Write("kepler.dat", kVerbose);
  box.Write("nasa.dat", test::ElementSets(1));
  State& z = Load(box);
  EXPECT_EQ(z.Format, ElementFormat::TwoLine);
  EXPECT_STREQ(z.SatelliteTable[0].Name, "OSCAR 7 (AO-7)");
  box.Remove("nasa.dat");
  box.Remove("kepler.dat");
  EXPECT_EQ(test::FatalMessage([&] { Load(box); }), std::string(" Cant open " + box.DataDir() + "nasa.dat or " + box.DataDir() + "kepler.dat: No such file or directory !!!\n"));
}

TEST(RevolutionCorrections, EveryNameWithThePrefixIsCorrected) {
  Sandbox box;
  box.Write("kepler.dat",
            "Satellite: AO-10\nMean motion: 2\nEpoch rev: 100\n"
            "Satellite: AO-13\nMean motion: 2\nEpoch rev: 200\n"
            "Satellite: FO-20\nMean motion: 12\nEpoch rev: 300\n");
  // Lines come in pairs, a name prefix and a correction. Case does not matter, so "ao-1" fits
  // AO-10 and AO-13, and the empty line before 10 is an empty prefix that fits every name.
  box.Write("revcor.dat", "ao-1\n1\r\nFO-20\n-5.0\n\n10\nAO-13\n1000");  // last line without line end
  State& z = Load(box);
  // Corrections add up instead of stopping at the first match: AO-10 gets 1 and 10 for 111, AO-13
  // also gets 1000 for 1211, and FO-20 gets -5 and 10 for 305.
  EXPECT_EQ(z.SatelliteTable[0].EpochRev, 100 + 1 + 10.0f);
  EXPECT_EQ(z.SatelliteTable[1].EpochRev, 200 + 1 + 10 + 1000.0f);
  EXPECT_EQ(z.SatelliteTable[2].EpochRev, 300 - 5 + 10.0f);
}

TEST(RevolutionCorrections, ACorrectionMustBeANumber) {
  Sandbox box;
  box.Write("kepler.dat", "Satellite: AO-10\nMean motion: 2\n");
  box.Write("revcor.dat", "AO-10\n1\nAO-10\none\n");
  EXPECT_EQ(test::FatalMessage([&] { Load(box); }), " Cant read line 4 of " + box.DataDir() + "revcor.dat\n");
}

}  // namespace
}  // namespace zeq
