// The longitude of the footprint ring's points, the value the library's atan2 gives,
// found faster: a run of `p` with plot files works out 41 ring points for every printed
// row (hundreds of thousands per run), and atan2 was most of that time.
//
// An arctangent of its own, accurate to about 1e-15 rad, gives each angle within a
// known slack of the library's; when the whole slack rounds to one float, that float is
// the one the library's value would round to, and it is stored. Otherwise (an angle
// near the middle between two floats, a zero, an argument out of the ordinary range)
// the library itself is asked. So the stored and printed values are the library's,
// bit for bit.
#pragma once

#include "data/model.h"

namespace zeq {

// atan2(y, x) for finite x and y, neither of them zero, within kCloseAtan2Error rad of
// the true angle. The same sign as y (as atan2 for a y that is not zero).
double CloseAtan2(float y, float x);
constexpr double kCloseAtan2Error = 1e-14;  // rad, with a wide margin over its own error

// F(Atan2ByConvention(state, y, x) * degrees): the longitude of the point (x, y).
float RingLongitude(const State& state, float y, float x, double degrees);

}  // namespace zeq
