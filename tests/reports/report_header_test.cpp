#include "reports/report_header.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include "orbit/calendar.h"
#include "platform/fatal.h"
#include "reports/plot_run.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

constexpr double kDeg = 3.14159265358979323846 / 180.0;
const std::string kRule = std::string(70, '-') + "\n";

// Header values that come from the model, set by hand so that the text is exact.
void SetHeaderValues(State& z) {
  Satellite& s = z.Current();
  s.ElementSetNumber = 999;
  s.AttitudeLon = static_cast<float>(240 * kDeg);
  s.AttitudeLat = static_cast<float>(-5 * kDeg);
  s.BeaconFrequency = 145.81e6f;
  z.Sat.OrbitNumber = 59715;
  z.Sat.ArgPerigeeNow = static_cast<float>(73.4 * kDeg);
  z.Sat.RaanNow = static_cast<float>(-150.3 * kDeg);
  z.Sun.Illumination = 96.7f;
  z.Sun.SAZ = static_cast<float>(289.7 * kDeg);
  z.Sun.SEL = static_cast<float>(-39.0 * kDeg);
  ClockSnapshot& c = z.Snapshot;
  c.LocalYear = 126;
  c.LocalMonth = 10;
  c.LocalDay = 27;
  c.LocalHour = 6;
  c.LocalMinute = 5;
  c.LocalSecond = 4;
}

// The element epoch is 25 November 2026 03:19 UTC; "today" is 27 November.
const float kToday = DayNumber(2026, 11, 27);

const std::string kHeaderTop =
    "    " + kRule +
    "    Prediction Date : Friday November 27 2026    Amsat Day:  17862\n"
    "    Prediction For  : TEST\n"
    "    Performed on    : November 27 2026 06:05:04\n"
    "    Satellite       : ISS (Set:   999, Rev #: 59715, Age:   1.9 Days)\n"
    "    Illumination    : 96.7%  SAZ/SEL 289.7/-39.0 AP/RAAN 73.4/-150.3 \n"
    "    Alon/Alat       : 240.0/-5.0  Frequency: 145.8100 MHz \n"
    "    " + kRule;

TEST(PrintSeparator, SeventyDashes) {
  Sandbox box;
  State& z = box.Prepare(0);
  PrintSeparator(z.ConsoleOut);
  EXPECT_EQ(box.Output(), kRule);
}

TEST(PrintHeader, SingleSatelliteLayout) {
  Sandbox box;
  State& z = test::ReportScene(box);
  SetHeaderValues(z);
  z.Report.StepCount = 1;
  PrintHeader(z, 0, kToday);
  EXPECT_EQ(box.Output(), kHeaderTop +
                              "     UTC   Az   El   Range  Sqnt    Dopplr    MA  Mode  Sun    PRSL\n"
                              "    " + kRule);
}

