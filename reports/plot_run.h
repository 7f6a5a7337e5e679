// The plot files of a run as one set: azel<n>.dat, sbst<n>.dat and rsst<n>.dat of every
// block n, and the run file plotrun.dat, with what the picture script needs beside their
// numbers (satellite, station, dates, the row times as the report prints them and the
// Sun status of every row). The set is written into a private directory beside them
// and takes the place of an earlier run's set only when it is complete, so that the
// files in the working directory are always those of one run and plotrun.dat
// describes them.
#pragma once

#include "data/model.h"

namespace zeq {

// Name of the run file in the working directory.
constexpr const char* kPlotRunFile = "plotrun.dat";
// The lock file that a command holds while it writes plot files.
constexpr const char* kPlotLockFile = "plotrun.lock";
// The stem of the private directory a run's set is written into: plotset.XXXXXX.
constexpr const char* kPlotSetStem = "plotset";

// True for the names of the plot file sets: azel<n>.dat, sbst<n>.dat and rsst<n>.dat,
// n one or more digits.
bool IsPlotSetName(const char* name);

// Starts the plot files of a new block, as PrintHeader starts the block with PlotFlag
// on: the first block starts the run's set with plotrun.dat and its header; the azel
// and sbst files of the block before are closed; the new block's three files get their
// column titles, rsst also the block's first point. A plot file that cannot be created
// or written drops the run's whole set with one notice that names it and the reason,
// and the report goes on without plot files (the earlier run's set stays as it was).
void StartPlotBlock(State& z);

// One line per printed prediction row of the current block: set number, UTC date,
// the time as the row prints it (hhmm or hhmmss) and the Sun status (+, -, ECL, vis).
// CalendarFromDayNumber must hold the row's date (PrintHeader leaves it so).
void WritePlotRunRow(State& z);

// Closes the run's plot files and puts the set in the place of the earlier run's: the
// earlier plotrun.dat goes first, then this run's sets take their names, the sets of an
// earlier run numbered above this run's last go, and plotrun.dat comes last. A file that
// cannot be written drops the set with the notice of StartPlotBlock.
void FinishPlotRun(State& z);
// Drops the run's plot files without a word, on the way out of a command that stops.
void AbandonPlotRun(State& z);

}  // namespace zeq
