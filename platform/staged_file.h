// Files written under a temporary name and renamed into place only when they are
// complete, so that no cut file is ever left under a final name. The temporaries are
// removed when their object goes, and also when a signal ends the program (see
// platform/ending_signals.h).
#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ending_signals.h"

namespace zeq {

// One file, staged beside its final path as "<path>.XXXXXX". A path that names a device
// or a pipe (/dev/null, /dev/stdout, a FIFO) cannot be staged: it is written directly,
// and Close still tells whether every write reached it.
class StagedFile {
 public:
  // Creates the temporary file in the directory of `path`, with the mode a plain fopen
  // would give the file; Stream() is null, with errno set, when it cannot be created.
  explicit StagedFile(std::string path);
  // Removes the temporary file unless it was placed.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  FILE* Stream() const { return stream_; }
  // Checks every write (the stream's error flag), flushes the file to the disk and
  // closes it; the file keeps its temporary name (TemporaryPath) until Place. False on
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
};

// A file written whole or not at all: the text goes to a staged file beside `path`,
// which is renamed onto `path` only when every write, the flush to the disk and
// the close have succeeded. On a failure the temporary file is removed and `path` is as
// it was.
enum class WholeFileResult { Written, CantCreate, CantWrite };
WholeFileResult WriteFileWhole(const std::string& path, const std::string& text);

// Files that replace their earlier versions in a directory together (the plot files of
// a run). They are written into a private directory inside it, "<dir><stem>.XXXXXX",
// made at the first Create, and PlaceAll moves them into place. What was not placed
// goes with the object, or with the program when a signal ends it. The files are not
// flushed to the disk: a run writes hundreds of them, and a sync each would make it
// several times slower.
class StagedDirectory {
 public:
  // `dir` is "" for the current directory or ends with a '/'.
  StagedDirectory(std::string dir, std::string stem);
  ~StagedDirectory();
  StagedDirectory(const StagedDirectory&) = delete;
  StagedDirectory& operator=(const StagedDirectory&) = delete;

  // Creates `name` in the private directory for writing. Null, with errno set, when it
  // cannot be created or when dir/name is a directory (which it could never replace).
  FILE* Create(const std::string& name);
  // Closes a stream that Create gave (null: nothing to close): 0 when everything written
  // reached the file, else the system's error number.
  static int Close(FILE* f);
  // Moves every closed file into dir, with the ending signals held. The file `index`
  // describes the others: its earlier version goes first and it comes last, after
  // `beforeIndex` has run, so that no moment shows it beside files it does not
  // describe. The earlier file of each name is removed before the rename: renaming over
  // it makes some file systems (ext4) write the new file out at once, as a sync would.
  // False, with errno set and *failed naming the file, when a step fails.
  bool PlaceAll(const std::string& index, const std::function<void()>& beforeIndex, std::string* failed);

 private:
  bool Place(const std::string& name);
  std::string dir_;
  std::string stem_;
  std::string private_;
  std::optional<RemovedOnSignal> listedDirectory_;
  std::deque<RemovedOnSignal> listedFiles_;
  std::vector<std::string> names_;  // created and not yet placed, in order
};

}  // namespace zeq
