#include "shell/home_station.h"

#include <cstdio>
#include <memory>

#include "data/console.h"
#include "data/home_station.h"
#include "platform/staged_file.h"

namespace zeq {

namespace {

// One of the three position questions: a number alone on its line within its range;
// an empty answer gives 0.
float AskPosition(State& z, const char* prompt, const char* wanted, const double* range) {
  return static_cast<float>(AskNumber(z, {prompt, wanted, range[0], range[1]}).value);
}

void FirstRunDialogue(State& z) {
  // The file is staged before the first question: the answers would be lost if it
  // could not be written after them. It takes its name only once it is complete.
  const std::unique_ptr<StagedFile> file = StageHomeStationFile(z);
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
  WriteHomeStationFile(z, *file, identifier, azimuths, elevations, count);
}

}  // namespace

void LoadHomeStation(State& z) {
  if (!ReadHomeStationFile(z)) FirstRunDialogue(z);
}

}  // namespace zeq
