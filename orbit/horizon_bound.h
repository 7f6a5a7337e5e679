// A bound that tells, without stepping through the span, that the current satellite
// cannot cross the geometric horizon of CurrentQth within a span of days: a satellite
// whose ground track stays too far from the station to rise (a geostationary satellite
// on the other side of the Earth, a low orbit seen from beyond its latitudes), or one
// that stays too close to set (a geostationary satellite in view).
//
// The bound is conservative: it answers true only when every instant of the span is
// provably on the same side of the horizon, with margins well beyond the rounding of
// the propagation; otherwise false, and the search steps as usual.
#pragma once

#include "data/model.h"

namespace zeq {

// True when the current satellite stays below the horizon of CurrentQth from the
// current instant (CurrentDayNumber, CurrentDayFraction) for `days` days.
bool StaysBelowHorizon(const State& z, double days);
// True when it stays above the horizon for `days` days.
bool StaysAboveHorizon(const State& z, double days);

}  // namespace zeq
