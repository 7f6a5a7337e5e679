// Command C: checks the checksum digit of every element line of a two-line element
// file and writes a corrected copy, newnasa.dat, in the working directory.
#pragma once

#include "data/model.h"

namespace zeq {

// The file is the word after the option, or asked for on the console.
void CheckChecksums(State& z, int argc, char** argv);

}  // namespace zeq
