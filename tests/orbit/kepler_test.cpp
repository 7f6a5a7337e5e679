// The Kepler solution takes its quick paths (the sine and cosine of a small step, the
// predicted Newton step) only where they give the plain iteration's floats; any
// difference would move positions, searches and every printed table.
#include "orbit/kepler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace zeq {
namespace {

float F(double x) { return static_cast<float>(x); }

// The plain iteration: a new sine and cosine at every pass, the step from three chained
// divisions in double.
AnomalyTerms PlainKepler(float meanAnomaly, double e) {
  const double ma = meanAnomaly;
  const bool sinNonNegative = ma >= 0 ? ma <= kPiExact : ma <= -kPiExact;
  float ea = F(ma + 0.85 * e * (sinNonNegative ? 1.0 : -1.0));
  double sinE = 0, cosE = 0;
  bool converged = false;
  for (int k = 0; k < 100; ++k) {
    const double ed = ea;
    const SinCos sc = SinCosOf(ed);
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
    float d = F(-f / static_cast<double>(den));
    d = F(-f / (den + d * static_cast<double>(se) / 2.0));
    d = F(-f / (den + d * static_cast<double>(se) / 2.0 + static_cast<double>(d) * d * ke / 6.0));
    ea = F(ed + d);
  }
  if (!converged) {
    const SinCos sc = SinCosOf(ea);
    sinE = sc.sin;
    cosE = sc.cos;
  }
  return {F(cosE), F(sinE)};
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Mean anomalies over the propagation's range [-2 pi, 2 pi] for eccentricities of
// every orbit class: circular, the low orbits on both sides of the predicted step's
// limit, Molniya-like, and nearly parabolic; plus the anomalies at and beside 0, pi/2
// and pi, where sine or cosine vanish and the float checks must give way.
TEST(SolveKepler, GivesThePlainIterationsFloats) {
  const double eccentricities[] = {0,      1e-7,   0.0001, 0.00052, 0.0012, 0.004,  0.0099, 0.01,
                                   0.0101, 0.035,  0.1,    0.3,     0.72,   0.9,    0.99,   0.999999};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> anomaly(-2 * kPiExact, 2 * kPiExact);
  long compared = 0, differing = 0;
  auto check = [&](float ma, double e) {
    ++compared;
    const AnomalyTerms quick = SolveKepler(ma, e), plain = PlainKepler(ma, e);
    if (!SameBits(quick.cosE, plain.cosE) || !SameBits(quick.sinE, plain.sinE)) {
      if (++differing < 5) ADD_FAILURE() << "M " << ma << " e " << e;
    }
  };
  for (const double stored : eccentricities) {
    const double e = F(stored);  // eccentricities are held as floats
    for (int i = 0; i < 60000; ++i) check(anomaly(random), e);
    for (double centre : {0.0, kPiExact / 2, kPiExact, 3 * kPiExact / 2}) {
      for (int sign : {1, -1}) {
        float up = F(sign * centre), down = up;
        for (int j = 0; j < 40; ++j) {
          check(up, e);
          check(down, e);
          up = std::nextafter(up, 10.0f);
          down = std::nextafter(down, -10.0f);
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << compared << " compared";
}

}  // namespace
}  // namespace zeq
