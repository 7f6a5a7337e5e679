#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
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

#ifndef ZEQ_INSTALL_PREFIX
#define ZEQ_INSTALL_PREFIX "/usr/local"
#define ZEQ_INSTALL_BINDIR "bin"
#define ZEQ_INSTALL_DATADIR "share"
#endif

std::string InstalledSamplePath() {
  const std::string tail = std::string("/") + ZEQ_INSTALL_DATADIR + "/zeq/sample";
  // The prefix the program was installed to (cmake --install --prefix DIR) is the one
  // its own directory lies in.
  char exe[4096];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<size_t>(n));
    dir = dir.substr(0, dir.rfind('/'));
    const std::string bin = std::string("/") + ZEQ_INSTALL_BINDIR;
    struct stat st{};
    if (dir.size() > bin.size() && dir.compare(dir.size() - bin.size(), bin.size(), bin) == 0) {
      const std::string sample = dir.substr(0, dir.size() - bin.size()) + tail;
      if (stat(sample.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return sample;
    }
  }
  return ZEQ_INSTALL_PREFIX + tail;
}

std::string FirstSetUpHint() {
  return " To start: set ZEQ_DATA to a data directory, or copy the sample (cp -r " + InstalledSamplePath() +
         " DIR) and run zeq in DIR/work\n";
}

DataFileOpen OpenDataFile(const Directories& d, const char* name, long long mostBytes) {
  return OpenFileToRead(DataPath(d, name), mostBytes);
}

DataFileOpen OpenFileToRead(const std::string& path, long long mostBytes) {
  DataFileOpen r;
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    r.missing = errno == ENOENT;
    r.why = SystemReason();
    return r;
  }
  struct stat st{};
  if (fstat(fd, &st) != 0) {
    r.why = SystemReason();
  } else if (S_ISDIR(st.st_mode)) {
    r.why = std::strerror(EISDIR);
  } else if (!S_ISREG(st.st_mode)) {
    r.why = "not a regular file";
  } else if (st.st_size > mostBytes) {
    r.why = "larger than " + std::to_string(mostBytes) + " bytes";
  }
  if (!r.why.empty()) {
    close(fd);
    return r;
  }
  // Reads of a regular file never wait; the flag goes all the same, for the stream.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  r.file = fdopen(fd, "r");
  if (!r.file) {
    r.why = SystemReason();
    close(fd);
  }
  return r;
}

std::string SystemReason() { return errno != 0 ? std::strerror(errno) : "the write failed"; }

std::string StreamWriteReason(FILE* f) {
  // The stream keeps no reason: writing out what it still holds fails again and tells.
  errno = 0;
  std::fflush(f);
  return SystemReason();
}

void NoticeLimit::Finish() {
  if (count_ > kMostNotices)
    std::fprintf(out_, " %d more notices about %s skipped\n", count_ - kMostNotices, path_.c_str());
  count_ = 0;
}

std::string UserPath(const Directories& d, const char* name) {
  return name[0] == '/' ? std::string(name) : WorkPath(d, name);
}

namespace {

// The directory part of a path, "." when it has none.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why a file at `path` could not be replaced, or "" when it could: a directory never
// can, a device or a pipe (written in place) when it is not writable itself, anything
// else when its directory is not writable.
std::string ReplaceBlocker(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
      return access(path.c_str(), W_OK) == 0 ? "" : SystemReason();
  }
  return access(DirectoryOf(path).c_str(), W_OK | X_OK) == 0 ? "" : SystemReason();
}

}  // namespace

bool CanReplaceFile(const std::string& path) { return ReplaceBlocker(path).empty(); }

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

std::string ReplaceFailureReason(const std::string& path) {
  const std::string why = ReplaceBlocker(path);
  return why.empty() ? "cannot be created" : why;
}

namespace {

// The files the program reads from the data directory.
constexpr const char* kDataFileNames[] = {"zeq.ini", "myqth.dat", "nasa.dat", "kepler.dat", "revcor.dat",
                                          "mode.dat", "qth.dat", "station.ini"};

// The data files that are there, each with its device and inode.
struct DataFiles {
  explicit DataFiles(const Directories& d) {
    for (const char* name : kDataFileNames) {
      struct stat st{};
      if (stat(DataPath(d, name).c_str(), &st) == 0) found.push_back({DataPath(d, name), st.st_dev, st.st_ino});
    }
  }
  // The path of the data file that `path` is (by device and inode: a hard link or a
  // symbolic link elsewhere is the same file), or "".
  std::string Of(const std::string& path) const {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return "";
    for (const Entry& e : found)
      if (e.device == st.st_dev && e.inode == st.st_ino) return e.path;
    return "";
  }
  struct Entry {
    std::string path;
    dev_t device;
    ino_t inode;
  };
  std::vector<Entry> found;
};

}  // namespace

std::string DataFileAt(const Directories& d, const std::string& path) { return DataFiles(d).Of(path); }

void RefuseDataFile(const Directories& d, const std::string& path, const std::string& shown) {
  const std::string data = DataFileAt(d, path);
  if (!data.empty()) Fatal(" Cant write %s: it is the data file %s\n", shown.c_str(), data.c_str());
}

void RefuseWorkFilesOverDataFiles(const Directories& d, bool (*named)(const char* name)) {
  const DataFiles data(d);
  DIR* entries = opendir(d.WorkDir.empty() ? "." : d.WorkDir.c_str());
  if (!entries) return;  // a directory that cannot be listed cannot be written either
  std::string found, which;
  while (const dirent* e = readdir(entries)) {
    if (!named(e->d_name)) continue;
    which = data.Of(WorkPath(d, e->d_name));
    if (!which.empty()) {
      found = WorkPath(d, e->d_name);
      break;
    }
  }
  closedir(entries);
  if (!found.empty()) Fatal(" Cant write %s: it is the data file %s\n", found.c_str(), which.c_str());
}

}  // namespace zeq
