#include "reports/prediction_row.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "reports/report_grid.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The scene with the block's header already printed, so that a call prints its row alone.
State& RowScene(Sandbox& box) {
  State& z = test::ReportScene(box);
  z.Report.StepCount = 1;
  PrintPredictionRow(z, z.Time.CurrentDayNumber);
  box.Output();
  z.Report.StepCount = 2;
  return z;
}

std::string RowText(Sandbox& box, State& z) {
  const size_t before = box.Output().size();
  PrintPredictionRow(z, z.Time.CurrentDayNumber);
  return box.Output().substr(before);
}

// Fixed columns: time (4), then az (" %4.0f"), el (" %4.0f"), range (" %7.0f"), squint
// (" %4.0f"), Doppler (" %+8.0f"), MA ("   %5.1f"), mode ("  %s") and sunlight (" %s").
TEST(PrintPredictionRow, Columns) {
  Sandbox box;
  State& z = RowScene(box);
  z.Look.Azimuth = static_cast<float>(123.4 * kDeg);
  z.Look.Elevation = static_cast<float>(-1.2 * kDeg);
  z.Look.Range = 1234.5f;
  z.Look.Squint = 45.5f;
  z.Look.RangeRate = 1.0f;
  z.Sat.MeanAnomalyNow = static_cast<float>(90 * kDeg);
  std::memcpy(z.Sun.EclipseStatus, "  +  ", 6);
  EXPECT_EQ(RowText(box, z), "    2351  123   -1    1235   46     -484    64.0  ---   +  \n");
}

// Each value prints as the nearest whole number (halves up), negative values too; never "-0".
TEST(PrintPredictionRow, RoundsToTheNearestAlsoBelowZero) {
  struct Case {
    double elevation;
    const char* shown;
  } cases[] = {{1.4, "   1"},  {1.5, "   2"},  {-0.4, "   0"}, {-0.5, "   0"},
               {-1.2, "  -1"}, {-1.6, "  -2"}, {-2.6, "  -3"}, {-89.5, " -89"}};
  Sandbox box;
  State& z = RowScene(box);
  for (const Case& c : cases) {
    z.Look.Elevation = static_cast<float>(c.elevation * kDeg);
    const std::string row = RowText(box, z);
    EXPECT_EQ(row.substr(13, 5), std::string(" ") + c.shown) << c.elevation << " [" << row << "]";
  }
  // A signed azimuth west of south: -167.2 prints -167 (cutting -166.7 toward zero gave -166).
  z.Look.Azimuth = static_cast<float>(-167.2 * kDeg);
  EXPECT_EQ(RowText(box, z).substr(8, 5), " -167");
}

// hhmm for steps of a minute or more, hhmmss below; a fractional start hour shows the
// real time of day, and a minute a hair under a whole one never shows second 60.
TEST(GridTime, MinutesOrSeconds) {
  struct Case {
    float hour, minute, step;
    const char* shown;
  } cases[] = {
      {14, 5, 5, "1405"},
      {14, 5.5f, 0.5f, "140530"},
      {0, 0, 0.5f, "000000"},
      {23, 59.5f, 0.5f, "235930"},
      {14, 4.9999995f, 1 / 6.0f, "140500"},
      {20.5f, 0, 60, "2030"},
      {11.5f, 30, 1, "1200"},
      {10.5f, 29.5f, 0.5f, "105930"},
  };
  Sandbox box;
  State& z = box.Prepare(0);
  for (const Case& c : cases) {
    z.Time.ClockHour = c.hour;
    z.Time.ClockMinute = c.minute;
    z.Report.StepMinutes = c.step;
    const size_t before = box.Output().size();
    PrintGridTime(z, z.ConsoleOut);
    EXPECT_EQ(box.Output().substr(before), c.shown) << c.hour << " " << c.minute;
  }
}

TEST(GridTime, StepsPerHour) {
  struct Case {
    double step;
    int count;
  } cases[] = {{1, 60}, {0.5, 120}, {7, 8}, {60, 1}, {90, 0}, {static_cast<float>(1 / 60.0), 3600},
               {static_cast<float>(7 / 60.0), 514}, {1440, 0}};
  for (const Case& c : cases) EXPECT_EQ(StepsPerHour(c.step), c.count) << c.step;
}

// The azel line of a satellite without S/N columns ends after the height.
TEST(PrintPredictionRow, AzelLine) {
  Sandbox box;
  State& z = RowScene(box);
  FILE* azel = std::tmpfile();
  z.Set.PlotFlag = 1;
  z.Report.AzelStream = azel;
  z.Report.StartDayNumber = static_cast<float>(z.Time.CurrentDayNumber - 1);
  z.Sat.SatPosition[0] = 0;
  z.Sat.SatPosition[1] = 6778;
  z.Sat.SatPosition[2] = 0;
  z.Sat.SatDistance = 6778;
  z.Look.Azimuth = static_cast<float>(123.4 * kDeg);
  z.Look.Elevation = static_cast<float>(-1.2 * kDeg);
  z.Time.ClockMinute = 52;
  RowText(box, z);
  char line[200] = {};
  std::rewind(azel);
  ASSERT_NE(std::fgets(line, sizeof line, azel), nullptr);
  EXPECT_STREQ(line, "     1.9944\t2352\t   123.4\t    -1.2\t  0.0000\t 90.0000\t       399.860\n");
  EXPECT_EQ(std::fgetc(azel), EOF);
  std::fclose(azel);
  z.Report.AzelStream = nullptr;
}

}  // namespace
}  // namespace zeq
