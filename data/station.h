// station.ini: the rotator and radio daemons of the station and how to drive them
// (optional; without it the standard local ports and the rotator's own limits).
#pragma once

#include <string>
#include <vector>

#include "data/model.h"
#include "platform/line_link.h"

namespace zeq {

constexpr int kRotatorPort = 4533;  // the rotator daemon's standard port
constexpr int kRadioPort = 4532;    // the radio daemon's standard port

struct FrequencyOffset {
  std::string satellite;  // name as written, matched by the program's name rule
  double hz;              // Hz, added to the nominal downlink
  int line;               // of station.ini, for its notice
};

// A satellite of the session that `zeq t` runs when the command line names none.
struct ScheduleEntry {
  std::string satellite;  // name as written, matched by the program's name rule
  int priority;           // 1 (first) to 99
  int line;               // of station.ini, for its notice
};

struct StationConfig {
  bool fileRead = false;           // station.ini was found
  bool rotatorOn = true;           // false: "rotator none"
  Endpoint rotator{"127.0.0.1", kRotatorPort};
  bool radioOn = true;             // false: "radio none"
  Endpoint radio{"127.0.0.1", kRadioPort};
  bool azimuthGiven = false;       // "azimuth MIN-MAX" given: the rotator's own limits are not asked
  double minAzimuth = 0;           // deg
  double maxAzimuth = 360;         // deg
  bool elevationGiven = false;     // "elevation MAX" given
  double maxElevation = 90;        // deg, 90 or up to 180 for a rotator that turns over
  double deadband = 0.5;           // deg: a new position is sent when it moves this much
  double step = 10;                // Hz: a new frequency is sent when it moves this much
  double downlink = 0;             // Hz, 0: the satellite's beacon from mode.dat
  double uplink = 0;               // Hz, 0: no uplink
  bool inverting = false;          // the transponder inverts: the uplink moves against the dial
  bool downlinkDoppler = true;     // correct the downlink for Doppler
  bool uplinkDoppler = true;       // correct the uplink for Doppler
  bool parkGiven = false;          // "park AZ EL": where the rotator rests between passes
  double parkAzimuth = 0;          // deg
  double parkElevation = 0;        // deg
  std::vector<FrequencyOffset> offsets;
  std::vector<ScheduleEntry> schedule;  // "schedule PRIORITY NAME"
};

// Reads "station.ini" of the data directory into `c` (left at its defaults when the
// file is missing). A line that cannot be read, an address that is not host:port or a
// value out of its range stops the run with one line naming the line.
void LoadStation(State& z, StationConfig& c);

// The offset of satellite `satellite` (an index of the table): the last line whose name
// the name rule takes for it; 0 when none.
double SatelliteOffset(const State& z, const StationConfig& c, int satellite);

// One line for each name of station.ini (offsets, schedule) that names no loaded
// satellite, or several:
// "station.ini line 7: AO-99 names no satellite".
std::vector<std::string> StationNameNotices(const State& z, const StationConfig& c);

}  // namespace zeq
