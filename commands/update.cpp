#include "commands/update.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/element_feed.h"
#include "data/element_writers.h"
#include "data/loaders.h"
#include "orbit/calendar.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// A downloaded file larger than this is no element file (the whole public catalogue
// of some 30000 sets is about 5 MB); it also keeps /dev/zero from filling the memory.
constexpr size_t kLargestFeedBytes = 64u << 20;

// The whole text of a file, unless it cannot be opened or read or is larger than
// `limit`; `why` then holds the system's reason.
enum class FileText { Read, CantOpen, CantRead, TooLarge };
FileText ReadWholeStream(FILE* f, size_t limit, std::string* text, std::string* why) {
  text->clear();
  char buf[8192];
  size_t n;
  errno = 0;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (text->size() + n > limit) return FileText::TooLarge;
    text->append(buf, n);
  }
  if (!std::ferror(f)) return FileText::Read;
  *why = SystemReason();
  return FileText::CantRead;
}

// The same for a downloaded file the user names, which may be a pipe (a feed piped in
// through /dev/stdin).
FileText ReadWholeFile(const std::string& path, size_t limit, std::string* text, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    *why = SystemReason();
    return FileText::CantOpen;
  }
  FileCloser closer(f);
  return ReadWholeStream(f, limit, text, why);
}

struct Counts {
  int updated = 0, notNewer = 0, notInFiles = 0;
  int badChecksum = 0, badField = 0;
  int added = 0, notHeld = 0, noRoom = 0;
};

// Every set of the named files: the faulty ones are told and counted, the good ones
// kept per catalog number (the latest epoch; the first of equal ones). `order` lists
// the catalog numbers in the order the files first give them.
struct Feed {
  std::vector<std::vector<FeedSet>> files;  // the sets of each file
  std::map<int32_t, const FeedSet*> latest;  // the latest good set of each catalog number
  std::vector<int32_t> order;
};

void ReadFeeds(State& z, const std::vector<const char*>& names, Feed& feed, Counts& counts) {
  feed.files.reserve(names.size());
  for (const char* name : names) {
    std::string text, why;
    switch (ReadWholeFile(UserPath(z.Dirs, name), kLargestFeedBytes, &text, &why)) {
      case FileText::CantOpen:
        Fatal(" Can't open file %s: %s\n", name, why.c_str());
      case FileText::CantRead:
        Fatal(" Cant read %s: %s\n", name, why.c_str());
      case FileText::TooLarge:
        Fatal(" %s is not an element file (larger than 64 MB): nothing updated\n", name);
      case FileText::Read:
        break;
    }
    feed.files.push_back(ReadElementFeed(text));
    if (feed.files.back().empty()) Fatal(" %s is not an element file (no element sets): nothing updated\n", name);
  }
  // Faults are told only once every file is known to be an element file.
  for (size_t f = 0; f < names.size(); ++f) {
    for (const FeedSet& set : feed.files[f]) {
      if (set.fault != SetFault::None) {
        (set.fault == SetFault::BadChecksum ? counts.badChecksum : counts.badField)++;
        std::fprintf(z.ConsoleOut, " Line %d of %s (%s) %s: skipped\n", set.faultLine, names[f],
                     Visible(set.name.data(), set.name.size()).c_str(), set.why.c_str());
        continue;
      }
      const auto [at, isNew] = feed.latest.try_emplace(set.elements.CatalogNumber, &set);
      if (isNew) feed.order.push_back(set.elements.CatalogNumber);
      else if (EpochLater(set.elements, at->second->elements)) at->second = &set;
    }
  }
}

// An epoch (year with century, day of the year with fraction) as a UTC date and time.
std::time_t EpochInstant(double year, double day) {
  return UtcInstant(static_cast<int>(year), 1, 1, 0, 0, 0) + static_cast<std::time_t>((day - 1) * 86400.0 + 0.5);
}

std::string EpochText(double year, double day) {
  const std::tm t = UtcTime(EpochInstant(year, day));
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  return text;
}

