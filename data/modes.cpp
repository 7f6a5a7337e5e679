// mode.dat: beacon frequency, attitude and transponder schedule per satellite.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"
#include "data/satellite_names.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// A line of the file that cannot be used stops the run with its number.
struct ModeLine {
  const std::string& path;
  int number;
  NoticeLimit& notices;  // of the file
  [[noreturn]] void CantRead() const { Fatal(" Cant read line %d of %s\n", number, path.c_str()); }
  [[noreturn]] void MustBe(const char* wanted) const {
    Fatal(" Line %d of %s must be %s\n", number, path.c_str(), wanted);
  }
};

// The name of a block: the rest of its "satellite:" line after the keyword and the
// blanks that follow it, trailing blanks dropped.
std::string BlockName(const char* line) {
  const TextSpan name = TrimBlanks(line + 10);
  return std::string(name.start, static_cast<size_t>(name.length));
}

// The one satellite that `found` holds; several print a notice and name none.
int OnlyOne(const State& z, const NameMatches& found, const ModeLine& at, const std::string& block) {
  if (found.count <= 1) return found.first;
  if (at.notices.Take())
    std::fprintf(z.ConsoleOut, " Line %d of %s: satellite: %s fits %d satellites: block not used\n", at.number,
                 at.path.c_str(), Visible(block.c_str()).c_str(), found.count);
  return -1;
}

// The satellite a block names, or -1: the one whose whole name is the block's name (the
// last of equal names), else the one whose designator in parentheses it is; else the
// last satellite whose whole name begins the block's name; else the one whose name
// begins with the block's name and a blank or "(" ("ISS" for "ISS (ZARYA)").
int MatchBlock(const State& z, const std::string& block, const ModeLine& at) {
  const NameMatches named = SatellitesNamed(z, block.c_str());
  if (named.count > 0) return named.last;
  const NameMatches designated = SatellitesDesignated(z, block.c_str());
  if (designated.count > 0) return OnlyOne(z, designated, at, block);
  int match = -1;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const char* name = z.SatelliteTable[i].Name;
    if (PrefixEqualNoCase(block.c_str(), name, static_cast<int>(std::strlen(name)))) match = i;
  }
  if (match >= 0 || block.empty()) return match;
  NameMatches begun;
  const int n = static_cast<int>(block.size());
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const char* name = z.SatelliteTable[i].Name;
    if (!PrefixEqualNoCase(name, block.c_str(), n) || (name[n] != ' ' && name[n] != '(')) continue;
    if (begun.count++ == 0) begun.first = i;
    begun.last = i;
  }
  return OnlyOne(z, begun, at, block);
}

// Beacon frequency in MHz, attitude longitude and latitude in degrees: all three numbers.
void ReadBeaconLine(State& z, int sat, const ModeLine& at, const char* line) {
  double v[3] = {};
  const char* p = line;
  for (double& value : v)
    if (!ReadFloatWord(p, &value, &p)) at.CantRead();
  if (!(v[0] >= 0.01 && v[0] <= 300000) || !(v[1] >= -360 && v[1] <= 360) || !(v[2] >= -90 && v[2] <= 90))
    at.MustBe("a beacon from 0.01 to 300000 MHz, an alon from -360 to 360 and an alat from -90 to 90 (degrees)");
  // The beacon stays in double: 10489.55 MHz prints back as 10489.55.
  const double beacon = v[0];
  const float alon = static_cast<float>(v[1]), alat = static_cast<float>(v[2]);
  Satellite& s = z.SatelliteTable[sat];
  s.BeaconFrequency = beacon * 1000000.0;
  s.AttitudeLon = static_cast<float>(alon / (180.0 / z.C.Pi));
  s.AttitudeLat = static_cast<float>(alat / (180.0 / z.C.Pi));
  s.AttitudeKnown = (alon != 0 || alat != 0) ? 1 : 0;
}

// A phase: after blanks, a number of at most three characters, as "%3d" reads it; a
// fourth digit makes the field wider than the format and the line unreadable.
bool ReadPhase(const char*& p, int* phase) {
  p += std::strspn(p, " \t");
  char field[4] = {};
  std::memcpy(field, p, std::min<size_t>(3, std::strlen(p)));
  long v = 0;
  const char* end = nullptr;
  if (!ReadInteger(field, &v, &end)) return false;
  p += end - field;
  if (std::isdigit(static_cast<unsigned char>(*p))) return false;
  *phase = static_cast<int>(v);
  return true;
}

