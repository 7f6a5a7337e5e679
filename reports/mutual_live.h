// The frame of the live mutual display (command M): one satellite seen now from the
// home station and from the stations added while it runs.
#pragma once

#include "data/model.h"

namespace zeq {

// One frame of the current satellite at the time of day `fraction`: the time lines, the
// satellite's mean anomaly, mode and sunlight, and a row for the home station and every
// added station, to the report stream (the caller clears the screen first).
void DrawMutualFrame(State& z, float fraction);

}  // namespace zeq
