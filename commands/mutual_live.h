// Command M: the live mutual display, one satellite seen now from the home station and
// from the stations added while it runs.
#pragma once

#include "data/model.h"

namespace zeq {

// zeq M [satellite] [seconds]: redraws every `seconds` (default 1) until q. Keys g, l
// and o add a station by grid locator, by latitude, longitude and altitude, or by a
// name found in qth.dat; other keys, capitals included, do nothing.
void RealTimeMutual(State& z, int argc, char** argv);

}  // namespace zeq
