/*
 * Takes the file name from the command line or else from the console and passes it to
 * RewriteChecksums; end of input at the prompt is fatal.
 */
#include "commands/element_check.h"

#include <cstdio>

#include "data/console.h"
#include "data/element_check.h"
#include "platform/fatal.h"

namespace zeq {

void CheckChecksums(State& z, int argc, char** argv) {
  if (argc > 2) {
    RewriteChecksums(z, argv[2], true);
    return;
  }
  std::fputs(" Filename to check: ", z.ConsoleOut);
  if (!ReadConsoleLine(z, z.InputLine, kLineRoom - 1)) Fatal(" No answer: end of input\n");
  RewriteChecksums(z, z.InputLine, true);
}

}  // namespace zeq
