#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <vector>

#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "orbit/propagate.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

using test::AddSatellite;
using test::Elements;
using test::MakeState;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// A satellite made current with its epoch references, the current time at its epoch.
Satellite& PrepareOne(State& z, const Elements& e) {
  z.CurrentSatellite = AddSatellite(z, e);
  PrepareSatellites(z);
  PrepareSatelliteEpoch(z);
  z.Time.CurrentDayNumber = z.Current().EpochDayNumber;
  z.Time.CurrentDayFraction = z.Current().EpochDay;
  return z.Current();
}

void AddDays(State& z, double days) {
  z.Time.CurrentDayFraction = static_cast<float>(z.Time.CurrentDayFraction + days);
}

TEST(SinCosOf, AgreesWithTheLibrary) {
  // Angles of every size a propagation meets, the quadrant edges and their neighbours.
  std::vector<double> angles = {0.0, -0.0, 1e-300, 1e-9, 99999.0, -99999.0, 1e5, 3e7};
  for (int k = -40; k <= 40; ++k) {
    const double edge = k * kPi / 4;
    angles.push_back(edge);
    angles.push_back(std::nextafter(edge, 1e9));
    angles.push_back(static_cast<float>(edge));
  }
  for (int k = 0; k < 200000; ++k) angles.push_back(std::ldexp(std::sin(k * 12.9898) * 43758.5453, -(k % 18)));
  double worst = 0;
  for (double x : angles) {
    const SinCos sc = SinCosOf(x);
    worst = std::fmax(worst, std::fmax(std::fabs(sc.sin - std::sin(x)), std::fabs(sc.cos - std::cos(x))));
    ASSERT_LE(std::fabs(sc.sin - std::sin(x)), 4e-16 * std::fmax(1.0, std::fabs(x) / 1e4)) << x;
    ASSERT_LE(std::fabs(sc.cos - std::cos(x)), 4e-16 * std::fmax(1.0, std::fabs(x) / 1e4)) << x;
  }
  EXPECT_LT(worst, 1e-15);
  EXPECT_TRUE(std::isnan(SinCosOf(std::nan("")).sin));
}

TEST(PrepareSatellites, ConvertsUnitsAndSplitsTheEpoch) {
  auto z = MakeState();
  z->RealTimeTrack[0][3] = 5;
  Satellite& s = PrepareOne(*z, {"ISS", 2026, 329.13827942f, 51.6318f, 223.5847f, 0.0007441f, 62.8824f,
                                 297.2922f, 15.49581740f, 0.00005490f, 59670});
  EXPECT_NEAR(s.Inclination, 51.6318 * kDeg, 1e-6);
  EXPECT_NEAR(s.Raan, 223.5847 * kDeg, 1e-6);
  EXPECT_NEAR(s.ArgOfPerigee, 62.8824 * kDeg, 1e-6);
  EXPECT_NEAR(s.MeanAnomaly, 297.2922 * kDeg, 1e-6);
  EXPECT_NEAR(s.MeanMotion, 15.49581740 * 2 * kPi, 1e-4);
  EXPECT_NEAR(s.DecayRate, 0.00005490 * 2 * kPi, 1e-9);
  EXPECT_EQ(s.EpochDayNumber, DayNumber(2026, 1, 0) + 329);
  EXPECT_NEAR(s.EpochDay, 0.13827942, 2e-5);
  EXPECT_NEAR(s.MeanMotionPerSecond, s.MeanMotion / 86400.0, 1e-10);
  // About 420 km up, a 93-minute orbit.
  EXPECT_NEAR(s.SemiMajorAxis, 6796.5, 2.0);
  EXPECT_NEAR(s.PeriodMinutes, 1440 / 15.49581740, 0.01);
  EXPECT_NEAR(s.SemiMinorAxis, s.SemiMajorAxis * std::sqrt(1 - 0.0007441 * 0.0007441), 1e-3);
  EXPECT_NEAR(s.SinInclination, std::sin(51.6318 * kDeg), 1e-6);
  EXPECT_NEAR(s.CosInclination, std::cos(51.6318 * kDeg), 1e-6);
  // The station's node regresses about 5 degrees a day and its perigee advances about 3.7.
  EXPECT_NEAR(s.RaanRate / kDeg, -5.0, 0.1);
  EXPECT_NEAR(s.PerigeeRate / kDeg, 3.7, 0.1);
  EXPECT_NEAR(s.DecayFactor, s.DecayRate * -2.0 / s.MeanMotion / 3.0, 1e-12);
  EXPECT_LT(s.DecayFactor, 0);  // a decaying orbit shrinks
  for (float v : z->RealTimeTrack[0]) EXPECT_EQ(v, 0);
}

