// The pass prediction of one satellite (commands p and P), with footprint rings in the
// plot files.
#pragma once

#include <cstdint>

#include "data/model.h"
#include "data/report_guard.h"

namespace zeq {

// The rows of every grid point at which the current satellite is above the home
// station's horizon mask, from Report.StartDayNumber (startHour on the first day) to
// lastDay, to the report stream, with footprint rings when PlotFlag is on; `today`
// dates the block headers. `confirm` is asked before a large report.
void WritePrediction(State& z, float today, float startHour, float lastDay, ReportSizeCheck confirm);

// Segments of the footprint ring.
constexpr int16_t kNumberofFootprint = 40;

// Fills the sine and cosine tables of the ring angles.
void InitFootprint(State& z);
// Computes the ring of ground points that see the satellite at the instant last
// propagated, from north through east, and appends it to the block's sbst file.
void WriteFootprint(State& z);

}  // namespace zeq
