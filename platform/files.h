// Files opened relative to the data directory (read) and the working directory (written).
#pragma once

#include <cstdio>
#include <string>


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

// The path of a data file as the host writes it, e.g. "../zeq/zeq.ini".
std::string DataPath(const Directories& d, const char* name);
// The path of a file in the working directory.
std::string WorkPath(const Directories& d, const char* name);

FILE* OpenDataFile(const Directories& d, const char* name, const char* mode);
FILE* OpenWorkFile(const Directories& d, const char* name, const char* mode);

// The path of a file the user names: an absolute name as typed, any other name in the
// working directory.
std::string UserPath(const Directories& d, const char* name);

// Closes a file that was written and tells whether everything written reached it:
// false after a write error on the stream or a failed final flush.
bool CloseWrittenFile(FILE* f);
// The same, and a write error ends the program with " Cant write <shownName>".
void CloseWrittenFileOrStop(FILE* f, const std::string& shownName);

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
