/*
 * Compares the computed Sun and Moon with reference rows, and checks the signed azimuth, the
 * Moon's distance range and the printed line. Most tests go through ComputeSky, which sets the
 * clock, advances a SkyClock and then updates the Sun before the Moon. The results are read back
 * from SunPosition and MoonPosition in the State, so the station must be prepared first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "orbit/calendar.h"
#include "orbit/observer.h"
#include "sky/moon.h"
#include "sky/sun_position.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

struct Instant {
  int year, month, day, hour, minute, second;  // UTC
};

// Topocentric apparent azimuth and elevation (deg, no refraction) and geocentric
// distance (km) of the Sun and the Moon, from PyEphem 4.1.4 (Debian's python3-ephem),
// printed by tests/sky/make_sky_fixture.py.
struct Reference {
  Instant at;
  float latitude, longitude, altitude;  // deg north, deg east, m
  double sunAzimuth, sunElevation, sunDistance;
  double moonAzimuth, moonElevation, moonDistance;
};
// Rows come in pairs, one instant seen from two stations; the distances are geocentric and
// therefore equal within a pair.
const Reference kEphemeris[] = {
    {{2021, 3, 20, 12, 0, 0}, 40.0, -90.0, 200.0, 88.7790, -1.3961, 148989322, 11.7226, -26.6565, 402218},
    {{2021, 3, 20, 12, 0, 0}, -34.0, 151.0, 50.0, 226.9239, -45.4081, 148989322, 298.8125, -0.4188, 402218},
    {{2026, 11, 25, 6, 30, 0}, 40.0, -90.0, 200.0, 28.7218, -68.6693, 147677484, 186.9786, 76.6578, 359676},
    {{2026, 11, 25, 6, 30, 0}, -34.0, 151.0, 50.0, 261.6573, 26.1417, 147677484, 79.4266, -37.0862, 359676},
    {{2035, 7, 1, 18, 45, 30}, 40.0, -90.0, 200.0, 210.5075, 70.9292, 152094733, 262.7823, 27.4021, 365921},
    {{2035, 7, 1, 18, 45, 30}, -34.0, 151.0, 50.0, 79.5590, -27.5564, 152094733, 58.5262, 18.6895, 365921},
};

double Hours(const Instant& t) { return t.hour + t.minute / 60.0 + t.second / 3600.0; }

// The Sun and the Moon at `now` on a display time base that started `daysBefore` earlier.
void ComputeSky(State& z, const Instant& now, double daysBefore = 0, int16_t print = 0) {
  // Set once just to read the instant back as a day number and fraction, from which the start is
  // derived.
  test::SetInstant(z, now.year, now.month, now.day, Hours(now));
  const double nowDays = static_cast<double>(z.Time.CurrentDayNumber) + z.Time.CurrentDayFraction;
  const double startDays = nowDays - daysBefore;
  SkyClock sky;
  // Splitting with floor keeps the fraction in [0, 1) when the subtraction crosses midnight: 06:30
  // less 40 days 7 hours gives the day 41 earlier and a fraction of 0.979.
  z.Time.CurrentDayNumber = static_cast<float>(std::floor(startDays));
  z.Time.CurrentDayFraction = static_cast<float>(startDays - std::floor(startDays));
  AdvanceSkyClock(z, sky);
  // The first advance saw the start time; the clock is now put back to the instant so that the
  // second advance covers the whole span.
  test::SetInstant(z, now.year, now.month, now.day, Hours(now));
  AdvanceSkyClock(z, sky);
  // The Sun must come first, because its return value is an input of the Moon's update.
  const float m = UpdateSunPosition(z, print);
  UpdateMoonPosition(z, print, m);
}

std::unique_ptr<State> AtStation(float latitude, float longitude, float altitude, int16_t signedAzimuth = 0) {
  auto z = test::MakeState(signedAzimuth);
  test::SetHome(*z, latitude, longitude, altitude);
  PrepareObservers(*z);
  return z;
}

// Wraps into [-180, 180], so 359.9 against 0.1 counts as -0.2 and not as 359.8.
double AngleDifference(double a, double b) { return std::remainder(a - b, 360.0); }

TEST(SunAndMoon, AgreeWithAnIndependentEphemeris) {
  // The display may have run for weeks: its time base starts at the instant itself or
  // 40 days and 7 hours before it.
  double worst[6] = {};  // Sun az, el, distance; Moon az, el, distance
  for (const double daysBefore : {0.0, 40.0 + 7.0 / 24}) {
    for (const Reference& r : kEphemeris) {
      SCOPED_TRACE(std::to_string(r.at.year) + " at latitude " + std::to_string(r.latitude) + ", started " +
                   std::to_string(daysBefore) + " days before");
      // A new State for each row keeps results of an earlier station or time base out of this one.
      auto z = AtStation(r.latitude, r.longitude, r.altitude);
      ComputeSky(*z, r.at, daysBefore);
      const SunPositionState& sun = z->SunPosition;
      const MoonPositionState& moon = z->MoonPosition;
      const double d[6] = {AngleDifference(sun.SunAzimuth, r.sunAzimuth), sun.SunElevation - r.sunElevation,
                           sun.SunDistance - r.sunDistance, AngleDifference(moon.MoonAzimuth, r.moonAzimuth),
                           moon.MoonElevation - r.moonElevation, moon.MoonDistance - r.moonDistance};
      for (int i = 0; i < 6; ++i) worst[i] = std::max(worst[i], std::fabs(d[i]));
      EXPECT_NEAR(d[0], 0, 0.05) << "Sun azimuth";
      EXPECT_NEAR(d[1], 0, 0.05) << "Sun elevation";
      // Azimuth errors grow toward the zenith: with the Moon at 76.7 degrees elevation, 0.3
      // degrees of azimuth is only about 0.07 degrees on the sky.
      EXPECT_NEAR(d[3], 0, 0.3) << "Moon azimuth";
      EXPECT_NEAR(d[4], 0, 0.3) << "Moon elevation";
      EXPECT_NEAR(d[2], 0, 1e-4 * r.sunDistance) << "Sun distance";
      EXPECT_NEAR(d[5], 0, 3e-3 * r.moonDistance) << "Moon distance";
    }
  }
  const char* names[6] = {"sun_az", "sun_el", "sun_km", "moon_az", "moon_el", "moon_km"};
  // Goes into the test report only; it does not decide pass or fail.
  for (int i = 0; i < 6; ++i) RecordProperty(std::string("worst_") + names[i], std::to_string(worst[i]));
}

TEST(SunAndMoon, SignedAzimuthRunsFromMinus180To180) {
  // This row has both bodies past 180 degrees, so both must wrap: 226.9 becomes -133.1 and 298.8
  // becomes -61.2.
  const Reference& r = kEphemeris[1];  // Sun at 226.9, Moon at 298.8
  auto z = AtStation(r.latitude, r.longitude, r.altitude, 1);
  ComputeSky(*z, r.at);
  EXPECT_NEAR(z->SunPosition.SunAzimuth, r.sunAzimuth - 360, 0.05);
  EXPECT_NEAR(z->MoonPosition.MoonAzimuth, r.moonAzimuth - 360, 0.3);
}

TEST(UpdateMoonPosition, DistanceStaysWithinTheMoonsRangeFrom2020To2040) {
  auto z = AtStation(40, -90, 200);
  // One SkyClock serves the whole scan, so its time base is up to 21 years old at the end.
  SkyClock sky;
  test::SetInstant(*z, 2020, 1, 1, 0);
  AdvanceSkyClock(*z, sky);
  const float first = z->Time.CurrentDayNumber;
  const float last = DayNumber(2041, 1, 1);
  double nearest = 1e9, farthest = 0;
  // Whole days are exact in a float of this size, so ++day neither drifts nor stalls; the end day,
  // 1 January 2041, is excluded.
  for (float day = first; day < last; ++day) {
    for (int hour = 0; hour < 24; hour += 3) {
      z->Time.CurrentDayNumber = day;
      // Steps of three hours are eighths of a day, which a float holds exactly.
      z->Time.CurrentDayFraction = static_cast<float>(hour / 24.0);
      AdvanceSkyClock(*z, sky);
      UpdateMoonPosition(*z, 0, UpdateSunPosition(*z, 0));
      nearest = std::min(nearest, z->MoonPosition.MoonDistance);
      farthest = std::max(farthest, z->MoonPosition.MoonDistance);
    }
  }
  // The outer bounds catch a distance that strays too far; the inner ones below would fail for a
  // distance that hardly varies.
  EXPECT_GT(nearest, 356000);
  EXPECT_LT(farthest, 407000);
  // Perigee and apogee both come close to their extremes in twenty years.
  EXPECT_LT(nearest, 358000);
  EXPECT_GT(farthest, 405500);
}

TEST(SunAndMoon, PrintZeroPrintsNothingAndOnePrintsTheLine) {
  test::Sandbox box;
  State& z = box.Prepare(0);
  InitConstants(z);
  DeriveConstants(z);
  test::SetHome(z, 40, -90, 200);
  PrepareObservers(z);
  ComputeSky(z, kEphemeris[2].at, 0, 0);
  EXPECT_EQ(box.Output(), "");
  // The first call left the output empty, so the text compared is from this call alone. Its
  // numbers are the model's own, not the reference's: the Moon's azimuth is 187.18 here and 186.98
  // in the table, within the 0.3 allowed above.
  ComputeSky(z, kEphemeris[2].at, 0, 1);
  // Azimuth, elevation (7 columns, 2 decimals) and distance (15 columns, 3 decimals).
  EXPECT_EQ(box.Output(), " Sun :   28.73  -68.67   147677368.036 Moon:  187.18   76.65      360054.374");
}

}  // namespace
}  // namespace zeq
