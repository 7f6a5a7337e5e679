#include "reports/footprint_angles.h"

#include <cmath>

#include "orbit/constants.h"

namespace zeq {

namespace {

// atan(k / 16) for k = 0 to 16, the centres of the reduction below.
struct Centres {
  double angle[17];
  Centres() {
    for (int k = 0; k <= 16; ++k) angle[k] = std::atan(k / 16.0);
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

double CloseAtan2(float y, float x) {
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
  const double series =
      u * ((1.0 - u2 * (1.0 / 3)) + u4 * ((1.0 / 5 - u2 * (1.0 / 7)) + u4 * (1.0 / 9)));
  const double t = kCentres.angle[k] + series;
  const double fromX = steep ? kHalfPi - t : t;
  return std::copysign(x < 0 ? kPi - fromX : fromX, y);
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
