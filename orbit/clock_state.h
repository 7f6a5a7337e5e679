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

// Pause between two polls of a live display's clock and keyboard: a frame follows the
// clock's second within a few hundredths, and the processor is idle between frames.
constexpr int kLivePollMilliseconds = 25;

// When a live display draws: its first frame at once, whatever the interval, later
// frames when the interval has passed since the previous frame (UpdateIntervalElapsed).
struct LivePace {
  float interval;      // seconds between frames
  bool drawn = false;  // a frame has been drawn
};
// True when a frame is due at the scratch clock time.
bool FrameDue(const State& z, const LivePace& pace);
// Remembers the scratch clock time as that of the frame just drawn.
void FrameDrawn(State& z, LivePace& pace);

}  // namespace zeq
