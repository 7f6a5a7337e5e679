// Start-up in its fixed order, and dispatch of the one command of a run.
#pragma once

#include "data/model.h"

namespace zeq {

// Runs the program on a prepared state (clock, console, keyboard and directories set).
// Returns the exit status: 0 after a command or the help screens, 255 after a fatal
// error, whose one line has then been printed on the console.
int RunProgram(State& z, int argc, char** argv);

// The three help pages (no option); the suggestions screen of option h is
// commands/suggestions.h.
void ShowHelpScreens(State& z);

}  // namespace zeq
