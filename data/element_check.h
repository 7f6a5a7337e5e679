// The checksum digit of every element line of a two-line element file (command C, and
// the copy the element editor writes): a corrected copy, newnasa.dat, in the working
// directory.
#pragma once

#include <cstdio>

#include "data/model.h"

namespace zeq {

// Copies the named two-line file (a name relative to the working directory) to
// newnasa.dat with the right checksum digit in the 69th character of every element
// line; every other character and the line ends (LF or CR LF) are kept. With `report`
// on, every wrong digit, short element line and cut set is reported on the console,
// and a closing line counts what was checked and found.
void RewriteChecksums(State& z, const char* fileName, bool report);

// The same copy from one open stream into another, without the report.
void CopyWithCorrectChecksums(State& z, FILE* in, FILE* out);

}  // namespace zeq
