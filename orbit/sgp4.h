// The SGP4/SDP4 orbit model for the element sets of the two-line format, in its
// improved operation mode with the WGS-72 constants the sets are fitted with. Near-Earth
// sets (period under 225 minutes) take SGP4, the others SDP4 with the lunar and solar
// terms and the half-day and one-day resonances. Positions and velocities are in the
// true-equator, mean-equinox frame (TEME), km and km/s. Double throughout.
#pragma once

#include "data/orbit_model.h"

namespace zeq {

// The WGS-72 constants.
constexpr double kSgp4EarthRadiusKm = 6378.135;
constexpr double kSgp4EarthGM = 398600.8;  // km^3/s^2

// One element set in the units the model starts from.
struct Sgp4Elements {
  double Epoch1950;     // days since 1950 January 0, 0h UTC
  double MeanMotion;    // rev/day, as the set gives it
  double Eccentricity;  // -
  double Inclination;   // rad
  double Raan;          // rad
  double ArgPerigee;    // rad
  double MeanAnomaly;   // rad
  double Bstar;         // 1/Earth radii
};

// The faults the model reports; the values are those of the published model.
enum class Sgp4Fault : int {
  None = 0,
  Eccentricity = 1,           // mean eccentricity out of range (at or above 1, or below -0.001)
  MeanMotion = 2,             // mean motion at or below zero
  PerturbedEccentricity = 3,  // eccentricity after the lunar-solar terms out of 0 to 1
  SemiLatusRectum = 4,        // semi-latus rectum below zero
  Decayed = 6,                // the orbit radius fell below the Earth's
};

// What a propagation gives: the state in TEME and the mean elements it came from.
struct Sgp4State {
  double Position[3];  // km
  double Velocity[3];  // km/s
  double MeanAnomaly;  // rad, [0, 2 pi)
  double ArgPerigee;   // rad
  double Raan;         // rad
  double Inclination;  // rad
  // The orbit-plane frame in TEME: rows X, Y, Z, columns toward the perigee, 90 degrees
  // ahead of it and along the orbit normal (the node and inclination of the instant).
  double Plane[3][3];
};

// Derives the model's constants from a set and propagates it to the epoch, which tells
// whether the set can be propagated at all.
Sgp4Fault Sgp4Initialise(const Sgp4Elements& elements, Sgp4Record& record);
// The state `minutes` after the epoch (negative before it). The record's resonance
// integrator moves, so the record is not const; results do not depend on the order of
// the calls.
Sgp4Fault Sgp4Propagate(Sgp4Record& record, double minutes, Sgp4State& out);

// The short text of a fault, for the notices: "decayed", ...
const char* Sgp4FaultText(Sgp4Fault fault);

// Greenwich mean sidereal time (IAU 1982) at a Julian date in UT1, rad in [0, 2 pi).
double GreenwichMeanSiderealTime(double julianDate);
// The Julian date of 1950 January 0, 0h: the origin of Epoch1950.
constexpr double kJulianDate1950 = 2433281.5;

}  // namespace zeq
