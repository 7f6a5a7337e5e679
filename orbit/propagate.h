// Keplerian propagation with J2 drift of node and perigee and a linear decay.
#pragma once

#include "data/model.h"
#include "orbit/constants.h"

namespace zeq {

// Converts every loaded satellite to model units and derives its constants, in place.
// Runs exactly once, right after the element files are loaded.
void PrepareSatellites(State& z);
// Sidereal-time and Sun references at the current satellite's element epoch.
void PrepareSatelliteEpoch(State& z);
// The current satellite's antenna direction in the orbit-plane frame.
void ComputeAttitudeVector(State& z);
// Position, velocity and attitude of the current satellite at the current time (z.Sat).
void PropagateSatellite(State& z);

// The sidereal-time reference in double: the Earth's rotation relative to the equinox
// per day and the Greenwich hour angle of the equinox at DayNumber(1992, 1, 0). Hour
// angles counted from that epoch reach tens of thousands of radians, so they are
// formed in double and reduced to one turn before they are stored in a float.
constexpr double kEarthRotationPerDayExact = kTwoPiExact + kTwoPiExact / 365.2421875;
constexpr double kGhaAriesAtSunEpochExact = 98.9205 * kTwoPiExact / 360.0;
// Greenwich hour angle of the equinox, in [0, 2 pi), `days` after DayNumber(1992, 1, 0).
double GreenwichHourAngleAt(double days);

}  // namespace zeq
