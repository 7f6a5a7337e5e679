#include "platform/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace zeq {

namespace {

// The mode a plain fopen gives a new file, 0666 less the umask (mkstemp makes 0600).
mode_t NewFileMode() {
  static const mode_t mode = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

// Flushes (to the disk when `sync`) and closes a written stream: 0 when everything
// written reached the file, else the system's error number. A write that failed on a
// full disk fails again as the rest is flushed, and so tells why.
int FlushAndClose(FILE* f, bool sync) {
  const bool failed = std::ferror(f) != 0;
  int error = 0;
  if (std::fflush(f) != 0 || (sync && fsync(fileno(f)) != 0)) error = errno;
  if (std::fclose(f) != 0 && error == 0) error = errno;
  return error != 0 ? error : failed ? EIO : 0;
}

}  // namespace

StagedFile::StagedFile(std::string path) : path_(std::move(path)) {
  struct stat st{};
  if (stat(path_.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "w");
    return;
  }
  std::string name = path_ + ".XXXXXX";
  int fd;
  {
    // Listed for the cleanup before a signal can come between.
    EndingSignalsHeld held;
    fd = mkstemp(name.data());
    if (fd < 0) return;
    listed_.emplace(name);
  }
  temporary_ = std::move(name);
  if (fchmod(fd, NewFileMode()) != 0 || !(stream_ = fdopen(fd, "w"))) {
    const int error = errno;
    close(fd);
    Discard();
    errno = error;
  }
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  listed_.reset();
}

bool StagedFile::Close() {
  if (!stream_) return false;
  const int error = FlushAndClose(stream_, !direct_);
  stream_ = nullptr;
  if (error == 0) return true;
  Discard();
  errno = error;
  return false;
}

bool StagedFile::Place() {
  if (direct_) return true;
  if (temporary_.empty() || stream_) return false;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    Discard();
    errno = error;
    return false;
  }
  temporary_.clear();
  listed_.reset();
  return true;
}

WholeFileResult WriteFileWhole(const std::string& path, const std::string& text) {
  StagedFile file(path);
  if (!file.Stream()) return WholeFileResult::CantCreate;
  std::fwrite(text.data(), 1, text.size(), file.Stream());
  return file.Commit() ? WholeFileResult::Written : WholeFileResult::CantWrite;
}

StagedDirectory::StagedDirectory(std::string dir, std::string stem) : dir_(std::move(dir)), stem_(std::move(stem)) {}

StagedDirectory::~StagedDirectory() {
  for (const std::string& name : names_) unlink((private_ + name).c_str());
  if (!private_.empty()) rmdir(private_.c_str());
  listedFiles_.clear();
  listedDirectory_.reset();
}

FILE* StagedDirectory::Create(const std::string& name) {
  struct stat st{};
  if (stat((dir_ + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  if (private_.empty()) {
    std::string made = dir_ + stem_ + ".XXXXXX";
    EndingSignalsHeld held;
    if (!mkdtemp(made.data())) return nullptr;
    listedDirectory_.emplace(made);
    private_ = made + "/";
  }
  // Listed first: a signal before the file exists finds nothing to remove.
  const std::string path = private_ + name;
  listedFiles_.emplace_back(path);
  FILE* f = std::fopen(path.c_str(), "wx");
  if (f) names_.push_back(name);
  return f;
}

int StagedDirectory::Close(FILE* f) { return f ? FlushAndClose(f, false) : 0; }

bool StagedDirectory::Place(const std::string& name) {
  const std::string final = dir_ + name;
  if (unlink(final.c_str()) != 0 && errno != ENOENT) return false;
  return std::rename((private_ + name).c_str(), final.c_str()) == 0;
}

bool StagedDirectory::PlaceAll(const std::string& index, const std::function<void()>& beforeIndex,
                               std::string* failed) {
  EndingSignalsHeld held;
  *failed = index;
  if (unlink((dir_ + index).c_str()) != 0 && errno != ENOENT) return false;
  for (const std::string& name : names_) {
    if (name != index && !Place(name)) {
      *failed = name;
      return false;
    }
  }
  beforeIndex();
  if (!Place(index)) return false;
  names_.clear();  // none is left in the private directory
  return true;
}

}  // namespace zeq
