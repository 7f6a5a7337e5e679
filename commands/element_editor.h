// Command e: shows one satellite's elements, lets the user change them, and writes the
// whole table as a new element file in the working directory, in the loaded format.
#pragma once

#include "data/model.h"

namespace zeq {

// For elements loaded from the verbose file: writes kepler.tmp.
void EditVerboseElements(State& z);
// For elements loaded from the two-line file: writes nasa.tmp and its checked copy newnasa.dat.
void EditTwoLineElements(State& z);

}  // namespace zeq
