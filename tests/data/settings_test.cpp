#include <gtest/gtest.h>

#include <cmath>

#include "data/loaders.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

State& ReadIni(Sandbox& box, const std::string& ini) {
  box.Write("zeq.ini", ini);
  State& z = box.Prepare(0);
  InitConstants(z);
  ReadSettings(z);
  return z;
}

TEST(Settings, ConvertsToWorkingUnits) {
  Sandbox box;
  State& z = ReadIni(box,
                     "10 minutes\n0.5\n0.25\n1\n1\n0\n145.9 2401.0\n2 3\n4.5 -1\n290 300\n100\n");
  EXPECT_FLOAT_EQ(z.Set.FindStep, 10.0f / 1440);
  EXPECT_NEAR(z.Set.FindAngleError, 0.0087266, 1e-7);
  EXPECT_FLOAT_EQ(z.Set.FindStepMinimum, 0.25f / 1440);
  EXPECT_EQ(z.Set.PlotFlag, 1);
  EXPECT_EQ(z.Set.SignedAzimuth, 1);
  EXPECT_EQ(z.Set.GroundTrace, 0);
  EXPECT_FLOAT_EQ(z.Set.FrequencyPair[1], 2401.0f);
  EXPECT_FLOAT_EQ(z.Set.BandwidthPair[0], 2.0f);
  EXPECT_FLOAT_EQ(z.Set.GainPair[1], -1.0f);
  EXPECT_FLOAT_EQ(z.Set.NoiseTemperaturePair[1], 300.0f);
  EXPECT_FLOAT_EQ(z.Set.SignalReductionDb, 20.0f);
}

TEST(Settings, CrLfLineEndsRead) {
  Sandbox box;
  State& z = ReadIni(box, "5\r\n1\r\n1\r\n0\r\n0\r\n1\r\n1 2\r\n1 1\r\n0 0\r\n290 290\r\n1\r\n");
  EXPECT_FLOAT_EQ(z.Set.FindStep, 5.0f / 1440);
  EXPECT_EQ(z.Set.GroundTrace, 1);
  EXPECT_FLOAT_EQ(z.Set.SignalReductionDb, 0.0f);
}

TEST(Settings, ImpossibleOrUnreadableValuesStopWithLineNumber) {
  const std::string good[] = {"10\n", "0.5\n", "0.5\n", "0\n", "0\n", "0\n",
                              "1 2\n", "1 1\n", "0 0\n", "290 290\n", "1\n"};
  struct Case {
    int line;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {1, "0\n", " Line 1 of %s must be above 0\n"},
      {1, "-3\n", " Line 1 of %s must be above 0\n"},
      {3, "0\n", " Line 3 of %s must be above 0\n"},
      {11, "0\n", " Line 11 of %s must be above 0\n"},
      {11, "-2\n", " Line 11 of %s must be above 0\n"},
      {2, "half\n", " Cant read line 2 of %s\n"},
      {7, "145.9\n", " Cant read line 7 of %s\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    std::string ini;
    for (int i = 0; i < 11; ++i) ini += (i + 1 == c.line) ? c.text : good[i];
    char expected[256];
    std::snprintf(expected, sizeof expected, c.message, (box.DataDir() + "zeq.ini").c_str());
    EXPECT_EQ(test::FatalMessage([&] { ReadIni(box, ini); }), expected) << "line " << c.line << " = " << c.text;
  }
}

TEST(Settings, ShortFileAndMissingFile) {
  Sandbox box;
  EXPECT_THROW(ReadIni(box, "10\n0.5\n0.5\n"), FatalError);
  box.Remove("zeq.ini");
  State& z = box.Prepare(0);
  InitConstants(z);
  EXPECT_EQ(test::FatalMessage([&] { ReadSettings(z); }), " Cant open " + box.DataDir() + "zeq.ini\n");
}

}  // namespace
}  // namespace zeq
