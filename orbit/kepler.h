// Kepler's equation E - e sin E = M, solved as the propagation needs it: the cosine and
// sine of E as floats. Inline, because it sits in the middle of every search sample;
// the quick parts are arranged so that they give exactly the floats of the plain
// iteration (SinCosOf at every pass, three chained divisions for the step).
#pragma once

#include <cmath>

#include "orbit/constants.h"
#include "orbit/propagate.h"

namespace zeq {

namespace kepler_detail {

inline float F(double x) { return static_cast<float>(x); }

// A valid element set converges in a handful of iterations; the limit only keeps a
// damaged one from looping for ever.
constexpr int kIterationLimit = 100;

// The largest step of the eccentric anomaly between two passes whose sine and cosine
// are formed from those of the pass before (rad).
constexpr double kNearStep = 1.0 / 64;

// Sine and cosine of x + d from those of x (`at`), for |d| < kNearStep: the series of
// sin d and cos d - 1 to the terms below 1e-19, then the sum formulas. Within about
// 2^-50 of the values SinCosOf gives for x + d.
inline SinCos SinCosNear(SinCos at, double d) {
  const double z = d * d;
  const double sinD = d + (d * z) * (-1.0 / 6 + z * (1.0 / 120 - z * (1.0 / 5040)));
  const double cosDLessOne = z * (-0.5 + z * (1.0 / 24 - z * (1.0 / 720)));
  return {at.sin + (at.sin * cosDLessOne + at.cos * sinD), at.cos + (at.cos * cosDLessOne - at.sin * sinD)};
}

// True when v and every value within `margin` of it round to the same float.
inline bool RoundsAlike(double v, double margin) { return F(v - margin) == F(v + margin); }

// True when the floats the iteration and the position form from a sine and cosine of E
// (sin E, cos E, e sin E, e cos E) are the same for every pair within 2^-46 of `sc`:
// sixteen times the distance between SinCosNear and SinCosOf.
inline bool FloatsCertain(SinCos sc, double e) {
  constexpr double kMargin = 0x1p-46;
  return RoundsAlike(sc.sin, kMargin) && RoundsAlike(sc.cos, kMargin) && RoundsAlike(e * sc.sin, e * kMargin) &&
         RoundsAlike(e * sc.cos, e * kMargin);
}

// Below this eccentricity the next E is predicted (NextAnomaly); above it the
// prediction would miss too often to pay.
constexpr double kPredictedStepEccentricity = 0.01;

// The next E, `exact` (ed plus the step of three chained divisions), in the time of one
// division for a nearly circular orbit. With d1 = -f/den, c1 = (e sin E) / (2 den),
// c2 = (e cos E) / (6 den) and x = d1 c1, the divisions give d1 / (1 + d2 (c1 + d2 c2))
// with d2 = d1 / (1 + x), which is d1 (1 - x + 2 x^2) - d1^3 c2 but for terms of the
// order of e^5; that gives the same float as `exact` but where ed + step lies within
// about 1e-10 of a rounding boundary. `exact` is compared with it and taken where they
// differ; the comparison is a branch that the processor predicts, so the work that
// follows starts from the quick value while the divisions are still under way.
inline float NextAnomaly(double e, double ed, float f, float se, float ke, float den, float exact) {
  if (!(e < kPredictedStepEccentricity)) return exact;
  const double r = 1.0 / den;
  const double d1 = -f * r;
  const double c1 = se * 0.5 * r;
  const double c2 = ke * (1.0 / 6) * r;
  const double x = d1 * c1;
  float quick = F(ed + ((d1 - (d1 * x) * (1.0 - 2.0 * x)) - (d1 * d1) * (d1 * c2)));
  if (quick != exact) [[unlikely]] {
    quick = exact;
    asm("" : "+x"(quick));  // keeps this a branch, not a selection that waits for `exact`
  }
  return quick;
}

}  // namespace kepler_detail

// cos E and sin E of the eccentric anomaly, as the floats the position is formed from.
struct AnomalyTerms {
  float cosE;
  float sinE;
};

// Kepler's equation for the mean anomaly `ma` (rad, as reduced by the propagation) and
// the eccentricity e, by a third-order Newton iteration until |E - e sin E - M| <= 1e-5.
// The start value leans toward the side on which sin M is positive (M in [0, pi] or
// [-2 pi, -pi]; a float is never pi). The sine and cosine of the final E are those of
// the last convergence test.
inline AnomalyTerms SolveKepler(float meanAnomaly, double e) {
  using namespace kepler_detail;
  const double ma = meanAnomaly;
  const bool sinNonNegative = ma >= 0 ? ma <= kPiExact : ma <= -kPiExact;
  float ea = F(ma + 0.85 * e * (sinNonNegative ? 1.0 : -1.0));
  double sinE = 0, cosE = 0;
  bool converged = false;
  double edBefore = 0;
  for (int k = 0; k < kIterationLimit; ++k) {
    const double ed = ea;
    // After the first pass E has moved by a small step: its sine and cosine follow from
    // those of the pass before, which is quicker than a new pair, as long as every float
    // formed from them is certainly the one the new pair gives.
    SinCos sc;
    if (k > 0 && std::fabs(ed - edBefore) < kNearStep) [[likely]] {
      sc = SinCosNear({sinE, cosE}, ed - edBefore);
      if (!FloatsCertain(sc, e)) [[unlikely]] sc = SinCosOf(ed);
    } else {
      sc = SinCosOf(ed);
    }
    edBefore = ed;
    sinE = sc.sin;
    cosE = sc.cos;
    const float se = F(e * sinE);
    const float f = F(ed - se - ma);
    if (std::fabs(static_cast<double>(f)) <= 1e-5) {
      converged = true;
      break;
    }
    const float ke = F(e * cosE);
    const float den = F(1.0 - ke);
    // A quotient of two floats rounded to float is the same computed in float or in
    // double (double carries more than twice a float's digits), and float is quicker.
    float d = -f / den;
    d = F(-f / (den + d * static_cast<double>(se) / 2.0));
    d = F(-f / (den + d * static_cast<double>(se) / 2.0 + static_cast<double>(d) * d * ke / 6.0));
    ea = NextAnomaly(e, ed, f, se, ke, den, F(ed + d));
  }
  if (!converged) {
    const SinCos sc = SinCosOf(ea);
    sinE = sc.sin;
    cosE = sc.cos;
  }
  return {F(cosE), F(sinE)};
}

}  // namespace zeq
