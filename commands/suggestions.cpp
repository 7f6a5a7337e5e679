/*
 * Clears the console and prints a fixed help text, using nothing of the state but its output
 * stream.
 */
#include "commands/suggestions.h"

#include <cstdio>

#include "data/console.h"

namespace zeq {

void ShowSuggestions(State& z) {
  ClearScreen(z);
  // The strings are printed one after another as they stand, so each line end must be written out:
  // the first two entries share one screen line.
  static const char* const lines[] = {
      " You MUST specify an argument on command line for ZEQ to do", " anything\n",
      " Enter ZEQ and press ENTER to see list of commands available\n",
      "\n",
      " For DOS machines:\n",
      " Make sure environment variable TZ is set in AUTOEXEC.BAT\n",
      " Example for QZ0ZZZ (Central Time Zone)\n",
      "    SET TZ=CDT6CST\n",
      "\n",
      " On certain machines some of the calculations", " requested take some time.\n",
      " Please be patient....\n",
      "\n",
      " If all else fails try the following :\n",
      "\n",
      // Maintainer contact: the project's issue tracker.
      " Report the problem on the ZEQ project's issue tracker,\n",
      "\n",
      " with the command line, the ZEQ version and the data files used\n",
      "\n or\n\n",
      " read the README that comes with ZEQ for the data file layouts.\n",
      "\n",
      nullptr};
  // The closing nullptr ends the loop and must stay the last entry; fputs prints a percent sign as
  // itself.
  for (const char* const* line = lines; *line; ++line) std::fputs(*line, z.ConsoleOut);
}

}  // namespace zeq
