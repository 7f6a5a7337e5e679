// The home station at start-up: myqth.dat read, or asked for by the first-run dialogue
// and written when it is missing.
#pragma once

#include "data/model.h"

namespace zeq {

void LoadHomeStation(State& z);

}  // namespace zeq
