#include "reports/mutual_live.h"

#include <cstdio>

#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "orbit/sgp4.h"
#include "reports/realtime.h"
#include "sky/sun.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// Look angles, squint, Doppler and the Up/Down status of the current station.
void PrintStation(State& z, const char* name) {
  FILE* out = z.ReportStream;
  const double degrees = z.C.DegreesPerRadian;
  // A reference, not a copy: the squint printed below is the one the two calls after the range
  // have left in z.Look.
  const LookAngles& l = z.Look;
  std::fprintf(out, " %4.0f %4.0f %6.0f", l.Azimuth * degrees, l.Elevation * degrees, static_cast<double>(l.Range));
  ComputeSquintAndRangeRate(z);
  AdjustSquintForMode(z);
  std::fprintf(out, " %4.0f", static_cast<double>(l.Squint));
  PrintDoppler(z, z.Current().BeaconFrequency);
  std::fputs("   ", out);
  // The geometric horizon decides, without the home station's mask; an elevation of exactly 0
  // counts as Down.
  std::fputs(l.Elevation > 0 ? "  Up  " : " Down ", out);
  std::fprintf(out, " %s\n", name);
}

}  // namespace

void DrawMutualFrame(State& z, float fraction) {
  FILE* out = z.ReportStream;
  PrintTimeLines(z);
  std::fputs("\n", out);
  z.Time.CurrentDayFraction = fraction;
  PropagateSatellite(z);
  if (z.Sgp4Fault != 0) {  // no position from SGP4: the reason instead of the figures
    std::fprintf(out, " Real Time Mutual for: %s  no position from SGP4: %s\n", Visible(z.Current().Name).c_str(),
                 Sgp4FaultText(static_cast<Sgp4Fault>(z.Sgp4Fault)));
    std::fflush(out);
    return;
  }
  z.CurrentQth = 0;
  ComputeLookAngles(z);
  UpdateSunIllumination(z);
  FindActiveMode(z);
  // The mean anomaly, mode and sunlight are those of the home station's computation.
  std::fprintf(out, " Real Time Mutual for: %s", Visible(z.Current().Name).c_str());
  std::fprintf(out, " MA: %5.1f Mode: %s", static_cast<double>(z.Look.MeanAnomaly256), z.ActiveMode);
  std::fprintf(out, " Satel/SUN (%s)\n\n", z.Sun.EclipseStatus);
  std::fputs("  Az    El  Range Squnt  Doppler  Status\n", out);
  PrintStation(z, "Home QTH");
  for (int i = 1; i <= z.QthLast; ++i) {
    z.CurrentQth = static_cast<int16_t>(i);
    ComputeLookAngles(z);
    PrintStation(z, Visible(z.Qth[i].Name).c_str());
  }
  std::fflush(out);
}

}  // namespace zeq
