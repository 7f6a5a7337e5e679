// Commands j and J on a sandbox: the attitude of a date, today's sun angle and the
// forecast rows in the report and in atthis.dat.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orbit/propagate.h"
#include "platform/clock.h"
#include "tests/orbit/orbit_fixture.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

constexpr double kPi = 3.14159265358979323846;

// "Today" of the command tests, and the Sun's geocentric apparent right ascension and
// declination then (deg), from PyEphem 4.1.4 (tests/sky/make_sky_fixture.py).
const std::time_t kToday = UtcInstant(2026, 6, 21, 0, 0, 0);
constexpr double kSunRightAscension = 89.6355;
constexpr double kSunDeclination = 23.4375;
constexpr int kTodayDayOfYear = 172;  // 21 June 2026

// A two-line element set (columns as in the element files).
std::string ElementSet(const char* name, int epochYear2, double epochDay, double inclination, double raan,
                       double argOfPerigee, double meanMotion) {
  char line1[80], line2[80];
  std::snprintf(line1, sizeof line1, "1 99999U 00000A   %02d%012.8f  .00000000  00000-0  00000-0 0  9990",
                epochYear2, epochDay);
  std::snprintf(line2, sizeof line2, "2 99999 %8.4f %8.4f 0001000 %8.4f %8.4f %11.8f%5d0", inclination, raan,
                argOfPerigee, 0.0, meanMotion, 100);
  return std::string(name) + "\n" + line1 + "\n" + line2 + "\n";
}

// A satellite whose orbit-plane frame is the celestial frame today (inclination, node
// and perigee 0, epoch today at 0h): its attitude is the right ascension and
// declination of the spin axis.
std::string CelestialPlane() { return ElementSet("PLANE", 26, kTodayDayOfYear, 0, 0, 0, 14); }
// A satellite whose node and perigee drift some degrees a day.
std::string Drifting() { return ElementSet("DRIFT", 26, kTodayDayOfYear - 100.25, 30, 120, 200, 14); }

struct Today {
  double alat = NAN, alon = NAN, sunAngle = NAN, illumination = NAN;
};

Today ParseToday(const std::string& out) {
  Today t;
  const size_t at = out.find(" Current Attitude:");
  if (at != std::string::npos) {
    std::sscanf(out.c_str() + at, " Current Attitude: Alat/Alon %lf/%lf Sun Angle = %lf Illum = %lf", &t.alat,
                &t.alon, &t.sunAngle, &t.illumination);
  }
  return t;
}

std::string Text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

// j on the satellite whose plane is the celestial frame: the Sun against known axes.
TEST(CurrentAttitude, SunAngleAndIlluminationAgainstTheSun) {
  struct Case {
    const char* what;
    double alon, alat;  // typed
    double shownAlon, shownAlat, sunAngle, illumination;
  } cases[] = {
      {"axis at the Sun", kSunRightAscension, kSunDeclination, kSunRightAscension, kSunDeclination, 90, 0},
      {"axis at right angles to the Sun", kSunRightAscension + 90, 0, kSunRightAscension + 90, 0, 0, 100},
      {"axis away from the Sun", kSunRightAscension - 180, -kSunDeclination, kSunRightAscension + 180,
       -kSunDeclination, -90, 0},
      // At the pole the longitude means nothing.
      {"axis at the celestial pole", 30, 90, NAN, 90, kSunDeclination, 100 * std::cos(kSunDeclination * kPi / 180)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.WriteStandardFiles(CelestialPlane());
    const test::RunResult r = box.Run({"j", "PLANE"}, kToday, Text(c.alon) + " " + Text(c.alat) + "\n6 21 2026\n");
    ASSERT_EQ(r.status, 0) << r.out;
    const Today t = ParseToday(r.out);
    if (!std::isnan(c.shownAlon)) {
      EXPECT_NEAR(t.alon, c.shownAlon, 0.051);
    }
    EXPECT_NEAR(t.alat, c.shownAlat, 0.051);
    EXPECT_NEAR(t.sunAngle, c.sunAngle, 0.051);
    EXPECT_NEAR(t.illumination, c.illumination, 0.051);
  }
}

TEST(CurrentAttitude, AnAttitudeGivenForTodayComesBackUnchanged) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"240 -5", "  -5.0/ 240.0"},
      {"-5 10", "  10.0/ 355.0"},  // longitude shown from 0 to 360
      {"123.4 56.7", "  56.7/ 123.4"},
      {"-180 -89", " -89.0/ 180.0"},
  };
  for (const Case& c : cases) {
    Sandbox box;
    box.WriteStandardFiles(Drifting());
    const test::RunResult r = box.Run({"j", "DRIFT"}, kToday, std::string(c.typed) + "\n6 21 2026\n");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string(" Current Attitude: Alat/Alon ") + c.shown + " Sun Angle = "), std::string::npos)
        << c.typed << "\n" << r.out;
  }
}

