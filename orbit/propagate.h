// Keplerian propagation with J2 drift of node and perigee and a linear decay.
#pragma once

#include <cmath>

#include "data/model.h"
#include "orbit/constants.h"

namespace zeq {

// Converts every loaded satellite to model units and derives its constants, in place.
// Runs exactly once, right after the element files are loaded.
void PrepareSatellites(State& z);
// Sidereal-time and Sun references at the current satellite's element epoch.
void PrepareSatelliteEpoch(State& z);
// The current satellite's antenna direction in the orbit-plane frame.
void ComputeAttitudeVector(State& z);
// Position, velocity and attitude of the current satellite at the current time (z.Sat).
void PropagateSatellite(State& z);

// The sidereal-time reference in double: the Earth's rotation relative to the equinox
// per day and the Greenwich hour angle of the equinox at DayNumber(1992, 1, 0). Hour
// angles counted from that epoch reach tens of thousands of radians, so they are
// formed in double and reduced to one turn before they are stored in a float.
constexpr double kEarthRotationPerDayExact = kTwoPiExact + kTwoPiExact / 365.2421875;
constexpr double kGhaAriesAtSunEpochExact = 98.9205 * kTwoPiExact / 360.0;
// Greenwich hour angle of the equinox, in [0, 2 pi), `days` after DayNumber(1992, 1, 0).
double GreenwichHourAngleAt(double days);

// The orbit-plane-to-celestial rotation (rows X, Y, Z of the celestial frame, columns
// x, y, z of the orbit plane) from the cosines and sines of the argument of perigee
// (cw, sw), of the node (cq, sq) and of the inclination (ci, si).
inline void PlaneToCelestialRotation(double cw, double sw, double cq, double sq, double ci, double si,
                                     float (&p)[3][3]) {
  p[0][0] = static_cast<float>(cw * cq - sw * ci * sq);
  p[0][1] = static_cast<float>(-sw * cq - ci * cw * sq);
  p[0][2] = static_cast<float>(si * sq);
  p[1][0] = static_cast<float>(cw * sq + sw * ci * cq);
  p[1][1] = static_cast<float>(-sw * sq + ci * cw * cq);
  p[1][2] = static_cast<float>(-si * cq);
  p[2][0] = static_cast<float>(si * sw);
  p[2][1] = static_cast<float>(si * cw);
  p[2][2] = static_cast<float>(ci);
}

// Sine and cosine of one angle in double, inline: a propagation needs five such pairs,
// and the library calls would cost most of its time. Reduction by pi/2 in three parts
// (each product with the quadrant count is exact below 1e5 rad), then the minimax
// polynomials on [-pi/4, pi/4]; within about an ulp of double of the library values.
struct SinCos {
  double sin;
  double cos;
};
inline SinCos SinCosOf(double x) {
  if (!(std::fabs(x) < 1e5)) [[unlikely]] return {std::sin(x), std::cos(x)};  // far out, or not a number
  constexpr double kTwoOverPi = 6.36619772367581382433e-01;
  constexpr double kPio2Part1 = 1.57079632673412561417e+00;  // leading 33 bits of pi/2
  constexpr double kPio2Part2 = 6.07710050630396597660e-11;  // the next 33 bits
  constexpr double kPio2Part3 = 2.02226624871116645580e-21;  // the next 33 bits
  constexpr double kRound = 6755399441055744.0;              // 1.5 x 2^52: rounds to a whole number
  const double n = (x * kTwoOverPi + kRound) - kRound;
  const double r = ((x - n * kPio2Part1) - n * kPio2Part2) - n * kPio2Part3;
  // The polynomials in r^2 are evaluated in pairs of terms (Estrin), which shortens the
  // chain of dependent operations.
  const double z = r * r;
  const double z2 = z * z;
  const double z4 = z2 * z2;
  const double sinPoly = (-1.66666666666666324348e-01 + z * 8.33333333332248946124e-03) +
                         z2 * (-1.98412698298579493134e-04 + z * 2.75573137070700676789e-06) +
                         z4 * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10);
  const double cosPoly = (4.16666666666666019037e-02 + z * -1.38888888888741095749e-03) +
                         z2 * (2.48015872894767294178e-05 + z * -2.75573143513906633035e-07) +
                         z4 * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11);
  const double sinR = r + (r * z) * sinPoly;
  const double cosR = (1.0 - 0.5 * z) + z2 * cosPoly;
  switch (static_cast<long long>(n) & 3) {
    case 0: return {sinR, cosR};
    case 1: return {cosR, -sinR};
    case 2: return {-sinR, -cosR};
    default: return {-cosR, sinR};
  }
}

}  // namespace zeq
