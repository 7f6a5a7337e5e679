/*
 * Decides for each row whether a new block begins and, if so, starts its plot files and prints the
 * heading with the column titles. The decision rests on the step count and date kept in Report
 * between calls. The heading takes its orbit and Sun figures from State as the last computation
 * left them, so the caller computes the grid point first and the heading describes the block's
 * first row.
 */
#include "reports/report_header.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "reports/plot_run.h"
#include "reports/report_grid.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// The name and its line end: the home station's name brings its own, other names none.
void PrintNameLine(FILE* out, const char* name) {
  std::fputs(name, out);
  const size_t n = std::strlen(name);
  // The test for an empty name comes first, since name[n - 1] would otherwise read before the
  // string.
  if (n == 0 || name[n - 1] != '\n') std::fputc('\n', out);
}

}  // namespace

void PrintSeparator(FILE* stream) {
  // Room for the dashes, the line end and the terminator.
  char rule[kSeparatorLength + 2];
  std::memset(rule, '-', kSeparatorLength);
  rule[kSeparatorLength] = '\n';
  rule[kSeparatorLength + 1] = '\0';
  std::fputs(rule, stream);
}

GroundPoint SubSatellitePoint(const State& z) {
  const SatState& s = z.Sat;
  const double degrees = z.C.DegreesPerRadian;
  GroundPoint g;
  g.latitude = std::asin(static_cast<double>(s.SatPosition[2]) / s.SatDistance) * degrees;
  // The longitude comes straight from x and y, so SatPosition has to be in axes that turn with the
  // Earth.
  g.longitude = Atan2ByConvention(z, s.SatPosition[1], s.SatPosition[0]) * degrees;
  g.height = z.Set.GroundTrace != 0 ? 0.0 : static_cast<double>(s.SatDistance) - z.C.EarthRadius;
  return g;
}

void PrintHeader(State& z, int16_t option, float today) {
  StepReportState& r = z.Report;
  const TimeState& t = z.Time;
  // Runs on every call, also when no header follows: the date test below and the plot run row both
  // read the calendar fields it sets.
  CalendarFromDayNumber(z, t.CurrentDayNumber);
  // Neighbouring points differ by 1, and one unprinted point between them makes it 2. The cast
  // keeps this right when the 16-bit counter wraps: from 32767 to -32768 the difference is -65535,
  // which becomes 1.
  const bool gap = static_cast<int16_t>(r.StepCount - r.StepCountAtLastCall) > 1;
  r.StepCountAtLastCall = r.StepCount;
  // Month and weekday are enough to tell dates apart here: the same pair can return only a week or
  // more later, and the points skipped meanwhile count as a gap.
  if (r.HeaderPrinted && t.DateMonthIndex == r.HeaderMonth && t.DateWeekday == r.HeaderWeekday && !gap) return;

  if (z.Set.PlotFlag != 0 && !r.PlotFilesOff) StartPlotBlock(z);
  r.HeaderPrinted = true;
  r.HeaderMonth = t.DateMonthIndex;
  r.HeaderWeekday = t.DateWeekday;

  FILE* out = z.ReportStream;
  const double degrees = z.C.DegreesPerRadian;
  const Satellite& sat = z.Current();
  const ClockSnapshot& s = z.Snapshot;
  std::fputs("    ", out);
  PrintSeparator(out);
  std::fprintf(out, "    Prediction Date : %s %s %02.0f %4.0f", WeekdayNames[t.DateWeekday], MonthNames[t.DateMonthIndex],
               static_cast<double>(t.DateDayOfMonth), static_cast<double>(t.DateYear));
  std::fprintf(out, "    Amsat Day: %6.0f\n", t.CurrentDayNumber - 722100.0);
  // With QthLast at 1, the two-station layout names the station that CurrentQth selects at the
  // time of the call.
  if (option == 1 && z.QthLast != 1) {
    std::fprintf(out, "    Prediction For  : %2d Sites\n", z.QthLast);
  } else {
    std::fputs("    Prediction For  : ", out);
    PrintNameLine(out, VisibleLine(z.Qth[z.CurrentQth].Name).c_str());
  }
  std::fprintf(out, "    Performed on    : %s %02d %4d %02d:%02d:%02d\n", MonthNames[s.LocalMonth], s.LocalDay,
               s.LocalYear + 1900, s.LocalHour, s.LocalMinute, s.LocalSecond);
  std::fprintf(out, "    Satellite       : %s", Visible(sat.Name).c_str());
  // The age runs to the command's start date, not to the row's date, so it is the same in every
  // block: a start day of 730010 and an epoch of 730000.5 give 9.5.
  std::fprintf(out, " (Set:%6d, Rev #:%6.0f, Age:%6.1f Days)\n", sat.ElementSetNumber,
               static_cast<double>(z.Sat.OrbitNumber),
               today - (static_cast<double>(sat.EpochDayNumber) + sat.EpochDay));
  std::fprintf(out, "    Illumination    : %3.1f%%  SAZ/SEL %4.1f/%4.1f ", static_cast<double>(z.Sun.Illumination),
               z.Sun.SAZ * degrees, z.Sun.SEL * degrees);
  std::fprintf(out, "AP/RAAN %4.1f/%4.1f \n", z.Sat.ArgPerigeeNow * degrees, z.Sat.RaanNow * degrees);
  std::fprintf(out, "    Alon/Alat       : %4.1f/%4.1f  ", sat.AttitudeLon * degrees, sat.AttitudeLat * degrees);
  std::fprintf(out, "Frequency: %6.4f MHz \n", sat.BeaconFrequency * 0.000001);
  std::fputs("    ", out);
  PrintSeparator(out);

  // Rows with seconds have two more digits; the titles move over with them.
  const char* wide = r.StepMinutes < 1 ? "  " : "";
  // The titles are fixed text that has to match the column widths of the row printers. A step of
  // 10 seconds is 1/6 minute, so its rows begin with hhmmss and both title lines of option 1 shift
  // by two.
  switch (option) {
    case 0:
      std::fprintf(out, "    %s%s%s%s%s\n", " UTC", wide, "   Az   El   Range  Sqnt    ", "Dopplr    MA  Mode",
                   "  Sun    PRSL");
      break;
    case 1:
      std::fprintf(out, "    %s%s%s%s\n", "            Local", wide, "            |", "             Dx");
      std::fprintf(out, "    %s%s%s%s%s%s\n", " UTC", wide, "   Az   El   Range  Sqnt", " |", "  Az   El   Range  Sqnt",
                   "   MA   Mde");
      break;
    default:
      Fatal(" Cant match option %d in PrintHeader\n", option);
  }
  std::fputs("    ", out);
  PrintSeparator(out);
}

}  // namespace zeq
