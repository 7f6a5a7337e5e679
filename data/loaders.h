// The data files read at start-up.
#pragma once

#include "data/model.h"

namespace zeq {

// "zeq.ini": search tuning, switches and link parameters, converted to working units.
void ReadSettings(State& z);
// "myqth.dat", the home station and its horizon mask: data/home_station.h.
// "nasa.dat" (two-line) or else "kepler.dat" (verbose), then "revcor.dat".
void LoadElementSets(State& z);
// "mode.dat": beacon frequencies, attitudes and transponder schedules.
void LoadModes(State& z);

}  // namespace zeq
