#include "reports/prediction_row.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "orbit/constants.h"
#include "orbit/observer.h"
#include "reports/plot_run.h"
#include "platform/fixed_format.h"
#include "reports/realtime.h"
#include "reports/report_grid.h"
#include "reports/report_header.h"
#include "reports/signal_to_noise.h"

namespace zeq {

namespace {

// A column value rounded to the nearest whole number, halves up: -167.2 gives -167 and
// -1.6 gives -2 (adding 0.5 and cutting toward zero moved negative values up by one).
// The sum is rounded to the float it was always held in, so that positive values print
// as before.
double Rounded(double v) { return std::floor(static_cast<float>(v + 0.5)); }

}  // namespace

void PrintPredictionRow(State& z, float today) {
  PrintHeader(z, 0, today);
  FILE* out = z.ReportStream;
  std::fputs("    ", out);
  PrintGridTime(z, out);
  FindActiveMode(z);
  AdjustSquintForMode(z);

  const double degrees = z.C.DegreesPerRadian;
  const LookAngles& l = z.Look;
  FILE* azel = z.Set.PlotFlag != 0 ? z.Report.AzelStream : nullptr;
  if (azel) {
    // " %10.4f\t" days since the start day, hhmm, "\t%8.1f\t%8.1f" azimuth and
    // elevation, "\t%8.4f\t%8.4f\t%14.3f" latitude, longitude and height.
    const GroundPoint g = SubSatellitePoint(z);
    char line[8 * kFixedRoom];
    int n = 0;
    line[n++] = ' ';
    n += FormatFixed(line + n, DaysSinceStart(z), 10, 4);
    line[n++] = '\t';
    FormatGridHhmm(z, line + n, kFixedRoom);
    n += static_cast<int>(std::strlen(line + n));
    const struct {
      double value;
      int width, decimals;
    } columns[] = {{l.Azimuth * degrees, 8, 1}, {l.Elevation * degrees, 8, 1}, {g.latitude, 8, 4},
                   {g.longitude, 8, 4},         {g.height, 14, 3}};
    for (const auto& c : columns) {
      line[n++] = '\t';
      n += FormatFixed(line + n, c.value, c.width, c.decimals);
    }
    std::fwrite(line, 1, static_cast<size_t>(n), azel);
    WritePlotRunRow(z);
  }
  std::fprintf(out, " %4.0f %4.0f %7.0f %4.0f", Rounded(l.Azimuth * degrees), Rounded(l.Elevation * degrees),
               Rounded(l.Range), Rounded(l.Squint));
  PrintDoppler(z, z.Current().BeaconFrequency);
  std::fprintf(out, "   %5.1f  %s", static_cast<double>(l.MeanAnomaly256), z.ActiveMode);
  std::fprintf(out, " %s", z.Sun.EclipseStatus);
  PrintSignalToNoise(z, out);
  // A satellite without the estimate ends its azel line here, so every row is one line.
  if (azel && !HasSignalToNoise(z.Current().Name)) std::fputc('\n', azel);
  std::fputc('\n', out);
}

}  // namespace zeq
