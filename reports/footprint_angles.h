// The longitude of the footprint ring's points, the value the library's atan2 gives,
// found faster: a run of `p` with plot files works out 41 ring points for every printed
// row (hundreds of thousands per run), and atan2 was most of that time. Inline, so that
// the ring's loop overlaps the arithmetic of its points.
//
// An arctangent of its own, accurate to about 1e-15 rad, gives each angle within a
// known slack of the library's; when the whole slack rounds to one float, that float is
// the one the library's value would round to, and it is stored. Otherwise (an angle
// near the middle between two floats, a zero, an argument out of the ordinary range)
// the library itself is asked. So the stored and printed values are the library's,
// bit for bit.
#pragma once

#include <cmath>

#include "data/model.h"
#include "orbit/constants.h"

namespace zeq {

// atan(k / 16) for k = 0 to 16, correctly rounded: the centres of CloseAtan2's reduction.
inline constexpr double kAtanCentres[17] = {
    0x0.0p+0,           0x1.ff55bb72cfdeap-5, 0x1.fd5ba9aac2f6ep-4, 0x1.7b97b4bce5b02p-3, 0x1.f5b75f92c80ddp-3,
    0x1.362773707ebccp-2, 0x1.6f61941e4def1p-2, 0x1.a64eec3cc23fdp-2, 0x1.dac670561bb4fp-2, 0x1.0657e94db30d0p-1,
    0x1.1e00babdefeb4p-1, 0x1.345f01cce37bbp-1, 0x1.4978fa3269ee1p-1, 0x1.5d58987169b18p-1, 0x1.700a7c5784634p-1,
    0x1.819d0b7158a4dp-1, 0x1.921fb54442d18p-1};

// atan2(y, x) for finite x and y, neither of them zero, within kCloseAtan2Error rad of
// the true angle. The same sign as y (as atan2 for a y that is not zero).
constexpr double kCloseAtan2Error = 1e-14;  // rad, with a wide margin over its own error
inline double CloseAtan2(float y, float x) {
  constexpr double kHalfPi = 1.57079632679489661923;
  constexpr double kPi = 3.14159265358979323846;
  const double ax = std::fabs(static_cast<double>(x)), ay = std::fabs(static_cast<double>(y));
  const bool steep = ay > ax;
  const double low = steep ? ax : ay, high = steep ? ay : ax;  // t = low / high in (0, 1]
  // atan(t) = atan(c) + atan(u) with c = k / 16 the centre nearest t and
  // u = (t - c) / (1 + t c) = (low - c high) / (high + c low), with c high and c low
  // exact. The centre comes from t in float (within 1e-7 of t), so |u| <= 1/32 + 1e-7.
  const int k = static_cast<int>(static_cast<float>(low) / static_cast<float>(high) * 16.0f + 0.5f);
  const double c = k * 0.0625;
  const double u = (low - c * high) / (high + c * low);
  // The series of atan(u) to u^9, its terms paired so that few steps wait on each
  // other: the next term, below (1/32)^11 / 11, is far under the error allowed.
  const double u2 = u * u, u4 = u2 * u2;
  const double series = u * ((1.0 - u2 * (1.0 / 3)) + u4 * ((1.0 / 5 - u2 * (1.0 / 7)) + u4 * (1.0 / 9)));
  const double t = kAtanCentres[k] + series;
  const double fromX = steep ? kHalfPi - t : t;
  return std::copysign(x < 0 ? kPi - fromX : fromX, y);
}

// F(Atan2ByConvention(state, y, x) * degrees): the longitude of the point (x, y).
inline float RingLongitude(const State& state, float y, float x, double degrees) {
  if (y != 0.0f && x != 0.0f && std::isfinite(y) && std::isfinite(x)) {
    // The same sign as the library's angle, so the same side of the convention.
    double a = CloseAtan2(y, x);
    if (state.Set.SignedAzimuth == 0 && a < 0) a += state.C.TwoPi;
    const double value = a * degrees;
    // The slack: CloseAtan2's error and the library's (below a unit in the last place)
    // in degrees, and the roundings of the sum and the product, with a margin. Every
    // value within it rounds to one float (not a zero, whose sign is not known): the
    // library's value rounds to it too.
    const double slack = (kCloseAtan2Error + 1e-15) * std::fabs(degrees) + 1e-13 * std::fabs(value) + 1e-13;
    const float low = static_cast<float>(value - slack);
    const float high = static_cast<float>(value + slack);
    if (low == high && low != 0.0f) return low;
  }
  return static_cast<float>(Atan2ByConvention(state, y, x) * degrees);
}

}  // namespace zeq
