// A file written under a temporary name beside its final path and renamed into place
// only when it is complete, so that no cut file is ever left under the final name.
// The temporary is removed when the object goes, and also when a signal ends the
// program (see platform/ending_signals.h). A path that names a device or a pipe
// (/dev/null, /dev/stdout, a FIFO) cannot be staged: it is written directly, and
// Commit still tells whether every write reached it.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace zeq {

class StagedFile {
 public:
  // How a commit treats the disk: Synced flushes the file to the disk before the rename
  // (the data files, which a power cut must not leave empty); Unsynced only renames (the
  // hundreds of plot files of a run, which a signal or a full disk still never leave cut).
  enum class Durability { Synced, Unsynced };
  // Creates the temporary file ("<path>.XXXXXX", six letters or digits) in the
  // directory of `path`; Stream() is null when it cannot be created.
  explicit StagedFile(std::string path, Durability durability = Durability::Synced);
  // Removes the temporary file unless it was committed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  FILE* Stream() const { return stream_; }
  // True when `path` was a directory as the file was staged: Commit will fail, and a
  // caller that can go on without the file may drop it at once.
  bool FinalIsDirectory() const { return finalIsDirectory_; }
  // Checks every write (the stream's error flag), flushes the file to the disk (when
  // Synced), closes it and renames it to the final path. False on any error; the temporary file is then
  // removed and the final path is left as it was.
  bool Commit();

 private:
  void Discard();
  static constexpr size_t kBufferBytes = BUFSIZ;
  std::string path_;
  std::string temporary_;
  FILE* stream_ = nullptr;
  std::unique_ptr<char[]> buffer_;  // the stream's buffer, freed after the stream is closed
  int slot_ = -1;        // the temporary's slot in the signal handler's list
  bool direct_ = false;  // a device or a pipe, written in place
  bool synced_ = true;   // flushed to the disk before the rename
  bool existed_ = false; // a file had the final name when the temporary was made
  bool finalIsDirectory_ = false;
};

// A file written whole or not at all: the text goes to a staged file beside `path`,
// which is renamed onto `path` only when every write, the flush to the disk and
// the close have succeeded. On a failure the temporary file is removed and `path` is as
// it was.
enum class WholeFileResult { Written, CantCreate, CantWrite };
WholeFileResult WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace zeq
