// Command t: the live display of one satellite, pointing the rotator and tuning the
// radio through their control daemons while it passes.
#pragma once

#include "data/model.h"

namespace zeq {

// zeq t [name] [s]: the satellite chosen by name (or asked for), redrawn every s
// seconds (default 1); ends on a key.
void StationTrack(State& z, int argc, char** argv);

}  // namespace zeq
