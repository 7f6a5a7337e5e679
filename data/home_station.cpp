#include "data/home_station.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/text.h"

namespace zeq {

namespace {

constexpr const char* kFileName = "myqth.dat";
// Four lines and 360 mask entries, with room for comments and blank lines.
constexpr long long kMostHomeStationBytes = 1 << 20;

bool InRange(double v, const double* range) { return v >= range[0] && v <= range[1]; }

// Appends one horizon mask entry (degrees); returns false once the entry ends the table.
bool AddMinLookAngle(State& z, float azimuth, float elevation) {
  if (azimuth < 0) azimuth = static_cast<float>(azimuth + 360.0);
  if (z.MinLookAngleLast + 1 >= kMaxMinLookAngles) Fatal(" Too many angles in Qth file !!!!\n");
  ++z.MinLookAngleLast;
  z.MinLookAngleAzimuth[z.MinLookAngleLast] = static_cast<float>(azimuth / (180.0 / z.C.Pi));
  z.MinLookAngleElevation[z.MinLookAngleLast] = static_cast<float>(elevation / (180.0 / z.C.Pi));
  return !(elevation < 0);
}

void SetName(State& z, const char* identifier) {
  // The name keeps its line end, as the reports print it with none of their own.
  std::snprintf(z.HomeQth().Name, kNameRoom, "%.38s\n", identifier);
}

void ReadHomeStation(State& z, FILE* f) {
  const std::string path = DataPath(z.Dirs, kFileName);
  char line[kLineRoom];
  int stored = 0;
  ReadFileLine(f, line, kLineRoom - 1, nullptr, &stored);
  // A NUL byte would cut the name silently: it is read as "?".
  if (std::memchr(line, '\0', static_cast<size_t>(stored)) != nullptr) {
    std::replace(line, line + stored, '\0', '?');
    std::fprintf(z.ConsoleOut, " Line 1 of %s holds a NUL byte: read as ?\n", path.c_str());
  }
  SetName(z, line);
  struct Header {
    const char* what;
    const double* range;
    const char* wanted;
    float* field;
  };
  const Header headers[3] = {
      {"latitude", kLatitudeRange, "a latitude from -90 to 90 (degrees)", &z.HomeQth().Latitude},
      {"longitude", kLongitudeRange, "a longitude from -180 to 360 (degrees)", &z.HomeQth().Longitude},
      {"altitude", kAltitudeRange, "an altitude from -1000 to 100000 (metres)", &z.HomeQth().Altitude},
  };
  for (int i = 0; i < 3; ++i) {
    const Header& h = headers[i];
    double v = 0;
    const bool read = ReadFileLine(f, line, kLineRoom - 1);
    if (!read || !ReadFloatWord(line, &v)) Fatal(" Cant read the %s on line %d of %s\n", h.what, i + 2, path.c_str());
    if (!InRange(v, h.range)) Fatal(" Line %d of %s must be %s\n", i + 2, path.c_str(), h.wanted);
    *h.field = static_cast<float>(v);
  }
  z.MinLookAngleLast = -1;
  for (int lineNumber = 5; ReadFileLine(f, line, kLineRoom - 1); ++lineNumber) {
    if (IsBlank(line)) continue;
    const char* end = nullptr;
    double entry[2] = {};
    if (!ReadFloatWord(line, &entry[0], &end) || !ReadFloatWord(end, &entry[1]))
      Fatal(" Cant read azimuth and minimum angle on line %d of %s\n", lineNumber, path.c_str());
    if (!(entry[0] >= kEntryLow[0] && entry[0] <= kEntryHigh[0] && entry[1] >= kEntryLow[1] &&
          entry[1] <= kEntryHigh[1]))
      Fatal(" Line %d of %s must be an azimuth from -360 to 360 and a minimum angle from -90 to 90 (degrees)\n",
            lineNumber, path.c_str());
    if (!AddMinLookAngle(z, static_cast<float>(entry[0]), static_cast<float>(entry[1]))) break;
  }
}

}  // namespace

bool ReadHomeStationFile(State& z) {
  z.QthLast = 0;
  const DataFileOpen opened = OpenDataFile(z.Dirs, kFileName, kMostHomeStationBytes);
  FILE* f = opened.file;
  if (!f) {
    // Only a missing file is no station yet; one that is there but cannot be read is
    // an error, and the file the first-run dialogue writes would replace it.
    if (!opened.missing) Fatal(" Cant open %s: %s\n", DataPath(z.Dirs, kFileName).c_str(), opened.why.c_str());
    return false;
  }
  FileCloser closer(f);
  ReadHomeStation(z, f);
  return true;
}

std::unique_ptr<StagedFile> StageHomeStationFile(State& z) {
  const std::string path = DataPath(z.Dirs, kFileName);
  std::unique_ptr<StagedFile> file;
  if (CanReplaceFile(path)) file = std::make_unique<StagedFile>(path);
  if (!file) Fatal(" Cant create %s: %s\n", path.c_str(), ReplaceFailureReason(path).c_str());
  if (!file->Stream()) Fatal(" Cant create %s: %s\n", path.c_str(), SystemReason().c_str());
  return file;
}

void WriteHomeStationFile(State& z, StagedFile& file, const char* identifier, const float* azimuths,
                          const float* elevations, int count) {
  const std::string path = DataPath(z.Dirs, kFileName);
  const QthLocation& home = z.HomeQth();
  // Written whole after every answer is in: an interrupted dialogue or a failed write
  // leaves no file, never a part of one.
  std::string text;
  char row[64];
  text += identifier;
  text += "\n";
  for (const float value : {home.Latitude, home.Longitude, home.Altitude}) {
    std::snprintf(row, sizeof row, "%12.6f\n", static_cast<double>(value));
    text += row;
  }
  for (int k = 0; k < count; ++k) {
    std::snprintf(row, sizeof row, "%10.2f %10.2f\n", static_cast<double>(azimuths[k]),
                  static_cast<double>(elevations[k]));
    text += row;
  }
  std::fwrite(text.data(), 1, text.size(), file.Stream());
  errno = 0;
  if (!file.Commit()) Fatal(" Cant write %s: %s\n", path.c_str(), SystemReason().c_str());

  // Leave the station exactly as reading the new file gives it.
  const DataFileOpen opened = OpenDataFile(z.Dirs, kFileName, kMostHomeStationBytes);
  FILE* f = opened.file;
  if (!f) Fatal(" Cant open %s: %s\n", path.c_str(), opened.why.c_str());
  FileCloser closer(f);
  ReadHomeStation(z, f);
}

}  // namespace zeq
