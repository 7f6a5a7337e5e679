// Element set files: two-line nasa.dat or verbose kepler.dat, then revcor.dat.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "data/element_checksum.h"
#include "data/epoch_year.h"
#include "data/loaders.h"
#include "data/two_line_set.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"
#include "data/console.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

constexpr int kTwoLineNameRoom = 38;

// A number of an element set: what it is, its sane range, and whether it is an integer.
// Eccentricity and mean motion also pass CheckElements, which stops the run.
struct FieldRule {
  const char* what;
  double low, high;  // inclusive
  bool integer;
};
constexpr FieldRule kCatalogRule{"catalog number", 0, 999999999, true};
constexpr FieldRule kEpochYearRule{"epoch year", 0, 99, true};
constexpr FieldRule kEpochDayRule{"epoch day", 0, 367, false};
constexpr FieldRule kDecayRule{"decay rate", -1, 1, false};
constexpr FieldRule kElementSetRule{"element set number", 0, 32767, true};
constexpr FieldRule kInclinationRule{"inclination", 0, 180, false};
constexpr FieldRule kRaanRule{"right ascension of the node", -360, 360, false};
constexpr FieldRule kEccentricityDigitsRule{"eccentricity", 0, 9999999, true};
constexpr FieldRule kEccentricityRule{"eccentricity", -FLT_MAX, FLT_MAX, false};
constexpr FieldRule kPerigeeRule{"argument of perigee", -360, 360, false};
constexpr FieldRule kAnomalyRule{"mean anomaly", -360, 360, false};
constexpr FieldRule kMeanMotionRule{"mean motion", 0, 100, false};
constexpr FieldRule kEpochRevRule{"revolution number", 0, 999999999, true};

enum class FieldRead { Good, NotANumber, OutOfRange };

// A number that is the whole text (a column field, blanks around it allowed) or only
// the text's first word (a keyword value that units may follow).
FieldRead ReadField(const char* text, bool whole, const FieldRule& rule, double* value) {
  double v = 0;
  long n = 0;
  const char* end = nullptr;
  bool read;
  if (rule.integer) {
    read = whole ? ReadWholeInteger(text, &n) : ReadIntegerWord(text, &n);
    v = static_cast<double>(n);
  } else {
    read = whole ? ReadFloatDecimal(text, &v, &end) && IsBlank(end) : ReadFloatWord(text, &v);
  }
  if (!read) return FieldRead::NotANumber;
  if (!(v >= rule.low && v <= rule.high)) return FieldRead::OutOfRange;
  *value = v;
  return FieldRead::Good;
}

void SetNewSatelliteDefaults(State& z, int index) {
  Satellite& s = z.SatelliteTable[index];
  s.AttitudeKnown = 0;
  s.ModeCount = 0;
  s.BeaconFrequency = 145000000.0;
  s.AttitudeLat = 0;
  s.AttitudeLon = 0;
  ModeEntry& row = z.Modes[index][0];
  row.PhaseStart = 0;
  row.PhaseEnd = 256;
  std::strcpy(row.ModeName, "---");
}

void TableFull(State& z) {
  std::fprintf(z.ConsoleOut, " Read in Maximum Number of Satellites %d\n", kMaxSatellites);
  std::fprintf(z.ConsoleOut, " Last Satellite Read in is %s\n",
               Visible(z.SatelliteTable[kMaxSatellites - 1].Name).c_str());
}

void StoreTwoLineName(Satellite& s, const char* line) {
  int n = std::min(static_cast<int>(std::strlen(line)), kTwoLineNameRoom);
  if (!IsBlank(line))
    while (n > 0 && line[n - 1] == ' ') --n;
  const int stored = std::min(n, kNameRoom - 1);
  std::memcpy(s.Name, line, static_cast<size_t>(stored));
  s.Name[stored] = '\0';
}

