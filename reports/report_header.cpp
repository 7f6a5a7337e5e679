#include "reports/report_header.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "reports/plot_run.h"
#include "reports/report_grid.h"

namespace zeq {

namespace {

std::string PlotPath(const State& z, const char* kind, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d.dat", kind, n);
  return WorkPath(z.Dirs, name);
}

// A staged plot file, or null when it cannot be created (a directory of that name, a
// working directory that cannot be written: the staged file finds both out itself).
// Not flushed to the disk one by one: a run writes hundreds of them, and a sync each
// would make the run several times slower.
std::unique_ptr<StagedFile> MakePlotFile(const std::string& path) {
  auto file = std::make_unique<StagedFile>(path, StagedFile::Durability::Unsynced);
  return file->Stream() && !file->FinalIsDirectory() ? std::move(file) : nullptr;
}

// The three files of a new block: azel and sbst stay open for the block's rows, rsst
// holds the block's first point and is complete at once. Each is staged: it takes its
// name only when it is complete. The first set of a run first clears the sets of an
// earlier run away and starts the run file. A file that cannot be created is named in
// one notice, and the run goes on without plot files.
void StartPlotFiles(State& z) {
  StepReportState& r = z.Report;
  if (r.PlotFileNumber >= 0) ClosePlotFiles(z);
  else StartPlotRun(z);
  ++r.PlotFileNumber;
  const std::string azelPath = PlotPath(z, "azel", r.PlotFileNumber);
  const std::string sbstPath = PlotPath(z, "sbst", r.PlotFileNumber);
  const std::string rsstPath = PlotPath(z, "rsst", r.PlotFileNumber);
  auto azel = MakePlotFile(azelPath);
  auto sbst = azel ? MakePlotFile(sbstPath) : nullptr;
  auto rsst = sbst ? MakePlotFile(rsstPath) : nullptr;
  if (!rsst) {
    const std::string& failed = !azel ? azelPath : !sbst ? sbstPath : rsstPath;
    std::fprintf(z.ConsoleOut, " Cant create %s: the report goes on without plot files\n", failed.c_str());
    r.PlotFilesOff = true;
    return;
  }
  std::fputs("9\nTime\nHour/Minute\nAz\nEl\nLat\nLon\nAlt\n", azel->Stream());
  std::fputs("S/N B\nS/N S\n", azel->Stream());
  std::fputs("4\nLat\nLon\nAlt\nTime\n", sbst->Stream());
  r.AzelStream = azel->Stream();
  r.SbstStream = sbst->Stream();
  r.AzelFile = azel.release();
  r.SbstFile = sbst.release();

  FILE* out = rsst->Stream();
  std::fputs("6\nTime\nAz\nEl\nLat\nLon\nAlt\n", out);
  const double degrees = z.C.DegreesPerRadian;
  const GroundPoint g = SubSatellitePoint(z);
  PrintGridHhmm(z, out);
  std::fprintf(out, " %7.2f %7.2f %10.3f %10.3f", z.Look.Azimuth * degrees, z.Look.Elevation * degrees, g.latitude,
               g.longitude);
  std::fprintf(out, "%10.3f\n", g.height);
  if (!rsst->Commit()) Fatal(" Cant write %s\n", rsstPath.c_str());
}

// The name and its line end: the home station's name brings its own, other names none.
void PrintNameLine(FILE* out, const char* name) {
  std::fputs(name, out);
  const size_t n = std::strlen(name);
  if (n == 0 || name[n - 1] != '\n') std::fputc('\n', out);
}

}  // namespace

void PrintSeparator(FILE* stream) {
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
  g.longitude = Atan2ByConvention(z, s.SatPosition[1], s.SatPosition[0]) * degrees;
  g.height = z.Set.GroundTrace != 0 ? 0.0 : static_cast<double>(s.SatDistance) - z.C.EarthRadius;
  return g;
}

namespace {

// Commits a plot file of the block (or closes a stream given without an owner).
bool FinishPlotFile(FILE* stream, StagedFile* owner) {
  std::unique_ptr<StagedFile> file(owner);
  return file ? file->Commit() : stream == nullptr || CloseWrittenFile(stream);
}

}  // namespace

void ClosePlotFiles(State& z) {
  StepReportState& r = z.Report;
  FILE* azel = r.AzelStream;
  FILE* sbst = r.SbstStream;
  StagedFile* azelFile = r.AzelFile;
  StagedFile* sbstFile = r.SbstFile;
  r.AzelStream = r.SbstStream = nullptr;
  r.AzelFile = r.SbstFile = nullptr;
  const bool azelWritten = FinishPlotFile(azel, azelFile);
  const bool sbstWritten = FinishPlotFile(sbst, sbstFile);
  if (!azelWritten) Fatal(" Cant write %s\n", PlotPath(z, "azel", r.PlotFileNumber).c_str());
  if (!sbstWritten) Fatal(" Cant write %s\n", PlotPath(z, "sbst", r.PlotFileNumber).c_str());
}

void AbandonPlotFiles(State& z) {
  StepReportState& r = z.Report;
  if (r.AzelFile) delete r.AzelFile;
  else if (r.AzelStream) std::fclose(r.AzelStream);
  if (r.SbstFile) delete r.SbstFile;
  else if (r.SbstStream) std::fclose(r.SbstStream);
  r.AzelStream = r.SbstStream = nullptr;
  r.AzelFile = r.SbstFile = nullptr;
}

void PrintHeader(State& z, int16_t option, float today) {
  StepReportState& r = z.Report;
  const TimeState& t = z.Time;
  CalendarFromDayNumber(z, t.CurrentDayNumber);
  const bool gap = static_cast<int16_t>(r.StepCount - r.StepCountAtLastCall) > 1;
  r.StepCountAtLastCall = r.StepCount;
  if (r.HeaderPrinted && t.DateMonthIndex == r.HeaderMonth && t.DateWeekday == r.HeaderWeekday && !gap) return;

  if (z.Set.PlotFlag != 0 && !r.PlotFilesOff) StartPlotFiles(z);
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
  if (option == 1 && z.QthLast != 1) {
    std::fprintf(out, "    Prediction For  : %2d Sites\n", z.QthLast);
  } else {
    std::fputs("    Prediction For  : ", out);
    PrintNameLine(out, z.Qth[z.CurrentQth].Name);
  }
  std::fprintf(out, "    Performed on    : %s %02d %4d %02d:%02d:%02d\n", MonthNames[s.LocalMonth], s.LocalDay,
               s.LocalYear + 1900, s.LocalHour, s.LocalMinute, s.LocalSecond);
  std::fprintf(out, "    Satellite       : %s", sat.Name);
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
