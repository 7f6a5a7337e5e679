#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "orbit/observer.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

using test::MakeState;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// A state with one satellite (no attitude) and the home station prepared.
std::unique_ptr<State> StationAt(float lat, float lon, float alt, int16_t signedAzimuth = 0) {
  auto z = MakeState(signedAzimuth);
  z->CurrentSatellite = test::AddSatellite(*z, {"SAT", 2026, 1, 0, 0, 0, 0, 0, 14, 0, 0});
  test::SetHome(*z, lat, lon, alt);
  PrepareObservers(*z);
  return z;
}

// Places the satellite at the station plus a local offset (up, east, north, km).
void PlaceSatellite(State& z, double up, double east, double north) {
  const QthLocation& q = z.Qth[0];
  double d2 = 0;
  for (int k = 0; k < 3; ++k) {
    z.Sat.SatPosition[k] = static_cast<float>(q.Position[k] + up * q.Up[k] + east * q.East[k] + north * q.North[k]);
    d2 += static_cast<double>(z.Sat.SatPosition[k]) * z.Sat.SatPosition[k];
  }
  z.Sat.SatDistance = static_cast<float>(std::sqrt(d2));
}

TEST(PrepareObservers, EquatorAtGreenwich) {
  auto z = StationAt(0, 0, 0);
  const QthLocation& q = z->Qth[0];
  EXPECT_NEAR(q.Position[0], 6378.14, 1e-3);
  EXPECT_EQ(q.Position[1], 0);
  EXPECT_EQ(q.Position[2], 0);
  EXPECT_EQ(q.Velocity[0], 0);
  EXPECT_NEAR(q.Velocity[1], 0.4651, 1e-4);
  EXPECT_EQ(q.Velocity[2], 0);
  EXPECT_FLOAT_EQ(q.Up[0], 1);
  EXPECT_FLOAT_EQ(q.East[1], 1);
  EXPECT_FLOAT_EQ(q.North[2], 1);
}

TEST(PrepareObservers, ConvertsInPlaceOnTheEllipsoid) {
  auto z = MakeState();
  test::SetHome(*z, 90, 0, 0);
  z->QthLast = 2;
  z->Qth[1].Latitude = 45;
  z->Qth[1].Longitude = -90;
  z->Qth[1].Altitude = 1500;
  z->Qth[2] = z->Qth[1];
  z->Qth[2].Altitude = 0;
  PrepareObservers(*z);
  // The pole lies on the polar radius.
  EXPECT_NEAR(z->Qth[0].Position[2], 6356.755, 1e-2);
  const QthLocation& q = z->Qth[1];
  EXPECT_FLOAT_EQ(q.Latitude, static_cast<float>(kPi / 4));
  EXPECT_FLOAT_EQ(q.Longitude, static_cast<float>(-kPi / 2));
  EXPECT_FLOAT_EQ(q.Altitude, 1.5f);
  // West of Greenwich: east points along +x, the position along -y.
  EXPECT_NEAR(q.East[0], 1, 1e-6);
  EXPECT_LT(q.Position[1], 0);
  // The altitude adds along the up vector (the location's geodetic vertical).
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(q.Position[k] - z->Qth[2].Position[k], 1.5 * q.Up[k], 1e-3);
  // The three axes are orthonormal.
  auto dot = [](const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  EXPECT_NEAR(dot(q.Up, q.Up), 1, 1e-6);
  EXPECT_NEAR(dot(q.Up, q.East), 0, 1e-6);
  EXPECT_NEAR(dot(q.Up, q.North), 0, 1e-6);
  EXPECT_NEAR(dot(q.East, q.North), 0, 1e-6);
}

TEST(ComputeLookAngles, OverheadNeverGivesNaN) {
  // Straight overhead: rounding can carry the up component past 1.
  for (int k = 0; k < 40; ++k) {
    const float lat = static_cast<float>(-80 + 4.1 * k);
    const float lon = static_cast<float>(-170 + 8.7 * k);
    auto z = StationAt(lat, lon, static_cast<float>(37 * k));
    PlaceSatellite(*z, 400 + 97 * k, 0, 0);
    ComputeLookAngles(*z);
    ComputeSquintAndRangeRate(*z);
    SCOPED_TRACE(k);
    EXPECT_FALSE(std::isnan(z->Look.Elevation));
    EXPECT_NEAR(z->Look.Elevation, kPi / 2, 1e-3);
    EXPECT_FALSE(std::isnan(z->Look.Squint));
  }
  // On the equator below a satellite over the equator: exactly overhead, no squint.
  auto z = StationAt(0, 0, 0);
  PlaceSatellite(*z, 35786, 0, 0);
  ComputeLookAngles(*z);
  ComputeSquintAndRangeRate(*z);
  EXPECT_FLOAT_EQ(z->Look.Elevation, static_cast<float>(kPi / 2));
  EXPECT_NEAR(z->Look.Range, 35786, 1e-2);
  EXPECT_EQ(z->Look.Squint, 0);
}

TEST(ComputeLookAngles, AzimuthConventions) {
  struct Case {
    double east, north;
    double unsignedDeg, signedDeg;
  };
  const Case cases[] = {
      {0, 1000, 0, 0}, {1000, 0, 90, 90}, {0, -1000, 180, 180}, {-1000, 0, 270, -90}, {-1000, 1000, 315, -45}};
  for (const Case& c : cases) {
    for (int16_t sign : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.east << "," << c.north << " signed " << sign);
      auto z = StationAt(52, 13, 40, sign);
      PlaceSatellite(*z, 10, c.east, c.north);
      ComputeLookAngles(*z);
      const double expected = sign ? c.signedDeg : c.unsignedDeg;
      EXPECT_NEAR(std::remainder(z->Look.Azimuth / kDeg - expected, 360), 0, 1e-3);
      if (sign) {
        EXPECT_GT(z->Look.Azimuth, -kPi - 1e-6);
        EXPECT_LE(z->Look.Azimuth, kPi + 1e-6);
      } else {
        EXPECT_GE(z->Look.Azimuth, 0);
        EXPECT_LT(z->Look.Azimuth, 2 * kPi + 1e-6);
      }
      EXPECT_NEAR(z->Look.Elevation / kDeg, std::asin(10 / std::hypot(10, c.east, c.north)) / kDeg, 1e-3);
    }
  }
  // Below the horizon the elevation is negative.
  auto z = StationAt(52, 13, 40);
  PlaceSatellite(*z, -100, 0, 1000);
  ComputeLookAngles(*z);
  EXPECT_LT(z->Look.Elevation, 0);
}

