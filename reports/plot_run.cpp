#include "reports/plot_run.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/fixed_format.h"
#include "platform/staged_file.h"
#include "reports/report_grid.h"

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

void StartPlotRun(State& z) {
  StepReportState& r = z.Report;
  // Staged like the plot sets: an interrupted run leaves the earlier run file whole.
  const std::string path = WorkPath(z.Dirs, kPlotRunFile);
  auto file = CanReplaceFile(path) ? std::make_unique<StagedFile>(path) : nullptr;
  if (!file || !file->Stream()) {
    std::fprintf(z.ConsoleOut, " Cant create %s: the pictures will lack titles and Sun status\n",
                 path.c_str());
    return;
  }
  r.PlotRunStream = file->Stream();
  r.PlotRunFile = file.release();
  // Home latitude and longitude are radians once the observers are prepared.
  const QthLocation& home = z.Qth[0];
  const double degrees = z.C.DegreesPerRadian;
  FILE* f = r.PlotRunStream;
  std::fputs("ZEQ plot run\n", f);
  const std::string_view satellite = Trimmed(z.Current().Name, sizeof z.Current().Name);
  const std::string_view station = Trimmed(home.Name, sizeof home.Name);
  std::fprintf(f, "Satellite: %.*s\n", static_cast<int>(satellite.size()), satellite.data());
  std::fprintf(f, "Station: %.*s\n", static_cast<int>(station.size()), station.data());
  std::fprintf(f, "Home: %.4f %.4f\n", home.Latitude * degrees, home.Longitude * degrees);
  std::fprintf(f, "Step: %.6g minutes\n", static_cast<double>(r.StepMinutes));
  std::fputs("Rows: set date time sun\n", f);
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

void ClosePlotRun(State& z) {
  std::unique_ptr<StagedFile> file(z.Report.PlotRunFile);
  z.Report.PlotRunStream = nullptr;
  z.Report.PlotRunFile = nullptr;
  if (!file) return;
  if (!file->Commit()) Fatal(" Cant write %s\n", WorkPath(z.Dirs, kPlotRunFile).c_str());
  // Only now, with every set of this run in place: a run that stops early leaves the
  // earlier run's files as they were.
  RemoveEarlierPlotSets(z, z.Report.PlotFileNumber);
}

void AbandonPlotRun(State& z) {
  delete z.Report.PlotRunFile;
  z.Report.PlotRunStream = nullptr;
  z.Report.PlotRunFile = nullptr;
}

}  // namespace zeq
