// Sun position, sun angle, illumination and eclipse status of the current satellite.
#pragma once

#include "data/model.h"

namespace zeq {

// Fills z.Sun for the instant last propagated, seen from CurrentQth.
void UpdateSunIllumination(State& z);

}  // namespace zeq
