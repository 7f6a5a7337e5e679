#include "reports/plot_run.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/fatal.h"
#include "platform/files.h"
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

void RemoveEarlierPlotSets(const State& z) {
  namespace fs = std::filesystem;
  const fs::path dir = z.Dirs.WorkDir.empty() ? fs::path(".") : fs::path(z.Dirs.WorkDir);
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (IsPlotSetName(name.c_str()) && it->is_regular_file(ec)) fs::remove(it->path(), ec);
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
  RemoveEarlierPlotSets(z);
  StepReportState& r = z.Report;
  r.PlotRunStream = OpenWorkFile(z.Dirs, kPlotRunFile, "w");
  if (!r.PlotRunStream) {
    std::fprintf(z.ConsoleOut, " Cant create %s: the pictures will lack titles and Sun status\n",
                 WorkPath(z.Dirs, kPlotRunFile).c_str());
    return;
  }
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

void WritePlotRunRow(State& z) {
  FILE* f = z.Report.PlotRunStream;
  if (!f) return;
  const TimeState& t = z.Time;
  std::fprintf(f, "%d %04.0f-%02d-%02.0f ", z.Report.PlotFileNumber, static_cast<double>(t.DateYear),
               t.DateMonthIndex + 1, static_cast<double>(t.DateDayOfMonth));
  PrintGridTime(z, f);
  std::fprintf(f, " %s\n", Trimmed(z.Sun.EclipseStatus).c_str());
}

void ClosePlotRun(State& z) {
  FILE* f = z.Report.PlotRunStream;
  z.Report.PlotRunStream = nullptr;
  if (f) CloseWrittenFileOrStop(f, WorkPath(z.Dirs, kPlotRunFile));
}

void AbandonPlotRun(State& z) {
  if (z.Report.PlotRunStream) std::fclose(z.Report.PlotRunStream);
  z.Report.PlotRunStream = nullptr;
}

}  // namespace zeq
