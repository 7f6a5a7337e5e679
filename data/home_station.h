// myqth.dat: the home station's name, position and horizon mask. Read at start-up;
// written whole by the first-run dialogue of the shell when it is missing.
#pragma once

#include <memory>

#include "data/model.h"
#include "platform/staged_file.h"

namespace zeq {

// Ranges of the values the file holds. The dialogue asks within the same ranges, so
// the file it writes is always one the reader accepts.
constexpr double kLatitudeRange[2] = {-90, 90};        // degrees, north positive
constexpr double kLongitudeRange[2] = {-180, 360};     // degrees, east positive
constexpr double kAltitudeRange[2] = {-1000, 100000};  // metres
constexpr double kEntryLow[2] = {-360, -90};           // azimuth, minimum elevation, degrees
constexpr double kEntryHigh[2] = {360, 90};

// Reads the file into the home station (location 0) and its horizon mask; false when
// there is no such file. A file that is there but cannot be opened or read is fatal.
bool ReadHomeStationFile(State& z);

// The file staged before the first question of the dialogue, so that answers are never
// asked for a file that cannot be written (" Cant create <path>").
std::unique_ptr<StagedFile> StageHomeStationFile(State& z);

// Writes the identifier, the home station's position (location 0, as answered) and the
// `count` mask entries (degrees) to the staged file, gives it its name, and reads it
// back, so the station is exactly what the file gives.
void WriteHomeStationFile(State& z, StagedFile& file, const char* identifier, const float* azimuths,
                          const float* elevations, int count);

}  // namespace zeq
