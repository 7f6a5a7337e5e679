// The search of qth.dat by name with a question for every match (key o of command M).
#pragma once

#include "data/locations.h"
#include "data/model.h"

namespace zeq {

// Offers each match of the search with " Matched %s " and adds it through `add`, named
// by the first 35 characters of its text, when the answer begins with y or Y; a refused
// addition (a full table) ends the search. A missing qth.dat is fatal.
void FindLocations(State& z, const char* searchText, LocationAdder add);

}  // namespace zeq
