// Commands r, R and s: the live tracking tables.
#pragma once

#include <cstdint>

#include "data/model.h"

namespace zeq {

// variant 0: visible satellites; 1: all satellites with countdowns; 2: those of select.dat.
// Redrawn every `zeq r <seconds>` (default 1) until a key is waiting.
void RealTimeDisplay(State& z, int argc, char** argv, int16_t variant);

}  // namespace zeq
