// Observer geometry: look angles, squint, range rate, Doppler and the active mode.
#pragma once

#include "data/model.h"
#include "orbit/constants.h"

namespace zeq {

// Converts every location to radians/km and fills its Earth-fixed vectors, in place.
// Runs once per command, before any look angle.
void PrepareObservers(State& z);
// Fills the Earth-fixed vectors of one location whose position is already in radians
// and km (what PrepareObservers does to each location after converting it).
void FillObserverVectors(const State& z, QthLocation& q);
// Azimuth, elevation and range of the last propagated satellite from CurrentQth.
void ComputeLookAngles(State& z);
// The same without the azimuth (Azimuth, EastComponent and NorthComponent keep their
// values): what a search sample needs.
void ComputeElevation(State& z);
// Squint (deg) and range rate (km/s) for the same instant and location.
void ComputeSquintAndRangeRate(State& z);
// Mean anomaly in 256ths of an orbit (0 to 256, also before the epoch) and the mode
// whose window holds it (last match wins).
void FindActiveMode(State& z);
// A mode whose name begins with "Bo" measures squint from the orbit normal.
void AdjustSquintForMode(State& z);
// Doppler shift (Hz) of a frequency (Hz) at the last range rate.
double DopplerShift(const State& z, float frequency);

}  // namespace zeq
