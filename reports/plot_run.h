// The run file of the plot files, plotrun.dat: what the picture script needs beside the
// numbers of azel/sbst/rsst (satellite, station, dates, the row times as the report
// prints them and the Sun status of every row), and the removal of an earlier run's sets.
#pragma once

#include "data/model.h"

namespace zeq {

// Name of the run file in the working directory.
constexpr const char* kPlotRunFile = "plotrun.dat";

// True for the names of the plot file sets: azel<n>.dat, sbst<n>.dat and rsst<n>.dat,
// n one or more digits.
bool IsPlotSetName(const char* name);

// Called as the first plot file set of a run is started: creates plotrun.dat (staged)
// with its header. A run file that cannot be created leaves the run without it (the
// sets are still written).
void StartPlotRun(State& z);

// One line per printed prediction row of the current block: set number, UTC date,
// the time as the row prints it (hhmm or hhmmss) and the Sun status (+, -, ECL, vis).
// CalendarFromDayNumber must hold the row's date (PrintHeader leaves it so).
void WritePlotRunRow(State& z);

// Puts plotrun.dat in place, then removes every azel/sbst/rsst set of an earlier run
// numbered above this run's last (so a block number always means this run); a write
// error ends the program with " Cant write plotrun.dat".
void ClosePlotRun(State& z);
// Closes it without a check, on the way out of a command that stops.
void AbandonPlotRun(State& z);

}  // namespace zeq