// Option 1 names one other station, or counts them; steps under a minute widen the
// time column by two blanks in both layouts.
TEST(PrintHeader, TwoStationLayoutAndWideTimes) {
  struct Case {
    int16_t option;
    int16_t qthLast;
    float stepMinutes;
    const char* forLine;
    const char* titles;
  } cases[] = {
      {1, 1, 1, "    Prediction For  : W1AW\n",
       "                Local            |             Dx\n"
       "     UTC   Az   El   Range  Sqnt |  Az   El   Range  Sqnt   MA   Mde\n"},
      {1, 3, 1, "    Prediction For  :  3 Sites\n",
       "                Local            |             Dx\n"
       "     UTC   Az   El   Range  Sqnt |  Az   El   Range  Sqnt   MA   Mde\n"},
      {1, 1, 0.5f, "    Prediction For  : W1AW\n",
       "                Local              |             Dx\n"
       "     UTC     Az   El   Range  Sqnt |  Az   El   Range  Sqnt   MA   Mde\n"},
      {0, 0, 0.5f, "    Prediction For  : TEST\n",
       "     UTC     Az   El   Range  Sqnt    Dopplr    MA  Mode  Sun    PRSL\n"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    State& z = test::ReportScene(box);
    SetHeaderValues(z);
    z.QthLast = c.qthLast;
    std::snprintf(z.Qth[1].Name, sizeof z.Qth[1].Name, "W1AW");
    z.CurrentQth = c.option == 1 ? 1 : 0;
    z.Report.StepMinutes = c.stepMinutes;
    z.Report.StepCount = 1;
    PrintHeader(z, c.option, kToday);
    std::string expected = kHeaderTop;
    expected.replace(expected.find("    Prediction For  : TEST\n"), 27, c.forLine);
    EXPECT_EQ(box.Output(), expected + c.titles + "    " + kRule) << c.option << " " << c.qthLast;
  }
}

TEST(PrintHeader, UnknownOptionStopsAfterTheHeaderLines) {
  Sandbox box;
  State& z = test::ReportScene(box);
  SetHeaderValues(z);
  z.Report.StepCount = 1;
  EXPECT_EQ(test::FatalMessage([&] { PrintHeader(z, 2, kToday); }), " Cant match option 2 in PrintHeader\n");
  EXPECT_EQ(box.Output(), kHeaderTop);
}

// A block begins at the first row, on a new date and after an unprinted step; the step
// difference is taken in 16 bits, so the counter may wrap.
TEST(PrintHeader, NewBlockOnNewDateOrAfterAGap) {
  struct Call {
    int16_t stepCount;
    int dayOffset;
    bool header;
  } calls[] = {
      {1, 0, true},        // first row of the run
      {2, 0, false},       // the next step
      {3, 0, false},
      {5, 0, true},        // step 4 was not printed
      {6, 1, true},        // midnight: the next date, no gap
      {7, 1, false},
      {32767, 1, true},    // a long gap
      {-32768, 1, false},  // the counter wraps: still the next step
      {-32767, 1, false},
      {-32765, 1, true},
  };
  Sandbox box;
  State& z = test::ReportScene(box);
  const float day = z.Time.CurrentDayNumber;
  int headers = 0;
  for (const Call& c : calls) {
    z.Report.StepCount = c.stepCount;
    z.Time.CurrentDayNumber = static_cast<float>(day + c.dayOffset);
    PrintHeader(z, 0, kToday);
    size_t count = 0;
    const std::string out = box.Output();
    for (size_t at = out.find("Prediction Date"); at != std::string::npos; at = out.find("Prediction Date", at + 1))
      ++count;
    headers += c.header ? 1 : 0;
    EXPECT_EQ(static_cast<int>(count), headers) << "step " << c.stepCount;
  }
  EXPECT_EQ(z.Report.PlotFileNumber, -1) << "PlotFlag off: no plot file set";
  EXPECT_TRUE(std::filesystem::is_empty(box.WorkDir()));
}

// With PlotFlag on each header begins a set of three files; rsst holds the block's
// first point at once, azel and sbst their column titles.
TEST(PrintHeader, PlotFileSets) {
  for (int16_t ground : {0, 1}) {
    Sandbox box;
    State& z = test::ReportScene(box);
    z.Set.PlotFlag = 1;
    z.Set.GroundTrace = ground;
    z.Sat.SatPosition[0] = 0;
    z.Sat.SatPosition[1] = 6778;
    z.Sat.SatPosition[2] = 0;
    z.Sat.SatDistance = 6778;
    z.Look.Azimuth = static_cast<float>(123.45 * kDeg);
    z.Look.Elevation = static_cast<float>(10.5 * kDeg);
    z.Report.StepCount = 1;
    PrintHeader(z, 0, kToday);
    z.Report.StepCount = 3;
    z.Time.ClockMinute = 53;
    PrintHeader(z, 0, kToday);
    EXPECT_EQ(z.Report.PlotFileNumber, 1);
    FinishPlotRun(z);
    for (const char* name : {"azel0.dat", "azel1.dat"})
      EXPECT_EQ(box.ReadWork(name), "9\nTime\nHour/Minute\nAz\nEl\nLat\nLon\nAlt\nS/N B\nS/N S\n");
    for (const char* name : {"sbst0.dat", "sbst1.dat"}) EXPECT_EQ(box.ReadWork(name), "4\nLat\nLon\nAlt\nTime\n");
    const std::string height = ground ? "     0.000" : "   399.860";
    EXPECT_EQ(box.ReadWork("rsst0.dat"),
              "6\nTime\nAz\nEl\nLat\nLon\nAlt\n2351  123.45   10.50      0.000     90.000" + height + "\n");
    EXPECT_EQ(box.ReadWork("rsst1.dat"),
              "6\nTime\nAz\nEl\nLat\nLon\nAlt\n2353  123.45   10.50      0.000     90.000" + height + "\n");
  }
}

// A plot file that cannot be created is named once; the report goes on without plot
// files, and no part of the failed set is left behind.
TEST(PrintHeader, PlotFileThatCannotBeCreated) {
  Sandbox box;
  State& z = test::ReportScene(box);
  z.Set.PlotFlag = 1;
  std::filesystem::create_directory(box.WorkDir() + "sbst0.dat");
  for (int16_t step : {1, 3, 5}) {
    z.Report.StepCount = step;
    PrintHeader(z, 0, kToday);
  }
  const std::string out = box.Output();
  const std::string notice =
      " Cant create " + box.WorkDir() + "sbst0.dat: Is a directory: the report goes on without plot files\n";
  ASSERT_EQ(out.substr(0, notice.size()), notice);
  EXPECT_EQ(out.find(" Cant create", 1), std::string::npos) << "one notice";
  EXPECT_EQ(test::Lines(out).size(), 1 + 3 * 10u) << "three headers";
  FinishPlotRun(z);
  const auto left = test::DirectoryContents(box.WorkDir());
  ASSERT_EQ(left.size(), 1u) << "nothing of the set is left";
  EXPECT_EQ(left.begin()->first, "sbst0.dat");
}

}  // namespace
}  // namespace zeq
