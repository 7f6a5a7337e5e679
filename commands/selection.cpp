#include "commands/selection.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"
#include "data/console.h"
#include "platform/visible_text.h"

namespace zeq {

void SelectSatellites(State& z) {
  // The file is replaced only after the last answer; a working directory in which it
  // cannot be replaced is refused before the questions.
  const std::string path = WorkPath(z.Dirs, "select.dat");
  if (!CanReplaceFile(path)) Fatal(" cant open select.dat: %s\n", ReplaceFailureReason(path).c_str());
  const auto file = std::make_unique<StagedFile>(path);
  if (!file->Stream()) Fatal(" cant open select.dat: %s\n", SystemReason().c_str());

  for (int i = 0; i <= z.SatelliteLast; ++i)
    std::fprintf(z.ConsoleOut, " %2d %s\n", i, Visible(z.SatelliteTable[i].Name).c_str());

  std::string chosen;
  for (;;) {
    std::fputs(" Which Satellite from the list (<cr> to stop) ?  ", z.ConsoleOut);
    char line[kAnswerRoom + 1];
    ReadConsoleLine(z, line, kAnswerRoom);
    if (line[0] == '\0') break;  // an empty line, or the end of input
    long index = -1;
    if (std::strlen(line) < static_cast<size_t>(kAnswerRoom) && ReadWholeInteger(line, &index) && index >= 0 &&
        index <= z.SatelliteLast) {
      chosen += z.SatelliteTable[index].Name;
      chosen += "\n";
      continue;
    }
    // One number alone on its line: anything else is named as typed and asked again.
    const TextSpan answer = TrimBlanks(line);
    std::fprintf(z.ConsoleOut, " No satellite %.*s in the list: answer 0 to %d\n", std::min(answer.length, 40),
                 answer.start, z.SatelliteLast);
  }

  if (chosen.empty()) {
    std::fputs(" No satellite chosen: select.dat is unchanged\n", z.ConsoleOut);
    return;
  }
  std::fwrite(chosen.data(), 1, chosen.size(), file->Stream());
  errno = 0;
  if (!file->Commit()) Fatal(" Cant write select.dat: %s\n", SystemReason().c_str());
}

}  // namespace zeq
