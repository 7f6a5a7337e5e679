// The home station's horizon mask.
#pragma once

#include "data/model.h"

namespace zeq {

// Piecewise-linear interpolation through (xs[i], ys[i]), i = 0..last, held constant outside.
float LinearLookup(int16_t last, const float* xs, const float* ys, float x);
// Minimum elevation (rad) of the home station at an azimuth (rad, either convention).
float MinimumElevationAt(const State& z, float azimuth);

}  // namespace zeq
