// Physical and astronomical constants, and the angle helpers that use them.
#pragma once

#include <bit>
#include <cmath>

#include "data/model.h"

namespace zeq {

// Stores every constant and start value.
void InitConstants(State& z);
// Computes the derived constants; converts two stored constants to radians in place,
// so it runs exactly once, after InitConstants and the settings file.
void DeriveConstants(State& z);

// Whole part of x toward zero (-2.7 gives -2, -0.5 gives +0), as x - fmod(x, 1) gives it:
// the calendar and the time splits call it for every date and time they print. Below
// 2^31 the conversion to an integer cuts toward zero, and a cut to zero gives +0 as the
// difference does; larger values, infinities and NaN take the difference itself.
inline double TruncateTowardZero(float x) {
  const double v = x;
  if (std::fabs(v) < 2147483648.0) [[likely]]
    return static_cast<double>(static_cast<int>(v));
  return v - std::fmod(v, 1.0);
}
// Angle of (x, y) from the x axis toward the y axis: [0, 2 pi), or (-pi, pi] when
// SignedAzimuth is set.
double Atan2ByConvention(const State& z, float y, float x);

// Full turn, in double, for quantities formed in double and reduced before storing.
constexpr double kTwoPiExact = 6.283185307179586476925286766559;
constexpr double kPiExact = kTwoPiExact / 2;

// The remainder of an angle after whole turns, the value std::fmod(angle, kTwoPiExact)
// gives (exact, with the sign of the angle), without the library call for angles
// below 1e6 rad. The turn is split in a part of 32 bits and the rest, so that both
// products with a quotient below 2^18 are exact; the quotient comes from a product
// with the reciprocal and can be one off where angle / turn is within an ulp of a
// whole number: such a remainder falls outside [0, turn), and the library decides.
inline double RemainderOfTurn(double angle) {
  const double a = std::fabs(angle);
  if (a < 1e6) [[likely]] {
    constexpr double kTurnHigh =  // kTwoPiExact, its leading 32 bits
        std::bit_cast<double>(std::bit_cast<unsigned long long>(kTwoPiExact) & ~((1ull << 21) - 1));
    constexpr double kTurnLow = kTwoPiExact - kTurnHigh;     // the remaining 21 bits
    constexpr double kTurnsPerRadian = 1 / kTwoPiExact;
    const double q = static_cast<double>(static_cast<long long>(a * kTurnsPerRadian));
    const double r = (a - q * kTurnHigh) - q * kTurnLow;
    if (r >= 0 && r < kTwoPiExact) return std::copysign(r, angle);
  }
  return std::fmod(angle, kTwoPiExact);
}

// Reduces an angle to [0, 2 pi).
inline double ReduceToTurn(double angle) {
  double r = RemainderOfTurn(angle);
  if (r < 0) r += kTwoPiExact;
  return r;
}

// An angle in [0, 2 pi) as the float it is stored as, kept below the full turn when
// the rounding would reach it.
inline float TurnAsFloat(double angle) {
  const float r = static_cast<float>(angle);
  return r >= kTwoPiExact ? 0.0f : r;
}

// The argument of asin or acos kept within [-1, 1]: rounding can put the cosine or sine
// of two unit vectors just past 1.
inline double ClampToUnit(double v) { return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v); }

}  // namespace zeq
