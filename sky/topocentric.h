// Azimuth and elevation from the current location of a body given in the celestial frame.
#pragma once

#include "data/model.h"

namespace zeq {

struct SkyAngles {
  float Azimuth;    // deg, [0, 360) or (-180, 180] by SignedAzimuth
  float Elevation;  // deg above the location's horizontal plane
};

// `celestial` is the geocentric position (km, equator and equinox of date); the Earth
// turns by z.Sat.GreenwichHourAngle. The location is CurrentQth after PrepareObservers.
SkyAngles TopocentricAngles(const State& z, const float (&celestial)[3]);

}  // namespace zeq
