#include "reports/plot_run.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/fixed_format.h"
#include "platform/staged_file.h"
#include "reports/report_grid.h"

namespace zeq {

namespace {

// A name without its line end and trailing blanks (the home station's name keeps its
// line end in the table).
std::string Trimmed(const char* text) {
  std::string s(text);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t first = 0;
  while (first < s.size() && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
  return s.substr(first);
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
  std::fprintf(f, "Satellite: %s\n", Trimmed(z.Current().Name).c_str());
  std::fprintf(f, "Station: %s\n", Trimmed(home.Name).c_str());
  std::fprintf(f, "Home: %.4f %.4f\n", home.Latitude * degrees, home.Longitude * degrees);
  std::fprintf(f, "Step: %.6g minutes\n", static_cast<double>(r.StepMinutes));
  std::fputs("Rows: set date time sun\n", f);
}

namespace {

// `v` as "%0*.0f" with `width` digits, for a whole number from 0 below 10^width;
// false for anything else (a fraction, a negative zero, more digits), which printf
// then writes.
bool ZeroPadded(double v, int width, char*& out) {
  double limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (!(v >= 0 && v < limit) || std::signbit(v) || v != std::floor(v)) return false;
  long n = static_cast<long>(v);
  for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
  out += width;
  return true;
}

}  // namespace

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
  if (!ZeroPadded(t.DateYear, 4, p)) p += std::snprintf(p, kFixedRoom, "%04.0f", static_cast<double>(t.DateYear));
  *p++ = '-';
  if (month < 0 || month > 99 || !ZeroPadded(month, 2, p)) p += std::snprintf(p, kFixedRoom, "%02d", month);
  *p++ = '-';
  if (!ZeroPadded(t.DateDayOfMonth, 2, p))
    p += std::snprintf(p, kFixedRoom, "%02.0f", static_cast<double>(t.DateDayOfMonth));
  *p++ = ' ';
  FormatGridTime(z, p, kFixedRoom);
  p += std::strlen(p);
  *p++ = ' ';
  // The status as Trimmed gives it: without the blanks around it.
  const char* status = z.Sun.EclipseStatus;
  const char* end = status + strnlen(status, sizeof z.Sun.EclipseStatus);
  while (status < end && std::isspace(static_cast<unsigned char>(*status))) ++status;
  while (end > status && std::isspace(static_cast<unsigned char>(end[-1]))) --end;
  std::memcpy(p, status, static_cast<size_t>(end - status));
  p += end - status;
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
