#include "platform/staged_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zeq {

StagedFile::StagedFile(std::string path) : path_(std::move(path)) {
  std::vector<char> name(path_.begin(), path_.end());
  for (char c : std::string(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return;
  temporary_ = name.data();
  // mkstemp creates the file for its owner only; give it the mode a plain fopen would.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  stream_ = fdopen(fd, "w");
  if (!stream_) {
    close(fd);
    std::remove(temporary_.c_str());
    temporary_.clear();
  }
}

StagedFile::~StagedFile() { Discard(); }

void StagedFile::Discard() {
  if (stream_) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

bool StagedFile::Commit() {
  if (!stream_) return false;
  bool good = std::ferror(stream_) == 0 && std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
  good = std::fclose(stream_) == 0 && good;
  stream_ = nullptr;
  good = good && std::rename(temporary_.c_str(), path_.c_str()) == 0;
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
