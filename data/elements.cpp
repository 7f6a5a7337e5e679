// Element set files: two-line nasa.dat or verbose kepler.dat, then revcor.dat.
#include <cstdio>
#include <cstring>

#include "data/epoch_year.h"
#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"

namespace zeq {

namespace {

// Column layout of the two-line format's line 2 fields read by position (0-based).
constexpr int kMeanMotionColumn = 52;  // columns 53 to 63
constexpr int kMeanMotionWidth = 11;
constexpr int kEpochRevColumn = 63;    // columns 64 to 68; column 69 is the checksum
constexpr int kEpochRevWidth = 5;
constexpr int kTwoLineNameRoom = 38;

void SetNewSatelliteDefaults(State& z, int index) {
  Satellite& s = z.SatelliteTable[index];
  s.AttitudeKnown = 0;
  s.ModeCount = 0;
  s.BeaconFrequency = 145000000.0f;
  s.AttitudeLat = 0;
  s.AttitudeLon = 0;
  ModeEntry& row = z.Modes[index][0];
  row.PhaseStart = 0;
  row.PhaseEnd = 256;
  std::strcpy(row.ModeName, "---");
}

void TableFull(State& z) {
  std::fprintf(z.ConsoleOut, " Read in Maximum Number of Satellites %d\n", kMaxSatellites);
  std::fprintf(z.ConsoleOut, " Last Satellite Read in is %s\n", z.SatelliteTable[kMaxSatellites - 1].Name);
}

// The number in a fixed run of columns of a line; 0 when blank or past the end.
double ColumnNumber(const char* line, int column, int width) {
  char field[32] = {};
  const int length = static_cast<int>(std::strlen(line));
  if (column < length) std::memcpy(field, line + column, static_cast<size_t>(std::min(width, length - column)));
  return ParseDecimal(field);
}

void StoreTwoLineName(Satellite& s, const char* line) {
  int n = static_cast<int>(std::strlen(line));
  if (!IsBlank(line))
    while (n > 0 && line[n - 1] == ' ') --n;
  std::snprintf(s.Name, kNameRoom, "%.*s", n, line);
}

void ParseTwoLineSet(Satellite& s, const char* line1, const char* line2) {
  int catalog = 0;
  float year = 0, day = 0, decay = 0;
  unsigned long elementSet = 0;
  std::sscanf(line1, "%*2c%5d%*10c%2f%12f%10f%*21c%5lu", &catalog, &year, &day, &decay, &elementSet);
  s.CatalogNumber = catalog;
  s.EpochYear = FullEpochYear(static_cast<int>(year));
  s.EpochDay = day;
  s.DecayRate = decay;
  s.ElementSetNumber = static_cast<int16_t>(elementSet / 10);

  float inclination = 0, raan = 0, eccentricity = 0, perigee = 0, anomaly = 0;
  std::sscanf(line2, "%*8c%8f%8f%7f%8f%8f", &inclination, &raan, &eccentricity, &perigee, &anomaly);
  s.Inclination = inclination;
  s.Raan = raan;
  s.Eccentricity = static_cast<float>(eccentricity * 1e-7);
  s.ArgOfPerigee = perigee;
  s.MeanAnomaly = anomaly;
  s.MeanMotion = static_cast<float>(ColumnNumber(line2, kMeanMotionColumn, kMeanMotionWidth));
  s.EpochRev = static_cast<float>(ColumnNumber(line2, kEpochRevColumn, kEpochRevWidth));
}

void ReadTwoLineFile(State& z, FILE* f) {
  z.SatelliteLast = -1;
  char name[kNameRoom];
  while (ReadFileLine(f, name, kTwoLineNameRoom)) {
    if (z.SatelliteLast + 1 >= kMaxSatellites) {
      TableFull(z);
      return;
    }
    const bool haveLine1 = ReadFileLine(f, z.InputLine, kLineRoom - 1);
    const bool haveLine2 = haveLine1 && ReadFileLine(f, z.InputLine2, kLineRoom - 1);
    if (!haveLine2) {
      // A final blank line is no set; a set cut short by the end of the file loads nothing.
      if (!haveLine1 && IsBlank(name)) return;
      std::fprintf(z.ConsoleOut, " %s ends inside the set of %s: that set is not loaded\n",
                   DataPath(z.Dirs, "nasa.dat").c_str(), name);
      return;
    }
    ++z.SatelliteLast;
    Satellite& s = z.SatelliteTable[z.SatelliteLast];
    StoreTwoLineName(s, name);
    ParseTwoLineSet(s, z.InputLine, z.InputLine2);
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

Keyword FindKeyword(const char* line) {
  for (const KeywordEntry& k : kKeywords)
    if (PrefixEqualNoCase(line, k.text, static_cast<int>(std::strlen(k.text)))) return k.keyword;
  return Keyword::None;
}

void StoreVerboseValue(Satellite& s, Keyword keyword, const char* line) {
  float value = 0;
  long whole = 0;
  int year = 0;
  switch (keyword) {
    case Keyword::Catalog:
      if (std::sscanf(line, "%*s %*s %ld", &whole) == 1) s.CatalogNumber = static_cast<int32_t>(whole);
      break;
    case Keyword::Epoch:
      if (std::sscanf(line, "%*s %*s %2d %f", &year, &value) == 2) {
        s.EpochYear = FullEpochYear(year);
        s.EpochDay = value;
      }
      break;
    case Keyword::ElementSet:
      if (std::sscanf(line, "%*s %*s %ld", &whole) == 1) s.ElementSetNumber = static_cast<int16_t>(whole);
      break;
    case Keyword::Inclination:
      if (std::sscanf(line, "%*s %f", &value) == 1) s.Inclination = value;
      break;
    case Keyword::Raan:
      if (std::sscanf(line, "%*s %*s %*s %f", &value) == 1) s.Raan = value;
      break;
    case Keyword::Eccentricity:
      if (std::sscanf(line, "%*s %f", &value) == 1) s.Eccentricity = value;
      break;
    case Keyword::Perigee:
      if (std::sscanf(line, "%*s %*s %*s %f", &value) == 1) s.ArgOfPerigee = value;
      break;
    case Keyword::Anomaly:
      if (std::sscanf(line, "%*s %*s %f", &value) == 1) s.MeanAnomaly = value;
      break;
    case Keyword::MeanMotion:
      if (std::sscanf(line, "%*s %*s %f", &value) == 1) s.MeanMotion = value;
      break;
    case Keyword::Decay:
      if (std::sscanf(line, "%*s %*s %f", &value) == 1) s.DecayRate = value;
      break;
    case Keyword::EpochRev:
      if (std::sscanf(line, "%*s %*s %ld", &whole) == 1) s.EpochRev = static_cast<float>(whole);
      break;
    default:
      break;
  }
}

void ReadVerboseFile(State& z, FILE* f) {
  z.SatelliteLast = -1;
  while (ReadFileLine(f, z.InputLine, kLineRoom - 1)) {
    const char* line = z.InputLine;
    const Keyword keyword = FindKeyword(line);
    if (keyword == Keyword::None) {
      if (line[0] == '\0') continue;
      Fatal(" Could Not Match KeyWord %s\n", line);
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
      continue;
    }
    if (z.SatelliteLast < 0) Fatal(" KeyWord before the first Satellite: line: %s\n", line);
    StoreVerboseValue(z.SatelliteTable[z.SatelliteLast], keyword, line);
  }
}

// The model divides by the mean motion and solves Kepler's equation: only
// elliptic orbits with a positive mean motion can be propagated.
void CheckElements(const State& z) {
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const Satellite& s = z.SatelliteTable[i];
    if (!(s.Eccentricity >= 0 && s.Eccentricity < 1))
      Fatal(" Eccentricity %.7f of %s is outside 0 to 1 !!!\n", s.Eccentricity, s.Name);
    if (!(s.MeanMotion > 0))
      Fatal(" Mean motion %.8f of %s is not above 0 !!!\n", s.MeanMotion, s.Name);
  }
}

void ApplyRevolutionCorrections(State& z) {
  FILE* f = OpenDataFile(z.Dirs, "revcor.dat", "r");
  if (!f) return;
  FileCloser closer(f);
  while (ReadFileLine(f, z.InputLine, kLineRoom - 1) && ReadFileLine(f, z.InputLine2, kLineRoom - 1)) {
    const int n = static_cast<int>(std::strlen(z.InputLine));
    const double correction = ParseDecimal(z.InputLine2);
    for (int i = 0; i <= z.SatelliteLast; ++i) {
      Satellite& s = z.SatelliteTable[i];
      if (PrefixEqualNoCase(s.Name, z.InputLine, n)) s.EpochRev = static_cast<float>(s.EpochRev + correction);
    }
  }
}

}  // namespace

void LoadElementSets(State& z) {
  if (FILE* f = OpenDataFile(z.Dirs, "nasa.dat", "r")) {
    FileCloser closer(f);
    z.Format = ElementFormat::TwoLine;
    ReadTwoLineFile(z, f);
  } else if (FILE* g = OpenDataFile(z.Dirs, "kepler.dat", "r")) {
    FileCloser closer(g);
    z.Format = ElementFormat::Verbose;
    ReadVerboseFile(z, g);
  } else {
    Fatal(" Cant open %s or %s !!!\n", DataPath(z.Dirs, "nasa.dat").c_str(), DataPath(z.Dirs, "kepler.dat").c_str());
  }
  CheckElements(z);
  ApplyRevolutionCorrections(z);
}

}  // namespace zeq
