#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "orbit/propagate.h"
#include "sky/sun.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// A state in which the Sun's mean anomaly is 0 and its longitude 0 at the instant, so that
// SunVector is exactly (1, 0, 0) at 0.98329 AU (perihelion); the plane frame is the celestial one and the
// hour angle 0, so Earth-fixed and celestial axes coincide.
std::unique_ptr<State> SunOnXAxis(int16_t signedAzimuth = 0) {
  auto z = test::MakeState(signedAzimuth);
  z->CurrentSatellite = test::AddSatellite(*z, {"SAT", 2026, 1, 0, 0, 0, 0, 0, 14, 0, 0});
  test::SetHome(*z, 0, 0, 0);
  z->Epoch.SunMeanAnomalyAtEpoch = 0;
  z->Epoch.SunMeanRaAtEpoch = 0;
  z->Sat.DaysSinceEpoch = 0;
  z->Sat.GreenwichHourAngle = 0;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) z->Sat.PlaneToCelestial[r][c] = r == c ? 1.0f : 0.0f;
  // A station with the Sun overhead: a daylit sky.
  z->Qth[0].Up[0] = 1;
  return z;
}

void PlaceSatellite(State& z, float x, float y, float zc) {
  z.Sat.SatCelestial[0] = x;
  z.Sat.SatCelestial[1] = y;
  z.Sat.SatCelestial[2] = zc;
  z.Sat.SatDistance = static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                                   static_cast<double>(zc) * zc));
}

std::string StatusAt(State& z, float x, float y, float zc) {
  PlaceSatellite(z, x, y, zc);
  UpdateSunIllumination(z);
  return z.Sun.EclipseStatus;
}

TEST(UpdateSunIllumination, SunVectorAtTheSeasons) {
  struct Case {
    const char* what;
    int year;
    float epochDay;   // UTC day of year with fraction
    double rightAscensionDeg, declinationDeg, distanceAu;
  };
  // Equinox and solstice of 2026 (the low-precision model holds 0.1 degree), and the
  // distances at perihelion and aphelion (direction not checked there).
  const double any = std::nan("");
  const Case cases[] = {
      {"March equinox", 2026, 79.615f, 0, 0, 0.99601},
      {"June solstice", 2026, 172.35f, 90, 23.44, 1.01631},
      {"perihelion", 2026, 3.72f, any, any, 0.98330},
      {"aphelion", 2026, 187.73f, any, any, 1.01664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto z = test::MakeState();
    z->CurrentSatellite = test::AddSatellite(*z, {"SAT", static_cast<float>(c.year), c.epochDay, 0, 0, 0, 0, 0, 14, 0, 0});
    test::SetHome(*z, 0, 0, 0);
    PrepareSatellites(*z);
    PrepareSatelliteEpoch(*z);
    z->Sat.DaysSinceEpoch = 0;
    UpdateSunIllumination(*z);
    const float* s = z->Sun.SunVector;
    // A unit direction whatever the season; the distance beside it.
    EXPECT_NEAR(std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]), 1, 1e-6);
    EXPECT_NEAR(z->Sun.SunDistance, c.distanceAu, 2e-4);
    if (std::isnan(c.rightAscensionDeg)) continue;
    const double ra = std::atan2(s[1], s[0]) / kDeg;
    EXPECT_NEAR(std::remainder(ra - c.rightAscensionDeg, 360), 0, 0.1);
    EXPECT_NEAR(std::asin(s[2]) / kDeg, c.declinationDeg, 0.1);
  }
}

TEST(UpdateSunIllumination, ShadowAndTerminator) {
  auto z = SunOnXAxis();
  const float r = 6378.14f;
  struct Case {
    const char* what;
    float x, y, zc;
    const char* status;
  };
  const Case cases[] = {
      {"day side", 7000, 100, 0, "  -  "},
      {"day side, within the cylinder", 7000, 0, 0, "  -  "},
      {"night side, in the shadow", -7000, 100, 300, " ECL "},
      {"night side, outside the cylinder", -7000, 6500, 0, "  +  "},
      {"terminator, within one radius", 0, 6000, 0, " ECL "},
      {"terminator, exactly one radius", 0, r, 0, " ECL "},
      {"terminator, just outside", 0, 6378.15f, 0, "  +  "},
      {"just on the day side, within one radius", 1e-3f, 6000, 0, "  -  "},
      {"just on the day side, far out", 1e-3f, 42000, 0, "  -  "},
      {"night side, on the axis", -20000, 0, 0, " ECL "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StatusAt(*z, c.x, c.y, c.zc), c.status) << c.what;
  }
  EXPECT_EQ(z->Sun.SunVector[0], 1);
  EXPECT_EQ(z->Sun.SunVector[1], 0);
  EXPECT_EQ(z->Sun.SunVector[2], 0);
  EXPECT_FLOAT_EQ(z->Sun.SunDistance, 0.98329f);
}