double AgeDays(State& z, const Satellite& s) {
  return static_cast<double>(z.SystemClock->Now() - EpochInstant(s.EpochYear, s.EpochDay)) / 86400.0;
}

void TellUpdate(State& z, const std::string& name, double oldYear, double oldDay, const Satellite& now) {
  std::fprintf(z.ConsoleOut, " %-24s %s -> %s UTC %7.1f days old\n", Visible(name.data(), name.size()).c_str(),
               EpochText(oldYear, oldDay).c_str(), EpochText(now.EpochYear, now.EpochDay).c_str(), AgeDays(z, now));
}

void TellAdded(State& z, const std::string& name, const Satellite& now) {
  std::fprintf(z.ConsoleOut, " %-24s added:  epoch %s UTC %7.1f days old\n", Visible(name.data(), name.size()).c_str(),
               EpochText(now.EpochYear, now.EpochDay).c_str(), AgeDays(z, now));
}

// The station's element file as read, and its lines as the update leaves them.
struct Station {
  std::string name;        // "nasa.dat" or "kepler.dat"
  std::string backup;      // "nasa.bak" or "kepler.bak"
  std::string text;        // as read
  std::vector<TextLine> lines;
  std::string lineEnd;     // of its first line; "\n" for a file without one
};

// Before lines are added: a last line without a line end gets the file's.
void EndLastLine(Station& st) {
  if (!st.lines.empty() && st.lines.back().end.empty()) st.lines.back().end = st.lineEnd;
}

std::string Joined(const std::vector<TextLine>& lines) {
  std::string text;
  for (const TextLine& l : lines) text += l.body + l.end;
  return text;
}

// The digits after the decimal point of a column field, at least 8 (what the feeds
// write): the keyword file gets every one of them, so that the set reads back as the
// same epoch, not as an earlier one that the next update would replace again.
int FieldDecimals(const std::string& line, size_t first, size_t length) {
  const std::string field = line.substr(first, length);
  const size_t point = field.find('.');
  if (point == std::string::npos) return 8;
  size_t digits = 0;
  while (point + 1 + digits < field.size() && field[point + 1 + digits] >= '0' && field[point + 1 + digits] <= '9')
    ++digits;
  return digits > 8 ? static_cast<int>(digits) : 8;
}

// A set read from a downloaded file in the units of the writers.
ElementValues InFileUnits(const FeedSet& set, const char* name) {
  const Satellite& s = set.elements;
  ElementValues e{};
  e.Name = name;
  e.CatalogNumber = s.CatalogNumber;
  e.ElementSetNumber = s.ElementSetNumber;
  e.EpochYear = static_cast<int>(s.EpochYear);
  e.EpochDay = s.EpochDay;
  e.Inclination = s.Inclination;
  e.Raan = s.Raan;
  e.Eccentricity = s.Eccentricity;
  e.ArgOfPerigee = s.ArgOfPerigee;
  e.MeanAnomaly = s.MeanAnomaly;
  e.MeanMotion = s.MeanMotion;
  e.DecayRate = s.DecayRate;
  e.EpochRev = s.EpochRev;
  e.EpochDayDecimals = FieldDecimals(set.line1, 20, 12);    // columns 21-32
  e.MeanMotionDecimals = FieldDecimals(set.line2, 52, 11);  // columns 53-63
  return e;
}

// The keyword lines of a set, each ended by `end`; without its "Satellite:" line when
// `withName` is false.
std::vector<TextLine> KeywordLines(const ElementValues& e, const std::string& end, bool withName) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  if (!f) Fatal(" Out of memory\n");
  WriteVerboseSet(f, e);
  std::fclose(f);
  std::vector<TextLine> lines = SplitLines(std::string(buffer, size));
  std::free(buffer);
  if (!withName) lines.erase(lines.begin());
  for (TextLine& l : lines) l.end = end;
  return lines;
}

