// Commands a and A: next rise and set of every satellite.
#pragma once

#include "data/model.h"

namespace zeq {

// relative = 1: times from now and pass lengths; 0: UTC times of day with weekdays.
void AosLosTable(State& z, int16_t relative);

}  // namespace zeq
