#include "reports/signal_to_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

// The link of the tests: Mode B at 145.9 MHz and Mode S at 2401 MHz, bandwidths 2500 Hz,
// gains 10 and 20 dB, receivers of 290 K and 150 K, a signal reduction ratio of 100.
void SetLink(State& z) {
  Settings& s = z.Set;
  s.FrequencyPair[0] = 145.9f;
  s.FrequencyPair[1] = 2401.0f;
  s.BandwidthPair[0] = s.BandwidthPair[1] = 2500.0f;
  s.GainPair[0] = 10.0f;
  s.GainPair[1] = 20.0f;
  s.NoiseTemperaturePair[0] = 290.0f;
  s.NoiseTemperaturePair[1] = 150.0f;
  s.SignalReductionDb = 20.0f;
}

// The estimate worked by hand from the formulas, in double.
double Sky(double f) { return std::exp(10.97 - 1.53 * std::log(f)); }
double Pattern(double squint) {
  return squint < 89.99 ? std::log10(std::cos(squint * 3.14159265358979323846 / 180.0)) : -4.7;
}
double HandModeB(double squint, double range, bool bo) {
  const double n = bo ? 0.1 : 1.5;
  const double loss = 20 * std::log10(145.9) + 32.4 + 20 * std::log10(range);
  const double signal = 10 * std::log(2 * n + 1) + (33.01 - 20) + 10 * n * Pattern(squint) + 10 - loss;
  const double noise = 10 * std::log10(Sky(145.9) + 290) - 198.79 + 10 * std::log10(2500.0);
  return signal - noise;
}
double HandModeS(double squint, double range) {
  const double loss = 20 * std::log10(2401.0) + 32.4 + 20 * std::log10(range);
  const double signal = (23.01 - 20) + 13.9794 + 120 * Pattern(squint) + 20 - loss;
  const double noise = 10 * std::log10(Sky(2401.0) + 150) - 198.79 + 10 * std::log10(2500.0);
  return signal - noise;
}

TEST(SkyNoiseTemperature, PowerLawOfTheFrequency) {
  EXPECT_NEAR(SkyNoiseTemperature(145.9f), std::exp(10.97) / std::pow(145.9, 1.53), 1e-3);
  EXPECT_NEAR(SkyNoiseTemperature(1.0f), std::exp(10.97), 0.01);
}

TEST(HasSignalToNoise, ByTheBeginningOfTheName) {
  for (const char* name : {"AO-13", "ao-13", "AO-130", "ao13sm", "AO13SM-B", "OSCAR10", "Oscar 10"})
    EXPECT_TRUE(HasSignalToNoise(name)) << name;
  for (const char* name : {"AO-10", "AO-1", "ao13", "OSCAR 1", "ISS", ""}) EXPECT_FALSE(HasSignalToNoise(name)) << name;
}

// The row shows S/N B in Mode B, S/N S in the second column in Mode S.., both in BS.,
// none in any other mode; the azel line always gets both (B as 0 outside Mode B).
TEST(PrintSignalToNoise, ColumnsByModeAgainstAHandComputation) {
  struct Case {
    const char* mode;
    double squint, range;
    bool showsB, showsS;
  } cases[] = {
      {"B", 30, 2000, true, false},    {"S..", 30, 2000, false, true}, {"BS.", 10, 38000, true, true},
      {"---", 30, 2000, false, false}, {"Bo", 20, 2000, true, false},  {"B", 0, 2000, true, false},
      {"B", 89.995, 2000, true, false}, {"BS.", 120, 2000, true, true}, {"S", 30, 2000, false, false},
  };
  for (const Case& c : cases) {
    Sandbox box;
    State& z = test::ReportScene(box);
    std::snprintf(z.Current().Name, kNameRoom, "AO-13");
    SetLink(z);
    z.Set.PlotFlag = 1;
    FILE* azel = std::tmpfile();
    z.Report.AzelStream = azel;
    std::snprintf(z.ActiveMode, sizeof z.ActiveMode, "%s", c.mode);
    z.Look.Squint = static_cast<float>(c.squint);
    z.Look.Range = static_cast<float>(c.range);
    PrintSignalToNoise(z, z.ReportStream);

    const std::string shown = box.Output();
    const double b = HandModeB(c.squint, c.range, c.mode[1] == 'o');
    const double s = HandModeS(c.squint, c.range);
    // Columns of 10 characters: " %8.2f "; S/N S alone keeps the second column.
    const size_t width = (c.showsB || c.showsS ? 10u : 0u) + (c.showsS ? 10u : 0u);
    ASSERT_EQ(shown.size(), width) << c.mode << " [" << shown << "]";
    if (c.showsB) {
      EXPECT_NEAR(std::atof(shown.substr(0, 10).c_str()), b, 0.006) << c.mode;
    }
    if (c.showsS) {
      EXPECT_NEAR(std::atof(shown.substr(10).c_str()), s, 0.006) << c.mode;
    }
    if (c.showsS && !c.showsB) {
      EXPECT_EQ(shown.substr(0, 11), std::string(11, ' '));
    }
    char line[100] = {};
    std::rewind(azel);
    ASSERT_NE(std::fgets(line, sizeof line, azel), nullptr);
    double azelB = -1, azelS = -1;
    ASSERT_EQ(std::sscanf(line, "\t%lf\t%lf", &azelB, &azelS), 2) << line;
    EXPECT_EQ(line[std::strlen(line) - 1], '\n');
    EXPECT_NEAR(azelB, c.mode[0] == 'B' ? b : 0.0, 0.006) << c.mode;
    EXPECT_NEAR(azelS, s, 0.006) << c.mode;
    std::fclose(azel);
    z.Report.AzelStream = nullptr;
  }
}

// From the squint limit on the pattern floor costs 70.5 dB in Mode B and 564 dB in Mode S;
// twice the range costs 6.02 dB in both.
TEST(EstimateSignalToNoise, SquintFloorAndRange) {
  Sandbox box;
  State& z = test::ReportScene(box);
  SetLink(z);
  std::snprintf(z.ActiveMode, sizeof z.ActiveMode, "BS.");
  z.Look.Range = 2000;
  z.Look.Squint = 0;
  const SignalToNoise onAxis = EstimateSignalToNoise(z);
  z.Look.Squint = 89.995f;  // a float of 89.99 lies a hair below the limit
  const SignalToNoise floor = EstimateSignalToNoise(z);
  EXPECT_NEAR(onAxis.modeB - floor.modeB, 70.5, 0.01);
  EXPECT_NEAR(onAxis.modeS - floor.modeS, 564, 0.01);
  z.Look.Squint = 0;
  z.Look.Range = 4000;
  const SignalToNoise far = EstimateSignalToNoise(z);
  EXPECT_NEAR(onAxis.modeB - far.modeB, 6.02, 0.01);
  EXPECT_NEAR(onAxis.modeS - far.modeS, 6.02, 0.01);
}

TEST(PrintSignalToNoise, NothingForOtherSatellites) {
  Sandbox box;
  State& z = test::ReportScene(box);
  std::snprintf(z.Current().Name, kNameRoom, "AO-10");
  SetLink(z);
  z.Set.PlotFlag = 1;
  FILE* azel = std::tmpfile();
  z.Report.AzelStream = azel;
  std::snprintf(z.ActiveMode, sizeof z.ActiveMode, "BS.");
  PrintSignalToNoise(z, z.ReportStream);
  EXPECT_EQ(box.Output(), "");
  EXPECT_EQ(std::ftell(azel), 0);
  std::fclose(azel);
  z.Report.AzelStream = nullptr;
}

}  // namespace
}  // namespace zeq
