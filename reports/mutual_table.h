// Command m: the steps at which one satellite is above the home station's horizon mask
// and also above the horizon of stations from the marked block of qth.dat; one row per
// such station and step, the home columns beside the station's.
#pragma once

#include "data/model.h"

namespace zeq {

void MutualVisibilityTable(State& z, int argc, char** argv);

}  // namespace zeq
