#include "sky/attitude_forecast.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "data/report_guard.h"
#include "orbit/calendar.h"
#include "orbit/clock_state.h"
#include "orbit/propagate.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "sky/attitude.h"

namespace zeq {

namespace {

// Amsat day 0 is 1 January 1978.
constexpr double kAmsatDayZero = 722100;
// Rows are taken while the offset from today is within the span, allowing for the
// rounding of the step (a tenth of a second).
constexpr double kSpanSlackDays = 1e-6;

constexpr const char* kValueFormat = " %8.1f %6.1f %6.1f %6.1f %6.1f\n";
// Bytes of a row in the report and in atthis.dat, for the size question.
constexpr double kForecastRowBytes = 95;

// The report stream goes back to the console however the forecast ends.
class ReportStreamReset {
 public:
  explicit ReportStreamReset(State& z) : z_(z) {}
  ~ReportStreamReset() { z_.ReportStream = z_.ConsoleOut; }
  ReportStreamReset(const ReportStreamReset&) = delete;
  ReportStreamReset& operator=(const ReportStreamReset&) = delete;

 private:
  State& z_;
};

}  // namespace

void SpinAxisOnDate(State& z, double alonDegrees, double alatDegrees, const double (&mdy)[3], float (&axis)[3]) {
  const double dpr = z.C.DegreesPerRadian;
  const float alon = static_cast<float>(alonDegrees / dpr);
  const float alat = static_cast<float>(alatDegrees / dpr);
  PrepareSatelliteEpoch(z);
  z.Time.CurrentDayNumber =
      DayNumber(static_cast<float>(mdy[2]), static_cast<float>(mdy[0]), static_cast<float>(mdy[1]));
  SpinAxisFrom(z, z.Time.CurrentDayNumber, alon, alat, axis);
}

void PrintTodayAttitude(State& z, const float (&axis)[3]) {
  const double today = z.Time.CurrentDayNumber;
  QuoteAttitude(z, today, axis);
  const double sunAngle = UpdateAttitudeSun(z, today, axis);
  const double dpr = z.C.DegreesPerRadian;
  std::fprintf(z.ConsoleOut, " Current Attitude: Alat/Alon %6.1f/%6.1f", z.AttitudeAlat * dpr, z.AttitudeAlon * dpr);
  std::fprintf(z.ConsoleOut, " Sun Angle = %6.1f Illum = %6.1f\n", sunAngle,
               static_cast<double>(z.Sun.Illumination));
}

void WriteAttitudeForecast(State& z, const float (&axis)[3], double span, double step, const std::string& reportPath,
                           ReportSizeCheck confirm) {
  ReportStreamReset reset(z);
  // Both files are staged: each takes its name only when it is complete, so a forecast
  // that stops leaves the earlier files as they were.
  const std::string plotPath = WorkPath(z.Dirs, "atthis.dat");
  // Neither is ever written over a data file, under whatever name.
  if (!reportPath.empty()) RefuseDataFile(z.Dirs, reportPath, reportPath);
  RefuseDataFile(z.Dirs, plotPath, plotPath);
  // A report named as the plot file would lose one of the two (the one renamed first).
  if (!reportPath.empty()) {
    std::error_code failed;
    const std::filesystem::path r = std::filesystem::weakly_canonical(reportPath, failed);
    const std::filesystem::path a = std::filesystem::weakly_canonical(plotPath.empty() ? "." : plotPath, failed);
    if (!failed && r == a) Fatal(" Cant write %s: it is the plot file of this forecast\n", reportPath.c_str());
  }
  std::unique_ptr<StagedFile> report;
  if (!reportPath.empty()) {
    if (!CanReplaceFile(reportPath))
      Fatal("Can't open file %s: %s\n", reportPath.c_str(), ReplaceFailureReason(reportPath).c_str());
    report = std::make_unique<StagedFile>(reportPath);
    if (!report->Stream()) Fatal("Can't open file %s: %s\n", reportPath.c_str(), SystemReason().c_str());
    std::fputs("        Date         Amsat", report->Stream());
    std::fputs("   Alat   Alon   SunAng  Illu\n", report->Stream());
  }
  z.ReportStream = report ? report->Stream() : z.ConsoleOut;

  // A plot file that cannot be created or written is named with the reason, and the
  // forecast goes on without it; the earlier atthis.dat stays as it was.
  auto plotFile = std::make_unique<StagedFile>(plotPath);
  FILE* plot = plotFile->Stream();
  if (plot) {
    std::fputs("5\nAmsat Day\nAlat\nAlon\n", plot);
    std::fputs("Sun Angle\nIllumination\n", plot);
  } else {
    std::fprintf(z.ConsoleOut, " Cant create %s: %s: the forecast is not plotted\n", plotPath.c_str(),
                 std::strerror(errno));
  }

  // A forecast of millions of rows is asked for first; a long one shows its progress,
  // and a write that fails stops it at once.
  const double rows = span + kSpanSlackDays >= 0 ? std::floor((span + kSpanSlackDays) / step) + 1 : 0;
  confirm(z, rows, kForecastRowBytes);
  z.ReportName = reportPath;
  GridWatch watch(z, span > 0 ? std::ceil(span) : 0);
  long daysDone = 0;

  // Day numbers are formed in double from today and the row count: a float day number
  // near 740000 holds a day only to 1/16, and adding a small step to it would stand still.
  const double today = z.Time.CurrentDayNumber;
  const double dpr = z.C.DegreesPerRadian;
  for (long row = 0;; ++row) {
    const double offset = static_cast<double>(row) * step;
    if (offset > span + kSpanSlackDays || (z.ReportStepLimit > 0 && row >= z.ReportStepLimit)) break;
    for (; daysDone < static_cast<long>(offset); ++daysDone) watch.DayDone();
    const double n = today + offset;
    z.Time.CurrentDayNumber = static_cast<float>(n);
    QuoteAttitude(z, n, axis);
    // The date of the day the row falls in (a half-day step keeps its date).
    CalendarFromDayNumber(z, static_cast<float>(std::floor(n)));
    const double sunAngle = UpdateAttitudeSun(z, n, axis);
    const double values[5] = {n - kAmsatDayZero, z.AttitudeAlat * dpr, z.AttitudeAlon * dpr, sunAngle,
                              z.Sun.Illumination};
    std::fprintf(z.ReportStream, " %9s %2.0f %4.0f", MonthNames[z.Time.DateMonthIndex],
                 static_cast<double>(z.Time.DateDayOfMonth), static_cast<double>(z.Time.DateYear));
    std::fprintf(z.ReportStream, kValueFormat, values[0], values[1], values[2], values[3], values[4]);
    if (plot) std::fprintf(plot, kValueFormat, values[0], values[1], values[2], values[3], values[4]);
    watch.Point();
  }

  z.ReportStream = z.ConsoleOut;
  errno = 0;
  if (report && !report->Commit()) Fatal(" Cant write %s: %s\n", reportPath.c_str(), SystemReason().c_str());
  errno = 0;
  if (plot && !plotFile->Commit())
    std::fprintf(z.ConsoleOut, " Cant write %s: %s: the forecast is not plotted\n", plotPath.c_str(),
                 SystemReason().c_str());
}

}  // namespace zeq
