#include "platform/files.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/fatal.h"


namespace zeq {

std::string DataPath(const Directories& d, const char* name) { return d.DataDir + name; }

void UseDataDirectory(Directories& d, const char* value) {
  if (value == nullptr || value[0] == '\0') return;
  std::string dir = value;
  if (dir.back() != '/') dir += '/';
  struct stat st{};
  if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    Fatal(" Data directory %s (ZEQ_DATA) not found: it must hold zeq.ini, myqth.dat, nasa.dat (or kepler.dat)"
          " and mode.dat, as ../zeq/ does\n",
          dir.c_str());
  // Its files are opened by name: without search permission none of them can be.
  if (access(dir.c_str(), X_OK) != 0)
    Fatal(" Data directory %s (ZEQ_DATA) cannot be read: it must hold zeq.ini, myqth.dat, nasa.dat (or kepler.dat)"
          " and mode.dat, as ../zeq/ does\n",
          dir.c_str());
  d.DataDir = dir;
}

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
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    // A device or a pipe is written in place.
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return access(path.c_str(), W_OK) == 0;
  }
  return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0;
}

bool ReadFileLine(FILE* f, char* buf, int room, bool* hadLineEnd, int* stored) {
  int n = 0;
  bool any = false;
  bool end = false;
  // The program has one thread: the stream's lock is not taken for every character.
  for (int c; (c = getc_unlocked(f)) != EOF;) {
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
  if (stored) *stored = n;
  return any;
}

}  // namespace zeq
