#include "reports/plot_run.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/files.h"
#include "platform/fixed_format.h"
#include "platform/staged_file.h"
#include "platform/visible_text.h"
#include "reports/report_grid.h"
#include "reports/report_header.h"

namespace zeq {

namespace {

// The first `room` characters of a text (fewer at its terminator) without the white
// space around them: a name without its line end and trailing blanks (the home
// station's name keeps its line end in the table), the Sun status without its padding.
std::string_view Trimmed(const char* text, size_t room) {
  const char* start = text;
  const char* end = text + strnlen(text, room);
  while (start < end && std::isspace(static_cast<unsigned char>(*start))) ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  return {start, static_cast<size_t>(end - start)};
}

// The number of a plot set's name (azel12.dat: 12), or -1 for other names.
long PlotSetNumber(const char* name) {
  if (!IsPlotSetName(name)) return -1;
  return std::strtol(name + 4, nullptr, 10);
}

std::string SetName(const char* kind, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d.dat", kind, n);
  return name;
}

// Removes the sets of an earlier run that this run did not write over: those numbered
// above `last`.
void RemoveEarlierPlotSets(const State& z, int last) {
  namespace fs = std::filesystem;
  const fs::path dir = z.Dirs.WorkDir.empty() ? fs::path(".") : fs::path(z.Dirs.WorkDir);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (PlotSetNumber(name.c_str()) > last && it->is_regular_file(ec)) fs::remove(it->path(), ec);
  }
}

// The one notice of a plot file that could not be created or written, with the
// system's reason; the run's set is dropped and the report goes on without it.
void DropPlotRun(State& z, const char* failed, const std::string& name, int error) {
  AbandonPlotRun(z);
  z.Report.PlotFilesOff = true;
  std::fprintf(z.ConsoleOut, " Cant %s %s: %s: the report goes on without plot files\n", failed,
               WorkPath(z.Dirs, name.c_str()).c_str(), std::strerror(error));
}

// Closes the azel and sbst files of the current block; false when the set was dropped.
bool CloseBlockFiles(State& z) {
  StepReportState& r = z.Report;
  const int azel = StagedDirectory::Close(r.AzelStream);
  const int sbst = StagedDirectory::Close(r.SbstStream);
  r.AzelStream = r.SbstStream = nullptr;
  if (azel != 0) DropPlotRun(z, "write", SetName("azel", r.PlotFileNumber), azel);
  else if (sbst != 0) DropPlotRun(z, "write", SetName("sbst", r.PlotFileNumber), sbst);
  return azel == 0 && sbst == 0;
}

// Starts the run's set with plotrun.dat and its header; false when the set was dropped.
bool StartPlotRun(State& z) {
  StepReportState& r = z.Report;
  r.PlotFiles = new StagedDirectory(z.Dirs.WorkDir, kPlotSetStem);
  FILE* f = r.PlotFiles->Create(kPlotRunFile);
  if (!f) {
    DropPlotRun(z, "create", kPlotRunFile, errno);
    return false;
  }
  r.PlotRunStream = f;
  // Home latitude and longitude are radians once the observers are prepared.
  const QthLocation& home = z.Qth[0];
  const double degrees = z.C.DegreesPerRadian;
  std::fputs("ZEQ plot run\n", f);
  const std::string_view satellite = Trimmed(z.Current().Name, sizeof z.Current().Name);
  const std::string_view station = Trimmed(home.Name, sizeof home.Name);
  // The picture script puts both names in its titles: their control bytes go as "?".
  std::fprintf(f, "Satellite: %s\n", Visible(satellite.data(), satellite.size()).c_str());
  std::fprintf(f, "Station: %s\n", Visible(station.data(), station.size()).c_str());
  std::fprintf(f, "Home: %.4f %.4f\n", home.Latitude * degrees, home.Longitude * degrees);
  std::fprintf(f, "Step: %.6g minutes\n", static_cast<double>(r.StepMinutes));
  std::fputs("Rows: set date time sun\n", f);
  return true;
}

// Puts the closed set in the place of the earlier one; plotrun.dat, which describes the
// set, goes first and comes last, so that until the new one takes its name no run file
// describes the files there and the picture script refuses them.
void PlaceSet(State& z) {
  std::string failed;
  if (!z.Report.PlotFiles->PlaceAll(kPlotRunFile, [&] { RemoveEarlierPlotSets(z, z.Report.PlotFileNumber); }, &failed))
    DropPlotRun(z, "write", failed, errno);
}

}  // namespace

