// The frames of the live tracking tables (commands r, R and s) and the Doppler column.
#pragma once

#include "data/model.h"

namespace zeq {

// variant 0: visible satellites; 1: all satellites with countdowns; 2: those of select.dat.
// Lists the satellites of the table (select.dat read for variant 2), prepares the home
// station and, for the tables with countdowns, searches every first AOS and LOS.
void StartRealTimeTable(State& z, int16_t variant);
// One frame at the time of day `fraction`: the time lines, the notice when listed
// element sets are old at that instant, the heading and a row for every listed
// satellite the variant shows, to the report stream (the caller clears the screen first).
void DrawRealTimeFrame(State& z, int16_t variant, float fraction);
// The local and then the UTC date and time of the last clock snapshot, the two lines
// that head every live screen.
void PrintTimeLines(State& z);
// Prints " %+8.0f" with the Doppler shift of `frequency` (Hz) to the report stream.
void PrintDoppler(State& z, float frequency);

}  // namespace zeq
