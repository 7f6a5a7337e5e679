#include "data/element_check.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "data/element_checksum.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

constexpr const char* kOutputName = "newnasa.dat";

// Reads one line with its line end, if it has one. False at the end of the file when
// nothing was read.
bool ReadLineAsIs(FILE* f, std::string* line) {
  line->clear();
  int c;
  while ((c = std::fgetc(f)) != EOF) {
    line->push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !line->empty();
}

// The characters of a line before its line end (LF or CR LF).
size_t BodyLength(const std::string& line) {
  size_t n = line.size();
  if (n > 0 && line[n - 1] == '\n') --n;
  if (n > 0 && line[n - 1] == '\r') --n;
  return n;
}

std::string Body(const std::string& line) { return line.substr(0, BodyLength(line)); }

bool IsBlankLine(const std::string& line) { return IsBlank(Body(line).c_str()); }

// Reads the file line by line, one line ahead, and counts the lines.
class LineSource {
 public:
  explicit LineSource(FILE* f) : f_(f) { ahead_ = ReadLineAsIs(f_, &next_); }
  bool More() const { return ahead_; }
  // The line after the current one, valid while More().
  const std::string& Peek() const { return next_; }
  // Moves on to the next line; returns its number (from 1).
  int Take(std::string* line) {
    line->swap(next_);
    ahead_ = ReadLineAsIs(f_, &next_);
    return ++number_;
  }

 private:
  FILE* f_;
  std::string next_;
  bool ahead_ = false;
  int number_ = 0;
};

// What the pass found, for its closing line.
struct Tally {
  int sets = 0;
  int lines = 0;      // element lines read
  int corrected = 0;  // wrong checksum digits put right
  int tooShort = 0;   // element lines too short to hold a checksum digit
  int cut = 0;        // sets that the end of the file cut short
};

struct Pass {
  State& z;
  const char* fileName;
  bool report;
  FILE* out;
  Tally* tally;
};

// Checks one element line, puts the right digit in its 69th character, writes it.
void CheckElementLine(const Pass& p, std::string& line, int lineNumber, int which, const std::string& name) {
  ++p.tally->lines;
  if (BodyLength(line) <= static_cast<size_t>(kElementLineBody)) {
    ++p.tally->tooShort;
    if (p.report)
      std::fprintf(p.z.ConsoleOut, " Line %d of %s is shorter than %d characters: copied unchanged\n", lineNumber,
                   p.fileName, kElementLineBody + 1);
  } else {
    const int digit = ElementLineChecksum(line.c_str());
    const unsigned char old = static_cast<unsigned char>(line[kElementLineBody]);
    if (old != '0' + digit) {
      ++p.tally->corrected;
      if (p.report) {
        std::fprintf(p.z.ConsoleOut, " CheckSum Error for Satellite %s\n", Visible(Body(name).c_str()).c_str());
        std::fprintf(p.z.ConsoleOut, "   line %d Old = %d  New = %d\n", which, old - '0', digit);
      }
      line[kElementLineBody] = static_cast<char>('0' + digit);
    }
  }
  std::fwrite(line.data(), 1, line.size(), p.out);
}

void CopyWithChecksums(const Pass& p, FILE* in) {
  LineSource source(in);
  std::string name;
  std::string line;
  while (source.More()) {
    source.Take(&name);
    std::fwrite(name.data(), 1, name.size(), p.out);
    // A blank line that no element line follows separates sets (or ends the file).
    if (IsBlankLine(name) && !(source.More() && source.Peek().compare(0, 2, "1 ") == 0)) continue;
    ++p.tally->sets;
    for (int which = 1; which <= 2; ++which) {
      if (!source.More()) {
        ++p.tally->cut;
        if (p.report)
          std::fprintf(p.z.ConsoleOut, " %s ends inside the set of %s\n", p.fileName,
                       Visible(Body(name).c_str()).c_str());
        return;
      }
      const int lineNumber = source.Take(&line);
      CheckElementLine(p, line, lineNumber, which, name);
    }
  }
}

// "1 set", "2 sets".
std::string Counted(int n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// The closing line: what was checked and what was found.
void TellTally(State& z, const Tally& t) {
  std::string found;
  if (t.corrected > 0) found += Counted(t.corrected, "wrong checksum digit") + " corrected";
  if (t.tooShort > 0) found += (found.empty() ? "" : ", ") + Counted(t.tooShort, "line") + " too short";
  if (t.cut > 0) found += (found.empty() ? "" : ", ") + Counted(t.cut, "set") + " cut short";
  if (found.empty()) found = "every checksum digit is right";
  std::fprintf(z.ConsoleOut, " Checked %s of %s: %s; %s written\n", Counted(t.lines, "element line").c_str(),
               Counted(t.sets, "set").c_str(), found.c_str(), kOutputName);
}

}  // namespace

void RewriteChecksums(State& z, const char* fileName, bool report) {
  // The file the user names may be a pipe (a feed piped in through /dev/stdin).
  FILE* in = std::fopen(UserPath(z.Dirs, fileName).c_str(), "r");
  if (!in) Fatal(" Can't open file %s: %s\n", fileName, SystemReason().c_str());
  FileCloser closer(in);
  StagedFile out(WorkPath(z.Dirs, kOutputName));
  if (!out.Stream()) Fatal(" Can't open file %s: %s\n", kOutputName, SystemReason().c_str());
  Tally tally;
  CopyWithChecksums(Pass{z, fileName, report, out.Stream(), &tally}, in);
  if (std::ferror(in)) Fatal(" Cant read %s: %s\n", fileName, SystemReason().c_str());
  errno = 0;
  if (!out.Commit()) Fatal(" Cant write %s: %s\n", kOutputName, SystemReason().c_str());
  if (report) TellTally(z, tally);
}

void CopyWithCorrectChecksums(State& z, FILE* in, FILE* out) {
  Tally tally;
  CopyWithChecksums(Pass{z, "", false, out, &tally}, in);
}

}  // namespace zeq