// The lines of nasa.dat with their numbers; one line can be handed back.
class LineSource {
 public:
  LineSource(FILE* f, FILE* out, const std::string& path, NoticeLimit& notices)
      : f_(f), out_(out), path_(path), notices_(notices) {}
  // The next line into buf (kLineRoom); false at the end of the file. A line longer
  // than the room is cut with a notice; a NUL byte, which would cut it silently (a
  // name cut short), is read as "?" with a notice.
  bool Next(char* buf) {
    ++number_;
    if (held_) {
      held_ = false;
      std::memcpy(buf, heldLine_, kLineRoom);
      return true;
    }
    char wide[kLineRoom + 1];
    int stored = 0;
    if (!ReadFileLine(f_, wide, kLineRoom, nullptr, &stored)) {
      --number_;
      return false;
    }
    if (stored > kLineRoom - 1) {
      stored = kLineRoom - 1;
      if (notices_.Take())
        std::fprintf(out_, " Line %d of %s is longer than %d characters: the rest is ignored\n", number_,
                     path_.c_str(), kLineRoom - 1);
    }
    if (std::memchr(wide, '\0', static_cast<size_t>(stored)) != nullptr) {
      std::replace(wide, wide + stored, '\0', '?');
      if (notices_.Take())
        std::fprintf(out_, " Line %d of %s holds a NUL byte: read as ?\n", number_, path_.c_str());
    }
    std::memcpy(buf, wide, static_cast<size_t>(stored));
    buf[stored] = '\0';
    return true;
  }
  // Hands the line just read back, to be read again by the next call.
  void PutBack(const char* line) {
    std::memcpy(heldLine_, line, kLineRoom);
    held_ = true;
    --number_;
  }
  int Number() const { return number_; }  // of the line read last

 private:
  FILE* f_;
  FILE* out_;
  const std::string& path_;
  NoticeLimit& notices_;
  int number_ = 0;
  bool held_ = false;
  char heldLine_[kLineRoom] = {};
};

bool IsElementLine(const char* line, char number) { return line[0] == number && line[1] == ' '; }

// The name line of the next set. Blank lines between sets are passed over; a blank line
// directly before a line 1 is the set's (empty) name. False when only blank lines are left.
bool NextNameLine(LineSource& in, char* name) {
  if (!in.Next(name)) return false;
  char next[kLineRoom];
  while (IsBlank(name)) {
    if (!in.Next(next)) return false;
    if (IsElementLine(next, '1')) {
      in.PutBack(next);
      return true;
    }
    std::memcpy(name, next, kLineRoom);
  }
  return true;
}

// A reason why a set cannot be loaded, with the line (1 or 2 of the set) it is in.
struct SetFault {
  int line = 0;  // 0: none
  char text[96] = {};
};

// Reads the number in columns first..last (1-based) of an element line.
bool ColumnField(const char* line, int lineOfSet, int first, int last, const FieldRule& rule, double* value,
                 SetFault* fault) {
  char text[16];
  const size_t length = static_cast<size_t>(last - first + 1);
  std::memcpy(text, line + first - 1, length);
  text[length] = '\0';
  if (ReadField(text, true, rule, value) == FieldRead::Good) return true;
  fault->line = lineOfSet;
  std::snprintf(fault->text, sizeof fault->text, "has a bad %s (columns %d-%d)", rule.what, first, last);
  return false;
}

// The eight columns from `first` in the form of the drag term and of the second
// derivative of the mean motion: a sign or blank, five digits after an implied decimal
// point, the exponent's sign and digit (" 28098-4" is 0.28098e-4). All blank reads as 0.
bool ExponentColumns(const char* line, int lineOfSet, int first, const char* what, double* value, SetFault* fault) {
  const char* c = line + first - 1;
  if (std::strspn(c, " ") >= 8) {
    *value = 0;
    return true;
  }
  bool good = (c[0] == ' ' || c[0] == '+' || c[0] == '-') && (c[6] == '+' || c[6] == '-') &&
              std::isdigit(static_cast<unsigned char>(c[7]));
  long digits = 0;
  for (int i = 1; i <= 5 && good; ++i) {
    good = std::isdigit(static_cast<unsigned char>(c[i]));
    digits = digits * 10 + (c[i] - '0');
  }
  if (!good) {
    fault->line = lineOfSet;
    std::snprintf(fault->text, sizeof fault->text, "has a bad %s (columns %d-%d)", what, first, first + 7);
    return false;
  }
  const int exponent = (c[6] == '-' ? -1 : 1) * (c[7] - '0');
  *value = (c[0] == '-' ? -1.0 : 1.0) * static_cast<double>(digits) * 1e-5 * std::pow(10.0, exponent);
  return true;
}

