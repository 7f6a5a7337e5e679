#include "sky/attitude.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orbit/propagate.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(QuadrantAngle, FourQuadrantsInOneTurn) {
  struct Case {
    float y, x;
    double angle;
  } cases[] = {
      {0, 0, kPi / 2},      {-1, 0, 3 * kPi / 2}, {1, 0, kPi / 2},       {0, 1, 0},
      {0, -1, kPi},         {1, 1, kPi / 4},      {1, -1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
      {-1, 1, 7 * kPi / 4}, {-1e-30f, 1, 0},  // a hair below the x axis rounds to 0, never to a full turn
  };
  for (const Case& c : cases) {
    const float a = QuadrantAngle(c.y, c.x);
    EXPECT_NEAR(a, c.angle, 1e-6) << c.y << ", " << c.x;
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 2 * kPi);
  }
}

// An axis exactly at the Sun, away from it, or on the orbit normal: the rounding of two
// unit vectors must not carry a sine past 1 into a "nan".
TEST(Attitude, AxesAtTheSunAndOnTheNormalStayFinite) {
  auto z = test::MakeState();
  z->CurrentSatellite = test::AddSatellite(*z, {"SAT", 2026, 100.5f, 63, 300, 0.01f, 40, 0, 13.5f, 0, 0});
  PrepareSatellites(*z);
  PrepareSatelliteEpoch(*z);
  const float anyAxis[3] = {1, 0, 0};
  for (double day = 739700; day < 739700 + 3 * 365; day += 0.37) {
    UpdateAttitudeSun(*z, day, anyAxis);
    const float atSun[3] = {z->Sun.SunVector[0], z->Sun.SunVector[1], z->Sun.SunVector[2]};
    const float awayFromSun[3] = {-atSun[0], -atSun[1], -atSun[2]};
    const double toward = UpdateAttitudeSun(*z, day, atSun);
    ASSERT_NEAR(toward, 90, 0.05) << day;
    ASSERT_LT(z->Sun.Illumination, 0.1f) << day;
    ASSERT_NEAR(UpdateAttitudeSun(*z, day, awayFromSun), -90, 0.05) << day;
    float r[3][3];
    OrbitPlaneAt(*z, day, r);
    const float normal[3] = {r[0][2], r[1][2], r[2][2]};
    QuoteAttitude(*z, day, normal);
    ASSERT_NEAR(z->AttitudeAlat, kPi / 2, 1e-3) << day;
  }
}

}  // namespace
}  // namespace zeq
