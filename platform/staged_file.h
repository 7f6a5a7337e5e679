// A file written under a temporary name beside its final path and renamed into place
// only when it is complete, so that no cut file is ever left under the final name.
#pragma once

#include <cstdio>
#include <string>

namespace zeq {

class StagedFile {
 public:
  // Creates the temporary file in the directory of `path`; Stream() is null when it
  // cannot be created.
  explicit StagedFile(std::string path);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  FILE* Stream() const { return stream_; }
  // Checks every write (the stream's error flag), flushes the file to the disk, closes
  // it and renames it to the final path. False on any error; the temporary file is then
  // removed and the final path is left as it was.
  bool Commit();

 private:
  void Discard();
  std::string path_;
  std::string temporary_;
  FILE* stream_ = nullptr;
};

}  // namespace zeq
