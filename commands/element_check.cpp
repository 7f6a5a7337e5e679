/*
 * Takes the file name from the command line or from one console line and passes it to
 * RewriteChecksums.
 */
#include "commands/element_check.h"

#include <cstdio>
#include <string>

#include "data/console.h"
#include "data/element_check.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace zeq {

void CheckChecksums(State& z, int argc, char** argv) {
  if (argc > 2) {
    RewriteChecksums(z, argv[2], true);
    return;
  }
  // The copy is checked before the question, not after it.
  const std::string copy = WorkPath(z.Dirs, "newnasa.dat");
  if (!CanReplaceFile(copy)) Fatal(" Can't open file newnasa.dat: %s\n", ReplaceFailureReason(copy).c_str());
  std::fputs(" Filename to check: ", z.ConsoleOut);
  // Stops on a failed read, which would otherwise hand whatever z.InputLine held to
  // RewriteChecksums as a name.
  if (!ReadConsoleLine(z, z.InputLine, kLineRoom - 1)) Fatal(" No answer: end of input\n");
  RewriteChecksums(z, z.InputLine, true);
}

}  // namespace zeq