TEST(CurrentAttitude, DialogueAsksAgainUntilTheNumbersHold) {
  Sandbox box;
  box.WriteStandardFiles(Drifting());
  const std::string input =
      "240\n240 -5 7\nabc\n400 0\n240 -5\n"  // one number, three, text, out of range
      "1 24\n13 1 2026\n1 24 1994 (AO-10)\n";  // two numbers, month 13, then the rest dropped
  const test::RunResult r = box.Run({"j", "DRIFT"}, kToday, input);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string attitude = " Initial Attitude <Alon Alat> (AO-10   240 -5): ";
  const std::string attitudeWanted =
      " Attitude: Alon (-360 to 360) and Alat (-90 to 90) in degrees, e.g. 240 -5\n";
  const std::string date = " Date above data valid for (AO-10  1 24 1994): ";
  const std::string dateWanted = " Date: month (1-12), day (1-31) and year (1901-2099), e.g. 1 24 1994\n";
  std::string expected = " Matched your input as DRIFT\n";
  for (int i = 0; i < 4; ++i) expected += attitude + attitudeWanted;
  expected += attitude;
  for (int i = 0; i < 2; ++i) expected += date + dateWanted;
  expected += date;
  const size_t matched = r.out.find(" Matched");
  ASSERT_NE(matched, std::string::npos) << r.out;
  EXPECT_EQ(r.out.substr(matched, expected.size()), expected);
  EXPECT_NE(r.out.find(" Current Attitude: "), std::string::npos);
}

TEST(CurrentAttitude, EndOfInputStops) {
  Sandbox box;
  box.WriteStandardFiles(Drifting());
  for (const char* input : {"", "240 -5\n1 24\n"}) {
    const test::RunResult r = box.Run({"j", "DRIFT"}, kToday, input);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out.substr(r.out.size() - 25), " No answer: end of input\n") << input;
  }
}

// J lines: the report row and the plot line.
struct ForecastRow {
  std::string month;
  int day = 0, year = 0;
  double amsatDay = 0, alat = 0, alon = 0, sunAngle = 0, illumination = 0;
};

// Report rows: month name (9 columns), day, year, then the five values of the plot lines.
std::vector<ForecastRow> ReportRows(const std::string& text) {
  std::vector<ForecastRow> rows;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // On the console the first row follows the file name prompt.
    const size_t prompt = line.find("screen: ");
    if (prompt != std::string::npos) line.erase(0, prompt + 8);
    char month[16];
    ForecastRow r;
    if (std::sscanf(line.c_str(), " %15s %d %d %lf %lf %lf %lf %lf", month, &r.day, &r.year, &r.amsatDay, &r.alat,
                    &r.alon, &r.sunAngle, &r.illumination) != 8)
      continue;
    r.month = month;
    rows.push_back(r);
  }
  return rows;
}

using test::Lines;

constexpr const char* kPlotHeader = "5\nAmsat Day\nAlat\nAlon\nSun Angle\nIllumination\n";
constexpr const char* kHeadings = "        Date         Amsat   Alat   Alon   SunAng  Illu\n";

