// The attitude of a spinning satellite over time (commands j and J): today's attitude,
// sun angle and illumination, and a forecast over a span of days, also written to the
// plot file atthis.dat.
#pragma once

#include <string>

#include "data/model.h"
#include "data/report_guard.h"

namespace zeq {

// The spin axis of the current satellite from the attitude Alon/Alat (degrees) quoted
// for the date mdy (month, day, year); leaves CurrentDayNumber at that date.
void SpinAxisOnDate(State& z, double alonDegrees, double alatDegrees, const double (&mdy)[3], float (&axis)[3]);

// Today's attitude, sun angle and illumination on the console (CurrentDayNumber today).
void PrintTodayAttitude(State& z, const float (&axis)[3]);

// The forecast from today (CurrentDayNumber) over `span` days in steps of `step` days,
// to the staged file reportPath (the console when empty) and to atthis.dat. `confirm`
// is asked before a large forecast. An atthis.dat that cannot be created or written is
// named in a notice with the reason, as a plot file of a prediction is, and the earlier
// one stays; a report file that cannot be written ends the program.
void WriteAttitudeForecast(State& z, const float (&axis)[3], double span, double step, const std::string& reportPath,
                           ReportSizeCheck confirm);

}  // namespace zeq
