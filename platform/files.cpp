#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fatal.h"


namespace zeq {

std::string DataPath(const Directories& d, const char* name) { return d.DataDir + name; }

std::string WorkPath(const Directories& d, const char* name) { return d.WorkDir + name; }

FILE* OpenDataFile(const Directories& d, const char* name, const char* mode) {
  return std::fopen(DataPath(d, name).c_str(), mode);
}

FILE* OpenWorkFile(const Directories& d, const char* name, const char* mode) {
  return std::fopen(WorkPath(d, name).c_str(), mode);
}

std::string UserPath(const Directories& d, const char* name) {
  return name[0] == '/' ? std::string(name) : WorkPath(d, name);
}

bool CloseWrittenFile(FILE* f) {
  const bool failed = std::ferror(f) != 0;
  return std::fclose(f) == 0 && !failed;
}

void CloseWrittenFileOrStop(FILE* f, const std::string& shownName) {
  if (!CloseWrittenFile(f)) Fatal(" Cant write %s\n", shownName.c_str());
}

namespace {

// The directory part of a path, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool CanReplaceFile(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return false;
  return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0;
}

bool ReadFileLine(FILE* f, char* buf, int room, bool* hadLineEnd) {
  int n = 0;
  int c;
  bool any = false;
  bool end = false;
  // The program has one thread: the stream's lock is not taken for every character.
  while ((c = getc_unlocked(f)) != EOF) {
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
