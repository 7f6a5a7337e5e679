// Files opened relative to the data directory (read) and the working directory (written).
#pragma once

#include <cstdio>
#include <string>
#include <utility>


namespace zeq {

// Where the program reads and writes files, and how its paths print.
struct Directories {
  std::string DataDir = "../zeq/";  // read: settings, station, elements, modes
  std::string WorkDir;              // written: select.dat and reports ("" = current)
};

// The data directory named by ZEQ_DATA (`value`, null when the variable is unset): an
// unset or empty variable keeps "../zeq/"; a value that is not a directory stops the
// run with one line that names it and says what it must hold.
void UseDataDirectory(Directories& d, const char* value);

// Where the installed sample data set is: share/zeq/sample under the prefix the
// program runs from (bin/zeq), else under the prefix it was built for.
std::string InstalledSamplePath();
// The line that follows the message of a missing settings file: how to get a data set.
std::string FirstSetUpHint();

// The path of a data file as the host writes it, e.g. "../zeq/zeq.ini".
std::string DataPath(const Directories& d, const char* name);
// The path of a file in the working directory.
std::string WorkPath(const Directories& d, const char* name);

// A data file opened for reading, or why it was not.
struct DataFileOpen {
  FILE* file = nullptr;  // null: not opened
  bool missing = false;  // no file of that name
  std::string why;       // when not opened: the system's reason, "not a regular file" or the size limit
};
// Opens a file of the data directory for reading. The open does not block (a FIFO in
// its place would wait for a writer for ever), and only a regular file of at most
// `mostBytes` bytes is taken: a FIFO or a device (/dev/zero, /dev/urandom) never ends,
// and a file far larger than its format allows is no such file.
DataFileOpen OpenDataFile(const Directories& d, const char* name, long long mostBytes);
// The same for any path.
DataFileOpen OpenFileToRead(const std::string& path, long long mostBytes);

// The system's reason for the last failed call (errno), e.g. "Permission denied";
// "the write failed" when the call left none (set errno to 0 before it).
std::string SystemReason();
// Why writes to a stream whose error flag is set failed ("No space left on device").
std::string StreamWriteReason(FILE* f);
// The reason why `path` cannot be created or replaced, after CanReplaceFile said it
// cannot: "Is a directory", or the system's reason why its directory cannot be written.
std::string ReplaceFailureReason(const std::string& path);

// When `path` exists and is the same file (device and inode) as one of the files the
// program reads from the data directory, that file's path; else "". A report, plot or
// forecast file must never be written over a data file, under whatever name.
std::string DataFileAt(const Directories& d, const std::string& path);
// Stops the run with one line when `path` is a file of the data directory:
// " Cant write <shown>: it is the data file <data path>".
void RefuseDataFile(const Directories& d, const std::string& path, const std::string& shown);
// The same for every file of the working directory whose name `named` accepts (the plot
// files of a run, whose numbers are not known before it).
void RefuseWorkFilesOverDataFiles(const Directories& d, bool (*named)(const char* name));

// Counts the notices about one file and prints at most kMostNotices of them; Finish
// then says in one line how many more were skipped. A file of binary bytes would
// otherwise print a notice for nearly every line.
class NoticeLimit {
 public:
  static constexpr int kMostNotices = 20;
  NoticeLimit(FILE* out, std::string path) : out_(out), path_(std::move(path)) {}
  // True when the next notice is to be printed.
  bool Take() { return ++count_ <= kMostNotices; }
  void Finish();

 private:
  FILE* out_;
  std::string path_;
  int count_ = 0;
};

// The path of a file the user names: an absolute name as typed, any other name in the
// working directory.
std::string UserPath(const Directories& d, const char* name);

// Reads one line of a text file into buf (room characters plus the terminator).
// The line end (LF or CR LF) is not stored; characters past the room are read and
// dropped, so the next call starts on the next line. Returns false at end of file
// when nothing was read. Sets *hadLineEnd (when given) to whether a line end was seen
// and *stored (when given) to the characters stored, NUL bytes included.
bool ReadFileLine(FILE* f, char* buf, int room, bool* hadLineEnd = nullptr, int* stored = nullptr);

// True when a file at `path` could be replaced: its directory is writable and `path`
// is not a directory (a device or a pipe: when it is writable itself). Lets a dialogue refuse before its questions, not after them.
bool CanReplaceFile(const std::string& path);

// Closes a file on every way out of a scope.
class FileCloser {
 public:
  explicit FileCloser(FILE* f) : f_(f) {}
  ~FileCloser() { if (f_) std::fclose(f_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  FILE* f_;
};

}  // namespace zeq