bool IsPlotSetName(const char* name) {
  for (const char* kind : {"azel", "sbst", "rsst"}) {
    if (std::strncmp(name, kind, 4) != 0) continue;
    const char* p = name + 4;
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return std::strcmp(p, ".dat") == 0;
  }
  return false;
}

void StartPlotBlock(State& z) {
  StepReportState& r = z.Report;
  if (r.PlotFiles ? !CloseBlockFiles(z) : !StartPlotRun(z)) return;
  ++r.PlotFileNumber;
  const std::string azelName = SetName("azel", r.PlotFileNumber);
  const std::string sbstName = SetName("sbst", r.PlotFileNumber);
  const std::string rsstName = SetName("rsst", r.PlotFileNumber);
  StagedDirectory& set = *r.PlotFiles;
  FILE* rsst = nullptr;
  if (!(r.AzelStream = set.Create(azelName)) || !(r.SbstStream = set.Create(sbstName)) ||
      !(rsst = set.Create(rsstName))) {
    DropPlotRun(z, "create", !r.AzelStream ? azelName : !r.SbstStream ? sbstName : rsstName, errno);
    return;
  }
  std::fputs("9\nTime\nHour/Minute\nAz\nEl\nLat\nLon\nAlt\n", r.AzelStream);
  std::fputs("S/N B\nS/N S\n", r.AzelStream);
  std::fputs("4\nLat\nLon\nAlt\nTime\n", r.SbstStream);

  std::fputs("6\nTime\nAz\nEl\nLat\nLon\nAlt\n", rsst);
  const double degrees = z.C.DegreesPerRadian;
  const GroundPoint g = SubSatellitePoint(z);
  PrintGridHhmm(z, rsst);
  std::fprintf(rsst, " %7.2f %7.2f %10.3f %10.3f", z.Look.Azimuth * degrees, z.Look.Elevation * degrees, g.latitude,
               g.longitude);
  std::fprintf(rsst, "%10.3f\n", g.height);
  if (const int error = StagedDirectory::Close(rsst)) DropPlotRun(z, "write", rsstName, error);
}

void WritePlotRunRow(State& z) {
  FILE* f = z.Report.PlotRunStream;
  if (!f) return;
  const TimeState& t = z.Time;
  // "%d %04.0f-%02d-%02.0f " set, year, month and day, then the row's time and
  // " %s\n" the Sun status without its blanks.
  char row[4 * kFixedRoom];
  char* p = row;
  const int month = t.DateMonthIndex + 1;
  p = std::to_chars(p, p + kFixedRoom, static_cast<int>(z.Report.PlotFileNumber)).ptr;  // as "%d"
  *p++ = ' ';
  p += FormatZeroPadded(p, t.DateYear, 4) ? 4 : std::snprintf(p, kFixedRoom, "%04.0f", static_cast<double>(t.DateYear));
  *p++ = '-';
  p += FormatZeroPadded(p, month, 2) ? 2 : std::snprintf(p, kFixedRoom, "%02d", month);
  *p++ = '-';
  p += FormatTwoDigits(p, t.DateDayOfMonth) ? 2 : std::snprintf(p, kFixedRoom, "%02.0f", static_cast<double>(t.DateDayOfMonth));
  *p++ = ' ';
  FormatGridTime(z, p, kFixedRoom);
  p += std::strlen(p);
  *p++ = ' ';
  const std::string_view status = Trimmed(z.Sun.EclipseStatus, sizeof z.Sun.EclipseStatus);
  std::memcpy(p, status.data(), status.size());
  p += status.size();
  *p++ = '\n';
  std::fwrite(row, 1, static_cast<size_t>(p - row), f);
}

void FinishPlotRun(State& z) {
  StepReportState& r = z.Report;
  if (!r.PlotFiles || !CloseBlockFiles(z)) return;
  const int error = StagedDirectory::Close(r.PlotRunStream);
  r.PlotRunStream = nullptr;
  if (error != 0) {
    DropPlotRun(z, "write", kPlotRunFile, error);
    return;
  }
  PlaceSet(z);
  AbandonPlotRun(z);
}

void AbandonPlotRun(State& z) {
  StepReportState& r = z.Report;
  for (FILE* f : {r.AzelStream, r.SbstStream, r.PlotRunStream})
    if (f) std::fclose(f);
  r.AzelStream = r.SbstStream = r.PlotRunStream = nullptr;
  delete r.PlotFiles;
  r.PlotFiles = nullptr;
}

}  // namespace zeq