TEST(AttitudeForecast, TenDaysStepOneGivesElevenRowsInTheReportAndThePlotFile) {
  Sandbox box;
  box.WriteStandardFiles(Drifting());
  const test::RunResult r = box.Run({"J", "DRIFT"}, kToday, "240 -5\n6 21 2026\n10\n1\natt.txt\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string report = box.ReadWork("att.txt");
  ASSERT_EQ(report.substr(0, std::strlen(kHeadings)), kHeadings);
  const std::vector<ForecastRow> rows = ReportRows(report);
  ASSERT_EQ(rows.size(), 11u) << report;
  EXPECT_TRUE(ReportRows(r.out).empty()) << "the rows go to the file only";

  // Today and the ten days after; the first row is today's attitude as given.
  const std::vector<std::string> reportLines = Lines(report);
  const std::string plot = box.ReadWork("atthis.dat");
  ASSERT_EQ(plot.substr(0, std::strlen(kPlotHeader)), kPlotHeader);
  const std::vector<std::string> plotLines = Lines(plot);
  ASSERT_EQ(plotLines.size(), 6u + 11u);
  const double amsatToday = 17703;  // 21 June 2026 is the 17703rd day after 1 January 1978
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(rows[i].month, i < 10 ? "June" : "July") << i;
    EXPECT_EQ(rows[i].day, i < 10 ? 21 + i : 1) << i;
    EXPECT_EQ(rows[i].year, 2026);
    EXPECT_EQ(rows[i].amsatDay, amsatToday + i);
    // The plot line is the report row without its date.
    EXPECT_EQ(reportLines[1 + i].substr(18), plotLines[6 + i]) << i;
    EXPECT_EQ(plotLines[6 + i].size(), 37u);
  }
  EXPECT_EQ(rows[0].alat, -5.0);
  EXPECT_EQ(rows[0].alon, 240.0);
  EXPECT_NE(rows[10].alon, 240.0) << "the orbit plane turns under the fixed axis";
}

// The celestial pole, fixed in space, stays at the inclination from the orbit normal
// while the node drifts: quoted in the turning plane it keeps latitude 90 - i, and its
// longitude follows the perigee, 90 - argument of perigee.
TEST(AttitudeForecast, TheCelestialPoleKeepsItsLatitudeAsThePlaneTurns) {
  Sandbox box;
  box.WriteStandardFiles(Drifting());  // inclination 30, epoch 100.25 days ago
  ASSERT_EQ(box.Run({"j", "DRIFT"}, kToday, "0 0\n6 21 2026\n").status, 0);
  const Satellite s = box.Last().SatelliteTable[0];  // prepared: radians, radians a day
  const double dpr = 180 / kPi;
  const double epochDays = 100.25;
  auto poleLongitude = [&](double days) {
    const double alon = std::fmod(90 - (s.ArgOfPerigee + s.PerigeeRate * days) * dpr, 360);
    return alon < 0 ? alon + 360 : alon;
  };
  const test::RunResult r =
      box.Run({"J", "DRIFT"}, kToday, Text(poleLongitude(epochDays)) + " 60\n6 21 2026\n20\n5\n\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<ForecastRow> rows = ReportRows(r.out);
  ASSERT_EQ(rows.size(), 5u) << r.out;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].alat, 60, 0.051) << i;
    EXPECT_NEAR(std::remainder(rows[i].alon - poleLongitude(epochDays + 5.0 * i), 360), 0, 0.051) << i;
  }
  EXPECT_GT(std::fabs(std::remainder(rows[4].alon - rows[0].alon, 360)), 10) << "the perigee moves";
  // An axis at the pole sees the Sun at its declination.
  EXPECT_NEAR(rows[0].sunAngle, kSunDeclination, 0.051);
}

struct Span {
  const char* name;
  const char* days;
  const char* step;
  std::vector<std::string> dates;  // "day amsat-day" of every row
};
void PrintTo(const Span& c, std::ostream* os) { *os << c.name; }

class ForecastSpan : public ::testing::TestWithParam<Span> {};