TEST(PrepareSatellites, OrbitShapesFromMeanMotion) {
  auto z = MakeState();
  // Geostationary.
  AddSatellite(*z, {"GEO", 2026, 100.5f, 0.02f, 0, 0.0002f, 0, 0, 1.0027f, 0, 1});
  // Sun-synchronous: the node turns once a year with the Sun, 0.9856 degrees a day.
  AddSatellite(*z, {"SSO", 2026, 100.5f, 98.6705f, 0, 0.0008141f, 0, 0, 14.30977095f, 0, 1});
  // Circular.
  AddSatellite(*z, {"CIRC", 2026, 100.5f, 30, 0, 0, 0, 0, 14, 0, 1});
  PrepareSatellites(*z);
  const Satellite& geo = z->SatelliteTable[0];
  EXPECT_NEAR(geo.SemiMajorAxis, 42165, 2);
  EXPECT_NEAR(geo.PeriodMinutes, 1436.1, 0.05);
  EXPECT_NEAR(z->SatelliteTable[1].RaanRate / kDeg, 0.9856, 0.02);
  EXPECT_EQ(z->SatelliteTable[2].SemiMinorAxis, z->SatelliteTable[2].SemiMajorAxis);
}

TEST(PrepareSatellites, SunPseudoSatelliteByNamePrefix) {
  struct Case {
    const char* name;
    bool sun;
  };
  const Case cases[] = {{"sun", true}, {"Sun", true}, {"SUN 2", true}, {"sunny", true},
                        {"su", false}, {"ASUN", false}, {"SO-50", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto z = MakeState();
    AddSatellite(*z, {c.name, 2026, 1.5f, 23.44f, 0, 0.0167f, 0, 0, 0.0027379f, 0, 0});
    PrepareSatellites(*z);
    const Satellite& s = z->SatelliteTable[0];
    if (c.sun) {
      EXPECT_EQ(s.SemiMajorAxis, 149597872.0f);
      EXPECT_EQ(s.PeriodMinutes, 525600.0f);
      // The minor axis follows from the Sun distance, not from the mean motion.
      EXPECT_NEAR(s.SemiMinorAxis, 149597872.0 * std::sqrt(1 - 0.0167 * 0.0167), 20);
    } else {
      EXPECT_NEAR(s.PeriodMinutes, 1440 / 0.0027379, 1);
      EXPECT_LT(s.SemiMajorAxis, 3e6);  // from the mean motion
    }
  }
}

TEST(PropagateSatellite, AtEpochReturnsTheElements) {
  auto z = MakeState();
  const Satellite& s = PrepareOne(*z, {"T0", 2026, 200.25f, 65, 120, 0.01f, 80, 40, 13, 0, 12345});
  PropagateSatellite(*z);
  const SatState& o = z->Sat;
  EXPECT_EQ(o.DaysSinceEpoch, 0);
  EXPECT_FLOAT_EQ(o.MeanAnomalyNow, s.MeanAnomaly);
  EXPECT_EQ(o.OrbitNumber, 12345);
  EXPECT_FLOAT_EQ(o.ArgPerigeeNow, s.ArgOfPerigee);
  EXPECT_FLOAT_EQ(o.RaanNow, s.Raan);
}

TEST(PropagateSatellite, CircularOrbitKeepsTheDecayedRadius) {
  auto z = MakeState();
  const Satellite& s = PrepareOne(*z, {"CIRC", 2026, 200.25f, 65, 120, 0, 80, 40, 15, 0.0002f, 1});
  for (double days : {0.0, 0.37, 3.9}) {
    SCOPED_TRACE(days);
    AddDays(*z, days - z->Sat.DaysSinceEpoch);
    PropagateSatellite(*z);
    const double dt = s.DecayFactor * 0.5 * z->Sat.DaysSinceEpoch;
    EXPECT_NEAR(z->Sat.SatDistance, s.SemiMajorAxis * (1 + 4 * dt), 1e-3);
    const float* p = z->Sat.SatCelestial;
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), z->Sat.SatDistance, 1e-2);
  }
  EXPECT_LT(z->Sat.SatDistance, s.SemiMajorAxis);  // shrunk by the decay
}

