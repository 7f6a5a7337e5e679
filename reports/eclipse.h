// Command E: the steps at which one satellite is in the Earth's shadow, over its whole
// orbit or only while it is above the home station's horizon.
#pragma once

#include "data/model.h"

namespace zeq {

void EclipsePrediction(State& z, int argc, char** argv);

}  // namespace zeq
