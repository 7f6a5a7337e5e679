// Command S: the satellite selection written to select.dat for command s.
#pragma once

#include "data/model.h"

namespace zeq {

void SelectSatellites(State& z);

}  // namespace zeq