bool CheckLineShape(const char* line, int lineOfSet, SetFault* fault) {
  fault->line = lineOfSet;
  if (!IsElementLine(line, static_cast<char>('0' + lineOfSet))) {
    std::snprintf(fault->text, sizeof fault->text, "does not begin with \"%d \"", lineOfSet);
    return false;
  }
  if (std::strlen(line) < static_cast<size_t>(kElementLineBody)) {
    std::snprintf(fault->text, sizeof fault->text, "is shorter than %d columns", kElementLineBody);
    return false;
  }
  fault->line = 0;
  return true;
}

// Reads a set's two element lines into s, every field by its columns; false (with the
// fault) when a line is not an element line or a field is not a number in its range.
bool ParseTwoLineSet(Satellite& s, const char* line1, const char* line2, SetFault* fault) {
  double catalog = 0, year = 0, day = 0, decay = 0, elementSet = 0, decayDdot = 0, bstar = 0;
  double catalog2 = 0, inclination = 0, raan = 0, eccentricity = 0, perigee = 0, anomaly = 0, meanMotion = 0,
         rev = 0;
  const bool good =
      CheckLineShape(line1, 1, fault) && ColumnField(line1, 1, 3, 7, kCatalogRule, &catalog, fault) &&
      ColumnField(line1, 1, 19, 20, kEpochYearRule, &year, fault) &&
      ColumnField(line1, 1, 21, 32, kEpochDayRule, &day, fault) &&
      ColumnField(line1, 1, 34, 43, kDecayRule, &decay, fault) &&
      ExponentColumns(line1, 1, 45, "second derivative of the mean motion", &decayDdot, fault) &&
      ExponentColumns(line1, 1, 54, "drag term", &bstar, fault) &&
      ColumnField(line1, 1, 65, 68, kElementSetRule, &elementSet, fault) && CheckLineShape(line2, 2, fault) &&
      ColumnField(line2, 2, 3, 7, kCatalogRule, &catalog2, fault) &&
      ColumnField(line2, 2, 9, 16, kInclinationRule, &inclination, fault) &&
      ColumnField(line2, 2, 18, 25, kRaanRule, &raan, fault) &&
      ColumnField(line2, 2, 27, 33, kEccentricityDigitsRule, &eccentricity, fault) &&
      ColumnField(line2, 2, 35, 42, kPerigeeRule, &perigee, fault) &&
      ColumnField(line2, 2, 44, 51, kAnomalyRule, &anomaly, fault) &&
      ColumnField(line2, 2, 53, 63, kMeanMotionRule, &meanMotion, fault) &&
      ColumnField(line2, 2, 64, 68, kEpochRevRule, &rev, fault);
  if (!good) return false;
  if (catalog2 != catalog) {
    fault->line = 2;
    std::snprintf(fault->text, sizeof fault->text, "has another catalog number than line 1");
    return false;
  }
  s.CatalogNumber = static_cast<int32_t>(catalog);
  s.EpochYear = FullEpochYear(static_cast<int>(year));
  s.EpochDay = day;
  s.DecayRate = static_cast<float>(decay);
  s.MeanMotionDdot = decayDdot;
  s.Bstar = bstar;
  s.ElementSetNumber = static_cast<int16_t>(elementSet);
  s.Inclination = static_cast<float>(inclination);
  s.Raan = static_cast<float>(raan);
  // The field's digits follow an implied decimal point.
  s.Eccentricity = static_cast<float>(static_cast<float>(eccentricity) * 1e-7);
  s.ArgOfPerigee = static_cast<float>(perigee);
  s.MeanAnomaly = static_cast<float>(anomaly);
  s.MeanMotion = meanMotion;
  s.EpochRev = static_cast<float>(rev);
  return true;
}

