// myqth.dat: the home station's name, position and horizon mask; written once by
// the first-run dialogue when it is missing.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "data/console.h"

namespace zeq {

namespace {

constexpr const char* kFileName = "myqth.dat";

// Ranges of the values the file holds. The dialogue asks within the same ranges, so
// the file it writes is always one the reader accepts.
constexpr double kLatitudeRange[2] = {-90, 90};        // degrees, north positive
constexpr double kLongitudeRange[2] = {-180, 360};     // degrees, east positive
constexpr double kAltitudeRange[2] = {-1000, 100000};  // metres
constexpr double kEntryLow[2] = {-360, -90};           // azimuth, minimum elevation, degrees
constexpr double kEntryHigh[2] = {360, 90};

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
  ReadFileLine(f, line, kLineRoom - 1);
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

// One of the three position questions: a number alone on its line within its range;
// an empty answer gives 0.
float AskPosition(State& z, const char* prompt, const char* wanted, const double* range) {
  return static_cast<float>(AskNumber(z, {prompt, wanted, range[0], range[1]}).value);
}

void FirstRunDialogue(State& z) {
  // The file is staged before the first question: the answers would be lost if it
  // could not be written after them. It takes its name only once it is complete.
  const std::string path = DataPath(z.Dirs, kFileName);
  std::unique_ptr<StagedFile> file;
  if (CanReplaceFile(path)) file = std::make_unique<StagedFile>(path);
  if (!file || !file->Stream()) Fatal(" Cant create %s\n", path.c_str());
  FILE* out = z.ConsoleOut;
  QthLocation& home = z.HomeQth();
  int length = 0;
  std::fputs(" ZEQ initialization....Qth information\n\n", out);
  home.Latitude = AskPosition(z, " Your Latitude (Degrees): ", " Latitude: a number from -90 to 90, north positive\n",
                              kLatitudeRange);
  home.Longitude = AskPosition(z, " Your Longitude (Degrees): ",
                               " Longitude: a number from -180 to 360, east positive\n", kLongitudeRange);
  home.Altitude = AskPosition(z, " Your Altitude (Meters): ", " Altitude: a number from -1000 to 100000 metres\n",
                              kAltitudeRange);
  std::fputs(" Identifier (Callsign, etc): ", out);
  char identifier[kTextLineRoom + 1];
  std::snprintf(identifier, sizeof identifier, "%s", ReadTextLine(z, &length));
  std::fputs(" # of entries in minimum look angle table (at least 1): ", out);
  const int16_t count = AskIntegerLineInRange(z, 1, kMaxMinLookAngles);

  float azimuths[kMaxMinLookAngles];
  float elevations[kMaxMinLookAngles];
  std::fputs(" input values seperated by a space \n", out);
  for (int k = 1; k <= count; ++k) {
    char prompt[48];
    std::snprintf(prompt, sizeof prompt, " azimuth # %3d , minimum angle ", k);
    const NumbersQuestion q{prompt,
                            " Entry: an azimuth from -360 to 360 and a minimum angle from -90 to 90, in degrees\n",
                            2, 2, kEntryLow, kEntryHigh};
    double entry[2] = {};
    AskNumbers(z, q, entry);
    azimuths[k - 1] = static_cast<float>(entry[0]);
    elevations[k - 1] = static_cast<float>(entry[1]);
  }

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
  std::fwrite(text.data(), 1, text.size(), file->Stream());
  if (!file->Commit()) Fatal(" Cant write %s\n", path.c_str());

  // Leave the station exactly as reading the new file gives it.
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) Fatal(" Cant open %s\n", path.c_str());
  FileCloser closer(f);
  ReadHomeStation(z, f);
}

}  // namespace

void LoadHomeStation(State& z) {
  z.QthLast = 0;
  FILE* f = OpenDataFile(z.Dirs, kFileName, "r");
  if (!f) {
    // Only a missing file starts the dialogue; one that is there but cannot be read is
    // an error, and the file the dialogue writes would replace it.
    if (errno != ENOENT) Fatal(" Cant open %s\n", DataPath(z.Dirs, kFileName).c_str());
    FirstRunDialogue(z);
    return;
  }
  FileCloser closer(f);
  ReadHomeStation(z, f);
}

}  // namespace zeq
