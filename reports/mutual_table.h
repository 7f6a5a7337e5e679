// The mutual visibility table (command m): the steps at which one satellite is above the
// home station's horizon mask and also above the horizon of stations from the marked
// block of qth.dat; one row per such station and step, the home columns beside the
// station's.
#pragma once

#include "data/model.h"
#include "data/report_guard.h"

namespace zeq {

// The rows of the current satellite on the grid from Report.StartDayNumber to lastDay,
// for the stations of the location table (loaded, observers prepared), to the report
// stream; " No common visibility during the time interval" when there are none.
// `confirm` is asked before a large report.
void WriteMutualTable(State& z, float today, float lastDay, ReportSizeCheck confirm);

}  // namespace zeq
