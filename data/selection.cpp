/*
 * Lists the satellite table, then writes each chosen name as a line of select.dat until an empty
 * answer.
 */
#include "data/selection.h"

#include <cstdio>

#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"

namespace zeq {

void SelectSatellites(State& z) {
  FILE* f = OpenWorkFile(z.Dirs, "select.dat", "w");
  if (!f) Fatal(" cant open select.dat\n");
  FileCloser closer(f);

  for (int i = 0; i <= z.SatelliteLast; ++i) std::fprintf(z.ConsoleOut, " %2d %s\n", i, z.SatelliteTable[i].Name);

  for (;;) {
    std::fputs(" Which Satellite from the list (<cr> to stop) ?  ", z.ConsoleOut);
    int length = 0;
    const int16_t index = ReadIntegerLine(z, &length);
    // The length decides, not the index, since 0 is a valid answer.
    if (length == 0) break;  // an empty line, or the end of input
    if (index < 0 || index > z.SatelliteLast) {
      std::fprintf(z.ConsoleOut, " No satellite %d in the list: answer 0 to %d\n", index, z.SatelliteLast);
      continue;
    }
    // Repeats are kept: answering 3 twice writes that name twice.
    std::fprintf(f, "%s\n", z.SatelliteTable[index].Name);
  }
}

}  // namespace zeq