// The name a satellite gets in the file: the feed's name line, or its catalog number
// when the file has no name lines. The keyword format reads one word as the name.
std::string NewName(const FeedSet& set, bool oneWord) {
  std::string name = set.name.empty() ? std::to_string(set.elements.CatalogNumber) : set.name;
  if (oneWord)
    for (char& c : name)
      if (c == ' ' || c == '\t') c = '-';
  return name;
}

// Two-line station: every set's two element lines are replaced in place.
void UpdateTwoLine(State& z, Station& st, const Feed& feed, Counts& counts, std::set<int32_t>& held) {
  const std::vector<FeedSet> own = ReadElementFeed(st.text);
  for (const FeedSet& set : own) {
    if (set.fault == SetFault::BadField) continue;  // not loaded: left as it is
    const int32_t catalog = set.elements.CatalogNumber;
    held.insert(catalog);
    const auto found = feed.latest.find(catalog);
    if (found == feed.latest.end()) {
      ++counts.notInFiles;
      continue;
    }
    const FeedSet& news = *found->second;
    if (!EpochLater(news.elements, set.elements)) {
      ++counts.notNewer;
      continue;
    }
    st.lines[set.lineNumber - 1].body = news.line1;
    st.lines[set.lineNumber].body = news.line2;
    ++counts.updated;
    TellUpdate(z, set.name, set.elements.EpochYear, set.elements.EpochDay, news.elements);
  }
}

bool IsSatelliteLine(const std::string& body) { return PrefixEqualNoCase(body.c_str(), "satellite:", 10); }

// Keyword station: the k-th "satellite:" line starts the block of the k-th loaded
// satellite; a replaced block keeps that line and gets new keyword lines.
void UpdateKeyword(State& z, Station& st, const Feed& feed, Counts& counts, std::set<int32_t>& held) {
  std::vector<TextLine> out;
  int block = -1;
  bool replacing = false;
  for (const TextLine& line : st.lines) {
    if (IsSatelliteLine(line.body)) {
      ++block;
      replacing = false;
      out.push_back(line);
      if (block > z.SatelliteLast) continue;
      const Satellite& s = z.SatelliteTable[block];
      held.insert(s.CatalogNumber);
      const auto found = feed.latest.find(s.CatalogNumber);
      if (found == feed.latest.end()) {
        ++counts.notInFiles;
        continue;
      }
      // The table holds the setup units: the epoch's whole day as a day number.
      const double oldDay = (static_cast<double>(s.EpochDayNumber) - DayNumber(static_cast<float>(s.EpochYear), 1, 0)) +
                            s.EpochDay;
      Satellite old{};
      old.EpochYear = s.EpochYear;
      old.EpochDay = oldDay;
      const FeedSet& news = *found->second;
      if (!EpochLater(news.elements, old)) {
        ++counts.notNewer;
        continue;
      }
      replacing = true;
      ++counts.updated;
      TellUpdate(z, s.Name, old.EpochYear, old.EpochDay, news.elements);
      const std::string end = line.end.empty() ? st.lineEnd : line.end;
      out.back().end = end;
      for (TextLine& l : KeywordLines(InFileUnits(news, s.Name), end, false)) out.push_back(std::move(l));
      continue;
    }
    if (!replacing) out.push_back(line);
  }
  st.lines = std::move(out);
}

void AddNewSatellites(State& z, Station& st, bool keyword, const Feed& feed, Counts& counts,
                      const std::set<int32_t>& held, bool add) {
  int room = kMaxSatellites - (z.SatelliteLast + 1);
  for (const int32_t catalog : feed.order) {
    if (held.count(catalog)) continue;
    if (!add) {
      ++counts.notHeld;
      continue;
    }
    if (room <= 0) {
      ++counts.noRoom;
      continue;
    }
    --room;
    const FeedSet& set = *feed.latest.at(catalog);
    const std::string name = NewName(set, keyword);
    EndLastLine(st);
    if (keyword) {
      for (TextLine& l : KeywordLines(InFileUnits(set, name.c_str()), st.lineEnd, true))
        st.lines.push_back(std::move(l));
    } else {
      for (const std::string* body : {&name, &set.line1, &set.line2}) st.lines.push_back(TextLine{*body, st.lineEnd, 0});
    }
    ++counts.added;
    TellAdded(z, name, set.elements);
  }
}

