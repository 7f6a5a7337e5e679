#include "data/locations.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "data/console.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zeq {

namespace {

constexpr const char* kFileName = "qth.dat";

// A list of the towns of a country or two, with room to spare.
constexpr long long kMostLocationBytes = 64LL << 20;

FILE* OpenLocationList(State& z) {
  const DataFileOpen opened = OpenDataFile(z.Dirs, kFileName, kMostLocationBytes);
  if (!opened.file)
    Fatal(" could not open file %s: %s\n", DataPath(z.Dirs, kFileName).c_str(), opened.why.c_str());
  return opened.file;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ') ++p;
  return p;
}

const char* ItemEnd(const char* p) {
  while (*p != ' ' && *p != '\0') ++p;
  return p;
}

void ToLower(char* text) {
  for (; *text != '\0'; ++text) *text = AsciiLower(*text);
}

}  // namespace

// A NaN fails every comparison here, so it is refused along with values outside the limits; the
// limits themselves are accepted.
bool LocationInRange(double latitude, double longitude, double altitude) {
  return latitude >= -kLatitudeLimit && latitude <= kLatitudeLimit && longitude >= -kLongitudeLimit &&
         longitude <= kLongitudeLimit && altitude >= kLowestAltitude && altitude <= kHighestAltitude;
}

// "52.5 13.4 40 berlin Main site" gives the three numbers, word "berlin Main site" and name "Main
// site". `out` is written only once the whole line has passed, so a refused line leaves it
// untouched.
bool ParseLocationLine(const char* line, LocationLine* out) {
  double numbers[3] = {};
  const char* p = SkipBlanks(line);
  for (double& number : numbers) {
    const char* end = nullptr;
    // Each item is wholly a number: a word where a number belongs is no location.
    if (*p == '\0' || !ReadDecimal(p, &number, &end) || end != ItemEnd(p)) return false;
    p = SkipBlanks(end);
  }
  if (*p == '\0' || !LocationInRange(numbers[0], numbers[1], numbers[2])) return false;
  out->latitude = numbers[0];
  out->longitude = numbers[1];
  out->altitude = numbers[2];
  out->word = p;
  const char* name = SkipBlanks(ItemEnd(p));
  out->name = *name != '\0' ? name : nullptr;
  return true;
}

// QthLast is an index, not a count: with kMaxQth at 90, 88 still leaves slot 89 free and 89 means
// full.
bool LocationTableHasRoom(State& z) {
  if (z.QthLast + 1 < kMaxQth) return true;
  std::fprintf(z.ConsoleOut, " Location table full: %d locations\n", kMaxQth);
  return false;
}

void LoadLocationList(State& z) {
  FILE* f = OpenLocationList(z);
  FileCloser closer(f);
  const std::string path = DataPath(z.Dirs, kFileName);
  const int16_t before = z.QthLast;
  char line[kLocationLineRoom + 1];
  int lineNumber = 0;
  auto next = [&] {
    ++lineNumber;
    return ReadFileLine(f, line, kLocationLineRoom);
  };
  NoticeLimit notices(z.ConsoleOut, path);
  bool inside = false;
  while (next()) {
    // A marker hands over to the line after it; a marker on the last line ends the file.
    if (PrefixEqualNoCase(line, "starthere", 9)) {
      if (!next()) break;
      inside = true;
    }
    if (PrefixEqualNoCase(line, "stophere", 8)) {
      if (!next()) break;
      inside = false;
      // The line after "stophere" is passed over whatever it holds; when it opens another
      // block, that block is not loaded, and the user is told why.
      if (PrefixEqualNoCase(line, "starthere", 9) && notices.Take())
        std::fprintf(z.ConsoleOut,
                     " Line %d of %s: a starthere right after stophere is passed over, its block is not loaded\n",
                     lineNumber, path.c_str());
      continue;
    }
    if (!inside || IsBlank(line)) continue;
    LocationLine l;
    if (!ParseLocationLine(line, &l) || l.name == nullptr) {
      if (notices.Take())
        std::fprintf(z.ConsoleOut,
                   " Line %d of %s is not a location (latitude longitude altitude word name): passed over\n",
                   lineNumber, path.c_str());
      continue;
    }
    if (!LocationTableHasRoom(z)) break;
    QthLocation& q = z.Qth[++z.QthLast];
    q = QthLocation{};
    q.Latitude = static_cast<float>(l.latitude);
    q.Longitude = static_cast<float>(l.longitude);
    q.Altitude = static_cast<float>(l.altitude);
    std::snprintf(q.Name, sizeof q.Name, "%.*s", kBlockNameLength, l.name);
  }
  notices.Finish();
  std::fprintf(z.ConsoleOut, " Read in %d locations\n", z.QthLast - before);
}

void SearchLocations(State& z, const char* searchText, const LocationOffer& offer) {
  FILE* f = OpenLocationList(z);
  FileCloser closer(f);
  // A copy: the answers to the offers are read into the buffer the text may have come from.
  char wanted[kTextLineRoom + 1];
  std::snprintf(wanted, sizeof wanted, "%s", searchText);
  ToLower(wanted);
  char line[kLocationLineRoom + 1];
  bool lineEnd = false;
  while (ReadFileLine(f, line, kLocationLineRoom, &lineEnd)) {
    ToLower(line);
    // Nine characters plus a line end make 10 and are skipped; ten plus a line end make 11 and go
    // on to the parser.
    if (std::strlen(line) + (lineEnd ? 1 : 0) <= 10) continue;
    LocationLine l;
    // An empty search text is found in every string, so each line that parses is then offered.
    if (!ParseLocationLine(line, &l) || std::strstr(l.word, wanted) == nullptr) continue;
    char name[kSearchNameLength + 1];
    std::snprintf(name, sizeof name, "%.*s", kSearchNameLength, l.word);
    const LocationMatch match{l.word, static_cast<float>(l.latitude), static_cast<float>(l.longitude),
                              static_cast<float>(l.altitude), name};
    if (!offer(match)) break;
  }
}

}  // namespace zeq
