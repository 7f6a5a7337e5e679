#include "reports/mutual_table.h"

#include <cstdio>

#include "orbit/horizon.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "reports/report_grid.h"
#include "reports/report_header.h"
#include "reports/report_watch.h"
#include "sky/sun.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// Azimuth and elevation (deg), range (km) and squint (deg) from one station.
// Bytes of a row (with a station name) and its share of the headers, for the size question.
constexpr double kMutualRowBytes = 80;

struct StationColumns {
  double azimuth, elevation, range, squint;
};

StationColumns Columns(const State& z) {
  const double degrees = z.C.DegreesPerRadian;
  return {z.Look.Azimuth * degrees, z.Look.Elevation * degrees, z.Look.Range, z.Look.Squint};
}

// One row: time, the home columns, the station's columns, mean anomaly, mode and the
// station's name.
void PrintMutualRow(const State& z, const StationColumns& home) {
  FILE* out = z.ReportStream;
  const StationColumns other = Columns(z);
  std::fputs("    ", out);
  PrintGridTime(z, out);
  std::fprintf(out, " %4.0f %4.0f %7.0f %4.0f", home.azimuth, home.elevation, home.range, home.squint);
  std::fprintf(out, "  |%4.0f %4.0f %7.0f %4.0f", other.azimuth, other.elevation, other.range, other.squint);
  std::fprintf(out, "  %5.1f  %3s", static_cast<double>(z.Look.MeanAnomaly256), z.ActiveMode);
  std::fprintf(out, " %s\n", Visible(z.Qth[z.CurrentQth].Name).c_str());
}

}  // namespace

void WriteMutualTable(State& z, float today, float lastDay, ReportSizeCheck confirm) {
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  ConfirmGridReportSize(z, confirm, 0.0f, lastDay, kMutualRowBytes, z.QthLast, [&] {
    PropagateSatellite(z);
    z.CurrentQth = 0;
    ComputeLookAngles(z);
    int rows = 0;
    if (z.Look.Elevation >= MinimumElevationAt(z, z.Look.Azimuth)) {
      for (int16_t i = 1; i <= z.QthLast; ++i) {
        z.CurrentQth = i;
        ComputeLookAngles(z);
        if (z.Look.Elevation >= 0) ++rows;
      }
    }
    z.CurrentQth = 0;
    return rows;
  });
  bool found = false;

  WalkGrid(z, 0.0f, lastDay, [&] {
    PropagateSatellite(z);
    z.CurrentQth = 0;
    ComputeLookAngles(z);
    FindActiveMode(z);
    if (!(z.Look.Elevation >= MinimumElevationAt(z, z.Look.Azimuth))) return;
    UpdateSunIllumination(z);
    ComputeSquintAndRangeRate(z);
    // The home squint is adjusted here once, however many stations share the step.
    AdjustSquintForMode(z);
    const StationColumns home = Columns(z);
    // The other stations have no horizon mask: the geometric horizon holds.
    for (int16_t i = 1; i <= z.QthLast; ++i) {
      z.CurrentQth = i;
      ComputeLookAngles(z);
      if (!(z.Look.Elevation >= 0)) continue;
      UpdateSunIllumination(z);
      ComputeSquintAndRangeRate(z);
      PrintHeader(z, 1, today);
      AdjustSquintForMode(z);
      PrintMutualRow(z, home);
      found = true;
    }
  });
  if (!found) std::fputs(" No common visibility during the time interval\n", z.ConsoleOut);
}

}  // namespace zeq
