// Command m: the dialogue of the mutual visibility table of one satellite with the
// stations of the marked block of qth.dat.
#pragma once

#include "data/model.h"

namespace zeq {

void MutualVisibilityTable(State& z, int argc, char** argv);

}  // namespace zeq