TEST(PropagateSatellite, NegativeMeanAnomalyBeforeEpoch) {
  auto z = MakeState();
  const Satellite& s = PrepareOne(*z, {"NEG", 2026, 200.5f, 65, 120, 0.01f, 80, 0, 12, 0, 500});
  // Half a radian of mean anomaly before the epoch.
  AddDays(*z, -0.5 / s.MeanMotion);
  PropagateSatellite(*z);
  EXPECT_NEAR(z->Sat.MeanAnomalyNow, -0.5, 1e-4);
  EXPECT_EQ(z->Sat.OrbitNumber, 500);
  // More than a turn before: the whole turn is counted toward zero.
  AddDays(*z, -6.5 / s.MeanMotion);
  PropagateSatellite(*z);
  EXPECT_NEAR(z->Sat.MeanAnomalyNow, -7 + 2 * kPi, 1e-4);
  EXPECT_EQ(z->Sat.OrbitNumber, 499);
  // After the epoch the turns come off the other way.
  AddDays(*z, 17 / s.MeanMotion);
  PropagateSatellite(*z);
  EXPECT_NEAR(z->Sat.MeanAnomalyNow, 10 - 2 * kPi, 1e-4);
  EXPECT_EQ(z->Sat.OrbitNumber, 501);
}

// A mean anomaly just below a whole number of turns: a quotient M / 2 pi rounded to a
// float can reach the whole number and take off one turn too many, leaving a negative
// mean anomaly (read as a time before perigee) and an orbit number one too high.
TEST(PropagateSatellite, MeanAnomalyJustBelowAWholeTurn) {
  auto z = MakeState();
  Satellite& s = PrepareOne(*z, {"TURN", 2026, 200.5f, 65, 120, 0.01f, 80, 0, 12, 0, 0});
  const double twoPi = z->C.TwoPi;
  for (int k = 1; k <= 20000; ++k) {
    // At the epoch the mean anomaly is the element's: the largest float below k turns.
    float m = static_cast<float>(k * twoPi);
    if (m >= k * twoPi) m = std::nextafter(m, 0.0f);
    s.MeanAnomaly = m;
    PropagateSatellite(*z);
    ASSERT_GE(z->Sat.MeanAnomalyNow, 0) << k << " turns";
    ASSERT_LT(z->Sat.MeanAnomalyNow, z->C.TwoPi) << k << " turns";
    ASSERT_EQ(z->Sat.OrbitNumber, k - 1) << k << " turns";
  }
}