TEST_P(ForecastSpan, RowsFollowTheStep) {
  const Span& c = GetParam();
  Sandbox box;
  box.WriteStandardFiles(Drifting());
  const test::RunResult r =
      box.Run({"J", "DRIFT"}, kToday, std::string("240 -5\n6 21 2026\n") + c.days + "\n" + c.step + "\n\n");
  ASSERT_EQ(r.status, 0) << r.out;
  std::vector<std::string> dates;
  for (const ForecastRow& row : ReportRows(r.out)) {
    char text[48];
    std::snprintf(text, sizeof text, "%d %.1f", row.day, row.amsatDay);
    dates.push_back(text);
  }
  EXPECT_EQ(dates, c.dates);
  EXPECT_EQ(Lines(box.ReadWork("atthis.dat")).size(), 6 + c.dates.size());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ForecastSpan,
    ::testing::Values(
        Span{"ZeroDaysIsToday", "0", "1", {"21 17703.0"}},
        Span{"EmptyDaysIsToday", "", "1", {"21 17703.0"}},
        Span{"NegativeDaysIsNothing", "-3", "1", {}},
        // A half-day row keeps the date of its day.
        Span{"HalfDays", "1", "0.5", {"21 17703.0", "21 17703.5", "22 17704.0"}},
        // Steps far below the resolution of a float day number still advance.
        Span{"TenthsOfADay", "0.3", "0.1", {"21 17703.0", "21 17703.1", "21 17703.2", "21 17703.3"}},
        Span{"StepBeyondTheSpan", "2", "3", {"21 17703.0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AttitudeForecast, AZeroOrNegativeStepIsAskedAgain) {
  Sandbox box;
  box.WriteStandardFiles(Drifting());
  const test::RunResult r = box.Run({"J", "DRIFT"}, kToday, "240 -5\n6 21 2026\n2\n0\n-1\n\nx\n1\n\n");
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string asked = " Step Size (Days):  Step size: a number of days from 0.001 to 36500\n";
  size_t count = 0;
  for (size_t at = r.out.find(asked); at != std::string::npos; at = r.out.find(asked, at + 1)) ++count;
  EXPECT_EQ(count, 4u) << r.out;
  EXPECT_EQ(ReportRows(r.out).size(), 3u);
}

TEST(AttitudeForecast, FileErrors) {
  struct Case {
    const char* what;
    const char* file;                       // the answer to the file name prompt
    std::function<void(Sandbox&)> arrange;  // before the run
    int status;
    const char* message;  // printed once (the work directory for %s); the last output when fatal
    int consoleRows;
  };
  const Case cases[] = {
      {"report file that cannot be opened", "nodir/att.txt", [](Sandbox&) {}, 255,
       "Can't open file %snodir/att.txt: No such file or directory\n", 0},
      {"plot file that cannot replace a directory", "",
       [](Sandbox& b) { std::filesystem::create_directory(b.WorkDir() + "atthis.dat"); }, 0,
       " Cant write %satthis.dat: Is a directory: the forecast is not plotted\n", 3},
      {"report file that cannot be written", "full",
       [](Sandbox& b) { std::filesystem::create_symlink("/dev/full", b.WorkDir() + "full"); }, 255,
       " Cant write %sfull: No space left on device\n", 0},
      {"plot file that cannot be written", "",
       [](Sandbox& b) { std::filesystem::create_symlink("/dev/full", b.WorkDir() + "atthis.dat"); }, 0,
       " Cant write %satthis.dat: No space left on device: the forecast is not plotted\n", 3},
      // The report under the plot file's name would lose one of the two.
      {"report named as the plot file", "atthis.dat", [](Sandbox&) {}, 255,
       " Cant write %satthis.dat: it is the plot file of this forecast\n", 0},
      {"report named as the plot file by another path", "./atthis.dat", [](Sandbox&) {}, 255,
       " Cant write %s./atthis.dat: it is the plot file of this forecast\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.WriteStandardFiles(Drifting());
    c.arrange(box);
    const test::RunResult r =
        box.Run({"J", "DRIFT"}, kToday, std::string("240 -5\n6 21 2026\n2\n1\n") + c.file + "\n");
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_EQ(ReportRows(r.out).size(), static_cast<size_t>(c.consoleRows));
    char message[256];
    std::snprintf(message, sizeof message, c.message, box.WorkDir().c_str());
    const size_t at = r.out.find(message);
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_EQ(at, r.out.rfind(message));
    if (c.status != 0) {
      EXPECT_EQ(at + std::strlen(message), r.out.size());
    }
  }
}

}  // namespace
}  // namespace zeq
