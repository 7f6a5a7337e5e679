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

// A file written whole or not at all: the text goes to a staged file beside `path`,
// which is renamed onto `path` only when every write, the flush to the disk and
// the close have succeeded. On a failure the temporary file is removed and `path` is as
// it was.
enum class WholeFileResult { Written, CantCreate, CantWrite };
WholeFileResult WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace zeq
