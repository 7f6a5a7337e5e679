/*
 * Prints one rise and set line per loaded satellite for the first station. The instant is taken
 * once, so each row starts from the same moment. Position and look angles at that instant decide
 * whether a rise search is needed before the set search.
 */
#include "commands/aos_table.h"

#include <cstdio>

#include "orbit/clock_state.h"
#include "orbit/horizon.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "orbit/search.h"
#include "reports/element_age.h"
#include "platform/visible_text.h"

namespace zeq {

void AosLosTable(State& z, int16_t relative) {
  FILE* out = z.ConsoleOut;
  PrepareObservers(z);
  z.CurrentQth = 0;
  if (relative) {
    std::fputs("        Sat       AOS            LOS\n", out);
  } else {
    std::fputs("        Sat          Day    AOS", out);
    std::fputs("               Day     LOS\n", out);
  }
  const float now = TakeCurrentInstant(z);
  const float nowHours = static_cast<float>(now * 24.0);
  for (int16_t i = 0; i <= z.SatelliteLast; ++i) {
    z.CurrentSatellite = i;
    // The searches move this time, so without the reset a satellite would start where the previous
    // one's search ended.
    z.Time.CurrentDayFraction = now;
    PrepareSatelliteEpoch(z);
    PropagateSatellite(z);
    ComputeLookAngles(z);
    float aos;
    float shownAos;
    // An elevation equal to the horizon minimum still counts as not risen.
    if (MinimumElevationAt(z, z.Look.Azimuth) >= z.Look.Elevation) {
      aos = FindAos(z);
      shownAos = relative ? static_cast<float>(aos - now * 24.0) : aos;
    } else {
      aos = nowHours;
      shownAos = 0;
    }
    // The set search continues from wherever the rise search left the current time.
    const float los = FindLos(z);
    // Relative mode shows a duration here: rise 13.5 and set 13.75 give 0.25 hours.
    const float shownLos = relative ? static_cast<float>(static_cast<double>(los) - aos) : los;
    if (relative) z.Snapshot.UtcWeekday = -1;
    std::fprintf(out, " %12s", Visible(z.SatelliteTable[i].Name).c_str());
    if (aos < 0 || los < 0) {
      std::fputs(" Rise/Set Time > 2 Days from now!!\n", out);
      continue;
    }
    std::fputs(" ", out);
    PrintTimeOfDay(z, shownAos, out, z.Snapshot.UtcWeekday);
    std::fputs("    ", out);
    PrintTimeOfDay(z, shownLos, out, z.Snapshot.UtcWeekday);
    std::fputs("\n", out);
  }
  // SatelliteLast is an index, so 0 still means one satellite.
  if (z.SatelliteLast < 0) std::fputs(" No satellites loaded: the table is empty\n", out);
  NoteOldElements(z, z.Time.CurrentDayNumber, now);
}

}  // namespace zeq
