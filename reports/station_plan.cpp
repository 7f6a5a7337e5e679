/*
 * Turns satellite positions into rotator and radio commands: it finds a pass second by second,
 * plans one azimuth path for it, and formats the numbers sent out. FindMaskPass and PlanPass move
 * the shared State through time with LookAtSecond, which leaves its results in z.Look, and put the
 * clock fields back when they return. PlanPass hands its samples to PlanPath, and RotatorPointing
 * later fits live values to that plan. The functions after that work on their arguments alone,
 * without State.
 */
#include "reports/station_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "orbit/calendar.h"
#include "orbit/horizon.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "sky/sun.h"

namespace zeq {

namespace {

constexpr int kCoarseStepSeconds = 10;     // the pass search's step while the satellite is below
constexpr long kBackSearchSeconds = 3600;  // how far back the start of a pass under way is looked for

// fmod keeps the sign of its first argument, so -90 stays -90 there and needs the added turn to
// become 270.
double Normalized360(double az) {
  double a = std::fmod(az, 360.0);
  if (a < 0) a += 360.0;
  return a;
}

// The angle difference b - a brought into -180..180.
double Turn(double a, double b) {
  // From 350 to 10 the raw difference is -340, which becomes +20, the short way through north.
  // Exactly half a turn comes out as +180, never -180.
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// The calendar and clock fields for the whole second t, as the clock snapshot sets them.
float SetSecond(State& z, std::time_t t) {
  const std::tm u = UtcTime(t);
  TimeState& s = z.Time;
  s.CalendarYear = static_cast<float>(u.tm_year + 1900);
  s.CalendarMonth = static_cast<float>(u.tm_mon + 1);
  s.CalendarDay = static_cast<float>(u.tm_mday);
  s.ClockHour = static_cast<float>(u.tm_hour);
  s.ClockMinute = static_cast<float>(u.tm_min);
  // tm_sec can be 60 in a leap second; it is held at 59 so that the minute does not run over.
  s.ClockSecond = static_cast<float>(u.tm_sec > 59 ? 59 : u.tm_sec);
  s.CurrentDayNumber = DayNumber(s.CalendarYear, s.CalendarMonth, s.CalendarDay);
  // The day fraction is worked out in double and narrowed once at the end: 06:30:00 gives 6.5 /
  // 24, about 0.2708.
  return static_cast<float>((s.ClockHour + s.ClockMinute / 60.0 + s.ClockSecond / 3600.0) / 24.0);
}

// Keeps the clock fields of the live display while a search moves the time about.
class TimeKept {
 public:
  // Only z.Time is saved. The look angles, CurrentQth and whatever else a search computes keep the
  // values of the last second tried, so a caller that needs them must compute them again.
  explicit TimeKept(State& z) : z_(z), saved_(z.Time) {}
  ~TimeKept() { z_.Time = saved_; }

 private:
  State& z_;
  TimeState saved_;
};

// Moves z to second t as a side effect. The elevation is handed out in degrees even when the
// answer is false.
bool AboveAt(State& z, std::time_t t, double* elevation = nullptr) {
  LookAtSecond(z, t);
  if (elevation) *elevation = z.Look.Elevation * static_cast<double>(z.C.DegreesPerRadian);
  return AboveHorizonMask(z);
}

}  // namespace

void LookAtSecond(State& z, std::time_t t) {
  const float fraction = SetSecond(z, t);
  z.CurrentQth = 0;
  z.Time.CurrentDayFraction = fraction;
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  PropagateSatellite(z);
  ComputeLookAngles(z);
}

// The order matters: the range rate is read after ComputeSquintAndRangeRate, and the squint only
// after FindActiveMode and AdjustSquintForMode have run. The time stays at t afterwards, since
// nothing here restores it.
LiveValues LiveAtSecond(State& z, std::time_t t) {
  LookAtSecond(z, t);
  const double degrees = z.C.DegreesPerRadian;
  LiveValues v{};
  v.sgp4Fault = z.Sgp4Fault;
  v.aboveMask = AboveHorizonMask(z);
  UpdateSunIllumination(z);
  v.azimuth = z.Look.Azimuth * degrees;
  v.elevation = z.Look.Elevation * degrees;
  ComputeSquintAndRangeRate(z);
  v.range = z.Look.Range;
  v.rangeRate = z.Look.RangeRate;
  FindActiveMode(z);
  AdjustSquintForMode(z);
  v.squint = z.Look.Squint;
  v.meanAnomaly = z.Look.MeanAnomaly256;
  std::snprintf(v.mode, sizeof v.mode, "%s", z.ActiveMode);
  std::snprintf(v.sun, sizeof v.sun, "%s", z.Sun.EclipseStatus);
  return v;
}

// The mask height is taken at the satellite's own azimuth, and a satellite exactly on the mask
// counts as below it.
bool AboveHorizonMask(const State& z) { return z.Look.Elevation > MinimumElevationAt(z, z.Look.Azimuth); }

MaskPass FindMaskPass(State& z, std::time_t from, long limitSeconds) {
  TimeKept kept(z);
  MaskPass p;
  const std::time_t end = from + limitSeconds;
  std::time_t t = from;
  // A pass already under way is walked back one second at a time, so aos can lie before `from`,
  // but by no more than kBackSearchSeconds.
  if (AboveAt(z, t)) {
    while (t > from - kBackSearchSeconds && AboveAt(z, t - 1)) --t;
  } else {
    std::time_t below = t;
    for (;;) {
      t += kCoarseStepSeconds;
      // The default MaskPass goes back with found false; a coarse sample later than `end` is never
      // tried.
      if (t > end) return p;
      if (AboveAt(z, t)) break;
      below = t;
    }
    // The first second above the mask after the last sample below it.
    for (std::time_t s = below + 1; s <= t; ++s) {
      // With the last low sample at second 100 and the first high one at 110, seconds 101 to 110
      // are tried. The last of them is already known to be above, so the scan always ends on a
      // hit.
      if (AboveAt(z, s)) {
        t = s;
        break;
      }
    }
  }
  p.found = true;
  p.aos = t;
  double el = 0;
  p.maxElevation = -90;
  std::time_t s = t;
  // A pass that begins just before `end` is still followed past it. The bound also stops the loop
  // for a satellite that does not set; los is then that bound and not a real setting.
  while (s < end + kBackSearchSeconds && AboveAt(z, s, &el)) {
    p.maxElevation = std::max(p.maxElevation, el);
    ++s;
  }
  p.los = s;
  return p;
}

PassPlan PlanPass(State& z, const MaskPass& pass, const RotatorLimits& limits) {
  TimeKept kept(z);
  std::vector<Pointing> path;
  const double degrees = z.C.DegreesPerRadian;
  // los is excluded, so entry i of the path belongs to second aos + i, which RotatorPointing
  // relies on. A pass that was not found has aos equal to los and yields an empty, invalid plan.
  for (std::time_t t = pass.aos; t < pass.los; ++t) {
    LookAtSecond(z, t);
    path.push_back({Normalized360(z.Look.Azimuth * degrees), z.Look.Elevation * degrees});
  }
  PassPlan plan = PlanPath(path, limits);
  plan.aos = pass.aos;
  return plan;
}

PassPlan PlanPath(const std::vector<Pointing>& path, const RotatorLimits& limits) {
  PassPlan plan;
  if (path.empty()) return plan;
  // The true azimuths as one continuous path.
  std::vector<double> unwrapped{Normalized360(path[0].azimuth)};
  // Azimuths 350, 355, 2 become 350, 355, 362, so the path has no jump at north and its lowest and
  // highest values show the true travel.
  for (size_t i = 1; i < path.size(); ++i)
    unwrapped.push_back(unwrapped.back() + Turn(path[i - 1].azimuth, path[i].azimuth));
  const double low = *std::min_element(unwrapped.begin(), unwrapped.end());
  const double high = *std::max_element(unwrapped.begin(), unwrapped.end());
  double lowestEl = 90;
  for (const Pointing& p : path) lowestEl = std::min(lowestEl, p.elevation);
  // Allows for rounding, so a path that just touches a limit still fits.
  constexpr double kSlack = 1e-6;
  const double middle = (limits.minAzimuth + limits.maxAzimuth) / 2;

  // Among the whole-turn shifts that keep the path inside the limits, the one whose
  // path lies nearest the middle of the rotator's range.
  auto choose = [&](double turnOver, double* shift) {
    bool found = false;
    double bestDistance = 0;
    for (int k : {0, 1, -1, 2, -2, 3, -3}) {
      const double s = turnOver + 360.0 * k;
      if (low + s < limits.minAzimuth - kSlack || high + s > limits.maxAzimuth + kSlack) continue;
      const double distance = std::fabs((low + high) / 2 + s - middle);
      // A later shift must be clearly nearer to win. On a tie the earlier k in the list stays,
      // which favours no shift at all.
      if (!found || distance < bestDistance - kSlack) {
        found = true;
        bestDistance = distance;
        *shift = s;
      }
    }
    return found;
  };
  double shift = 0;
  if (choose(0, &shift)) {
    plan.flipped = false;
  } else if (limits.maxElevation >= 180 - lowestEl - kSlack && choose(180, &shift)) {
    plan.flipped = true;
  } else {
    plan.crossesStop = true;
  }
  plan.valid = true;
  for (size_t i = 0; i < path.size(); ++i) {
    double az = unwrapped[i] + shift;
    if (plan.crossesStop) {
      // Each azimuth is placed by itself in the turn that starts at the lower limit: with a
      // minimum of -180, 190 becomes -170. The path then jumps where it meets the stop.
      az = limits.minAzimuth + Normalized360(path[i].azimuth - limits.minAzimuth);
      az = std::min(az, limits.maxAzimuth);
    }
    plan.azimuth.push_back(az);
  }
  return plan;
}

// A whole turn keeps the direction, so it is tried first: within 0..360, -10 becomes 350. The
// clamp changes the direction and acts only on what no turn could bring inside.
Pointing WithinLimits(Pointing p, const RotatorLimits& limits) {
  while (p.azimuth < limits.minAzimuth && p.azimuth + 360 <= limits.maxAzimuth) p.azimuth += 360;
  while (p.azimuth > limits.maxAzimuth && p.azimuth - 360 >= limits.minAzimuth) p.azimuth -= 360;
  p.azimuth = std::clamp(p.azimuth, limits.minAzimuth, limits.maxAzimuth);
  p.elevation = std::clamp(p.elevation, limits.minElevation, limits.maxElevation);
  return p;
}

Pointing RotatorPointing(const PassPlan& plan, const RotatorLimits& limits, std::time_t t, Pointing live) {
  if (!plan.valid || plan.azimuth.empty()) return WithinLimits(live, limits);
  const long last = static_cast<long>(plan.azimuth.size()) - 1;
  // Seconds before AOS use the first planned azimuth and seconds after the end use the last.
  const long i = std::clamp(static_cast<long>(t - plan.aos), 0L, last);
  const double planned = plan.azimuth[static_cast<size_t>(i)];
  Pointing p = live;
  if (plan.flipped) {
    p.azimuth += 180;
    p.elevation = 180 - p.elevation;
  }
  // The live azimuth gives the direction and the plan gives the turn: a live 4.8 against a planned
  // 365 becomes 364.8, so the rotator does not unwind at north.
  p.azimuth += 360.0 * std::round((planned - p.azimuth) / 360.0);
  return WithinLimits(p, limits);
}

Pointing ParkBeforeAos(const PassPlan& plan, const RotatorLimits& limits) {
  // For a flipped plan the first azimuth points the opposite way, and elevation 180 brings the
  // antenna back to the same point of the horizon.
  Pointing p{plan.azimuth.empty() ? 0 : plan.azimuth.front(), plan.flipped ? 180.0 : 0.0};
  return WithinLimits(p, limits);
}

bool MovedBeyond(Pointing last, Pointing now, double deadband) {
  // The azimuths are rotator positions, so 359 and 1 are 358 degrees apart and not 2.
  return std::fabs(now.azimuth - last.azimuth) >= deadband || std::fabs(now.elevation - last.elevation) >= deadband;
}

// At 145.8 MHz and a range growing by 7 km/s the shift is about 3404 Hz: the downlink is heard
// that much lower, and the uplink is sent that much higher.
double DownlinkAtGround(double hz, double rangeRate) { return hz * (1.0 - rangeRate / kLightKmPerSecond); }
double UplinkAtGround(double hz, double rangeRate) { return hz * (1.0 + rangeRate / kLightKmPerSecond); }

double DialChange(double readBack, double lastSet, double step) {
  const double d = readBack - lastSet;
  // A difference within one step is put down to the rig's rounding: 145800040 set and 145800000
  // read back at step 100 gives 0.
  return std::fabs(d) > step ? d : 0.0;
}

double RigResolution(double sofar, double readBack) {
  // The result can only shrink: 145800000 leaves 1000, and a later 145796600 brings it to 100.
  double r = sofar > 0 ? sofar : 1000;
  while (r > 1 && std::fmod(std::fabs(std::round(readBack)), r) != 0) r /= 10;
  return r;
}

std::string FormatFixed(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  if (std::fabs(value) * scale < 0.5) value = 0;  // no "-0.00"
  char buf[64];
  // to_chars writes no terminating zero, so the string is built from the range it returns.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  return std::string(buf, r.ptr);
}

std::string PositionCommand(Pointing p) {
  return "P " + FormatFixed(p.azimuth, 2) + " " + FormatFixed(p.elevation, 2);
}

std::string FrequencyCommand(char letter, double hz) {
  return std::string(1, letter) + " " + FormatFixed(std::round(hz), 0);
}

bool ReadReplyNumber(const std::string& text, double* value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  // from_chars takes a minus sign but no plus sign, so a plus is skipped first.
  if (first < last && *first == '+') ++first;
  double v = 0;
  const auto r = std::from_chars(first, last, v, std::chars_format::fixed);
  // Text left over fails, as in "1e5", where the fixed format stops at the e. from_chars also
  // reads "inf" and "nan", which isfinite turns away. On failure *value is untouched.
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

RotatorLimits NarrowerLimits(const RotatorLimits& ini, bool azimuthGiven, bool elevationGiven,
                             const RotatorLimits& daemon, bool* beyond) {
  *beyond = false;
  RotatorLimits out = daemon;
  if (azimuthGiven) {
    if (ini.minAzimuth >= daemon.minAzimuth && ini.maxAzimuth <= daemon.maxAzimuth) {
      out.minAzimuth = ini.minAzimuth;
      out.maxAzimuth = ini.maxAzimuth;
    } else {
      *beyond = true;
      const double low = std::max(ini.minAzimuth, daemon.minAzimuth);
      const double high = std::min(ini.maxAzimuth, daemon.maxAzimuth);
      // For a daemon range of 0..360, -180..180 shares only 0..180, so the daemon's range stays.
      if (high - low >= 360) {
        out.minAzimuth = low;
        out.maxAzimuth = high;
      }
    }
  }
  if (elevationGiven) {
    out.minElevation = std::max(ini.minElevation, daemon.minElevation);
    out.maxElevation = std::min(ini.maxElevation, daemon.maxElevation);
    if (ini.maxElevation > daemon.maxElevation) *beyond = true;
  }
  return out;
}

bool LimitsFromDump(const std::vector<std::string>& lines, RotatorLimits* limits) {
  double v[4];
  bool got[4] = {};
  static const char* const keys[4] = {"min_az=", "max_az=", "min_el=", "max_el="};
  for (const std::string& line : lines) {
    for (int k = 0; k < 4; ++k) {
      const size_t n = std::strlen(keys[k]);
      // A key must begin the line. When it occurs twice, the last readable value counts.
      if (line.compare(0, n, keys[k]) == 0 && ReadReplyNumber(line.substr(n), &v[k])) got[k] = true;
    }
  }
  // All four are required, which also keeps an unset v[k] from being read below.
  if (!got[0] || !got[1] || !got[2] || !got[3]) return false;
  // Limits that leave part of the horizon out of reach, or make no sense, are not used.
  if (!(v[0] >= -360 && v[0] <= 0) || !(v[1] >= v[0] + 360 && v[1] <= 720)) return false;
  // Elevation has to cover at least 0 to 90; a maximum up to 180 is accepted and lets PlanPath
  // turn the rotator over.
  if (!(v[2] >= -90 && v[2] <= 0) || !(v[3] >= 90 && v[3] <= 180)) return false;
  *limits = RotatorLimits{v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace zeq
