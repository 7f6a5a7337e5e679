// The steps at which one satellite is in the Earth's shadow (command E), over its whole
// orbit or only while it is above the home station's horizon.
#pragma once

#include "data/model.h"
#include "data/report_guard.h"

namespace zeq {

// The eclipse rows of the current satellite on the grid from Report.StartDayNumber to
// lastDay, to the report stream; with inViewOnly, only those above the geometric
// horizon. " No eclipses found during the time interval!!" when there are none.
// `confirm` is asked before a large report.
void WriteEclipses(State& z, float today, float lastDay, bool inViewOnly, ReportSizeCheck confirm);

}  // namespace zeq
