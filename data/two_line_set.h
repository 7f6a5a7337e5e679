// One element set of the two-line format read on its own: the reader of nasa.dat, for
// the sets of a downloaded file.
#pragma once

#include <cstddef>

#include "data/model.h"

namespace zeq {

// Reads the two element lines into `s` (catalog number, epoch, elements, revolution
// number), every field by its columns as nasa.dat is read; the name and the defaults
// of a new satellite are not touched. False when a line is not an element line, is
// shorter than 68 columns, names another catalog number or holds a field that is not
// a number in its range: then *faultLine is that line (1 or 2) and `fault` (room
// characters) says what, e.g. "has a bad epoch day (columns 21-32)".
bool ReadTwoLineSet(Satellite& s, const char* line1, const char* line2, int* faultLine, char* fault, size_t room);

// The first of the two element lines (1 or 2) whose checksum digit, column 69, is
// wrong or missing; 0 when both are right.
int TwoLineChecksumFault(const char* line1, const char* line2);

// Elements that the loader takes (in the units of the files): an elliptic orbit and a
// mean motion of at least 0.000001 rev/day. A set without them stops every run that
// loads it.
bool PropagatableElements(const Satellite& s);

}  // namespace zeq