// Start phase, end phase (0 to 256) and a name of up to three characters ("%3d%3d%3s").
void ReadModeLine(State& z, int sat, const ModeLine& at, const char* line) {
  Satellite& s = z.SatelliteTable[sat];
  if (s.ModeCount + 1 > kMaxModes) Fatal(" Too many modes specified for %s\n", Visible(s.Name).c_str());
  int start = 0, end = 0;
  const char* p = line;
  if (!ReadPhase(p, &start) || !ReadPhase(p, &end)) at.CantRead();
  p += std::strspn(p, " \t");
  const size_t nameLength = std::min<size_t>(3, std::strcspn(p, " \t"));
  if (nameLength == 0) at.CantRead();
  if (start < 0 || start > 256 || end < 0 || end > 256)
    at.MustBe("a start phase and an end phase from 0 to 256 and a mode name");
  if (start >= end && at.notices.Take())
    std::fprintf(z.ConsoleOut, " Line %d of %s: mode %s starts at %d and ends at %d: it never applies\n",
                 at.number, at.path.c_str(), Visible(p, nameLength).c_str(), start, end);
  ModeEntry& row = z.Modes[sat][s.ModeCount];
  row.PhaseStart = static_cast<int16_t>(start);
  row.PhaseEnd = static_cast<int16_t>(end);
  // Only shown, never matched: it is stored as it may go to the screen.
  std::snprintf(row.ModeName, sizeof row.ModeName, "%s", Visible(p, nameLength).c_str());
  ++s.ModeCount;
}

}  // namespace

namespace {

// The largest mode file read; a larger one is not a mode file.
constexpr size_t kMostModeFileBytes = 1 << 20;

// The whole file, or a notice and false when it is no text file of lines: unreadable
// (a directory in its place), binary bytes or NUL, or carriage returns without line
// feeds (the lines would run together).
bool ReadModeText(State& z, FILE* f, const std::string& path, std::string* text) {
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && text->size() <= kMostModeFileBytes)
    text->append(chunk, n);
  const char* why = nullptr;
  if (std::ferror(f)) {
    why = "cannot be read";
  } else if (text->size() > kMostModeFileBytes) {
    why = "is too large for a mode file";
  } else if (std::any_of(text->begin(), text->end(), [](char c) {
               const unsigned char u = static_cast<unsigned char>(c);
               return u < 0x20 && c != '\n' && c != '\r' && c != '\t';
             })) {
    why = "holds binary bytes";
  } else if (text->find('\r') != std::string::npos && text->find('\n') == std::string::npos) {
    why = "has carriage returns but no line ends";
  }
  if (!why) return true;
  std::fprintf(z.ConsoleOut, " %s %s: not a mode file......use default data\n", path.c_str(), why);
  return false;
}

}  // namespace

void LoadModes(State& z) {
  const std::string path = DataPath(z.Dirs, "mode.dat");
  const DataFileOpen opened = OpenDataFile(z.Dirs, "mode.dat", kMostModeFileBytes);
  FILE* f = opened.file;
  if (opened.missing) {
    std::fprintf(z.ConsoleOut, " %s not found......use default data\n", path.c_str());
    return;
  }
  if (!f) {
    std::fprintf(z.ConsoleOut, " %s cannot be read (%s): not a mode file......use default data\n", path.c_str(),
                 opened.why.c_str());
    return;
  }
  std::string text;
  {
    FileCloser closer(f);
    if (!ReadModeText(z, f, path, &text)) return;
  }
  NoticeLimit notices(z.ConsoleOut, path);
  int sat = -1;
  bool blockStart = true;
  bool anyBlock = false;
  size_t at = 0;
  for (int number = 1; at < text.size(); ++number) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    size_t length = end - at;
    if (length > 0 && text[at + length - 1] == '\r') --length;
    if (length > static_cast<size_t>(kLineRoom - 1) && notices.Take())
      std::fprintf(z.ConsoleOut, " Line %d of %s is longer than %d characters: the rest is ignored\n", number,
                   path.c_str(), kLineRoom - 1);
    const size_t kept = std::min(length, static_cast<size_t>(kLineRoom - 1));
    std::memcpy(z.InputLine, text.data() + at, kept);
    z.InputLine[kept] = '\0';
    at = end + 1;
    const ModeLine line{path, number, notices};
    if (PrefixEqualNoCase(z.InputLine, "satellite:", 10)) {
      sat = MatchBlock(z, BlockName(z.InputLine), line);
      if (sat >= 0) z.ModeBlockRead[sat] = true;
      blockStart = true;
      anyBlock = true;
      continue;
    }
    if (sat < 0) continue;
    if (blockStart) {
      ReadBeaconLine(z, sat, line, z.InputLine);
      blockStart = false;
    } else if (!IsBlank(z.InputLine)) {
      ReadModeLine(z, sat, line, z.InputLine);
    }
  }
  notices.Finish();
  if (!anyBlock && std::any_of(text.begin(), text.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); }))
    std::fprintf(z.ConsoleOut, " %s has no satellite: line: not a mode file......use default data\n", path.c_str());
}

}  // namespace zeq
