// The downlink signal-to-noise estimate of the prediction rows, Mode B and Mode S.
#pragma once

#include <cstdio>

#include "data/model.h"

namespace zeq {

// Sky-noise temperature (K) at a frequency (MHz).
float SkyNoiseTemperature(float frequencyMhz);

// True for the satellites that carry the estimate (names beginning "ao-13", "oscar10",
// "oscar 10" or "ao13sm", case ignored).
bool HasSignalToNoise(const char* name);

// The two estimates (dB) of the current row: S/N B is 0 unless the active mode begins
// with "B".
struct SignalToNoise {
  float modeB, modeS;
};
SignalToNoise EstimateSignalToNoise(const State& z);

// Prints the S/N columns of the active mode to `stream` and, with an azel plot file
// open, writes both values and the line end of the row's azel line. Does nothing for a
// satellite without the estimate.
void PrintSignalToNoise(State& z, FILE* stream);

}  // namespace zeq