// Kepler's equation for damaged elements does not converge; the propagation still ends.
// Each case runs in a child process that an alarm stops should it hang.
TEST(PropagateSatellite, DamagedElementsEndInBoundedTime) {
  struct Case {
    const char* name;
    float eccentricity;
    float meanAnomaly;  // rad
  };
  const Case cases[] = {
      {"NanEccentricity", std::nanf(""), 1},
      {"NanMeanAnomaly", 0.5f, std::nanf("")},
      {"InfiniteMeanAnomaly", 0.5f, INFINITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      alarm(10);
      auto z = MakeState();
      Satellite& s = PrepareOne(*z, {"DAMAGED", 2026, 200.5f, 65, 120, 0.5f, 80, 0, 12, 0, 0});
      s.Eccentricity = c.eccentricity;
      s.MeanAnomaly = c.meanAnomaly;
      for (int k = 0; k < 1000; ++k) PropagateSatellite(*z);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the propagation did not end";
  }
}

TEST(PropagateSatellite, SolvesKeplerForAHighlyEccentricOrbit) {
  auto z = MakeState();
  const Satellite& s = PrepareOne(*z, test::ShippedElements("PHASE 3B"));
  const double e = s.Eccentricity;
  double low = 1e9, high = 0;
  for (int k = 0; k < 200; ++k) {
    AddDays(*z, 0.0123);
    PropagateSatellite(*z);
    const SatState& o = z->Sat;
    // Recover E from the orbit-plane coordinates, then check Kepler's equation.
    double x = 0, y = 0;
    for (int r = 0; r < 3; ++r) {
      x += o.PlaneToCelestial[r][0] * o.SatCelestial[r];
      y += o.PlaneToCelestial[r][1] * o.SatCelestial[r];
    }
    const double E = std::atan2(y / s.SemiMinorAxis, x / s.SemiMajorAxis + e);
    const double m = o.MeanAnomalyNow;
    EXPECT_NEAR(std::remainder(E - e * std::sin(E) - m, 2 * kPi), 0, 1e-4) << "M=" << m;
    // Vis-viva: v^2 = GM (2/r - 1/a).
    const float* v = o.VelocityCelestial;
    const double v2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    EXPECT_NEAR(v2, 398600.0 * (2 / o.SatDistance - 1 / s.SemiMajorAxis), 1e-3 * v2);
    low = std::fmin(low, o.SatDistance);
    high = std::fmax(high, o.SatDistance);
  }
  EXPECT_GE(low, s.SemiMajorAxis * (1 - e) - 1);
  EXPECT_LE(high, s.SemiMajorAxis * (1 + e) + 1);
  // Perigee exactly at a zero mean anomaly (sin M = 0 takes the + start value).
  auto z2 = MakeState();
  Elements atPerigee = test::ShippedElements("PHASE 3B");
  atPerigee.meanAnomaly = 0;
  const Satellite& p = PrepareOne(*z2, atPerigee);
  PropagateSatellite(*z2);
  EXPECT_NEAR(z2->Sat.SatDistance, p.SemiMajorAxis * (1 - p.Eccentricity), 0.05);
}

TEST(PropagateSatellite, FramesAreConsistent) {
  auto z = MakeState();
  PrepareOne(*z, test::ShippedElements("ISS"));
  AddDays(*z, 1.234);
  PropagateSatellite(*z);
  const SatState& o = z->Sat;
  // The rotation is orthonormal.
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      double dot = 0;
      for (int r = 0; r < 3; ++r) dot += o.PlaneToCelestial[r][a] * o.PlaneToCelestial[r][b];
      EXPECT_NEAR(dot, a == b ? 1 : 0, 1e-6);
    }
  }
  // r x v points along the orbit normal (third column).
  const float* r = o.SatCelestial;
  const float* v = o.VelocityCelestial;
  const double h[3] = {r[1] * v[2] - r[2] * v[1], r[2] * v[0] - r[0] * v[2], r[0] * v[1] - r[1] * v[0]};
  const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(h[k] / hn, o.PlaneToCelestial[k][2], 1e-5);
  // The Earth-fixed vectors are the celestial ones turned about z by the hour angle.
  EXPECT_GE(o.GreenwichHourAngle, 0);
  EXPECT_LT(o.GreenwichHourAngle, 2 * kPi);
  const double g = o.GreenwichHourAngle;
  EXPECT_NEAR(o.SatPosition[0], r[0] * std::cos(g) + r[1] * std::sin(g), 1e-3);
  EXPECT_NEAR(o.SatPosition[1], -r[0] * std::sin(g) + r[1] * std::cos(g), 1e-3);
  EXPECT_EQ(o.SatPosition[2], r[2]);
  EXPECT_NEAR(o.SatVelocity[0], v[0] * std::cos(g) + v[1] * std::sin(g), 1e-6);
}

TEST(ComputeAttitudeVector, PointsOppositeTheAttitudeAngles) {
  auto z = MakeState();
  z->CurrentSatellite = AddSatellite(*z, {"ATT", 2026, 1, 0, 0, 0, 0, 0, 2, 0, 0});
  Satellite& s = z->Current();
  s.AttitudeLat = 0;
  s.AttitudeLon = 0;
  ComputeAttitudeVector(*z);
  EXPECT_FLOAT_EQ(s.AttitudeVector[0], -1);
  EXPECT_FLOAT_EQ(s.AttitudeVector[1], 0);
  EXPECT_FLOAT_EQ(s.AttitudeVector[2], 0);
  s.AttitudeLat = static_cast<float>(30 * kDeg);
  s.AttitudeLon = static_cast<float>(90 * kDeg);
  ComputeAttitudeVector(*z);
  EXPECT_NEAR(s.AttitudeVector[0], 0, 1e-7);
  EXPECT_NEAR(s.AttitudeVector[1], -std::cos(30 * kDeg), 1e-7);
  EXPECT_NEAR(s.AttitudeVector[2], -0.5, 1e-7);
}

