/*
 * Runs one command from start to exit status. RunProgram calls Run, which prepares the shared
 * State in a fixed order, finds the handler for the option letter in kCommands and calls it. A
 * FatalError thrown on the way ends up in RunProgram, which prints its message, flushes the output
 * and settles the status.
 */
#include "shell/startup.h"

#include <cstdio>
#include <string>

#include "commands/aos_table.h"
#include "commands/attitude_forecast.h"
#include "commands/eclipse.h"
#include "commands/element_check.h"
#include "commands/element_editor.h"
#include "commands/mutual_live.h"
#include "commands/mutual_table.h"
#include "commands/prediction.h"
#include "commands/realtime.h"
#include "commands/satellite_dump.h"
#include "commands/selection.h"
#include "commands/suggestions.h"
#include "commands/sun_moon_display.h"
#include "commands/track.h"
#include "commands/update.h"
#include "data/loaders.h"
#include "orbit/constants.h"
#include "orbit/propagate.h"
#include "platform/ending_signals.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "shell/home_station.h"

namespace zeq {

namespace {

using Handler = void (*)(State& z, int argc, char** argv);

// The handlers are lambdas without captures, so they convert to plain function pointers; each
// adapts the common signature to its command and fixes any mode number.
struct Command {
  char letter;
  Handler run;
};

// Option letters and their handlers; letters not listed are unrecognised.
constexpr Command kCommands[] = {
    {'A', [](State& z, int, char**) { AosLosTable(z, 0); }},
    {'a', [](State& z, int, char**) { AosLosTable(z, 1); }},
    {'C', [](State& z, int argc, char** argv) { CheckChecksums(z, argc, argv); }},
    {'c', [](State& z, int argc, char** argv) { SunMoonDisplay(z, argc, argv); }},
    {'d', [](State& z, int, char**) { DumpSatellites(z); }},
    {'E', [](State& z, int argc, char** argv) { EclipsePrediction(z, argc, argv); }},
    {'e', [](State& z, int, char**) {
       // The editor has to match the element format, which is known by now because the element
       // sets are loaded before a handler runs.
       if (z.Format == ElementFormat::Verbose) EditVerboseElements(z);
       else EditTwoLineElements(z);
     }},
    {'h', [](State& z, int, char**) { ShowSuggestions(z); }},
    {'J', [](State& z, int argc, char** argv) { AttitudeForecast(z, 1, argc, argv); }},
    {'j', [](State& z, int argc, char** argv) { AttitudeForecast(z, 0, argc, argv); }},
    {'M', [](State& z, int argc, char** argv) { RealTimeMutual(z, argc, argv); }},
    {'m', [](State& z, int argc, char** argv) { MutualVisibilityTable(z, argc, argv); }},
    {'P', [](State& z, int argc, char** argv) { SatellitePrediction(z, argc, argv, 1); }},
    {'p', [](State& z, int argc, char** argv) { SatellitePrediction(z, argc, argv, 0); }},
    {'R', [](State& z, int argc, char** argv) { RealTimeDisplay(z, argc, argv, 1); }},
    {'r', [](State& z, int argc, char** argv) { RealTimeDisplay(z, argc, argv, 0); }},
    {'s', [](State& z, int argc, char** argv) { RealTimeDisplay(z, argc, argv, 2); }},
    {'S', [](State& z, int, char**) { SelectSatellites(z); }},
    {'t', [](State& z, int argc, char** argv) { StationTrack(z, argc, argv); }},
    {'u', [](State& z, int argc, char** argv) { UpdateElements(z, argc, argv); }},
};

void Run(State& z, int argc, char** argv) {
  UseDataDirectory(z.Dirs, z.DataVariable);
  InitConstants(z);
  ReadSettings(z);
  DeriveConstants(z);
  LoadHomeStation(z);
  // Help comes after the settings, which it prints, but before the element sets, so it needs no
  // element file. A missing home station file still brings up its questions first.
  if (argc <= 1) {
    ShowHelpScreens(z);
    return;
  }
  LoadElementSets(z);
  PrepareSatellites(z);
  LoadModes(z);
  // Only the first character counts, so "predict" runs p. An empty argument gives a zero
  // character, which matches no entry and falls through to the error.
  const char letter = argv[1][0];
  for (const Command& c : kCommands) {
    if (c.letter == letter) {
      c.run(z, argc, argv);
      return;
    }
  }
  Fatal(" Cant Match Option %s\n", argv[1]);
}

}  // namespace

int RunProgram(State& z, int argc, char** argv) {
  int status = 0;
  std::string message;
  try {
    Run(z, argc, argv);
  } catch (const FatalError& e) {
    // Copied because the exception is gone after the catch block, while the text may be needed
    // again below.
    message = e.what();
    std::fputs(message.c_str(), z.ConsoleOut);
    status = e.Status();
  }
  // A report on the console itself is covered by the flush that follows.
  if (z.ReportStream && z.ReportStream != z.ConsoleOut) std::fflush(z.ReportStream);
  // Output that never arrived (a full disk, a closed pipe) is a failure: it is told on
  // the error stream, with the message that could not be shown. After a hang-up there
  // is no one to tell, and the display ended as for q.
  const bool shown = std::fflush(z.ConsoleOut) == 0 && std::ferror(z.ConsoleOut) == 0;
  if (!shown && !HungUp()) {
    // When the message already is the write failure, it is skipped here so that it does not appear
    // twice.
    if (!message.empty() && message != kConsoleWriteFailed) std::fputs(message.c_str(), z.ConsoleErr);
    std::fputs(kConsoleWriteFailed, z.ConsoleErr);
    // A status set by a fatal error is kept; 255 only replaces success.
    if (status == 0) status = 255;
  }
  return status;
}

}  // namespace zeq
