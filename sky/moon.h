// The Moon from a truncated analytic lunar series, as seen from the current location.
#pragma once

#include "data/model.h"

namespace zeq {

// Fills z.MoonPosition for CurrentDayNumber + CurrentDayFraction, seen from CurrentQth,
// with the Earth turned by z.Sat.GreenwichHourAngle; `sunMeanAnomaly` (rad) is the
// Sun's mean anomaly at the same instant (UpdateSunPosition returns it). When `print`
// is not 0 prints " Moon: %7.2f %7.2f %15.3f" (azimuth, elevation, geocentric distance)
// without a line end.
void UpdateMoonPosition(State& z, int16_t print, float sunMeanAnomaly);

}  // namespace zeq