// The same formulas evaluated entirely in double, for the Earth-fixed longitude.
double ReferenceLongitude(const Elements& el, double dayNumber, double dayFraction) {
  const double twoPi = 2 * kPi;
  const double n = el.meanMotion * twoPi;                  // rad/day
  const double decay = static_cast<double>(el.decayRate) * twoPi;
  const double nps = n / 86400;
  const double a = std::cbrt(398600.0 / nps / nps);
  const double e = el.eccentricity;
  const double b = a * std::sqrt(1 - e * e);
  const double inc = el.inclination * kDeg;
  const double pc = 1.5 * 1.08263e-3 * std::pow(6378.14 * a / (b * b), 2) * n;
  const double raanRate = -pc * std::cos(inc);
  const double argpRate = pc * (5 * std::cos(inc) * std::cos(inc) - 1) / 2;
  const double decayFactor = decay * -2 / n / 3;
  const double epochWhole = std::trunc(el.epochDay);
  const double epochDayNumber = DayNumber(el.epochYear, 1, 0) + epochWhole;
  const double epochFraction = el.epochDay - epochWhole;
  const double t = (dayNumber - epochDayNumber) + (dayFraction - epochFraction);
  const double dt = decayFactor * 0.5 * t;
  double m = std::fmod(el.meanAnomaly * kDeg + n * t * (1 - 3 * dt), twoPi);
  double E = m;
  for (int k = 0; k < 50; ++k) E = E - (E - e * std::sin(E) - m) / (1 - e * std::cos(E));
  const double x = a * (1 + 4 * dt) * (std::cos(E) - e);
  const double y = b * (1 + 4 * dt) * std::sin(E);
  const double w = el.argOfPerigee * kDeg + argpRate * t * (1 - 7 * dt);
  const double q = el.raan * kDeg + raanRate * t * (1 - 7 * dt);
  const double ci = std::cos(inc);
  const double X = (std::cos(w) * std::cos(q) - std::sin(w) * ci * std::sin(q)) * x +
                   (-std::sin(w) * std::cos(q) - ci * std::cos(w) * std::sin(q)) * y;
  const double Y = (std::cos(w) * std::sin(q) + std::sin(w) * ci * std::cos(q)) * x +
                   (-std::sin(w) * std::sin(q) + ci * std::cos(w) * std::cos(q)) * y;
  const double sinceReference = (epochDayNumber - DayNumber(1992, 1, 0)) + epochFraction + t;
  const double g = 98.9205 * kDeg + (twoPi + twoPi / 365.2421875) * sinceReference;
  return std::atan2(-X * std::sin(g) + Y * std::cos(g), X * std::cos(g) + Y * std::sin(g));
}

TEST(PropagateSatellite, EarthRotationHeldToFullPrecisionIn2026) {
  const char* names[] = {"ISS", "OSCAR 7", "PHASE 3B", "ES'HAIL 2"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    auto z = MakeState(1);
    const Elements el = test::ShippedElements(name);
    PrepareOne(*z, el);
    for (double hours : {3.25, 17.9, 40.1}) {
      test::SetInstant(*z, 2026, 11, 26, hours);
      PropagateSatellite(*z);
      const double lon = std::atan2(z->Sat.SatPosition[1], z->Sat.SatPosition[0]);
      const double ref = ReferenceLongitude(el, z->Time.CurrentDayNumber, z->Time.CurrentDayFraction);
      EXPECT_NEAR(std::remainder(lon - ref, 2 * kPi) / kDeg, 0, 0.01) << "hours " << hours;
    }
  }
  // The hour angle counted from 1992 is far past what a float resolves to 0.01 degree.
  const double days = DayNumber(2026, 11, 26) - DayNumber(1992, 1, 0);
  const double exact = days * kEarthRotationPerDayExact + kGhaAriesAtSunEpochExact;
  EXPECT_GT(std::fabs(std::remainder(static_cast<float>(exact) - exact, 2 * kPi)) / kDeg, 0.01);
}

TEST(PropagateSatellite, GreenwichHourAngleMatchesSiderealTime) {
  // Mean sidereal time at Greenwich from the IAU 1982 expression.
  auto gmst = [](double daysSinceJ2000) {
    const double hours = std::fmod(18.697374558 + 24.06570982441908 * daysSinceJ2000, 24.0);
    return hours * 15 * kDeg;
  };
  auto z = MakeState();
  PrepareOne(*z, test::ShippedElements("ISS"));
  for (double hours : {0.0, 9.5, 21.75}) {
    test::SetInstant(*z, 2026, 11, 27, hours);
    PropagateSatellite(*z);
    // 2000 January 1, 12h UTC is J2000.0.
    const double j2000 = (z->Time.CurrentDayNumber - DayNumber(2000, 1, 1)) + (hours - 12) / 24;
    EXPECT_NEAR(std::remainder(z->Sat.GreenwichHourAngle - gmst(j2000), 2 * kPi) / kDeg, 0, 0.05);
  }
}

}  // namespace
}  // namespace zeq
