// The attitude commands: j (today's attitude, sun angle and illumination) and J (a
// forecast over a span of days, also written to the plot file atthis.dat).
#pragma once

#include <cstdint>

#include "data/model.h"

namespace zeq {

// mode 0: j; mode 1: J. The satellite name may follow the option on the command line.
void AttitudeForecast(State& z, int16_t mode, int argc, char** argv);

}  // namespace zeq
