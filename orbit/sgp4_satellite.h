// The SGP4/SDP4 model behind PropagateSatellite: the current satellite's state from its
// element set, in the frames and fields that the Keplerian model fills.
#pragma once

#include "data/model.h"

namespace zeq {

// Initialises the model for the current satellite (z.Sgp4, z.Sgp4Satellite).
void PrepareSgp4Satellite(State& z);
// z.Sat for the current satellite at the current time. TEME is the celestial frame; the
// Earth-fixed vectors come from it through the Greenwich mean sidereal time (IAU 1982).
// A fault of the model is told once per satellite and run, with the instant, and leaves
// z.Sgp4Fault set and the satellite at the Earth's centre, below every horizon.
// False, with nothing done, for a "sun" pseudo-satellite: the Keplerian model's alone.
bool PropagateSgp4Satellite(State& z);

// The mean orbit that SGP4 propagates satellite `index` on: the semi-major axis (km) and
// the period (minutes) of the mean motion it recovers from the set. False for a "sun"
// pseudo-satellite, which keeps the Keplerian figures.
bool Sgp4MeanOrbit(const State& z, int index, double* semiMajorAxis, double* periodMinutes);

// The orbit-plane frame (rows X, Y, Z of TEME; columns toward perigee, ahead, normal)
// of the current satellite `days` after its epoch, under SGP4. False, with nothing
// written, for a "sun" pseudo-satellite and where SGP4 has no state.
bool Sgp4OrbitPlane(const State& z, double days, float (&plane)[3][3]);

}  // namespace zeq
