/*
 * Carries a spin axis fixed in celestial space into and out of the drifting orbit-plane frame, and
 * measures the Sun against it. SpinAxisFrom turns a quoted attitude into the celestial axis once;
 * QuoteAttitude and UpdateAttitudeSun then take that axis for other days. Days count from the
 * current satellite's element epoch, so the Sun values in z.Epoch must belong to that same epoch.
 */
#include "sky/attitude.h"

#include <cmath>

#include "orbit/constants.h"
#include "orbit/propagate.h"
#include "orbit/sgp4_satellite.h"
#include "sky/sun.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }
// Days from the current satellite's element epoch to `dayNumber`.
double DaysFromEpoch(const State& z, double dayNumber) {
  const Satellite& s = z.SatelliteTable[z.CurrentSatellite];
  return (dayNumber - s.EpochDayNumber) - s.EpochDay;
}

}  // namespace

float QuadrantAngle(float y, float x) {
  double a;
  if (x == 0) {
    // With x and y both 0, as for an axis exactly on the orbit normal, the result is pi/2.
    a = y >= 0 ? kPiExact / 2 : -kPiExact / 2;
  } else {
    a = std::atan(static_cast<double>(y) / x);
    // atan covers only the right half plane: (-1, -1) gives pi/4, and the half turn makes it 5
    // pi/4.
    if (x < 0) a += kPiExact;
  }
  if (a < 0) a += kTwoPiExact;
  return TurnAsFloat(a);
}

void OrbitPlaneAt(const State& z, double dayNumber, float (&r)[3][3]) {
  const Satellite& s = z.SatelliteTable[z.CurrentSatellite];
  const double delta = DaysFromEpoch(z, dayNumber);
  // If Sgp4OrbitPlane returns false, the linear node and perigee drift below is used instead.
  if (z.Set.Model == OrbitModel::Sgp4 && Sgp4OrbitPlane(z, delta, r)) return;
  const double w = F(s.ArgOfPerigee + s.PerigeeRate * delta);
  const double q = F(s.Raan + s.RaanRate * delta);
  const double cw = F(std::cos(w)), sw = F(std::sin(w));
  const double cq = F(std::cos(q)), sq = F(std::sin(q));
  PlaneToCelestialRotation(cw, sw, cq, sq, s.CosInclination, s.SinInclination, r);
}

void SpinAxisFrom(const State& z, double dayNumber, float alon, float alat, float (&axis)[3]) {
  float r[3][3];
  OrbitPlaneAt(z, dayNumber, r);
  const double la = alat, lo = alon;
  const float v[3] = {F(std::cos(la) * std::cos(lo)), F(std::cos(la) * std::sin(lo)), F(std::sin(la))};
  for (int row = 0; row < 3; ++row) {
    axis[row] = F(static_cast<double>(r[row][0]) * v[0] + static_cast<double>(r[row][1]) * v[1] +
                  static_cast<double>(r[row][2]) * v[2]);
  }
}

void QuoteAttitude(State& z, double dayNumber, const float (&axis)[3]) {
  float r[3][3];
  OrbitPlaneAt(z, dayNumber, r);
  float v[3];
  for (int col = 0; col < 3; ++col) {
    // Indices are swapped against SpinAxisFrom: the transpose of a rotation is its inverse.
    v[col] = F(static_cast<double>(r[0][col]) * axis[0] + static_cast<double>(r[1][col]) * axis[1] +
               static_cast<double>(r[2][col]) * axis[2]);
  }
  // Rounding can put a unit component just past 1 with the axis on the orbit normal.
  z.AttitudeAlat = F(std::asin(ClampToUnit(v[2])));
  z.AttitudeAlon = QuadrantAngle(v[1], v[0]);
}

double UpdateAttitudeSun(State& z, double dayNumber, const float (&axis)[3]) {
  const Constants& c = z.C;
  const double l = SunAnglesAt(z, DaysFromEpoch(z, dayNumber)).TrueLongitude;
  SunState& sun = z.Sun;
  sun.SunVector[0] = F(std::cos(l));
  sun.SunVector[1] = F(std::sin(l) * c.CosObliquity);
  sun.SunVector[2] = F(std::sin(l) * c.SinObliquity);
  // The minus makes the sine -1 for an axis pointing at the Sun; the return negates it again,
  // giving +90 degrees.
  sun.SunAngleSine = F(-(static_cast<double>(axis[0]) * sun.SunVector[0] +
                         static_cast<double>(axis[1]) * sun.SunVector[1] +
                         static_cast<double>(axis[2]) * sun.SunVector[2]));
  const double sine = sun.SunAngleSine;
  // Squared cosine of the sun angle: at 30 degrees it is 0.75, so Illumination is about 86.6.
  double q = F(1.0 - sine * sine);
  if (q < 0) q = 0;
  sun.Illumination = F(100.0 * std::sqrt(q));
  // The sine of two unit vectors can pass 1 by a rounding.
  return -std::asin(ClampToUnit(sine)) * c.DegreesPerRadian;
}

}  // namespace zeq
