// The Sun/Moon live display (command c).
#pragma once

#include "data/model.h"

namespace zeq {

// Shows the UTC time and the Sun's and the Moon's azimuth, elevation and distance from
// the home station, redrawn every `zeq c <seconds>` (default 1) until a key is waiting.
void SunMoonDisplay(State& z, int argc, char** argv);

}  // namespace zeq
