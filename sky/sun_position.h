// The Sun as seen from the current location on the Sun/Moon display's own time base.
#pragma once

#include "data/model.h"

namespace zeq {

// The display's time base: the Sun epoch values (z.Epoch) belong to its start instant.
struct SkyClock {
  bool Started = false;
  float StartDayNumber = 0;    // days, whole
  float StartDayFraction = 0;  // days
  double StartDays = 0;        // days from DayNumber(1992, 1, 0) to the start instant
};

// For the current instant (CurrentDayNumber, CurrentDayFraction): on the first call
// fixes the start instant and sets z.Epoch for it; on every call sets
// z.Sat.DaysSinceEpoch and z.Sat.GreenwichHourAngle. The hour angle is formed in
// double and reduced to one turn, as for the satellites.
void AdvanceSkyClock(State& z, SkyClock& clock);

// Fills z.SunPosition for the instant of the time base, seen from CurrentQth; when
// `print` is not 0 prints " Sun : %7.2f %7.2f %15.3f" (azimuth, elevation, distance)
// without a line end. Returns the Sun's mean anomaly (rad) for the Moon at the same instant.
float UpdateSunPosition(State& z, int16_t print);

}  // namespace zeq
