#include "platform/staged_file.h"

#include "platform/ending_signals.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>

namespace zeq {

namespace {

// The six characters after the final name and a dot, different for every call: a
// generator seeded once per process from the system's random source (the clock and
// the process number where there is none), stepped for each name. The creation with
// O_EXCL, not the name, is what keeps another file from being taken over.
std::string TemporarySuffix() {
  static uint64_t state = [] {
    uint64_t seed = static_cast<uint64_t>(getpid()) << 32 ^
                    static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= static_cast<uint64_t>(device()) << 32 | device();
    } catch (...) {
    }
    return seed;
  }();
  // splitmix64
  state += 0x9E3779B97F4A7C15ull;
  uint64_t x = state;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix = ".";
  for (int i = 0; i < 6; ++i, x /= 62) suffix += kLetters[x % 62];
  return suffix;
}

}  // namespace

StagedFile::StagedFile(std::string path, Durability durability)
    : path_(std::move(path)), synced_(durability == Durability::Synced) {
  struct stat st{};
  existed_ = stat(path_.c_str(), &st) == 0;
  finalIsDirectory_ = existed_ && S_ISDIR(st.st_mode);
  if (existed_ && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))) {
    direct_ = true;
    stream_ = std::fopen(path_.c_str(), "w");
    return;
  }
  // Created with the mode a plain fopen gives ("x": only if no file has that name);
  // the ending signals are held until the temporary is listed for their cleanup.
  for (int attempt = 0; attempt < 100 && !stream_; ++attempt) {
    std::string name = path_ + TemporarySuffix();
    EndingSignalsHeld held;
    stream_ = std::fopen(name.c_str(), "wx");
    if (!stream_) {
      if (errno != EEXIST) return;
      continue;
    }
    slot_ = RegisterTemporaryFile(name.c_str());
    temporary_ = std::move(name);
  }
  if (!stream_) return;
  // A buffer of its own, so that the C library does not ask the file system for one
  // at the first write (a run writes hundreds of these files). A caller may still set
  // another before writing.
  buffer_ = std::make_unique<char[]>(kBufferBytes);
  std::setvbuf(stream_, buffer_.get(), _IOFBF, kBufferBytes);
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
    EndingSignalsHeld held;
    if (existed_) unlink(path_.c_str());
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
