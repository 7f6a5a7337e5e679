// Live tracking tables (commands r, R and s) and the Doppler column.
#pragma once

#include "data/model.h"

namespace zeq {

// variant 0: visible satellites; 1: all satellites with countdowns; 2: those of select.dat.
void RealTimeDisplay(State& z, int argc, char** argv, int16_t variant);
// The local and then the UTC date and time of the last clock snapshot, the two lines
// that head every live screen.
void PrintTimeLines(State& z);
// Prints " %+8.0f" with the Doppler shift of `frequency` (Hz) to the report stream.
void PrintDoppler(State& z, float frequency);

}  // namespace zeq
