#include "reports/eclipse.h"

#include <cstdio>
#include <cstring>

#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "reports/prediction_row.h"
#include "reports/report_grid.h"
#include "reports/report_watch.h"
#include "sky/sun.h"

namespace zeq {

namespace {

// Elevation thresholds (rad): no filter, or above the geometric horizon.
constexpr float kEntireOrbit = -200;
constexpr float kInView = 0;

// Bytes of an eclipse row with its share of the block headers, for the size question.
constexpr double kEclipseRowBytes = 64;

}  // namespace

void WriteEclipses(State& z, float today, float lastDay, bool inViewOnly, ReportSizeCheck confirm) {
  const float threshold = inViewOnly ? kInView : kEntireOrbit;
  PrepareObservers(z);
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  // A step without a position from SGP4 (z.Sgp4Fault, told once) is no eclipse.
  ConfirmGridReportSize(z, confirm, 0.0f, lastDay, kEclipseRowBytes, 1, [&] {
    PropagateSatellite(z);
    if (z.Sgp4Fault != 0) return 0;
    ComputeLookAngles(z);
    UpdateSunIllumination(z);
    return std::strcmp(z.Sun.EclipseStatus, " ECL ") == 0 && z.Look.Elevation > threshold ? 1 : 0;
  });
  bool found = false;

  WalkGrid(z, 0.0f, lastDay, [&] {
    PropagateSatellite(z);
    if (z.Sgp4Fault != 0) return;
    ComputeLookAngles(z);
    UpdateSunIllumination(z);
    if (std::strcmp(z.Sun.EclipseStatus, " ECL ") != 0 || !(z.Look.Elevation > threshold)) return;
    ComputeSquintAndRangeRate(z);
    PrintPredictionRow(z, today);
    found = true;
  });
  if (!found) std::fputs(" No eclipses found during the time interval!!\n", z.ConsoleOut);
}

}  // namespace zeq