TEST(ComputeSquintAndRangeRate, RangeRateAndDopplerSign) {
  auto z = StationAt(0, 0, 0);
  // Straight up from the station, falling toward it at 5 km/s.
  PlaceSatellite(*z, 1000, 0, 0);
  z->Sat.SatVelocity[0] = -5;
  z->Sat.SatVelocity[1] = 0;
  z->Sat.SatVelocity[2] = 0;
  ComputeLookAngles(*z);
  ComputeSquintAndRangeRate(*z);
  // The station's own rotation velocity is across the line of sight here.
  EXPECT_NEAR(z->Look.RangeRate, -5, 1e-5);
  EXPECT_NEAR(DopplerShift(*z, 145e6f), 2418.3, 0.1);
  // North of the station, moving with the Earth's rotation: no range rate.
  PlaceSatellite(*z, 0, 1000, 0);
  z->Sat.SatVelocity[0] = 0;
  z->Sat.SatVelocity[1] = static_cast<float>(z->Qth[0].Velocity[1]);
  ComputeLookAngles(*z);
  ComputeSquintAndRangeRate(*z);
  EXPECT_NEAR(z->Look.RangeRate, 0, 1e-6);
  // Receding: positive range rate, negative shift.
  z->Sat.SatVelocity[1] = static_cast<float>(z->Qth[0].Velocity[1] + 3);
  ComputeSquintAndRangeRate(*z);
  EXPECT_NEAR(z->Look.RangeRate, 3, 1e-5);
  EXPECT_LT(DopplerShift(*z, 435e6f), 0);
}

TEST(ComputeSquintAndRangeRate, SquintFromAttitudeOrEarthCentre) {
  auto z = StationAt(0, 0, 0);
  PlaceSatellite(*z, 1000, 1000, 0);  // 45 degrees up, to the east
  ComputeLookAngles(*z);
  // Antenna toward the Earth's centre: the angle at the satellite between the centre and
  // the station.
  ComputeSquintAndRangeRate(*z);
  // The satellite sits at (R + 1000, 1000, 0); the station at (R, 0, 0).
  const double expected = 45 - std::atan2(1000, 6378.14 + 1000) / kDeg;
  EXPECT_NEAR(z->Look.Squint, expected, 0.01);
  // A known attitude pointing straight at the station: no squint; across it: 90 degrees.
  z->Current().AttitudeKnown = 1;
  for (int k = 0; k < 3; ++k) z->Sat.SatAttitude[k] = -z->Look.RangeUnit[k];
  ComputeSquintAndRangeRate(*z);
  EXPECT_NEAR(z->Look.Squint, 0, 0.05);
  z->Sat.SatAttitude[0] = 0;
  z->Sat.SatAttitude[1] = 0;
  z->Sat.SatAttitude[2] = 1;
  ComputeSquintAndRangeRate(*z);
  EXPECT_NEAR(z->Look.Squint, 90, 1e-3);
}

