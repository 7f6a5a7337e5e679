// Stations added to the location table while a command runs, ready for look angles.
#pragma once

#include "data/model.h"

namespace zeq {

// Appends a location given in degrees (north, east) and metres, named by the first
// 39 characters of `name`, with its observer vectors filled at once, as the observer
// setup fills the stations read from the files; the entries already present and
// CurrentQth are left alone. A full table prints its notice and adds nothing
// (the result is then false).
bool AddLocation(State& z, float latitude, float longitude, float altitude, const char* name);

}  // namespace zeq
