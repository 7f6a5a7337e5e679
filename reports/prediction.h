// Commands p and P: the pass prediction of one satellite, with footprint rings in the
// plot files.
#pragma once

#include <cstdint>

#include "data/model.h"

namespace zeq {

// variant 0 (p): every day from 0h UTC; 1 (P): asks the hour at which the first day starts.
void SatellitePrediction(State& z, int argc, char** argv, int16_t variant);

// Segments of the footprint ring.
constexpr int16_t kNumberofFootprint = 40;

// Fills the sine and cosine tables of the ring angles.
void InitFootprint(State& z);
// Computes the ring of ground points that see the satellite at the instant last
// propagated, from north through east, and appends it to the block's sbst file.
void WriteFootprint(State& z);

}  // namespace zeq