// Mode rows of the current satellite and the phase (256ths) to look up.
void SetModes(State& z, std::initializer_list<ModeEntry> rows) {
  int n = 0;
  for (const ModeEntry& r : rows) z.Modes[z.CurrentSatellite][n++] = r;
  z.Current().ModeCount = static_cast<int16_t>(n);
}

const char* ModeAt(State& z, double phase) {
  z.Sat.MeanAnomalyNow = static_cast<float>(phase * kPi / 128);
  FindActiveMode(z);
  return z.ActiveMode;
}

TEST(FindActiveMode, WindowsOfTheSchedule) {
  auto z = StationAt(0, 0, 0);
  SetModes(*z, {{0, 256, "A"}, {100, 150, "B"}, {250, 256, "L"}});
  EXPECT_STREQ(ModeAt(*z, 120), "B");  // overlapping windows: the last match wins
  EXPECT_STREQ(ModeAt(*z, 200), "A");
  EXPECT_STREQ(ModeAt(*z, 150), "A");  // the end of a window is outside it
  EXPECT_STREQ(ModeAt(*z, 255.9), "L");
  EXPECT_NEAR(z->Look.MeanAnomaly256, 255.9, 1e-3);
  // Before the perigee preceding the epoch the phase is the same one a turn earlier:
  // -20 is 236, -136 is 120 (window B), and a phase a hair below 0 is 0, never 256.
  EXPECT_STREQ(ModeAt(*z, -20), "A");
  EXPECT_NEAR(z->Look.MeanAnomaly256, 236, 1e-3);
  EXPECT_STREQ(ModeAt(*z, -136), "B");
  EXPECT_NEAR(z->Look.MeanAnomaly256, 120, 1e-3);
  EXPECT_STREQ(ModeAt(*z, -4.1), "L");
  EXPECT_STREQ(ModeAt(*z, -1e-6), "A");
  EXPECT_EQ(z->Look.MeanAnomaly256, 0);

  // No window matches: the previous mode stays.
  SetModes(*z, {{10, 20, "U"}, {30, 40, "S"}});
  EXPECT_STREQ(ModeAt(*z, 15), "U");
  EXPECT_STREQ(ModeAt(*z, 25), "U");
  EXPECT_STREQ(ModeAt(*z, 35), "S");
}

// In a gap of its schedule a satellite keeps its own last mode, "---" before it has one:
// never the mode that another satellite's computation left.
TEST(FindActiveMode, GapsNeverTakeAnotherSatellitesMode) {
  auto z = StationAt(0, 0, 0);
  z->SatelliteLast = 1;
  z->CurrentSatellite = 0;
  SetModes(*z, {{0, 256, "9"}});
  z->CurrentSatellite = 1;
  SetModes(*z, {{0, 10, "X"}, {20, 20, "N"}});  // 20..20 can never match

  z->CurrentSatellite = 0;
  EXPECT_STREQ(ModeAt(*z, 100), "9");
  z->CurrentSatellite = 1;
  EXPECT_STREQ(ModeAt(*z, 100), "---") << "no mode of its own yet";
  EXPECT_STREQ(ModeAt(*z, 20), "---");
  EXPECT_STREQ(ModeAt(*z, 5), "X");
  z->CurrentSatellite = 0;
  EXPECT_STREQ(ModeAt(*z, 100), "9");
  z->CurrentSatellite = 1;
  EXPECT_STREQ(ModeAt(*z, 100), "X") << "its own last mode";
}

TEST(FindActiveMode, WithoutModeRowsTheDefaultRowCoversTheOrbit) {
  auto z = StationAt(0, 0, 0);
  std::strcpy(z->ActiveMode, "B");
  z->Modes[0][1] = {0, 256, "X"};  // beyond the count: never consulted
  for (double phase : {0.0, 64.5, 255.99}) {
    EXPECT_STREQ(ModeAt(*z, phase), "---");
  }
}

TEST(AdjustSquintForMode, BoModesMeasureFromTheNormal) {
  struct Case {
    const char* mode;
    float squint;
    float expected;
  };
  const Case cases[] = {{"Bo", 100, 10}, {"BO", 30, 60}, {"bo", 90, 0}, {"bO1", 0, 90},
                        {"B", 100, 100}, {"LBo", 30, 30}, {"---", 30, 30}};
  auto z = StationAt(0, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    std::strcpy(z->ActiveMode, c.mode);
    z->Look.Squint = c.squint;
    AdjustSquintForMode(*z);
    EXPECT_FLOAT_EQ(z->Look.Squint, c.expected);
  }
}

}  // namespace
}  // namespace zeq
