#include "commands/satellite_dump.h"

#include <cstdio>

#include "orbit/clock_state.h"
#include "platform/visible_text.h"
#include "orbit/sgp4_satellite.h"

namespace zeq {

void DumpSatellites(State& z) {
  // Today's day number: the UTC date alone, without the time of day.
  TakeCurrentInstant(z);
  const double today = z.Time.CurrentDayNumber;
  FILE* out = z.ReportStream;
  std::fputs(" #    Beacon  Alon  Alat", out);
  std::fputs("   Apogee    Perigee   Period", out);
  std::fputs("   Ecc     Age", out);
  std::fputs("\n", out);
  std::fputs("        Mhz   deg   deg ", out);
  std::fputs("     Km         Km       min ", out);
  std::fputs("           days", out);
  std::fputs("\n", out);
  const double degrees = z.C.DegreesPerRadian;
  const double earthRadius = z.C.EarthRadius;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const Satellite& s = z.SatelliteTable[i];
    double a = s.SemiMajorAxis;
    double period = s.PeriodMinutes;
    if (z.Set.Model == OrbitModel::Sgp4) Sgp4MeanOrbit(z, i, &a, &period);
    const double e = s.Eccentricity;
    std::fprintf(out, " %2d %9.4f % 4.0f % 4.0f", s.ModeCount, s.BeaconFrequency * 1e-6, s.AttitudeLon * degrees,
                 s.AttitudeLat * degrees);
    std::fprintf(out, " % 9.1f % 9.1f   % 7.1f", a * (1 + e) - earthRadius, a * (1 - e) - earthRadius,
                 period);
    std::fprintf(out, " % 8.5f", e);
    std::fprintf(out, " % 6.2f", (today - s.EpochDayNumber) - s.EpochDay);
    std::fprintf(out, " %s \n", Visible(s.Name).c_str());
  }
  if (z.SatelliteLast < 0) std::fputs(" No satellites loaded: the table is empty\n", out);
  // Below the table, so that its rows stay as they are: the satellites that kept the
  // default beacon because mode.dat has no block for them.
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    if (z.ModeBlockRead[i]) continue;
    const Satellite& s = z.SatelliteTable[i];
    std::fprintf(out, " %s: no mode.dat block: beacon %.4f MHz assumed\n", Visible(s.Name).c_str(),
                 s.BeaconFrequency * 1e-6);
  }
}

}  // namespace zeq