// The first line of the set whose checksum digit (column 69) is wrong or missing, or 0.
int ChecksumFault(const char* line1, const char* line2) {
  const char* lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    const char digit = lines[i][kElementLineBody];
    if (digit < '0' || digit > '9' || digit - '0' != ElementLineChecksum(lines[i])) return i + 1;
  }
  return 0;
}

void ReadTwoLineFile(State& z, FILE* f, NoticeLimit& notices) {
  const std::string path = DataPath(z.Dirs, "nasa.dat");
  z.SatelliteLast = -1;
  LineSource in(f, z.ConsoleOut, path, notices);
  char name[kLineRoom];
  while (NextNameLine(in, name)) {
    // Only a set that is really there is one too many.
    if (z.SatelliteLast + 1 >= kMaxSatellites) {
      TableFull(z);
      return;
    }
    int nameLine = in.Number();
    if (!in.Next(z.InputLine) || !in.Next(z.InputLine2)) {
      if (notices.Take())
        std::fprintf(z.ConsoleOut, " %s ends inside the set of %s: that set is not loaded\n", path.c_str(),
                     Visible(name).c_str());
      return;
    }
    // A stray line (no name, no element line: an overlong or a foreign line) is passed
    // over when the line after it is a line 1: the reader finds its step again at the
    // next name and line 1, instead of taking every later set one line off.
    while (!IsElementLine(z.InputLine, '1') && !IsElementLine(z.InputLine, '2') && IsElementLine(z.InputLine2, '1')) {
      if (notices.Take())
        std::fprintf(z.ConsoleOut, " Line %d of %s is neither a name nor an element line: skipped\n", nameLine,
                     path.c_str());
      std::memcpy(name, z.InputLine, kLineRoom);
      std::memcpy(z.InputLine, z.InputLine2, kLineRoom);
      nameLine = in.Number() - 1;
      if (!in.Next(z.InputLine2)) {
        if (notices.Take())
          std::fprintf(z.ConsoleOut, " %s ends inside the set of %s: that set is not loaded\n", path.c_str(),
                       Visible(name).c_str());
        return;
      }
    }
    Satellite parsed{};
    StoreTwoLineName(parsed, name);
    SetFault fault;
    if (!ParseTwoLineSet(parsed, z.InputLine, z.InputLine2, &fault)) {
      if (notices.Take())
        std::fprintf(z.ConsoleOut, " Line %d of %s (%s) %s: set not loaded\n", nameLine + fault.line, path.c_str(),
                     Visible(parsed.Name).c_str(), fault.text);
      continue;
    }
    // Hand-edited sets keep working: a wrong checksum is only reported.
    if (const int bad = ChecksumFault(z.InputLine, z.InputLine2); bad != 0 && notices.Take())
      std::fprintf(z.ConsoleOut, " Checksum error in line %d of %s (%s)\n", nameLine + bad, path.c_str(),
                   Visible(parsed.Name).c_str());
    ++z.SatelliteLast;
    z.SatelliteTable[z.SatelliteLast] = parsed;
    SetNewSatelliteDefaults(z, z.SatelliteLast);
  }
}

enum class Keyword { Satellite, Catalog, Epoch, ElementSet, Inclination, Raan, Eccentricity,
                     Perigee, Anomaly, MeanMotion, Decay, EpochRev, Checksum, None };

struct KeywordEntry {
  const char* text;
  Keyword keyword;
};

