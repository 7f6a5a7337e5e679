// The questions that the stepped reports share (start date, span, step, start hour,
// output file) and the report output they write to.
#pragma once

#include <memory>
#include <string>

#include "data/model.h"
#include "platform/directory_lock.h"
#include "platform/staged_file.h"

namespace zeq {

// Takes the clock snapshot of the command and sets the calendar fields to today's UTC
// date. Returns today's day number.
float TakeToday(State& z);

// Asks for the start date (month day year; the fields not typed keep today's) into the
// calendar fields and warns, without stopping, when it lies before today's UTC date
// `today`. Returns the start date's day number.
float AskReportStartDate(State& z, const char* prompt, float today);
// The same question with no warning: for a report that looks back as readily as ahead.
float AskStartDayNumber(State& z, const char* prompt);

// Number of days of the span, 0 to kMaxReportDays; an empty answer is 0.
constexpr double kMaxReportDays = 366;
float AskNumberOfDays(State& z);

// The step into Report.StepMinutes: minutes (1/60 to 1440), or a negative number of
// seconds (-1 to -86400). Zero and an empty answer are refused.
void AskStepMinutes(State& z);

// Hour of day at which the first day starts, 0 to 24; an empty answer is 0.
float AskStartHour(State& z);

// The lock of the plot files in the working directory, which a command takes before it
// writes anything when it will write plot files: two runs at once in one directory would
// mix their sets. When another run holds it for PlotLockWaitSeconds, the program ends
// with " Plot files in <directory> are being written by another run: try again when it
// ends". Null when the directory has no room for the lock (it cannot be written: then no
// plot file can be either) or its file system has no locks.
std::unique_ptr<DirectoryLock> LockPlotFiles(State& z);

// The report stream of a command: the file named at the prompt or the console.
// The file is staged (platform/staged_file.h): it takes the name only when the report
// is complete, so a report that stops (a signal, a full disk, a refused size) leaves
// the earlier file of that name as it was.
class ReportOutput {
 public:
  // Asks for the file name; an empty answer keeps the console. With PlotFlag on, takes
  // the lock of the plot files first. A file that cannot be created (a directory of
  // that name, a directory that cannot be written) ends the program at once with
  // "Can't open file <name>: <reason>", and so does a name that is a data file
  // (" Cant write <name>: it is the data file <path>"), or, with plot files, a plot file
  // of an earlier run that is one.
  explicit ReportOutput(State& z);
  // On the way out of a command that stops: drops the staged files.
  ~ReportOutput();
  ReportOutput(const ReportOutput&) = delete;
  ReportOutput& operator=(const ReportOutput&) = delete;

  // Puts the plot files in place (see FinishPlotRun) and closes the report file; a write
  // error on the report ends the program with " Cant write <file>: <reason>".
  void Finish();

 private:
  State& z_;
  std::string name_;     // as typed; empty for the console
  std::unique_ptr<StagedFile> file_;
  std::unique_ptr<DirectoryLock> lock_;  // held until the plot files are in place
};

}  // namespace zeq
