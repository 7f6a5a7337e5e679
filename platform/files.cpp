#include "platform/files.h"

namespace zeq {

std::string DataPath(const State& z, const char* name) { return z.Dirs.DataDir + name; }

std::string WorkPath(const State& z, const char* name) { return z.Dirs.WorkDir + name; }

FILE* OpenDataFile(const State& z, const char* name, const char* mode) {
  return std::fopen(DataPath(z, name).c_str(), mode);
}

FILE* OpenWorkFile(const State& z, const char* name, const char* mode) {
  return std::fopen(WorkPath(z, name).c_str(), mode);
}

bool ReadFileLine(FILE* f, char* buf, int room, bool* hadLineEnd) {
  int n = 0;
  int c;
  bool any = false;
  bool end = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') {
      end = true;
      break;
    }
    if (n < room) buf[n++] = static_cast<char>(c);
  }
  // A CR before the LF (or at the very end) belongs to the line end.
  if (n > 0 && buf[n - 1] == '\r') {
    --n;
    end = true;
  }
  buf[n] = '\0';
  if (hadLineEnd) *hadLineEnd = end;
  return any;
}

}  // namespace zeq