// Tested in this order.
constexpr KeywordEntry kKeywords[] = {
    {"satellite:", Keyword::Satellite},     {"catalog number:", Keyword::Catalog},
    {"epoch time:", Keyword::Epoch},        {"element set:", Keyword::ElementSet},
    {"inclination:", Keyword::Inclination}, {"ra of node:", Keyword::Raan},
    {"eccentricity:", Keyword::Eccentricity}, {"arg of perigee:", Keyword::Perigee},
    {"mean anomaly:", Keyword::Anomaly},    {"mean motion:", Keyword::MeanMotion},
    {"decay rate:", Keyword::Decay},        {"epoch rev:", Keyword::EpochRev},
    {"checksum:", Keyword::Checksum},
};

// kKeywords is indexed by Keyword.
constexpr bool KeywordsInEnumOrder() {
  for (int i = 0; i < static_cast<int>(Keyword::None); ++i)
    if (static_cast<int>(kKeywords[i].keyword) != i) return false;
  return true;
}
static_assert(KeywordsInEnumOrder());

Keyword FindKeyword(const char* line) {
  for (const KeywordEntry& k : kKeywords)
    if (PrefixEqualNoCase(line, k.text, static_cast<int>(std::strlen(k.text)))) return k.keyword;
  return Keyword::None;
}

// The field and rule of each value keyword.
struct KeywordValue {
  Keyword keyword;
  const FieldRule* rule;
  float Satellite::*field;
};
constexpr KeywordValue kValues[] = {
    {Keyword::Inclination, &kInclinationRule, &Satellite::Inclination},
    {Keyword::Raan, &kRaanRule, &Satellite::Raan},
    {Keyword::Eccentricity, &kEccentricityRule, &Satellite::Eccentricity},
    {Keyword::Perigee, &kPerigeeRule, &Satellite::ArgOfPerigee},
    {Keyword::Anomaly, &kAnomalyRule, &Satellite::MeanAnomaly},
    {Keyword::Decay, &kDecayRule, &Satellite::DecayRate},
    {Keyword::EpochRev, &kEpochRevRule, &Satellite::EpochRev},
};

// A keyword value read by the number rule: not a number stops with the line number,
// and so does a number outside its range.
double KeywordNumber(const std::string& path, int lineNumber, const char* text, const FieldRule& rule) {
  double v = 0;
  switch (ReadField(text, false, rule, &v)) {
    case FieldRead::NotANumber:
      Fatal(" Cant read line %d of %s\n", lineNumber, path.c_str());
    case FieldRead::OutOfRange:
      Fatal(" Line %d of %s: the %s must be from %.10g to %.10g\n", lineNumber, path.c_str(), rule.what, rule.low,
            rule.high);
    case FieldRead::Good:
      break;
  }
  return v;
}

// The number of digits after the decimal point of the first word of text.
int16_t DecimalsOfWord(const char* text) {
  const char* p = text + std::strspn(text, " \t");
  p += std::strcspn(p, ". \t");
  if (*p != '.') return 0;
  return static_cast<int16_t>(std::strspn(p + 1, "0123456789"));
}

// Stores the value that follows the keyword (its text starts at `value`).
void StoreVerboseValue(Satellite& s, Keyword keyword, const char* value, const std::string& path, int lineNumber) {
  switch (keyword) {
    case Keyword::Catalog:
      s.CatalogNumber = static_cast<int32_t>(KeywordNumber(path, lineNumber, value, kCatalogRule));
      return;
    case Keyword::ElementSet:
      s.ElementSetNumber = static_cast<int16_t>(KeywordNumber(path, lineNumber, value, kElementSetRule));
      return;
    case Keyword::Epoch: {
      // A two-digit year with the day of the year directly after it: 26328.07876512.
      const char* p = value + std::strspn(value, " \t");
      if (!std::isdigit(static_cast<unsigned char>(p[0])) || !std::isdigit(static_cast<unsigned char>(p[1])))
        Fatal(" Cant read line %d of %s\n", lineNumber, path.c_str());
      s.EpochYear = FullEpochYear((p[0] - '0') * 10 + (p[1] - '0'));
      s.EpochDay = KeywordNumber(path, lineNumber, p + 2, kEpochDayRule);
      s.EpochDayDecimals = DecimalsOfWord(p + 2);
      return;
    }
    case Keyword::MeanMotion:
      s.MeanMotion = KeywordNumber(path, lineNumber, value, kMeanMotionRule);
      s.MeanMotionDecimals = DecimalsOfWord(value);
      return;
    default:
      break;
  }
  for (const KeywordValue& k : kValues)
    if (k.keyword == keyword) s.*k.field = static_cast<float>(KeywordNumber(path, lineNumber, value, *k.rule));
}

