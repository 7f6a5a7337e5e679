/*
 * Feeds small mode.dat texts to LoadModes and checks the beacon, attitude and phase schedule that
 * end up in the State. Most tests go through Load, which writes the data files into a Sandbox and
 * then runs the loaders in order. Satellites are checked by index, and the indices follow the
 * order of kepler.dat: 0 is AO-13, 1 is AO-10, 2 is FO-29. Unusable input is checked by the text
 * of the fatal message, a missing file by the text the box collects as output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// LoadModes has to come after LoadElementSets, because a block is matched against the names
// already in the satellite table.
State& Load(Sandbox& box, const std::string& modes) {
  box.Write("kepler.dat",
            "Satellite: AO-13\nMean motion: 2\n"
            "Satellite: AO-10\nMean motion: 2\n"
            "Satellite: FO-29\nMean motion: 13\n");
  box.Write("mode.dat", modes);
  State& z = box.Prepare(0);
  InitConstants(z);
  LoadElementSets(z);
  LoadModes(z);
  return z;
}

// Covers how blocks are told apart: the keyword in any case, CR LF line ends, text before the
// first block, and a block whose satellite is not in the table. The lines under UNKNOWN must not
// fall to FO-29, the block before it; its beacon of 435.6 MHz and its ModeCount of 0 below show
// that they do not.
TEST(Modes, BlocksSetBeaconAttitudeAndSchedule) {
  Sandbox box;
  State& z = Load(box,
                  "header text before any block\n"
                  "satellite: ao-13B\n"
                  "145.8 240 -5\n"
                  "  0 50 B\n"
                  " 50 256 JL\n"
                  "SATELLITE: FO-29\r\n"
                  "435.6 0 0\r\n"
                  "Satellite: UNKNOWN\n"
                  "1 2 3\n"
                  "0 256 X\n");
  // The block says "ao-13B", yet it reaches AO-13: case is ignored and the table's whole name
  // begins the block's name.
  const Satellite& ao13 = z.SatelliteTable[0];
  EXPECT_FLOAT_EQ(ao13.BeaconFrequency, 145.8e6f);
  EXPECT_EQ(ao13.AttitudeKnown, 1);
  // The file gives the angles in degrees and the table holds radians: 240 becomes about 4.18879
  // and -5 about -0.08727.
  EXPECT_NEAR(ao13.AttitudeLon, 240 * M_PI / 180, 1e-6);
  EXPECT_NEAR(ao13.AttitudeLat, -5 * M_PI / 180, 1e-6);
  ASSERT_EQ(ao13.ModeCount, 2);
  EXPECT_EQ(z.Modes[0][0].PhaseStart, 0);
  EXPECT_EQ(z.Modes[0][0].PhaseEnd, 50);
  EXPECT_STREQ(z.Modes[0][0].ModeName, "B");
  EXPECT_EQ(z.Modes[0][1].PhaseStart, 50);
  EXPECT_EQ(z.Modes[0][1].PhaseEnd, 256);
  EXPECT_STREQ(z.Modes[0][1].ModeName, "JL");

  const Satellite& fo29 = z.SatelliteTable[2];
  EXPECT_FLOAT_EQ(fo29.BeaconFrequency, 435.6e6f);
  // An attitude of 0 0 counts as not known, although the beacon on the same line is still taken.
  EXPECT_EQ(fo29.AttitudeKnown, 0);
  EXPECT_EQ(fo29.ModeCount, 0);
  // Without mode lines the first slot holds the placeholder "---" while ModeCount stays 0, so the
  // count alone tells whether there is a schedule.
  EXPECT_STREQ(z.Modes[2][0].ModeName, "---");

  const Satellite& ao10 = z.SatelliteTable[1];  // named by no block
  // The default beacon, 145 MHz held in Hz.
  EXPECT_EQ(ao10.BeaconFrequency, 145e6f);
  EXPECT_EQ(ao10.ModeCount, 0);
}

// The beacon line of the later block wins, but its modes go on behind those of the earlier one: A
// keeps slot 0 and B gets slot 1. The attitude changes from 0 0 to 1 0, so one angle other than
// zero is enough to make it known.
TEST(Modes, SecondBlockAppendsAndOverwritesBeacon) {
  Sandbox box;
  State& z = Load(box, "satellite: AO-10\n145 0 0\n0 10 A\nsatellite: AO-10\n435 1 0\n10 20 B\n");
  EXPECT_FLOAT_EQ(z.SatelliteTable[1].BeaconFrequency, 435e6f);
  EXPECT_EQ(z.SatelliteTable[1].AttitudeKnown, 1);
  ASSERT_EQ(z.SatelliteTable[1].ModeCount, 2);
  EXPECT_STREQ(z.Modes[1][1].ModeName, "B");
}

// A beacon keeps the digits it was typed with: 10489.55 MHz is not 10489.5498 MHz.
TEST(Modes, BeaconPrintsAsRead) {
  Sandbox box;
  box.WriteStandardFiles(test::ReadSourceFile("sample/zeq/nasa.dat"));
  box.Write("mode.dat", "satellite: AO-07\n10489.55 0 0\nsatellite: AO-10\n145.8 0 0\n");
  const test::RunResult r = box.Run({"d"}, 0);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find(" 10489.5500 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  145.8000 "), std::string::npos) << r.out;
  // Compared exactly, since a float would not do here: near 10489.55 MHz its steps are 1024 Hz, so
  // it would hold 10489549824 Hz and print 10489.5498.
  EXPECT_EQ(box.Last().SatelliteTable[0].BeaconFrequency, 10489.55e6);
}

TEST(Modes, SixteenModesFitASeventeenthStops) {
  std::string block = "satellite: FO-29\n435 0 0\n";
  // The sixteen phase ranges run 0 to 16, 16 to 32 and so on up to 240 to 256, so each is valid
  // and only their number is tested.
  for (int i = 0; i < 16; ++i) block += std::to_string(i * 16) + " " + std::to_string(i * 16 + 16) + " M\n";
  Sandbox box;
  EXPECT_EQ(Load(box, block).SatelliteTable[2].ModeCount, 16);
  // The added line is a valid mode in itself; it stops the run only because it is the seventeenth.
  EXPECT_EQ(test::FatalMessage([&] { Load(box, block + "0 256 X\n"); }), std::string(" Too many modes specified for FO-29\n"));
}

// Every line of a block is read whole: a beacon line or a mode line that is not what the
// format describes stops the run with its number.
TEST(Modes, UnusableLinesStopWithTheirNumber) {
  struct Case {
    const char* beacon;
    const char* mode;    // the block's only mode line, or none
    const char* wanted;  // completes " Line N of <path> must be "; none: " Cant read line N of <path>"
  };
  const char* const kBeacon =
      "a beacon from 0.01 to 300000 MHz, an alon from -360 to 360 and an alat from -90 to 90 (degrees)";
  const char* const kPhases = "a start phase and an end phase from 0 to 256 and a mode name";
  // Two kinds of failure are kept apart. Text that does not read as the expected fields, such as
  // "nan" or a missing alat, gives "Cant read"; fields that read but lie outside their range give
  // "must be" with the range. "1000 2000 X" belongs to the first kind, "0 300 B" to the second.
  const Case cases[] = {
      {"1e400 0 0", nullptr, nullptr},
      {"nan 0 0", nullptr, nullptr},
      {"", nullptr, nullptr},
      {"   ", nullptr, nullptr},
      {"145.8 240", nullptr, nullptr},
      {"145.8MHz 0 0", nullptr, nullptr},
      {"0 0 0", nullptr, kBeacon},
      {"300001 0 0", nullptr, kBeacon},
      {"145.8 361 0", nullptr, kBeacon},
      {"145.8 0 -91", nullptr, kBeacon},
      {"145.8 0 0", "abc", nullptr},
      {"145.8 0 0", "0 256", nullptr},
      {"145.8 0 0", "1000 2000 X", nullptr},
      {"145.8 0 0", "0 300 B", kPhases},
      {"145.8 0 0", "-1 10 B", kPhases},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.beacon) + " / " + (c.mode ? c.mode : ""));
    Sandbox box;
    std::string block = std::string("satellite: AO-10\n") + c.beacon + "\n";
    if (c.mode) block += std::string(c.mode) + "\n";
    const std::string line = c.mode ? "3" : "2";
    const std::string path = box.DataDir() + "mode.dat";
    const std::string expected = c.wanted ? " Line " + line + " of " + path + " must be " + c.wanted + "\n"
                                          : " Cant read line " + line + " of " + path + "\n";
    EXPECT_EQ(test::FatalMessage([&] { Load(box, block); }), expected);
  }
}

TEST(Modes, RangeEndsAndFormatWidths) {
  Sandbox box;
  // Both ends of each beacon and attitude range must be accepted. The mode lines try a name that
  // is too long, a name set directly against the end phase, an empty line inside the block, and a
  // start phase above the end phase.
  State& z = Load(box,
                  "satellite: AO-10\n0.01 -360 90\n0 256 LEOP\n 10 20B\n\n256 0 x\n"
                  "satellite: FO-29\n300000 360 -90\n");
  const Satellite& ao10 = z.SatelliteTable[1];
  EXPECT_FLOAT_EQ(ao10.BeaconFrequency, 10000.0f);
  // Three and not four: the empty line adds no mode and does not end the block, as "256 0 x" after
  // it still counts.
  ASSERT_EQ(ao10.ModeCount, 3);
  EXPECT_STREQ(z.Modes[1][0].ModeName, "LEO");  // up to three characters
  EXPECT_EQ(z.Modes[1][1].PhaseEnd, 20);
  EXPECT_STREQ(z.Modes[1][1].ModeName, "B");
  EXPECT_EQ(z.Modes[1][2].PhaseStart, 256);
  EXPECT_FLOAT_EQ(z.SatelliteTable[2].BeaconFrequency, 300000e6f);
}

TEST(Modes, MissingFileIsANotice) {
  Sandbox box;
  // The loaders are called by hand here, because Load would write a mode.dat.
  box.Write("kepler.dat", "Satellite: AO-13\nMean motion: 2\n");
  State& z = box.Prepare(0);
  InitConstants(z);
  LoadElementSets(z);
  LoadModes(z);
  std::string expected = " ";
  expected += box.DataDir();
  expected += "mode.dat not found......use default data\n";
  EXPECT_EQ(box.Output(), expected);
}

}  // namespace
}  // namespace zeq
