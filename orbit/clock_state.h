// The clock snapshot and the current instant formed from it.
#pragma once

#include "data/model.h"

namespace zeq {

// Fills z.Snapshot from the clock: local time first, then UTC.
void TakeClockSnapshot(State& z);

// Takes a snapshot and sets the calendar and clock fields to the UTC date and time,
// and CurrentDayNumber to its day number. Returns the UTC time of day in days.
float TakeCurrentInstant(State& z);

// 1 when at least `seconds` have passed between the previous update time and the
// scratch clock time, else 0; an interval across midnight counts up to an hour.
int16_t UpdateIntervalElapsed(const State& z, float seconds);

}  // namespace zeq