// The shadow's edge is one Earth radius from the axis whatever the Sun's distance: a
// satellite behind the Earth 10 km inside the cylinder is eclipsed and one 10 km
// outside is lit, at perihelion (0.983 AU) and at aphelion (1.017 AU) alike. (A Sun
// vector of the distance's length put the edge near 6270 km or 6490 km from the axis.)
TEST(UpdateSunIllumination, ShadowEdgeIsOneEarthRadiusFromTheAxis) {
  for (bool aphelion : {false, true}) {
    SCOPED_TRACE(aphelion ? "aphelion" : "perihelion");
    auto z = SunOnXAxis();
    if (aphelion) z->Epoch.SunMeanAnomalyAtEpoch = z->C.Pi;
    const float re = z->C.EarthRadius;
    for (float behind : {100.0f, 7000.0f, 36000.0f}) {
      SCOPED_TRACE(behind);
      EXPECT_EQ(StatusAt(*z, -behind, re - 10, 0), " ECL ");
      EXPECT_EQ(StatusAt(*z, -behind, 0, re - 10), " ECL ");
      EXPECT_EQ(StatusAt(*z, -behind, re + 10, 0), "  +  ");
      EXPECT_EQ(StatusAt(*z, -behind, 0, -(re + 10)), "  +  ");
    }
    EXPECT_NEAR(z->Sun.SunDistance, aphelion ? 1.01671 : 0.98329, 1e-5);
  }
}

TEST(UpdateSunIllumination, VisibleAgainstADarkSky) {
  auto z = SunOnXAxis();
  // The station's up vector against the Sun direction: d = U . e with e = (1, 0, 0),
  // whatever the Sun's distance (0.98329 AU here).
  z->Qth[0].Up[0] = -0.17f;
  EXPECT_EQ(StatusAt(*z, 7000, 0, 0), " vis ");  // sunlit, day side
  EXPECT_EQ(StatusAt(*z, -7000, 7000, 0), " vis ");  // sunlit, night side
  EXPECT_EQ(StatusAt(*z, -7000, 0, 0), " ECL ");  // eclipsed stays eclipsed
  z->Qth[0].Up[0] = -0.1699f;
  EXPECT_EQ(StatusAt(*z, 7000, 0, 0), "  -  ");
  EXPECT_EQ(StatusAt(*z, -7000, 7000, 0), "  +  ");
  z->Qth[0].Up[0] = -1;  // midnight
  EXPECT_EQ(StatusAt(*z, -7000, 0, 0), " ECL ");
  // The station's sky follows the Earth's rotation: half a turn later the Sun is
  // overhead at a station whose up vector points away from it in celestial axes.
  z->Sat.GreenwichHourAngle = static_cast<float>(kPi);
  EXPECT_EQ(StatusAt(*z, 7000, 0, 0), "  -  ");
}

TEST(UpdateSunIllumination, SunAngleAndIllumination) {
  auto z = SunOnXAxis();
  // Aphelion: the sun angle uses the direction, not the 1.017 AU vector.
  z->Epoch.SunMeanAnomalyAtEpoch = z->C.Pi;
  PlaceSatellite(*z, 7000, 0, 0);
  struct Case {
    float a[3];
    double sine, illumination;
  };
  const Case cases[] = {
      {{1, 0, 0}, -1, 0},   // along the Sun
      {{-1, 0, 0}, 1, 0},
      {{0, 0, 1}, 0, 100},        // across the Sun: full light on the side panels
      {{static_cast<float>(std::cos(kPi / 3)), static_cast<float>(std::sin(kPi / 3)), 0}, -0.5, 86.6025},
  };
  for (const Case& c : cases) {
    std::memcpy(z->Sat.AttitudeCelestial, c.a, sizeof c.a);
    UpdateSunIllumination(*z);
    EXPECT_NEAR(z->Sun.SunAngleSine, c.sine, 1e-4);
    EXPECT_FALSE(std::isnan(z->Sun.Illumination));
    EXPECT_NEAR(z->Sun.Illumination, c.illumination, 0.01);
  }
}

TEST(UpdateSunIllumination, SunInTheOrbitPlaneFrame) {
  for (int16_t sign : {0, 1}) {
    auto z = SunOnXAxis(sign);
    PlaceSatellite(*z, 7000, 0, 0);
    // A Sun at longitude -90 degrees lies behind the motion (Py < 0) and below the plane.
    z->Epoch.SunMeanRaAtEpoch = static_cast<float>(-kPi / 2);
    UpdateSunIllumination(*z);
    if (sign) {
      EXPECT_NEAR(z->Sun.SAZ, -kPi / 2, 1e-4);
    } else {
      EXPECT_NEAR(z->Sun.SAZ, 3 * kPi / 2, 1e-4);
    }
    EXPECT_NEAR(z->Sun.SEL, -23.4403 * kDeg, 1e-4);
  }
  // An orbit normal along the Sun at aphelion: the plane elevation is 90 degrees (clamped
  // against rounding).
  auto z = SunOnXAxis();
  z->Epoch.SunMeanAnomalyAtEpoch = z->C.Pi;
  PlaceSatellite(*z, 0, 7000, 0);
  const float frame[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};  // plane z along celestial X
  std::memcpy(z->Sat.PlaneToCelestial, frame, sizeof frame);
  UpdateSunIllumination(*z);
  EXPECT_FALSE(std::isnan(z->Sun.SEL));
  EXPECT_FLOAT_EQ(z->Sun.SEL, static_cast<float>(kPi / 2));
}

}  // namespace
}  // namespace zeq
