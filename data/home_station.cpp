// myqth.dat: the home station's name, position and horizon mask; written once by
// the first-run dialogue when it is missing.
#include <cstdio>
#include <cstring>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"

namespace zeq {

namespace {

constexpr const char* kFileName = "myqth.dat";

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
  static const char* const kWhat[3] = {"latitude", "longitude", "altitude"};
  float* fields[3] = {&z.HomeQth().Latitude, &z.HomeQth().Longitude, &z.HomeQth().Altitude};
  for (int i = 0; i < 3; ++i) {
    const char* end = nullptr;
    const bool read = ReadFileLine(f, line, kLineRoom - 1);
    const double v = ParseDecimal(line, &end);
    if (!read || end == line) Fatal(" Cant read the %s on line %d of %s\n", kWhat[i], i + 2, path.c_str());
    *fields[i] = static_cast<float>(v);
  }
  z.MinLookAngleLast = -1;
  for (int lineNumber = 5; ReadFileLine(f, line, kLineRoom - 1); ++lineNumber) {
    if (IsBlank(line)) continue;
    const char* end1 = nullptr;
    const char* end2 = nullptr;
    const double azimuth = ParseDecimal(line, &end1);
    const double elevation = ParseDecimal(end1, &end2);
    if (end1 == line || end2 == end1)
      Fatal(" Cant read azimuth and minimum angle on line %d of %s\n", lineNumber, path.c_str());
    if (!AddMinLookAngle(z, static_cast<float>(azimuth), static_cast<float>(elevation))) break;
  }
}

// Reads the two reals of a horizon entry as "%f%f" would: blanks and line ends skipped.
bool ReadRealToken(State& z, float* out) {
  std::fflush(z.ConsoleOut);
  double v = 0;
  int got = std::fscanf(z.ConsoleIn, "%lf", &v);
  if (got != 1) return false;
  *out = static_cast<float>(v);
  return true;
}

void FirstRunDialogue(State& z) {
  FILE* out = z.ConsoleOut;
  QthLocation& home = z.HomeQth();
  int length = 0;
  std::fputs(" ZEQ initialization....Qth information\n\n", out);
  std::fputs(" Your Latitude (Degrees): ", out);
  home.Latitude = ReadRealLine(z, &length);
  std::fputs(" Your Longitude (Degrees): ", out);
  home.Longitude = ReadRealLine(z, &length);
  std::fputs(" Your Altitude (Meters): ", out);
  home.Altitude = ReadRealLine(z, &length);
  std::fputs(" Identifier (Callsign, etc): ", out);
  char identifier[kTextLineRoom + 1];
  std::snprintf(identifier, sizeof identifier, "%s", ReadTextLine(z, &length));
  std::fputs(" # of entries in minimum look angle table (at least 1): ", out);
  const int16_t count = AskIntegerInRange(z, 1, kMaxMinLookAngles);
  ReadConsoleLine(z, z.InputLine, kLineRoom - 1);

  float azimuths[kMaxMinLookAngles];
  float elevations[kMaxMinLookAngles];
  std::fputs(" input values seperated by a space \n", out);
  for (int k = 1; k <= count; ++k) {
    std::fprintf(out, " azimuth # %3d , minimum angle ", k);
    if (!ReadRealToken(z, &azimuths[k - 1]) || !ReadRealToken(z, &elevations[k - 1]))
      Fatal(" Cant read azimuth and minimum angle # %d: %s not written\n", k, DataPath(z.Dirs, kFileName).c_str());
    ReadConsoleLine(z, z.InputLine, kLineRoom - 1);
  }

  // Written whole after every answer is in, so an interrupted dialogue leaves no file.
  const std::string path = DataPath(z.Dirs, kFileName);
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) Fatal(" Cant create %s\n", path.c_str());
  std::fprintf(f, "%s\n", identifier);
  std::fprintf(f, "%12.6f\n", home.Latitude);
  std::fprintf(f, "%12.6f\n", home.Longitude);
  std::fprintf(f, "%12.6f\n", home.Altitude);
  for (int k = 0; k < count; ++k) std::fprintf(f, "%10.2f %10.2f\n", azimuths[k], elevations[k]);
  const bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) Fatal(" Cant write %s\n", path.c_str());

  // Leave the station exactly as reading the new file gives it.
  f = std::fopen(path.c_str(), "r");
  if (!f) Fatal(" Cant open %s\n", path.c_str());
  FileCloser closer(f);
  ReadHomeStation(z, f);
}

}  // namespace

void LoadHomeStation(State& z) {
  z.QthLast = 0;
  FILE* f = OpenDataFile(z.Dirs, kFileName, "r");
  if (!f) {
    FirstRunDialogue(z);
    return;
  }
  FileCloser closer(f);
  ReadHomeStation(z, f);
}

}  // namespace zeq
