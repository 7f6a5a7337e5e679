// Report headers of the stepped reports, and the plot file sets that begin with them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "data/model.h"

namespace zeq {

// Length of the dashed rule of the headers.
constexpr int kSeparatorLength = 70;

// 70 dashes and a line end.
void PrintSeparator(FILE* stream);

// Starts a new block when the grid point's date differs from the last header's, or when
// at least one unprinted step lies between this call and the previous one: then, with
// PlotFlag on, a new set of plot files, and the header on the report stream.
// option 0: the single-satellite layout (prediction rows); option 1: the two-station
// layout of the mutual visibility table. `today` is the day number of the UTC date on
// which the command started; the header shows the element age from it.
void PrintHeader(State& z, int16_t option, float today);

// The sub-satellite point of the last propagation: latitude and longitude in degrees,
// and the height in km (0 when GroundTrace is on, as the plot files give it).
struct GroundPoint {
  double latitude, longitude, height;
};
GroundPoint SubSatellitePoint(const State& z);

}  // namespace zeq
