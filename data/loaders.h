// The data files read at start-up.
#pragma once

#include "data/model.h"

namespace zeq {

// "zeq.ini": search tuning, switches and link parameters, converted to working units.
void ReadSettings(State& z);
// "myqth.dat", the home station and its horizon mask: data/home_station.h.
// "nasa.dat" (two-line) or else "kepler.dat" (verbose), then "revcor.dat".
void LoadElementSets(State& z);
// The largest element file taken: a full catalogue of every object in orbit as
// three-line sets is about 5 MB; the keyword format takes about three times the room.
constexpr long long kMostElementFileBytes = 32LL << 20;
// "mode.dat": beacon frequencies, attitudes and transponder schedules.
void LoadModes(State& z);

}  // namespace zeq
