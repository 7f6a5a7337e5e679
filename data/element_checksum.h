// The checksum digit of a two-line element line.
#pragma once

namespace zeq {

// Body length of an element line; its checksum digit is the next (69th) character.
constexpr int kElementLineBody = 68;

// The checksum of the first 68 characters of an element line (fewer when the line is
// shorter): digits count at their value, "-" as 1, everything else ("+" included) as
// 0; the sum modulo 10.
int ElementLineChecksum(const char* line);

}  // namespace zeq
