#include "reports/footprint_angles.h"

#include <cmath>

#include "orbit/constants.h"

namespace zeq {

namespace {

// atan(k / 8) for k = 0 to 8, the centres of the reduction below.
struct Centres {
  double angle[9];
  Centres() {
    for (int k = 0; k <= 8; ++k) angle[k] = std::atan(k / 8.0);
  }
};
const Centres kCentres;

constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kPi = 3.14159265358979323846;

// The float that every value within `slack` of `value` rounds to, in `stored`; false when
// the slack takes in two floats, or a zero (whose sign is not known).
bool OneFloat(double value, double slack, float& stored) {
  const float low = static_cast<float>(value - slack);
  const float high = static_cast<float>(value + slack);
  if (low != high || low == 0.0f) return false;
  stored = low;
  return true;
}

// Slack of an angle in degrees formed from CloseAtan2: its error, the library's (below
// one unit in the last place) and the roundings of the sum and product, with a margin.
double SlackDegrees(double degrees, double value) {
  return (kCloseAtan2Error + 1e-15) * std::fabs(degrees) + 1e-13 * std::fabs(value) + 1e-13;
}

}  // namespace

double CloseAtan2(double y, double x) {
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  const double t = steep ? ax / ay : ay / ax;  // in (0, 1]
  // atan(t) = atan(c) + atan(u) with c = k / 8 the nearest centre and
  // u = (t - c) / (1 + t c), |u| <= 1/16; t - c is exact.
  const int k = static_cast<int>(t * 8.0 + 0.5);
  const double c = k / 8.0;
  const double u = (t - c) / (1.0 + t * c);
  const double u2 = u * u;
  // The series of atan(u) to u^11: the next term, below (1/16)^13 / 13, is far under
  // the error allowed.
  const double series =
      u * (1.0 + u2 * (-1.0 / 3 + u2 * (1.0 / 5 + u2 * (-1.0 / 7 + u2 * (1.0 / 9 + u2 * (-1.0 / 11))))));
  double r = kCentres.angle[k] + series;
  if (steep) r = kHalfPi - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

float RingLatitude(float z, double degrees) {
  const double zd = z;
  if (zd > -1.0 && zd < 1.0 && zd != 0.0) {
    // asin(z) = atan2(z, sqrt(1 - z^2)); (1 - z)(1 + z) is exact or nearly so for a
    // float z, and the square root is correctly rounded.
    const double value = CloseAtan2(zd, std::sqrt((1.0 - zd) * (1.0 + zd))) * degrees;
    float stored;
    if (OneFloat(value, SlackDegrees(degrees, value), stored)) return stored;
  }
  return static_cast<float>(std::asin(ClampToUnit(zd)) * degrees);
}

float RingLongitude(const State& state, float y, float x, double degrees) {
  if (y != 0.0f && x != 0.0f && std::isfinite(y) && std::isfinite(x)) {
    // The same sign as the library's angle, so the same side of the convention.
    double a = CloseAtan2(y, x);
    if (state.Set.SignedAzimuth == 0 && a < 0) a += state.C.TwoPi;
    const double value = a * degrees;
    float stored;
    if (OneFloat(value, SlackDegrees(degrees, value), stored)) return stored;
  }
  return static_cast<float>(Atan2ByConvention(state, y, x) * degrees);
}

}  // namespace zeq
