#include "commands/report_dialogue.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "data/console.h"
#include "orbit/calendar.h"
#include "orbit/clock_state.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "reports/plot_run.h"

namespace zeq {

namespace {

// Shortest step: one second, in minutes.
constexpr double kShortestStepMinutes = 1.0 / 60.0;

// One warning, for the largest calendar field that lies before today's.
void WarnPastStartDate(State& z, float start, float today) {
  if (!(start < today)) return;
  const ClockSnapshot& s = z.Snapshot;
  const TimeState& t = z.Time;
  FILE* out = z.ConsoleOut;
  // UtcYear counts from 1900 and UtcMonth from 0, hence the offsets. The start is already known to
  // be earlier, so with year and month ruled out only the day is left.
  if (t.CalendarYear < s.UtcYear + 1900) {
    std::fputs(" ********* Input Year < Current Year\n", out);
    std::fputs("           MA calculations will be wrong\n\n", out);
  } else if (t.CalendarMonth < s.UtcMonth + 1) {
    std::fputs(" ********* Input Month < Current Month\n\n", out);
  } else {
    std::fputs(" ********* Input Day < Current Day\n\n", out);
  }
}

}  // namespace

float TakeToday(State& z) {
  TakeCurrentInstant(z);
  return z.Time.CurrentDayNumber;
}

float AskReportStartDate(State& z, const char* prompt, float today) {
  const float start = AskStartDayNumber(z, prompt);
  WarnPastStartDate(z, start, today);
  return start;
}

float AskStartDayNumber(State& z, const char* prompt) {
  TimeState& t = z.Time;
  AskStartDate(z, prompt, &t.CalendarMonth, &t.CalendarDay, &t.CalendarYear);
  return DayNumber(t.CalendarYear, t.CalendarMonth, t.CalendarDay);
}

float AskNumberOfDays(State& z) {
  const NumberQuestion q{" Number of Days for Prediction: ", " Number of days: a number from 0 to 366\n", 0,
                         kMaxReportDays};
  return static_cast<float>(AskNumber(z, q).value);
}

void AskStepMinutes(State& z) {
  NumberQuestion q{" Step Size (minutes....input negative value for seconds): ",
                   " Step: minutes from 0.0167 (one second) to 1440, or seconds as a negative number from -1 to "
                   "-86400\n",
                   -86400, 1440};
  q.emptyAllowed = false;
  q.zeroAllowed = false;
  for (;;) {
    const double v = AskNumber(z, q).value;
    // A typed -90 becomes 1.5 minutes. A value such as -0.5 or 0.01 lies within the limits given
    // to AskNumber but fails both tests here, so the question is asked again.
    if (v <= -1) {
      z.Report.StepMinutes = static_cast<float>(-v / 60.0);
      return;
    }
    if (v >= kShortestStepMinutes) {
      z.Report.StepMinutes = static_cast<float>(v);
      return;
    }
    std::fputs(q.wanted, z.ConsoleOut);
  }
}

float AskStartHour(State& z) {
  const NumberQuestion q{" Start Hour (<cr> for 0.0): ", " Start hour: a number from 0 to 24\n", 0, 24};
  return static_cast<float>(AskNumber(z, q).value);
}

namespace {

// The plot files of a run: azel<n>.dat, sbst<n>.dat, rsst<n>.dat and plotrun.dat.
bool IsPlotFileName(const char* name) {
  if (std::strcmp(name, "plotrun.dat") == 0) return true;
  for (const char* kind : {"azel", "sbst", "rsst"}) {
    if (std::strncmp(name, kind, 4) != 0) continue;
    const char* p = name + 4;
    const size_t digits = std::strspn(p, "0123456789");
    return digits > 0 && std::strcmp(p + digits, ".dat") == 0;
  }
  return false;
}

// True when `path` is one of the files that a run with plot files writes or holds in
// the working directory (a plot file, plotrun.dat or the lock): a report of that name
// would be put over the run's own set, or over the lock that keeps two runs apart.
bool IsThisRunsPlotFile(const State& z, const std::string& path) {
  const std::filesystem::path p(path);
  const std::string base = p.filename().string();
  if (!IsPlotFileName(base.c_str()) && base != kPlotLockFile) return false;
  std::error_code failed;
  const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
  const std::filesystem::path work = z.Dirs.WorkDir.empty() ? std::filesystem::path(".") : std::filesystem::path(z.Dirs.WorkDir);
  return std::filesystem::equivalent(dir, work, failed) && !failed;
}

}  // namespace

std::unique_ptr<DirectoryLock> LockPlotFiles(State& z) {
  auto lock = std::make_unique<DirectoryLock>(WorkPath(z.Dirs, kPlotLockFile), z.PlotLockWaitSeconds);
  switch (lock->Result()) {
    case DirectoryLock::Outcome::Held:
      return lock;
    case DirectoryLock::Outcome::Busy: {
      std::error_code ignored;
      const std::string dir =
          z.Dirs.WorkDir.empty() ? std::filesystem::current_path(ignored).string() + "/" : z.Dirs.WorkDir;
      Fatal(" Plot files in %s are being written by another run: try again when it ends\n", dir.c_str());
    }
    case DirectoryLock::Outcome::Unavailable:
      break;
  }
  return nullptr;
}

ReportOutput::ReportOutput(State& z) : z_(z) {
  // A plot file of an earlier run that is a link to a data file would be written over.
  if (z.Set.PlotFlag != 0) RefuseWorkFilesOverDataFiles(z.Dirs, IsPlotFileName);
  std::fputs(" FileName to write output to (cr for screen): ", z.ConsoleOut);
  int length = 0;
  const char* name = ReadTextLine(z, &length);
  if (z.Set.PlotFlag != 0) lock_ = LockPlotFiles(z);
  if (length == 0) {
    z.ReportStream = z.ConsoleOut;
    return;
  }
  name_ = name;
  const std::string path = UserPath(z.Dirs, name);
  // Refused at once, before the report is made.
  RefuseDataFile(z.Dirs, path, name_);
  if (z.Set.PlotFlag != 0 && IsThisRunsPlotFile(z, path))
    Fatal(" Cant write %s: it is a plot file of this run (PlotFlag is on)\n", name_.c_str());
  if (!CanReplaceFile(path)) Fatal("Can't open file %s: %s\n", name_.c_str(), ReplaceFailureReason(path).c_str());
  file_ = std::make_unique<StagedFile>(path);
  if (!file_->Stream()) Fatal("Can't open file %s: %s\n", name_.c_str(), SystemReason().c_str());
  z.ReportStream = file_->Stream();
  z.ReportName = name_;
}

ReportOutput::~ReportOutput() {
  AbandonPlotRun(z_);
  if (file_) z_.ReportStream = z_.ConsoleOut;
}

void ReportOutput::Finish() {
  FinishPlotRun(z_);
  lock_.reset();
  if (!file_) return;
  std::unique_ptr<StagedFile> f = std::move(file_);
  z_.ReportStream = z_.ConsoleOut;
  errno = 0;
  if (!f->Commit()) Fatal(" Cant write %s: %s\n", name_.c_str(), SystemReason().c_str());
}

}  // namespace zeq
