// One row of the single-satellite layout (prediction and eclipse list), with its azel
// plot line.
#pragma once

#include "data/model.h"

namespace zeq {

// Prints the header when a new block begins, then the row of the current grid point:
// time, azimuth, elevation, range, squint, Doppler, mean anomaly, mode, sunlight and,
// for the satellites that have it, the signal-to-noise columns. The caller has counted
// the step and computed the satellite, the look angles from home, the Sun and the
// squint for it. `today` is the day number of the command's UTC start date.
void PrintPredictionRow(State& z, float today);

}  // namespace zeq
