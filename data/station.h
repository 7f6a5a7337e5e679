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

// The frequencies of one satellite's transponder and how the radio is set for them.
struct Transponder {
  double downlink = 0;          // Hz, 0: the satellite's beacon from mode.dat
  double uplink = 0;            // Hz, 0: no uplink
  // "uplink none": no uplink, even one a passband of the lines this starts from gives.
  bool noUplink = false;
  bool inverting = false;       // the transponder inverts: the uplink moves against the dial
  bool downlinkDoppler = true;  // correct the downlink for Doppler
  bool uplinkDoppler = true;    // correct the uplink for Doppler
  std::string downlinkMode;     // the radio's mode ("USB", "FM", ...), "": left as it is
  std::string uplinkMode;
  int ctcss = 0;                // tenths of Hz (670: 67.0 Hz) for the uplink, 0: none ("ctcss none")
  // "passband DLOW-DHIGH ULOW-UHIGH": the downlink at the middle of its band unless
  // given, the uplink the point of the other band that the transponder maps it to.
  bool passbandGiven = false;
  double downLow = 0, downHigh = 0, upLow = 0, upHigh = 0;  // Hz
  // Given by a line of this section (or, before the first section, of those lines): a
  // section's own passband puts its frequencies in place of those it starts from.
  bool downlinkHere = false, uplinkHere = false, passbandHere = false;
};

// A "[NAME]" section: the transponder of the satellite that NAME names.
struct SatelliteSection {
  std::string satellite;  // as written, matched by the program's name rule
  int line;               // of station.ini, for its notice
  Transponder link;       // starts as the lines before the first section give it
};

// How the downlink and uplink reach the radio.
enum class RadioSetup {
  Split,      // one radio in split: the downlink with F, the uplink with I ("S 1 VFOB")
  Vfo,        // one radio in the daemon's VFO mode: F and M name the VFO of each link
  TwoRadios,  // a second daemon for the uplink radio: F and M on each
};

struct StationConfig {
  bool fileRead = false;           // station.ini was found
  bool rotatorOn = true;           // false: "rotator none"
  Endpoint rotator{"127.0.0.1", kRotatorPort};
  bool radioOn = true;             // false: "radio none"
  Endpoint radio{"127.0.0.1", kRadioPort};
  RadioSetup radioSetup = RadioSetup::Split;
  Endpoint uplinkRadio;            // with TwoRadios: "uplink radio host:port"
  std::string downlinkVfo = "VFOA", uplinkVfo = "VFOB";  // with Vfo: "vfo Main Sub"
  bool azimuthGiven = false;       // "azimuth MIN-MAX" given: the rotator's own limits are not asked
  double minAzimuth = 0;           // deg
  double maxAzimuth = 360;         // deg
  bool elevationGiven = false;     // "elevation MAX" given
  double maxElevation = 90;        // deg, 90 or up to 180 for a rotator that turns over
  double deadband = 0.5;           // deg: a new position is sent when it moves this much
  double step = 10;                // Hz: a new frequency is sent when it moves this much
  Transponder link;                // for every satellite without a section of its own
  bool parkGiven = false;          // "park AZ EL": where the rotator rests between passes
  double parkAzimuth = 0;          // deg
  double parkElevation = 0;        // deg
  std::vector<FrequencyOffset> offsets;
  std::vector<ScheduleEntry> schedule;  // "schedule PRIORITY NAME"
  std::vector<SatelliteSection> sections;
};

// Reads "station.ini" of the data directory into `c` (left at its defaults when the
// file is missing). A line that cannot be read, an address that is not host:port or a
// value out of its range stops the run with one line naming the line.
void LoadStation(State& z, StationConfig& c);

// The offset of satellite `satellite` (an index of the table): the last line whose name
// the name rule takes for it; 0 when none.
double SatelliteOffset(const State& z, const StationConfig& c, int satellite);

// The transponder of satellite `satellite`: the last section whose name the name rule
// takes for it, else the one of the lines before the first section.
const Transponder& TransponderOf(const State& z, const StationConfig& c, int satellite);

// One line for each name of station.ini (offsets, schedule, sections) that names no loaded
// satellite, or several:
// "station.ini line 7: AO-99 names no satellite".
std::vector<std::string> StationNameNotices(const State& z, const StationConfig& c);

}  // namespace zeq
