// The arcsine of a float argument as the float it is stored as, without the library
// call in all but a few cases in a million: the elevation of every search sample and
// every look angle is one.
#pragma once

#include <cmath>

namespace zeq {

namespace arcsine_detail {

// (asin(s) - s) / s^3 as a polynomial in t = s^2 on [0, 1/4] (s in [0, 1/2]): a
// Chebyshev fit of degree 8, relative error below 2^-37 (the arcsine itself is then
// within 2^-41 of the true value; with the roundings of the evaluation, 2^-40).
inline double Series(double t) {
  constexpr double c0 = 0.16666666666738632408;
  constexpr double c1 = 0.074999999534297118592;
  constexpr double c2 = 0.044642906474584963452;
  constexpr double c3 = 0.030379945210024933077;
  constexpr double c4 = 0.02241241772669543317;
  constexpr double c5 = 0.016902683886393574666;
  constexpr double c6 = 0.016864090273960119813;
  constexpr double c7 = 0.0010675063150363117873;
  constexpr double c8 = 0.028346745231833329288;
  // Pairs of terms (Estrin): a shorter chain of dependent operations than Horner's.
  const double t2 = t * t;
  const double t4 = t2 * t2;
  return ((c0 + c1 * t) + t2 * (c2 + c3 * t)) + t4 * (((c4 + c5 * t) + t2 * (c6 + c7 * t)) + t4 * c8);
}

// The arcsine of a in [0, 1] in double, within 2^-40 of the true value (relative).
inline double OfNonNegative(double a) {
  constexpr double kHalfPi = 1.57079632679489661923;
  if (a <= 0.5) return a + a * (a * a) * Series(a * a);
  // asin(a) = pi/2 - 2 asin(s) with s = sqrt((1 - a) / 2) in [0, 1/2]; 1 - a is exact.
  const double s = std::sqrt((1.0 - a) * 0.5);
  return kHalfPi - 2.0 * (s + s * (s * s) * Series(s * s));
}

}  // namespace arcsine_detail

// float(asin(x)) for x in [-1, 1], the same float as the library's arcsine rounded
// to float: the fast value is used only when every value within 2^-38 of it (far more
// than its own error and the library's together) rounds to the same float; near a
// rounding boundary of the float, and for anything outside [-1, 1], the library
// decides.
inline float ArcsineAsFloat(double x) {
  const double a = std::fabs(x);
  if (a <= 1.0) [[likely]] {
    const double y = std::copysign(arcsine_detail::OfNonNegative(a), x);
    constexpr double kMargin = 0x1p-38;
    const float low = static_cast<float>(y - y * kMargin);
    const float high = static_cast<float>(y + y * kMargin);
    if (low == high) return static_cast<float>(y);  // y itself: keeps the sign of a zero
  }
  return static_cast<float>(std::asin(x));
}

}  // namespace zeq
