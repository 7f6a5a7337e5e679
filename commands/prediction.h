// Commands p and P: the dialogue of the pass prediction of one satellite.
#pragma once

#include <cstdint>

#include "data/model.h"

namespace zeq {

// variant 0 (p): every day from 0h UTC; 1 (P): asks the hour at which the first day starts.
void SatellitePrediction(State& z, int argc, char** argv, int16_t variant);

}  // namespace zeq
