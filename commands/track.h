// Command t: the live display of a satellite, pointing the rotator and tuning the
// radio through their control daemons while it passes; with several satellites, a
// session that hands the station from one pass to the next.
#pragma once

#include "data/model.h"

namespace zeq {

// zeq t [name ...] [s]: the satellites named (by priority; none: station.ini's
// schedule, else the one asked for), redrawn every s seconds (default 1); ends on a key.
void StationTrack(State& z, int argc, char** argv);

}  // namespace zeq
