// Files written under a temporary name and renamed into place only when they are
// complete, so that no cut file is ever left under a final name. The temporaries are
// removed when their object goes, and also when a signal ends the program (see
// platform/ending_signals.h).
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "platform/ending_signals.h"

namespace zeq {

// One file, staged beside its final path as "<path>.XXXXXX". A path that names a device
// or a pipe (/dev/null, /dev/stdout, a FIFO) cannot be staged: it is written directly,
// and Close still tells whether every write reached it.
class StagedFile {
 public:
  // How a commit treats the disk: Synced flushes the file to the disk before the rename
  // (the data files, which a power cut must not leave empty); Unsynced only renames (the
  // hundreds of plot files of a run, which a signal or a full disk still never leave cut).
  enum class Durability { Synced, Unsynced };
  // Creates the temporary file in the directory of `path`, with the mode a plain fopen
  // would give the file; Stream() is null, with errno set, when it cannot be created.
  explicit StagedFile(std::string path, Durability durability = Durability::Synced);
  // Removes the temporary file unless it was placed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  FILE* Stream() const { return stream_; }
  // True when `path` was a directory as the file was staged: Place will fail, and a
  // caller that can go on without the file may drop it at once.
  bool FinalIsDirectory() const { return finalIsDirectory_; }
  // Checks every write (the stream's error flag), flushes the file to the disk (when
  // Synced) and closes it; the file keeps its temporary name (TemporaryPath) until Place. False on
  // any error, with errno set; the temporary file is then removed and the final path is
  // left as it was.
  bool Close();
  // Renames the closed file to its final path; false, with errno set (the temporary
  // removed), when that fails.
  bool Place();
  // Close and Place.
  bool Commit() { return Close() && Place(); }
  // Where the closed file can be read before it is placed.
  const std::string& TemporaryPath() const { return direct_ ? path_ : temporary_; }

 private:
  void Discard();
  std::string path_;
  std::string temporary_;
  FILE* stream_ = nullptr;
  std::optional<RemovedOnSignal> listed_;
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
