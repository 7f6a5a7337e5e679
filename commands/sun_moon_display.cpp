/*
 * Runs a live display until a key is waiting: each round takes the current instant, moves the sky
 * clock on, and draws a frame only when one is due.
 */
#include "commands/sun_moon_display.h"

#include <cstdio>

#include "data/console.h"
#include "orbit/clock_state.h"
#include "orbit/observer.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "sky/moon.h"
#include "sky/sun_position.h"

namespace zeq {

namespace {

void DrawFrame(State& z) {
  const TimeState& t = z.Time;
  FILE* out = z.ConsoleOut;
  ClearScreen(z);
  std::fprintf(out, " %02.0f:%02.0f:%02.0f", static_cast<double>(t.ClockHour), static_cast<double>(t.ClockMinute),
               static_cast<double>(t.ClockSecond));
  // The Sun goes first, because the Moon's position takes its mean anomaly as input.
  const float sunMeanAnomaly = UpdateSunPosition(z, 1);
  std::fputs("\n         ", out);
  UpdateMoonPosition(z, 1, sunMeanAnomaly);
  std::fputs("\n", out);
  std::fflush(out);
}

}  // namespace

void SunMoonDisplay(State& z, int argc, char** argv) {
  z.CurrentQth = 0;
  PrepareObservers(z);
  const float interval = argc == 3 ? static_cast<float>(ParseDecimal(argv[2])) : 1.0f;

  SkyClock sky;
  LivePace pace{interval};
  while (!KeyWaiting(z)) {
    z.Time.CurrentDayFraction = TakeCurrentInstant(z);
    AdvanceSkyClock(z, sky);
    if (FrameDue(z, pace)) {
      DrawFrame(z);
      FrameDrawn(z, pace);
    }
    // Polls at its own short period, so a key is noticed between frames even with a long redraw
    // interval.
    z.SystemClock->Pause(kLivePollMilliseconds);
  }
}

}  // namespace zeq
