/*
 * Walks the time grid for one satellite and prints a row for each point at or above the horizon
 * mask, with a footprint ring when plotting is on. Results travel through State: propagation fills
 * Sat, the look angles and the Sun follow from it, and the row and ring read them. So the calls
 * for a point must keep their order, after the observer, epoch and attitude preparations.
 */
#include "reports/prediction.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "orbit/constants.h"
#include "orbit/horizon.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/fatal.h"
#include "platform/fixed_format.h"
#include "reports/prediction_row.h"
#include "reports/report_grid.h"
#include "reports/report_watch.h"
#include "sky/sun.h"

namespace zeq {

namespace {

// Intermediate results are cut to float precision even where a double holds them, so removing a
// call can change the last printed digit.
inline float F(double x) { return static_cast<float>(x); }

// Bytes of a prediction row with its share of the block headers, for the size question.
constexpr double kPredictionRowBytes = 64;

}  // namespace

void InitFootprint(State& z) {
  FootprintTables& f = z.Footprint;
  f.NumberofFootprint = kNumberofFootprint;
  f.MaxFootprint = kMaxFootprint;
  if (f.NumberofFootprint + 1 > f.MaxFootprint)
    Fatal(" NumberofFootprint > MaxFootprint %d %d\n", f.NumberofFootprint, f.MaxFootprint);
  // Both ends are filled: entry 40 repeats the direction of entry 0, which closes the ring. Entry
  // 10 is a quarter turn, sine 1 and cosine 0, the point due east.
  for (int i = 0; i <= f.NumberofFootprint; ++i) {
    const double theta = i * static_cast<double>(z.C.TwoPi) / f.NumberofFootprint;
    f.Sin[i] = F(std::sin(theta));
    f.Cos[i] = F(std::cos(theta));
  }
}

void WriteFootprint(State& z) {
  FootprintTables& f = z.Footprint;
  const SatState& s = z.Sat;
  const double degrees = z.C.DegreesPerRadian;
  const double r = s.SatDistance;
  // Angle at the Earth's centre from the sub-satellite point to the ring: at a distance of two
  // Earth radii it is acos(0.5), 60 degrees.
  const double beta = F(std::acos(z.C.EarthRadius / r));
  const double lat = F(std::asin(ClampToUnit(s.SatPosition[2] / r)));
  const double lon = F(Atan2ByConvention(z, s.SatPosition[1], s.SatPosition[0]));
  const double cosLat = F(std::cos(lat)), sinLat = F(std::sin(lat));
  const double cosLon = F(std::cos(lon)), sinLon = F(std::sin(lon));
  const double cosBeta = F(std::cos(beta)), sinBeta = F(std::sin(beta));
  FILE* sbst = z.Report.SbstStream;
  // Every line of the ring ends with the grid time, formatted once for the row; the
  // ring's lines are gathered and written in one piece.
  char hhmm[kFixedRoom];
  FormatGridHhmm(z, hhmm, sizeof hhmm);
  const size_t hhmmLength = std::strlen(hhmm);
  constexpr size_t kLineRoom = 4 * kFixedRoom;
  char ring[kMaxFootprint * kLineRoom];
  size_t n = 0;
  for (int i = 0; i <= f.NumberofFootprint; ++i) {
    // The ring around the x axis, tilted to the latitude, then turned to the longitude.
    const double x0 = cosBeta;
    const double y0 = F(f.Sin[i] * sinBeta);
    const double z0 = F(f.Cos[i] * sinBeta);
    // For i = 0 this tilt gives latitude lat + beta: 10 and 60 degrees give 70 north. Past the
    // pole, 50 and 60 give x1 below zero, so the longitude flips to the far side.
    const double x1 = F(x0 * cosLat - z0 * sinLat);
    const double z1 = F(x0 * sinLat + z0 * cosLat);
    const double y1 = y0;
    const float x2 = F(x1 * cosLon - y1 * sinLon);
    const float y2 = F(x1 * sinLon + y1 * cosLon);
    const double z2 = z1;
    f.Latitude[i] = F(std::asin(ClampToUnit(z2)) * degrees);
    f.Longitude[i] = F(Atan2ByConvention(z, y2, x2) * degrees);
    if (!sbst) continue;
    // " %10.3f %10.3f %4.0f %s\n" with latitude, longitude, the altitude 0 and hhmm.
    char* line = ring + n;
    size_t k = 0;
    line[k++] = ' ';
    k += static_cast<size_t>(FormatFixed(line + k, f.Latitude[i], 10, 3));
    line[k++] = ' ';
    k += static_cast<size_t>(FormatFixed(line + k, f.Longitude[i], 10, 3));
    std::memcpy(line + k, "    0 ", 6);
    k += 6;
    std::memcpy(line + k, hhmm, hhmmLength);
    k += hhmmLength;
    line[k++] = '\n';
    n += k;
  }
  if (sbst) std::fwrite(ring, 1, n, sbst);
}

void WritePrediction(State& z, float today, float startHour, float lastDay, ReportSizeCheck confirm) {
  PrepareObservers(z);
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  const bool plot = z.Set.PlotFlag != 0;
  if (plot) InitFootprint(z);
  ConfirmGridReportSize(z, confirm, startHour, lastDay, kPredictionRowBytes, 1, [&] {
    PropagateSatellite(z);
    ComputeLookAngles(z);
    return z.Look.Elevation >= MinimumElevationAt(z, z.Look.Azimuth) ? 1 : 0;
  });

  WalkGrid(z, startHour, lastDay, [&] {
    PropagateSatellite(z);
    ComputeLookAngles(z);
    // A skipped point still counts in StepCount, which is how PrintHeader notices the gap between
    // two passes.
    if (z.Look.Elevation < MinimumElevationAt(z, z.Look.Azimuth)) return;
    UpdateSunIllumination(z);
    ComputeSquintAndRangeRate(z);
    // The row goes before the ring because its header may start a new block and change SbstStream;
    // the other way round, a pass's first ring would miss its own block's file.
    PrintPredictionRow(z, today);
    if (plot) WriteFootprint(z);
  });
}

}  // namespace zeq
