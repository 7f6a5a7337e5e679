#include "platform/staged_file.h"

#include "platform/ending_signals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zeq {

namespace {

// Holds the ending signals back while a temporary is created and listed, so that none
// is left behind unlisted.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &saved_);
  }
  ~SignalsHeld() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

bool IsDeviceOrPipe(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

}  // namespace

StagedFile::StagedFile(std::string path, Durability durability)
    : path_(std::move(path)), synced_(durability == Durability::Synced) {
  if (IsDeviceOrPipe(path_)) {
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "w");
    return;
  }
  std::vector<char> name(path_.begin(), path_.end());
  for (char c : std::string(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  int fd = -1;
  {
    SignalsHeld held;
    fd = mkstemp(name.data());
    if (fd < 0) return;
    slot_ = RegisterTemporaryFile(name.data());
  }
  temporary_ = name.data();
  // mkstemp creates the file for its owner only; give it the mode a plain fopen would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    close(fd);
    Discard();
  }
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
  ForgetTemporaryFile(slot_);
  slot_ = -1;
}

bool StagedFile::Commit() {
  if (!stream_) return false;
  if (direct_) {
    bool good = std::ferror(stream_) == 0 && std::fflush(stream_) == 0;
    good = std::fclose(stream_) == 0 && good;
    stream_ = nullptr;
    return good;
  }
  bool good = std::ferror(stream_) == 0 && std::fflush(stream_) == 0 && (!synced_ || fsync(fileno(stream_)) == 0);
  good = std::fclose(stream_) == 0 && good;
  stream_ = nullptr;
  if (good && !synced_) {
    // Renaming over an existing file makes some file systems (ext4) write the new one
    // out at once, as a sync would; the earlier file goes first instead, with the
    // ending signals held so that none comes between the two steps.
    SignalsHeld held;
    unlink(path_.c_str());
    good = std::rename(temporary_.c_str(), path_.c_str()) == 0;
  } else {
    good = good && std::rename(temporary_.c_str(), path_.c_str()) == 0;
  }
  if (good) temporary_.clear();
  Discard();
  return good;
}

WholeFileResult WriteFileWhole(const std::string& path, const std::string& text) {
  StagedFile file(path);
  if (!file.Stream()) return WholeFileResult::CantCreate;
  std::fwrite(text.data(), 1, text.size(), file.Stream());
  return file.Commit() ? WholeFileResult::Written : WholeFileResult::CantWrite;
}

}  // namespace zeq
