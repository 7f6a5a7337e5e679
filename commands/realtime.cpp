/*
 * Redraws a live table on the console until a key is waiting, with FrameDue deciding which passes
 * of the loop draw.
 */
#include "commands/realtime.h"

#include "data/console.h"
#include "orbit/clock_state.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "reports/realtime.h"

namespace zeq {

namespace {

// The last row of a frame that has more rows than the terminal.
constexpr const char* kMoreSatellitesBelow = " %d more below: zeq S chooses the satellites of zeq s\n";

}  // namespace

void RealTimeDisplay(State& z, int argc, char** argv, int16_t variant) {
  z.ReportStream = z.ConsoleOut;
  StartRealTimeTable(z, variant);
  // With more than one word after the option the interval stays 1 second.
  const float interval = argc == 3 ? static_cast<float>(ParseDecimal(argv[2])) : 1.0f;

  LivePace pace{interval};
  while (!KeyWaiting(z)) {
    const float fraction = TakeCurrentInstant(z);
    if (FrameDue(z, pace)) {
      FittedFrame frame(z, kMoreSatellitesBelow);
      ClearScreen(z);
      DrawRealTimeFrame(z, variant, fraction);
      frame.Show();
      FrameDrawn(z, pace);
    }
    // Runs on passes without a frame too, so a key can end the display between frames.
    z.SystemClock->Pause(kLivePollMilliseconds);
  }
}

}  // namespace zeq
