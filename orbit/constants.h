// Physical and astronomical constants, and the angle helpers that use them.
#pragma once

#include "data/model.h"

namespace zeq {

// Stores every constant and start value.
void InitConstants(State& z);
// Computes the derived constants; converts two stored constants to radians in place,
// so it runs exactly once, after InitConstants and the settings file.
void DeriveConstants(State& z);

// Whole part of x toward zero (-2.7 gives -2, -0.5 gives +0, as x - fmod(x, 1) does).
double TruncateTowardZero(float x);
// Angle of (x, y) from the x axis toward the y axis: [0, 2 pi), or (-pi, pi] when
// SignedAzimuth is set.
double Atan2ByConvention(const State& z, float y, float x);

// Full turn, in double, for quantities formed in double and reduced before storing.
constexpr double kTwoPiExact = 6.283185307179586476925286766559;
constexpr double kPiExact = kTwoPiExact / 2;

// Reduces an angle to [0, 2 pi).
double ReduceToTurn(double angle);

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
