// The latitude and longitude of the footprint ring's points, the values the library's
// asin and atan2 give, found faster: a run of `p` with plot files works out 41 ring
// points for every printed row (hundreds of thousands per run), and the two library
// calls were most of that time. Inline, so that the ring's loops overlap the arithmetic
// of their points.
//
// An arcsine and an arctangent of their own, accurate to some 1e-14 of the angle,
// give each angle within a known slack of the library's; when the whole
// slack rounds to one float, that float is the one the library's value would round to,
// and it is stored. Otherwise (an angle near the middle between two floats, a zero, an
// argument out of the ordinary range, a not-a-number) the library itself is asked. So
// the stored and printed values are the library's, bit for bit.
//
// Both come in two steps: Close...() works out the float and whether it is sure, with
// no branch (CloseRing...s() for a whole ring, two points at a time); Ring...() adds
// the library's answer where it is not sure.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "data/model.h"
#include "orbit/constants.h"

namespace zeq {

// A float for an angle, and whether it is surely the float of the library's angle.
struct RingAngle {
  float value;
  bool sure;
};

namespace ring_detail {

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;

// The square root by Newton's steps, for the tables: within a unit or two in the last
// place, far under the errors allowed below.
constexpr double SquareRoot(double v) {
  double x = v < 1 ? 1.0 : v;
  for (int i = 0; i < 64; ++i) {
    const double next = 0.5 * (x + v / x);
    if (next == x) break;
    x = next;
  }
  return x;
}

// asin(k / 64) for k = 0 to 32 and atan(k / 64) for k = 0 to 64, correctly rounded:
// the centres of the series below.
inline constexpr double kAsinAtCentre[33] = {
    0x0.0p+0,           0x1.0002aabdde94cp-6, 0x1.000aabde0b9c8p-5, 0x1.8024091fdb0a9p-5, 0x1.002abde953619p-4,
    0x1.405390240e6fdp-4, 0x1.809092913e52ep-4, 0x1.c0e5e80f7172dp-4, 0x1.00abe0c129e1ep-3, 0x1.20f530308cc20p-3,
    0x1.41510cb011423p-3, 0x1.61c1ab9d55d30p-3, 0x1.82494ed0e78fcp-3, 0x1.a2ea462b4998ep-3, 0x1.c3a6f13aae84bp-3,
    0x1.e481c0fce7134p-3, 0x1.02be9ce0b87cdp-2, 0x1.134dfa9805147p-2, 0x1.23f0523c5dc2bp-2, 0x1.34a709597aab1p-2,
    0x1.457393b90e2aap-2, 0x1.565774cb66f02p-2, 0x1.675441329986ep-2, 0x1.786ba074fef93p-2, 0x1.899f4edc962d3p-2,
    0x1.9af11f89ba61cp-2, 0x1.ac62fec0b2a92p-2, 0x1.bdf6f47ae6904p-2, 0x1.cfaf27460fe9fp-2, 0x1.e18ddf7da106bp-2,
    0x1.f3958aecddef4p-2, 0x1.02e46075785a1p-1, 0x1.0c152382d7366p-1};
inline constexpr double kAtanAtCentre[65] = {
    0x0.0p+0,           0x1.fff555bbb729bp-7, 0x1.ffd55bba97625p-6, 0x1.7fb818430da2ap-5, 0x1.ff55bb72cfdeap-5,
    0x1.3f59f0e7c559dp-4, 0x1.7ee182602f10fp-4, 0x1.be39ebe6f07c3p-4, 0x1.fd5ba9aac2f6ep-4, 0x1.1e1fafb043727p-3,
    0x1.3d6eee8c6626cp-3, 0x1.5c9811e3ec26ap-3, 0x1.7b97b4bce5b02p-3, 0x1.9a6a8e96c8626p-3, 0x1.b90d7529260a2p-3,
    0x1.d77d5df205736p-3, 0x1.f5b75f92c80ddp-3, 0x1.09dc597d86362p-2, 0x1.18bf5a30bf178p-2, 0x1.278372057ef46p-2,
    0x1.362773707ebccp-2, 0x1.44aa436c2af0ap-2, 0x1.530ad9951cd4ap-2, 0x1.614840309cfe2p-2, 0x1.6f61941e4def1p-2,
    0x1.7d5604b63b3f7p-2, 0x1.8b24d394a1b25p-2, 0x1.98cd5454d6b18p-2, 0x1.a64eec3cc23fdp-2, 0x1.b3a911da65c6cp-2,
    0x1.c0db4c94ec9f0p-2, 0x1.cde53432c1351p-2, 0x1.dac670561bb4fp-2, 0x1.e77eb7f175a34p-2, 0x1.f40dd0b541418p-2,
    0x1.0039c73c1a40cp-1, 0x1.0657e94db30d0p-1, 0x1.0c6145b5b43dap-1, 0x1.1255d9bfbd2a9p-1, 0x1.1835a88be7c13p-1,
    0x1.1e00babdefeb4p-1, 0x1.23b71e2cc9e6ap-1, 0x1.2958e59308e31p-1, 0x1.2ee628406cbcap-1, 0x1.345f01cce37bbp-1,
    0x1.39c391cd4171ap-1, 0x1.3f13fb89e96f4p-1, 0x1.445065b795b56p-1, 0x1.4978fa3269ee1p-1, 0x1.4e8de5bb6ec04p-1,
    0x1.538f57b89061fp-1, 0x1.587d81f732fbbp-1, 0x1.5d58987169b18p-1, 0x1.6220d115d7b8ep-1, 0x1.66d663923e087p-1,
    0x1.6b798920b3d99p-1, 0x1.700a7c5784634p-1, 0x1.748978fba8e0fp-1, 0x1.78f6bbd5d315ep-1, 0x1.7d528289fa093p-1,
    0x1.819d0b7158a4dp-1, 0x1.85d69576cc2c5p-1, 0x1.89ff5ff57f1f8p-1, 0x1.8e17aa99cc05ep-1, 0x1.921fb54442d18p-1};

// The Taylor series of asin and atan about each centre c = k / 64, its coefficients
// from the derivatives' recurrences: with g = asin' = (1 - x^2)^(-1/2),
// (1 - x^2) g' = x g, and with g = atan' = 1 / (1 + x^2), (1 + x^2) g = 1. For
// |h| <= 1/128 the series of asin to h^6 leaves out some 1e-14 of the angle, that
// of atan to h^5 below 3.2e-14 rad. Rows of 8, one cache line each.
struct Series {
  alignas(64) double asin[33][8];  // to h^6
  alignas(64) double atan[65][8];  // to h^5
  constexpr Series() : asin(), atan() {
    for (int k = 0; k <= 32; ++k) {
      const double c = k / 64.0, q = 1.0 - c * c;
      double g[6] = {1.0 / SquareRoot(q)};  // coefficients of g
      for (int m = 0; m + 1 < 6; ++m) g[m + 1] = ((2 * m + 1) * c * g[m] + (m > 0 ? m * g[m - 1] : 0.0)) / (q * (m + 1));
      asin[k][0] = kAsinAtCentre[k];
      for (int n = 1; n < 7; ++n) asin[k][n] = g[n - 1] / n;
    }
    for (int k = 0; k <= 64; ++k) {
      const double c = k / 64.0, q = 1.0 + c * c;
      double g[5] = {1.0 / q};
      for (int m = 1; m < 5; ++m) g[m] = -(2 * c * g[m - 1] + (m > 1 ? g[m - 2] : 0.0)) / q;
      atan[k][0] = kAtanAtCentre[k];
      for (int n = 1; n < 6; ++n) atan[k][n] = g[n - 1] / n;
    }
  }
};
inline constexpr Series kSeries;

// The index of the centre nearest t in [0, `top` / 64]; `top` for a NaN, which then
// goes on into the angle and makes it unsure.
inline int NearestCentre(double t, int top) {
  const double scaled = t * 64.0 + 0.5, limit = top + 0.5;
  return static_cast<int>(scaled <= limit ? scaled : limit);
}

// The float of value - slack, and whether every value within `slack` of `value` rounds
// to it and it is not a zero (whose sign the slack does not tell).
inline RingAngle OneFloat(double value, double slack) {
  const float low = static_cast<float>(value - slack);
  const float high = static_cast<float>(value + slack);
  return {low, low == high && low != 0.0f};
}

}  // namespace ring_detail

// asin(ClampToUnit(z)) within kCloseAsinError of the true angle's size, with the sign
// of z (a zero's sign too); a NaN for a NaN.
constexpr double kCloseAsinError = 5e-13;  // relative, with a wide margin over its own error
inline double CloseAsin(double z) {
  using namespace ring_detail;
  const double az = std::fabs(z);
  // Above 1/2, asin(z) = pi/2 - 2 asin(s) with s = sqrt((1 - z) / 2) below 1/2: 1 - z
  // is exact there and the square root correctly rounded. A z beyond 1 counts as 1, as
  // ClampToUnit has it; a NaN goes through as one.
  const bool folded = az > 0.5;
  const double half = (1.0 - az) * 0.5;
  const double t = folded ? std::sqrt(half < 0.0 ? 0.0 : half) : az;
  const int k = NearestCentre(t, 32);
  const double* a = kSeries.asin[k];
  const double h = t - k * (1.0 / 64);  // exact: t and the centre are within a factor 2
  const double h2 = h * h, h4 = h2 * h2;
  const double series =
      a[0] + ((a[1] * h + h2 * (a[2] + a[3] * h)) + h4 * ((a[4] + a[5] * h) + h2 * a[6]));
  return std::copysign(folded ? kHalfPi - 2.0 * series : series, z);
}

// atan2(y, x) for x and y not both zero and not both infinite, within
// kCloseAtan2Error rad of the true angle, with atan2's sign (that of y, a zero's sign
// too); a NaN for the rest. (A zero or an infinity gives the multiple of pi/2 that
// atan2 gives, or a zero.)
constexpr double kCloseAtan2Error = 1e-12;  // rad, with a wide margin over its own error
inline double CloseAtan2(float y, float x) {
  using namespace ring_detail;
  const double ax = std::fabs(static_cast<double>(x)), ay = std::fabs(static_cast<double>(y));
  const bool steep = ay > ax;
  const double low = steep ? ax : ay, high = steep ? ay : ax;
  const double t = low / high;  // in [0, 1], the quotient's rounding changes atan by < 2^-54
  const int k = NearestCentre(t, 64);
  const double* a = kSeries.atan[k];
  const double h = t - k * (1.0 / 64);  // exact
  const double h2 = h * h, h4 = h2 * h2;
  const double r = a[0] + ((a[1] * h + h2 * (a[2] + a[3] * h)) + h4 * (a[4] + a[5] * h));
  // From the angle r of the first octant: pi/2 - r when steep, pi - r when west of the
  // y axis, pi/2 + r when both.
  const bool west = x < 0;
  const double base = steep ? kHalfPi : (west ? kPi : 0.0);
  return std::copysign(base + (steep != west ? -r : r), y);
}

// The slacks of the angles in degrees below. Latitudes: CloseAsin's error and the
// library's (below a unit in the last place) and the roundings of the products, all
// relative to the angle, with a margin. Longitudes: CloseAtan2's error and the library's
// in radians (times the degrees per radian), and the roundings of the sum and the
// product, relative to the largest angle, and a margin (LongitudeSlack).
constexpr double kLatitudeSlack = 2 * kCloseAsinError;      // relative
constexpr double kLongitudeSlack = kCloseAtan2Error + 1e-15;  // rad

// F(asin(ClampToUnit(z)) * degrees), when sure: the latitude of a point with unit z
// component.
inline RingAngle CloseRingLatitude(float z, double degrees) {
  const double value = CloseAsin(z) * degrees;
  return ring_detail::OneFloat(value, kLatitudeSlack * std::fabs(value));
}

// The slack of CloseRingLongitude for all angles of the convention that adds `wrap`
// to a negative angle: those are within (pi + |wrap|) rad of 0.
inline double LongitudeSlack(double wrap, double degrees) {
  const double largest = (ring_detail::kPi + std::fabs(wrap)) * std::fabs(degrees) * (1 + 1e-9);
  return kLongitudeSlack * std::fabs(degrees) + 1e-13 + 1e-13 * largest;
}

// F(Atan2ByConvention(state, y, x) * degrees), when sure: the longitude of the point
// (x, y). `wrap` is what the convention adds to a negative angle: 0, or the state's
// TwoPi for angles from 0 to 2 pi.
inline RingAngle CloseRingLongitude(double wrap, float y, float x, double degrees) {
  double a = CloseAtan2(y, x);
  a += a < 0 ? wrap : 0.0;  // the same sign as the library's angle, so the same side
  RingAngle close = ring_detail::OneFloat(a * degrees, LongitudeSlack(wrap, degrees));
  close.sure = close.sure && !std::isnan(x) && !std::isnan(y);
  return close;
}

// What the convention adds to a negative angle of Atan2ByConvention.
inline double NegativeAngleWrap(const State& state) {
  return state.Set.SignedAzimuth == 0 ? static_cast<double>(state.C.TwoPi) : 0.0;
}

// F(asin(ClampToUnit(z)) * degrees), bit for bit.
inline float RingLatitude(float z, double degrees) {
  const RingAngle close = CloseRingLatitude(z, degrees);
  return close.sure ? close.value : static_cast<float>(std::asin(ClampToUnit(z)) * degrees);
}

// F(asin(q)) for a double q, bit for bit (not a number beyond 1, as asin has it).
inline float AsinFloat(double q) {
  if (std::fabs(q) <= 1.0) {
    const double a = CloseAsin(q);
    const RingAngle close = ring_detail::OneFloat(a, kLatitudeSlack * std::fabs(a));
    if (close.sure) return close.value;
  }
  return static_cast<float>(std::asin(q));
}

// F(Atan2ByConvention(state, y, x) * degrees), bit for bit.
inline float RingLongitude(const State& state, float y, float x, double degrees) {
  const RingAngle close = CloseRingLongitude(NegativeAngleWrap(state), y, x, degrees);
  return close.sure ? close.value : static_cast<float>(Atan2ByConvention(state, y, x) * degrees);
}

// The ring's latitudes F(asin(ClampToUnit(z[i])) * degrees) for i below n (at most 64)
// into out[i], where sure; returns the points that are not, one bit each (bit i for
// point i), for RingLatitude. Two points at a time in the processor's two-lane vectors
// where it has them: the same operations, lane by lane, as CloseRingLatitude.
static_assert(kMaxFootprint <= 64, "a ring's points fit the bits of a mask");
uint64_t CloseRingLatitudes(const float* z, int n, double degrees, float* out);
// The same for the longitudes F(Atan2ByConvention(state, y[i], x[i]) * degrees), as
// CloseRingLongitude, for RingLongitude where not sure.
uint64_t CloseRingLongitudes(const float* y, const float* x, int n, double wrap, double degrees, float* out);

// F(asin(ClampToUnit(z[i])) * degrees) for i below n (at most 64) into out[i], bit for
// bit: CloseRingLatitudes, then the library for the points it is not sure of.
inline void RingLatitudes(const float* z, int n, double degrees, float* out) {
  for (uint64_t unsure = CloseRingLatitudes(z, n, degrees, out); unsure; unsure &= unsure - 1) {
    const int i = std::countr_zero(unsure);
    out[i] = RingLatitude(z[i], degrees);
  }
}

// F(Atan2ByConvention(state, y[i], x[i]) * degrees) for i below n (at most 64) into
// out[i], bit for bit, the same way.
inline void RingLongitudes(const State& state, const float* y, const float* x, int n, double degrees, float* out) {
  for (uint64_t unsure = CloseRingLongitudes(y, x, n, NegativeAngleWrap(state), degrees, out); unsure;
       unsure &= unsure - 1) {
    const int i = std::countr_zero(unsure);
    out[i] = RingLongitude(state, y[i], x[i], degrees);
  }
}

}  // namespace zeq
