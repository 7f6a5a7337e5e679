// Command u: brings the station's element file up to date from downloaded element
// files, by catalog number, keeping the station's own names, order and satellites.
#pragma once

#include "data/model.h"

namespace zeq {

// zeq u [-a] FILE...: every set of the files (two-line or three-line) whose satellite
// the station holds replaces the station's set when its epoch is later and its
// checksums are right; with -a the satellites the station does not hold are added at
// the end, up to the table's capacity. The station's file is written whole, the
// earlier one kept beside it (nasa.bak, or kepler.bak for the keyword format).
void UpdateElements(State& z, int argc, char** argv);

}  // namespace zeq
