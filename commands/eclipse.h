// Command E: the dialogue of the eclipse prediction of one satellite.
#pragma once

#include "data/model.h"

namespace zeq {

void EclipsePrediction(State& z, int argc, char** argv);

}  // namespace zeq