void TellCounts(State& z, const Counts& c, bool add) {
  std::fprintf(z.ConsoleOut, " %d updated, %d not newer, %d not in the files, %d skipped (%d bad checksum, %d bad field)",
               c.updated, c.notNewer, c.notInFiles, c.badChecksum + c.badField, c.badChecksum, c.badField);
  if (add) {
    std::fprintf(z.ConsoleOut, ", %d added", c.added);
    if (c.noRoom > 0) std::fprintf(z.ConsoleOut, ", %d not added: the table is full (%d)", c.noRoom, kMaxSatellites);
  } else if (c.notHeld > 0) {
    std::fprintf(z.ConsoleOut, ", %d not held (zeq u -a adds them)", c.notHeld);
  }
  std::fputs("\n", z.ConsoleOut);
}

void WriteWhole(const std::string& path, const std::string& text) {
  switch (WriteFileWhole(path, text)) {
    case WholeFileResult::CantCreate:
      Fatal(" Cant create %s: %s\n", path.c_str(), SystemReason().c_str());
    case WholeFileResult::CantWrite:
      Fatal(" Cant write %s: %s\n", path.c_str(), SystemReason().c_str());
    case WholeFileResult::Written:
      break;
  }
}

}  // namespace

void UpdateElements(State& z, int argc, char** argv) {
  // -a may stand before or after the file names.
  bool add = false;
  std::vector<const char*> names;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "-a") == 0) add = true;
    else names.push_back(argv[i]);
  }
  if (names.empty()) Fatal(" Name the downloaded element files: zeq u [-a] FILE...\n");

  Counts counts;
  Feed feed;
  ReadFeeds(z, names, feed, counts);

  const bool keyword = z.Format == ElementFormat::Verbose;
  Station st;
  st.name = keyword ? "kepler.dat" : "nasa.dat";
  st.backup = keyword ? "kepler.bak" : "nasa.bak";
  const std::string path = DataPath(z.Dirs, st.name.c_str());
  // The station's own file is a data file: opened without waiting and taken only when it
  // is a regular file within the size that the start-up loads, so that a FIFO or a
  // device in its place cannot hold the update, nor a file too large to load be updated.
  const DataFileOpen opened = OpenFileToRead(path, kMostElementFileBytes);
  if (!opened.file) Fatal(" Cant read %s: %s\n", path.c_str(), opened.why.c_str());
  FileCloser closer(opened.file);
  std::string why;
  switch (ReadWholeStream(opened.file, kLargestFeedBytes, &st.text, &why)) {
    case FileText::CantOpen:
    case FileText::CantRead:
      Fatal(" Cant read %s: %s\n", path.c_str(), why.c_str());
    case FileText::TooLarge:
      Fatal(" Cant read %s: larger than 64 MB\n", path.c_str());
    case FileText::Read:
      break;
  }
  st.lines = SplitLines(st.text);
  st.lineEnd = st.lines.empty() || st.lines.front().end.empty() ? "\n" : st.lines.front().end;

  std::set<int32_t> held;
  if (keyword) UpdateKeyword(z, st, feed, counts, held);
  else UpdateTwoLine(z, st, feed, counts, held);
  AddNewSatellites(z, st, keyword, feed, counts, held, add);
  TellCounts(z, counts, add);

  if (counts.updated + counts.added == 0) {
    std::fprintf(z.ConsoleOut, " %s unchanged\n", path.c_str());
    return;
  }
  // The earlier file is kept whole before the new one takes its name: a stop at any
  // moment leaves the station's file as it was or as it is now, never cut.
  const std::string backup = DataPath(z.Dirs, st.backup.c_str());
  WriteWhole(backup, st.text);
  WriteWhole(path, Joined(st.lines));
  std::fprintf(z.ConsoleOut, " %s written; the earlier one is %s\n", path.c_str(), backup.c_str());
}

}  // namespace zeq