void ReadVerboseFile(State& z, FILE* f) {
  const std::string path = DataPath(z.Dirs, "kepler.dat");
  z.SatelliteLast = -1;
  int stored = 0;
  for (int lineNumber = 1; ReadFileLine(f, z.InputLine, kLineRoom - 1, nullptr, &stored); ++lineNumber) {
    const char* line = z.InputLine;
    // A NUL byte would cut the line short silently, a name or a value with it.
    if (std::strlen(line) != static_cast<size_t>(stored))
      Fatal(" Line %d of %s holds a NUL byte\n", lineNumber, path.c_str());
    const Keyword keyword = FindKeyword(line);
    if (keyword == Keyword::None) {
      if (line[0] == '\0') continue;
      Fatal(" Could Not Match KeyWord %s\n", Visible(line).c_str());
    }
    if (keyword == Keyword::Checksum) continue;
    if (keyword == Keyword::Satellite) {
      if (z.SatelliteLast + 1 >= kMaxSatellites) {
        TableFull(z);
        return;
      }
      ++z.SatelliteLast;
      Satellite& s = z.SatelliteTable[z.SatelliteLast];
      std::sscanf(line, "%*s %39s", s.Name);
      SetNewSatelliteDefaults(z, z.SatelliteLast);
      // The keyword format has no drag term: SGP4 propagates these sets without drag.
      s.Bstar = 0;
      s.MeanMotionDdot = 0;
      continue;
    }
    if (z.SatelliteLast < 0) Fatal(" KeyWord before the first Satellite: line: %s\n", Visible(line).c_str());
    const char* value = line + std::strlen(kKeywords[static_cast<int>(keyword)].text);
    StoreVerboseValue(z.SatelliteTable[z.SatelliteLast], keyword, value, path, lineNumber);
  }
}

// Two lines per satellite.
constexpr long long kMostRevolutionFileBytes = 1 << 20;

constexpr float kLowestMeanMotion = 0.000001f;  // rev/day

// The model divides by the mean motion and solves Kepler's equation: only
// elliptic orbits with a positive mean motion can be propagated.
void CheckElements(const State& z) {
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const Satellite& s = z.SatelliteTable[i];
    if (!(s.Eccentricity >= 0 && s.Eccentricity < 1))
      Fatal(" Eccentricity %.7f of %s is outside 0 to 1 !!!\n", s.Eccentricity, Visible(s.Name).c_str());
    if (!(s.MeanMotion > 0))
      Fatal(" Mean motion %.8f of %s is not above 0 !!!\n", s.MeanMotion, Visible(s.Name).c_str());
    // A mean motion close to 0 gives an orbit larger than the numbers can hold (1e-45
    // rev/day propagates to not-a-number); below 0.000001 rev/day no orbit is an Earth's.
    if (s.MeanMotion < kLowestMeanMotion)
      Fatal(" Mean motion %g of %s is below 0.000001 rev/day !!!\n", s.MeanMotion, Visible(s.Name).c_str());
  }
}

