// Sun position, sun angle, illumination and eclipse status of the current satellite.
#pragma once

#include "data/model.h"

namespace zeq {

// Fills z.Sun for the instant last propagated, seen from CurrentQth.
void UpdateSunIllumination(State& z);

// The Sun's mean anomaly and true longitude (rad) `days` after the instant of the Sun
// epoch values in z.Epoch (a satellite's element epoch, or a display's start).
struct SunAngles {
  float MeanAnomaly;    // rad
  float TrueLongitude;  // rad, from the equinox of date
};
SunAngles SunAnglesAt(const State& z, double days);

}  // namespace zeq
