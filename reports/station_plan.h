// What station control computes without a daemon: the passes above the horizon mask,
// the rotator's path through a pass within its limits, the Doppler-corrected
// frequencies and the command texts sent to the daemons.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "data/model.h"
#include "data/station.h"

namespace zeq {

constexpr double kLightKmPerSecond = 299792.0;  // km/s, as the Doppler column uses it
constexpr int kParkLeadSeconds = 120;           // the rotator waits at the AOS azimuth from this long before AOS
constexpr int kRestParkSeconds = 600;           // the park position is used when no pass comes this soon
constexpr long kPassSearchSeconds = 2 * 86400;  // how far ahead a pass is looked for

struct Pointing {
  double azimuth;    // deg
  double elevation;  // deg
};

struct RotatorLimits {
  double minAzimuth = 0;    // deg
  double maxAzimuth = 360;  // deg
  double minElevation = 0;  // deg
  double maxElevation = 90; // deg
};

// The satellite as the live display shows it at one second.
struct LiveValues {
  double azimuth;     // deg, as the display's convention gives it
  double elevation;   // deg
  double range;       // km
  double rangeRate;   // km/s, positive while the range grows
  double squint;      // deg
  double meanAnomaly; // 256ths of an orbit
  char mode[5];
  char sun[6];
  bool aboveMask;     // above the home station's horizon mask
  int16_t sgp4Fault;  // SGP4 gave no position at that second (its fault), 0 when it did
};

// Sets the current time to the whole second t (UTC) and computes the current satellite
// from the home station (epoch, propagation, look angles), exactly as the live displays
// do at that second.
void LookAtSecond(State& z, std::time_t t);
// The same, and the Sun, squint, range rate and mode: a live row's values.
LiveValues LiveAtSecond(State& z, std::time_t t);

// True when the last look angles lie above the horizon mask.
bool AboveHorizonMask(const State& z);

// A pass above the mask: whole seconds, from the first second above it to the first
// second after that which is not.
struct MaskPass {
  bool found = false;
  std::time_t aos = 0;
  std::time_t los = 0;
  double maxElevation = 0;  // deg
};

// The pass that holds the second `from`, or else the next one that begins within
// `limitSeconds`. A pass is found when it stays above the mask for at least one of the
// search's samples (ten seconds apart).
MaskPass FindMaskPass(State& z, std::time_t from, long limitSeconds);

// The rotator's path through a pass, decided once from the whole pass.
struct PassPlan {
  bool valid = false;
  bool flipped = false;      // azimuth + 180, elevation 180 - elevation: the rotator turns over
  bool crossesStop = false;  // no path stays inside the limits: the rotator goes round the stop
  std::time_t aos = 0;
  std::vector<double> azimuth;  // deg, the rotator's azimuth at each second from AOS
};

// Plans the path of `pass` within `limits` (samples each second of the pass).
PassPlan PlanPass(State& z, const MaskPass& pass, const RotatorLimits& limits);
// The plan for a path of true azimuths and elevations, one per second (deg).
PassPlan PlanPath(const std::vector<Pointing>& path, const RotatorLimits& limits);

// Where the rotator points for the live values at second t of a planned pass.
Pointing RotatorPointing(const PassPlan& plan, const RotatorLimits& limits, std::time_t t, Pointing live);
// The rest before AOS: the plan's first azimuth, on the horizon.
Pointing ParkBeforeAos(const PassPlan& plan, const RotatorLimits& limits);
// A position brought inside the limits (the azimuth by whole turns first, then clamped).
Pointing WithinLimits(Pointing p, const RotatorLimits& limits);

// True when a new position differs from the last one sent by at least the deadband.
bool MovedBeyond(Pointing last, Pointing now, double deadband);

// Frequencies for a range rate (km/s): what the ground receives of a downlink and what
// it sends so that the satellite receives an uplink.
double DownlinkAtGround(double hz, double rangeRate);
double UplinkAtGround(double hz, double rangeRate);

// The operator's dial: the frequency read back differs from the last one set by more
// than the step, so the difference is his; 0 otherwise.
double DialChange(double readBack, double lastSet, double step);

// A rig's resolution after one more frequency read back: the largest of 1, 10, 100 and
// 1000 Hz that divides it and every earlier one (`sofar`, 0 before the first). A rig
// that tunes in 100 Hz steps never reads back anything else; one of 1 Hz soon gives a
// frequency that is no multiple of 10.
double RigResolution(double sofar, double readBack);

// Command texts, numbers always with a decimal point whatever the locale:
// "P 174.46 0.00" and "F 145800000".
std::string FormatFixed(double value, int decimals);
std::string PositionCommand(Pointing p);
std::string FrequencyCommand(char letter, double hz);

// A number of a daemon's reply ("145800000", "-180.000000"), read the same whatever
// the locale; false for anything else.
bool ReadReplyNumber(const std::string& text, double* value);

// The limits to plan within, from station.ini's (those it gives) and the daemon's: the
// daemon's where station.ini gives none; station.ini's where they lie within the
// daemon's; where they go beyond them (the daemon would refuse those positions), the
// narrower: the common part of the azimuth ranges when it still covers a whole turn,
// else the daemon's range, and the lower elevation maximum. `beyond` tells which.
RotatorLimits NarrowerLimits(const RotatorLimits& ini, bool azimuthGiven, bool elevationGiven,
                             const RotatorLimits& daemon, bool* beyond);

// "min_az=", "max_az=", "min_el=", "max_el=" of a rotator's state dump. False when the
// dump does not give usable limits (then the defaults apply).
bool LimitsFromDump(const std::vector<std::string>& lines, RotatorLimits* limits);

}  // namespace zeq