void ApplyRevolutionCorrections(State& z) {
  const std::string path = DataPath(z.Dirs, "revcor.dat");
  const DataFileOpen opened = OpenDataFile(z.Dirs, "revcor.dat", kMostRevolutionFileBytes);
  if (opened.missing) return;
  // A correction file that is there must be read: the revolution numbers would be off.
  if (!opened.file) Fatal(" Cant read %s: %s\n", path.c_str(), opened.why.c_str());
  FILE* f = opened.file;
  FileCloser closer(f);
  static constexpr FieldRule kCorrectionRule{"correction", -99999, 99999, false};
  for (int lineNumber = 2;
       ReadFileLine(f, z.InputLine, kLineRoom - 1) && ReadFileLine(f, z.InputLine2, kLineRoom - 1);
       lineNumber += 2) {
    const int n = static_cast<int>(std::strlen(z.InputLine));
    const double correction = KeywordNumber(path, lineNumber, z.InputLine2, kCorrectionRule);
    for (int i = 0; i <= z.SatelliteLast; ++i) {
      Satellite& s = z.SatelliteTable[i];
      if (PrefixEqualNoCase(s.Name, z.InputLine, n)) s.EpochRev = static_cast<float>(s.EpochRev + correction);
    }
  }
}

}  // namespace

namespace {

// An element file that gave no satellite says so: an unreadable one (a directory in
// its place) or one without a set.
void NoticeEmptyElementFile(State& z, FILE* f, const char* name) {
  const std::string path = DataPath(z.Dirs, name);
  if (std::ferror(f)) {
    std::fprintf(z.ConsoleOut, " Cant read %s: no satellites loaded\n", path.c_str());
  } else if (z.SatelliteLast < 0) {
    std::fprintf(z.ConsoleOut, " No element sets in %s: no satellites loaded\n", path.c_str());
  }
}

// An element file that is there but cannot be read (a directory, a FIFO or a device
// in its place, a file far too large): the run goes on with no satellites.
void NoticeUnreadableElementFile(State& z, const char* name, const DataFileOpen& opened) {
  z.SatelliteLast = -1;
  std::fprintf(z.ConsoleOut, " Cant read %s: %s: no satellites loaded\n", DataPath(z.Dirs, name).c_str(),
               opened.why.c_str());
}

}  // namespace

void LoadElementSets(State& z) {
  const DataFileOpen nasa = OpenDataFile(z.Dirs, "nasa.dat", kMostElementFileBytes);
  if (nasa.file) {
    FileCloser closer(nasa.file);
    z.Format = ElementFormat::TwoLine;
    NoticeLimit notices(z.ConsoleOut, DataPath(z.Dirs, "nasa.dat"));
    ReadTwoLineFile(z, nasa.file, notices);
    notices.Finish();
    NoticeEmptyElementFile(z, nasa.file, "nasa.dat");
  } else if (!nasa.missing) {
    z.Format = ElementFormat::TwoLine;
    NoticeUnreadableElementFile(z, "nasa.dat", nasa);
  } else if (const DataFileOpen kepler = OpenDataFile(z.Dirs, "kepler.dat", kMostElementFileBytes); kepler.file) {
    FileCloser closer(kepler.file);
    z.Format = ElementFormat::Verbose;
    ReadVerboseFile(z, kepler.file);
    NoticeEmptyElementFile(z, kepler.file, "kepler.dat");
  } else if (!kepler.missing) {
    z.Format = ElementFormat::Verbose;
    NoticeUnreadableElementFile(z, "kepler.dat", kepler);
  } else {
    Fatal(" Cant open %s or %s: %s !!!\n", DataPath(z.Dirs, "nasa.dat").c_str(), DataPath(z.Dirs, "kepler.dat").c_str(),
          nasa.why.c_str());
  }
  CheckElements(z);
  ApplyRevolutionCorrections(z);
}

bool ReadTwoLineSet(Satellite& s, const char* line1, const char* line2, int* faultLine, char* fault, size_t room) {
  SetFault found;
  if (ParseTwoLineSet(s, line1, line2, &found)) return true;
  *faultLine = found.line;
  std::snprintf(fault, room, "%s", found.text);
  return false;
}

int TwoLineChecksumFault(const char* line1, const char* line2) { return ChecksumFault(line1, line2); }

bool PropagatableElements(const Satellite& s) {
  return s.Eccentricity >= 0 && s.Eccentricity < 1 && s.MeanMotion >= kLowestMeanMotion;
}

}  // namespace zeq
