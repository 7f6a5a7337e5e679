// Command d: one table of every satellite's mode data, orbit size and element age.
#pragma once

#include "data/model.h"

namespace zeq {

void DumpSatellites(State& z);

}  // namespace zeq
