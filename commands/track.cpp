// Command t. Every second the satellite that has the station is computed as the live
// tables compute it; the rotator gets its position while the satellite is above the
// horizon mask (and the AOS azimuth from two minutes before), the radio its
// Doppler-corrected frequencies, modes and tone. In a session of several satellites the
// station goes from one pass to the next at LOS. The daemons are spoken to without ever
// waiting on them: one command outstanding per daemon, each reply within a time limit,
// the screen redrawn at its own pace.
#include "commands/track.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "data/console.h"
#include "data/model.h"
#include "data/satellite_names.h"
#include "data/station.h"
#include "orbit/clock_state.h"
#include "orbit/observer.h"
#include "orbit/sgp4.h"
#include "platform/clock.h"
#include "platform/line_link.h"
#include "platform/text.h"
#include "reports/element_age.h"
#include "reports/realtime.h"
#include "reports/station_plan.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

constexpr int kRadioGapMs = 20;  // at least this long between two commands to the radio
constexpr int kDumpTries = 3;    // connections on which the rotator's limits are asked for
constexpr int kFaultRun = 5;     // settings refused in a row that make a fault
constexpr int kLineWidth = 80;   // status lines fit an 80-column console
constexpr int kPositionReadMs = 2000;  // the rotator's position is read back this often
constexpr int kStallMs = 15000;        // a rotator away from its position and still this long has stalled
constexpr double kStallAwayDegrees = 2;   // farther than this from the position sent: not there yet
constexpr double kStallStillDegrees = 0.5;  // moved less than this: still
constexpr double kLowestHz = 1.0e5, kHighestHz = 3.0e11;  // the frequencies station.ini takes

struct RotatorControl {
  LineLink link;
  RotatorLimits limits;
  const char* limitsFrom = "default";
  bool dumpWanted = false;  // ask the daemon for its limits on this connection
  int dumpTries = 0;        // asked on this many connections
  bool dumpRead = false;    // its limits have been read
  bool awaitingDump = false;
  bool haveSent = false;
  Pointing lastSent{};
  bool havePending = false;
  Pointing pending{};
  bool passCommanded = false;  // a position of the current pass has been sent
  int errors = 0;
  int lastReport = 0;
  int refusedInRow = 0;  // positions refused since the last one taken
  // The rotator's own position, read back ("p"), and whether it moves.
  bool awaitingPosition = false;
  long long lastReadMs = -1000000;
  bool haveActual = false;
  Pointing actual{};
  bool haveTaken = false;
  Pointing lastTaken{};    // the last position the daemon took (a refused one is not awaited)
  Pointing stillAt{};      // where it was when it last moved
  long long stillSinceMs = 0;
  bool stalled = false;
};

// A radio daemon's connection and what it refused.
struct RadioLink {
  LineLink link;
  long long lastDoneMs = -1000000;
  int errors = 0;
  int lastReport = 0;
  int refusedInRow = 0;  // settings refused since the last one taken
};

struct RadioControl {
  enum Step { kIdle, kSetup, kReadBack, kSetDownlink, kSetUplink };
  RadioLink down;         // the radio of the downlink (and of the uplink but with two radios)
  RadioLink up;           // the uplink radio's own daemon, with two radios
  Step step = kIdle;      // the next command of the setting under way
  Step awaiting = kIdle;  // the command whose reply is awaited
  RadioLink* awaitingOn = nullptr;
  // Commands that set the radio up (split, modes, tone), each on the uplink's radio
  // or not, sent before any frequency.
  std::vector<std::pair<bool, std::string>> setup;
  bool setupWanted = false;  // the satellite's modes and tone, once it is in control
  // Split and the tone as asked for: on since the last time they were turned off, and
  // ever on in this run (a radio keeps them across a new connection to its daemon).
  bool splitOn = false, splitUsed = false;
  bool toneOn = false, toneUsed = false;
  bool settingWanted = false;
  bool haveDown = false, haveUp = false;
  double lastDown = 0, lastUp = 0;  // Hz, last set and acknowledged
  double sentValue = 0;             // Hz, of the command awaiting its reply
  double dial = 0;                  // Hz, the operator's offset from the computed downlink
  double resolution = 0;            // Hz, the rig's: the largest of 1, 10, 100, 1000 that
                                    // divides every frequency read back (0 before the first)
  double rangeRate = 0;             // km/s, of the last second in control
};

// One satellite of the session, with its pass (the one under way or the next).
struct SessionSatellite {
  int index;     // in the satellite table
  int priority;  // 1 first
  MaskPass pass;
  std::time_t nextSearch = 0;  // when no pass was found: when to look again
  bool searched = false;
};

class Tracker {
 public:
  Tracker(State& z, const StationConfig& c, std::vector<SessionSatellite> session)
      : z_(z), c_(c), notices_(StationNameNotices(z, c)), session_(std::move(session)) {
    if (c.azimuthGiven) {
      rot_.limits.minAzimuth = c.minAzimuth;
      rot_.limits.maxAzimuth = c.maxAzimuth;
    }
    if (c.elevationGiven) rot_.limits.maxElevation = c.maxElevation;
    if (c.azimuthGiven || c.elevationGiven) rot_.limitsFrom = "station.ini";
    iniLimits_ = rot_.limits;
    z.CurrentSatellite = static_cast<int16_t>(session_.front().index);
    nominalDown_ = NominalDownlink(z.CurrentSatellite);
    tp_ = &TransponderOf(z, c, z.CurrentSatellite);
  }

  void Open(long long ms) {
    if (c_.rotatorOn) rot_.link.Open(c_.rotator, ms);
    if (c_.radioOn) radio_.down.link.Open(c_.radio, ms);
    if (c_.radioOn && TwoRadios()) radio_.up.link.Open(c_.uplinkRadio, ms);
  }

  void Service(long long ms) {
    nowMs_ = ms;
    ServiceRotator(ms);
    ServiceRadio(ms);
  }

  void Tick(std::time_t t) {
    RefreshPasses(t);
    if (active_ < 0 || !pass_.found || t >= pass_.los) HandOver(t);
    live_ = LiveAtSecond(z_, t);
    if (live_.aboveMask && !(pass_.found && t >= pass_.aos && t < pass_.los)) {
      // A pass the search stepped over.
      SessionSatellite& a = session_[static_cast<size_t>(active_)];
      a.pass = FindMaskPass(z_, t, kPassSearchSeconds);
      TakePass(a);
      live_ = LiveAtSecond(z_, t);
    }
    now_ = t;
    const bool preAos = pass_.found && t < pass_.aos && pass_.aos - t <= kParkLeadSeconds;
    Aim();
    // A position goes out when it has moved by the deadband, and never twice the same
    // (a deadband of 0 would send the unmoved target every second).
    if (aim_ && rot_.link.Status() == LineLink::Shown::Connected &&
        (!rot_.haveSent || (MovedBeyond(rot_.lastSent, aimTarget_, c_.deadband) &&
                            PositionCommand(rot_.lastSent) != PositionCommand(aimTarget_)))) {
      rot_.pending = aimTarget_;
      rot_.havePending = true;
    }
    if (live_.aboveMask || preAos) {
      radio_.rangeRate = live_.rangeRate;
      inControl_ = true;
      if (!radio_.haveDown || std::fabs(Downlink() - radio_.lastDown) >= c_.step ||
          (HasUplink() && (!radio_.haveUp || std::fabs(Uplink() - radio_.lastUp) >= c_.step)))
        radio_.settingWanted = true;
    } else {
      inControl_ = false;
    }
  }

  int Watch(pollfd* fds) const {
    int n = 0;
    if (rot_.link.Watch(&fds[n])) ++n;
    if (radio_.down.link.Watch(&fds[n])) ++n;
    if (radio_.up.link.Watch(&fds[n])) ++n;
    return n;
  }

  void Draw() {
    FILE* out = z_.ReportStream;
    const std::string shown = Visible(z_.SatelliteTable[Served().index].Name);
    const char* name = shown.c_str();
    ClearScreen(z_);
    PrintTimeLines(z_);
    std::fputs("  Az    El    Range Squnt  Doppler  MA    Mode Sun Status AOS--LOS\n", out);
    const LiveValues& v = live_;
    if (v.sgp4Fault != 0) {  // no position from SGP4: the reason instead of the figures
      std::fprintf(out, "  no position from SGP4: %-35s %12.12s\n", Sgp4FaultText(static_cast<Sgp4Fault>(v.sgp4Fault)),
                   name);
    } else {
      std::fprintf(out, " %4.0f %4.0f", v.azimuth, v.elevation);
      std::fputs(v.rangeRate >= 0 ? " v" : " ^", out);
      std::fprintf(out, " %6.0f %4.0f", v.range, v.squint);
      std::fprintf(out, " %+8.0f", -nominalDown_ * v.rangeRate / kLightKmPerSecond);
      std::fprintf(out, "  %5.1f   %s%s", v.meanAnomaly, v.mode, v.sun);
      long left = 48 * 3600;
      if (v.aboveMask && pass_.found) left = static_cast<long>(pass_.los - now_);
      else if (pass_.found) left = static_cast<long>(pass_.aos - now_);
      std::fprintf(out, "%s %02ld:%02ld:%02ld", v.aboveMask ? " -LOS-" : "  aos ", left / 3600, left / 60 % 60,
                   left % 60);
      std::fprintf(out, " %12.12s\n", name);

      std::fprintf(out, " Range rate %+7.3f km/s  Downlink %.0f Hz", v.rangeRate,
                   tp_->downlinkDoppler ? DownlinkAtGround(nominalDown_ + radio_.dial, v.rangeRate) : nominalDown_ + radio_.dial);
      if (HasUplink()) std::fprintf(out, "  Uplink %.0f Hz", UplinkAtRate(v.rangeRate));
      std::fputs("\n", out);
    }
    if (pass_.found) {
      // A pass that ends on another day than it begins (a geostationary satellite's)
      // names the days.
      const std::tm a = UtcTime(pass_.aos), l = UtcTime(pass_.los);
      const bool days = a.tm_yday != l.tm_yday || a.tm_year != l.tm_year;
      std::fputs(" Pass AOS ", out);
      if (days) std::fprintf(out, "%02d %.3s ", a.tm_mday, MonthNames[a.tm_mon]);
      std::fprintf(out, "%02d:%02d:%02d LOS ", a.tm_hour, a.tm_min, a.tm_sec);
      if (days) std::fprintf(out, "%02d %.3s ", l.tm_mday, MonthNames[l.tm_mon]);
      std::fprintf(out, "%02d:%02d:%02d max el %3.0f\n", l.tm_hour, l.tm_min, l.tm_sec, pass_.maxElevation);
    } else {
      std::fputs(" No pass above the horizon mask within 2 days\n", out);
    }
    DrawSession(out);
    DrawRotator(out);
    DrawRadio(out);
    // What station.ini asks for and cannot be done stays in sight for the whole run.
    for (const std::string& n : notices_) PutWrapped(out, " " + n);
    std::fflush(out);
  }

  // Elements of the session's satellites that are over two weeks old at the start: the
  // notice stays on screen with the others for the whole run.
  void NoteOldElements() {
    std::vector<int16_t> list;
    for (const SessionSatellite& s : session_) list.push_back(static_cast<int16_t>(s.index));
    const double fraction = TakeCurrentInstant(z_);
    std::string text = OldElementsNotice(z_, list.data(), static_cast<int>(list.size()), z_.Time.CurrentDayNumber, fraction);
    if (text.empty()) return;
    // The notice's own leading blank and line end: the frame puts its own.
    text = text.substr(1, text.size() - 2);
    notices_.push_back(text);
  }

 private:
  double Downlink() const {
    const double f = nominalDown_ + radio_.dial;
    return tp_->downlinkDoppler ? DownlinkAtGround(f, radio_.rangeRate) : f;
  }
  double UplinkAtRate(double rangeRate) const {
    const double f = tp_->uplink + (tp_->inverting ? -radio_.dial : radio_.dial);
    return tp_->uplinkDoppler ? UplinkAtGround(f, rangeRate) : f;
  }
  double Uplink() const { return UplinkAtRate(radio_.rangeRate); }

  // Whether an offset of the operator's dial keeps the downlink and the uplink it
  // moves within the frequencies station.ini takes.
  bool DialFits(double dial) const {
    auto fits = [](double hz) { return hz >= kLowestHz && hz <= kHighestHz; };
    return fits(nominalDown_ + dial) && (!HasUplink() || fits(tp_->uplink + (tp_->inverting ? -dial : dial)));
  }

  // Where the rotator goes at the current second: along the plan while the satellite is
  // above the mask, to the AOS azimuth from two minutes before AOS, to the park
  // position when no pass comes within ten minutes; otherwise (after LOS) it stays.
  void Aim() {
    const std::time_t t = now_;
    aim_ = true;
    if (live_.aboveMask) {
      aimTarget_ = RotatorPointing(plan_, rot_.limits, t, {live_.azimuth, live_.elevation});
    } else if (pass_.found && t < pass_.aos && pass_.aos - t <= kParkLeadSeconds) {
      aimTarget_ = ParkBeforeAos(plan_, rot_.limits);
    } else if (c_.parkGiven && (!pass_.found || pass_.aos - t > kRestParkSeconds)) {
      aimTarget_ = WithinLimits({c_.parkAzimuth, c_.parkElevation}, rot_.limits);
    } else {
      // aimTarget_ keeps its old value, but with aim_ false Tick queues no new position from it.
      aim_ = false;
    }
  }

  double NominalDownlink(int satellite) const {
    const Satellite& s = z_.SatelliteTable[satellite];
    const Transponder& t = TransponderOf(z_, c_, satellite);
    return (t.downlink > 0 ? t.downlink : static_cast<double>(s.BeaconFrequency)) + SatelliteOffset(z_, c_, satellite);
  }

  // Every satellite of the session whose pass has ended (or that had none and is due
  // for another look) gets its pass under way or its next one.
  void RefreshPasses(std::time_t t) {
    const int16_t kept = z_.CurrentSatellite;
    for (SessionSatellite& s : session_) {
      const bool due = !s.searched || (s.pass.found ? t >= s.pass.los : t >= s.nextSearch);
      if (!due) continue;
      z_.CurrentSatellite = static_cast<int16_t>(s.index);
      s.pass = FindMaskPass(z_, t, kPassSearchSeconds);
      s.searched = true;
      if (!s.pass.found) s.nextSearch = t + kRestParkSeconds;
    }
    z_.CurrentSatellite = kept;
  }

  // Which satellite has the station from second t: of the pass that is up or begins
  // first and of those that overlap it, the one of the first priority, then of the
  // higher maximum elevation. A pass under way is never cut short: the choice is made
  // again at its LOS.
  static bool Better(const SessionSatellite& a, const SessionSatellite& b) {
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.pass.maxElevation > b.pass.maxElevation;
  }
  void HandOver(std::time_t t) {
    const SessionSatellite* first = nullptr;
    for (const SessionSatellite& s : session_)
      if (s.pass.found && (!first || std::max(s.pass.aos, t) < std::max(first->pass.aos, t))) first = &s;
    int chosen = active_ < 0 ? 0 : active_;
    if (first) {
      const SessionSatellite* best = first;
      for (const SessionSatellite& s : session_)
        if (s.pass.found && std::max(s.pass.aos, t) < first->pass.los && Better(s, *best)) best = &s;
      chosen = static_cast<int>(best - session_.data());
    }
    const bool other = chosen != active_;
    active_ = chosen;
    SessionSatellite& a = session_[static_cast<size_t>(active_)];
    if (!other && a.pass.found == pass_.found && a.pass.aos == pass_.aos) return;
    if (other) {
      // A new satellite: its own frequencies from the start, the dial at 0.
      z_.CurrentSatellite = static_cast<int16_t>(a.index);
      nominalDown_ = NominalDownlink(a.index);
      tp_ = &TransponderOf(z_, c_, a.index);
      radio_.haveDown = radio_.haveUp = false;
      radio_.dial = 0;
      radio_.setupWanted = true;
      // What the last satellite set and this one does not need ends with its pass.
      QueueUndo();
    }
    TakePass(a);
  }

  // The active satellite's pass becomes the one the station follows.
  void TakePass(const SessionSatellite& a) {
    pass_ = a.pass;
    rot_.passCommanded = false;
    plan_ = pass_.found ? PlanPass(z_, pass_, rot_.limits) : PassPlan{};
  }

  void ServiceRotator(long long ms) {
    RotatorControl& r = rot_;
    r.link.Service(ms);
    if (r.link.TakeConnected()) {
      r.haveSent = false;
      r.havePending = aim_;  // the position of this second, at once
      r.pending = aimTarget_;
      r.awaitingDump = r.awaitingPosition = false;
      r.haveActual = r.stalled = r.haveTaken = false;
      // The daemon's limits are asked for even when station.ini gives its own, to
      // check them; a dump that did not come is asked for again on the next connection.
      r.dumpWanted = !r.dumpRead && r.dumpTries < kDumpTries;
    }
    if (r.link.Status() != LineLink::Shown::Connected) r.awaitingDump = r.awaitingPosition = false;
    Reply reply;
    if (r.link.TakeReply(&reply)) {
      if (r.awaitingDump) {
        r.awaitingDump = false;
        RotatorLimits daemon;
        if (reply.ok && LimitsFromDump(reply.lines, &daemon)) {
          r.dumpRead = true;
          bool beyond = false;
          const RotatorLimits limits =
              NarrowerLimits(iniLimits_, c_.azimuthGiven, c_.elevationGiven, daemon, &beyond);
          const bool given = c_.azimuthGiven || c_.elevationGiven;
          r.limitsFrom = beyond ? "narrower of station.ini and daemon"
                         : given ? (c_.azimuthGiven && c_.elevationGiven ? "station.ini" : "station.ini and daemon")
                                 : "daemon";
          if (beyond) {
            char text[160];
            std::snprintf(text, sizeof text, "station.ini limits go beyond the rotator's (az %.0f to %.0f, el to %.0f)",
                          daemon.minAzimuth, daemon.maxAzimuth, daemon.maxElevation);
            notices_.push_back(text);
          }
          const bool changed = limits.minAzimuth != r.limits.minAzimuth || limits.maxAzimuth != r.limits.maxAzimuth ||
                               limits.minElevation != r.limits.minElevation ||
                               limits.maxElevation != r.limits.maxElevation;
          r.limits = limits;
          // A pass planned for limits the rotator refuses is planned again, even under
          // way: its positions would all fail.
          if (pass_.found && (changed || !r.passCommanded)) plan_ = PlanPass(z_, pass_, r.limits);
          Aim();  // the position waiting to go out, within the new limits
          if (r.havePending) r.pending = aimTarget_;
        }
      } else if (r.awaitingPosition) {
        r.awaitingPosition = false;
        Pointing at{};
        if (reply.ok && reply.lines.size() == 2 && ReadReplyNumber(reply.lines[0], &at.azimuth) &&
            ReadReplyNumber(reply.lines[1], &at.elevation)) {
          TakePosition(at, ms);
        } else if (!reply.ok) {
          ++r.errors;
          r.lastReport = reply.report;
        }
      } else if (!reply.ok) {
        ++r.errors;
        ++r.refusedInRow;
        r.lastReport = reply.report;
      } else {
        r.refusedInRow = 0;
        r.haveTaken = true;
        r.lastTaken = r.lastSent;
      }
    }
    if (!r.link.Idle()) return;
    if (r.dumpWanted) {
      r.dumpWanted = false;
      ++r.dumpTries;
      r.awaitingDump = r.link.Send("\\dump_state", ReplyForm::UntilDone, 0, ms);
    } else if (r.havePending) {
      if (r.link.Send(PositionCommand(r.pending), ReplyForm::Report, 0, ms)) {
        r.lastSent = r.pending;
        r.haveSent = true;
        r.havePending = false;
        if (live_.aboveMask) r.passCommanded = true;
      }
    } else if (ms - r.lastReadMs >= kPositionReadMs) {
      r.lastReadMs = ms;
      r.awaitingPosition = r.link.Send("p", ReplyForm::Values, 2, ms);
    }
  }

  // A position read back: a rotator away from the one sent that has not moved for the
  // stated time has stalled (a jammed mast, a tripped supply, an end stop).
  void TakePosition(Pointing at, long long ms) {
    RotatorControl& r = rot_;
    const bool first = !r.haveActual;
    r.haveActual = true;
    r.actual = at;
    const bool away = r.haveTaken && (std::fabs(at.azimuth - r.lastTaken.azimuth) > kStallAwayDegrees ||
                                      std::fabs(at.elevation - r.lastTaken.elevation) > kStallAwayDegrees);
    const bool moved = std::fabs(at.azimuth - r.stillAt.azimuth) >= kStallStillDegrees ||
                       std::fabs(at.elevation - r.stillAt.elevation) >= kStallStillDegrees;
    if (first || moved || !away) {
      r.stillAt = at;
      r.stillSinceMs = ms;
      r.stalled = false;
    } else if (ms - r.stillSinceMs >= kStallMs) {
      r.stalled = true;
    }
  }

  static void Count(RadioLink& l, const Reply& reply) {
    ++l.errors;
    ++l.refusedInRow;
    l.lastReport = reply.report;
  }

  bool TwoRadios() const { return c_.radioSetup == RadioSetup::TwoRadios; }
  bool HasUplink() const { return tp_->uplink > 0; }

  // The command texts of each setup: one radio in split, one in VFO mode (each
  // command names its VFO), or a radio per link.
  std::string SetText(bool uplink, double hz) const {
    if (c_.radioSetup == RadioSetup::Vfo)
      return "F " + (uplink ? c_.uplinkVfo : c_.downlinkVfo) + " " + FormatFixed(std::round(hz), 0);
    return FrequencyCommand(uplink && c_.radioSetup == RadioSetup::Split ? 'I' : 'F', hz);
  }
  std::string ReadText() const { return c_.radioSetup == RadioSetup::Vfo ? "f " + c_.downlinkVfo : "f"; }
  std::string ModeText(bool uplink, const std::string& mode) const {
    if (c_.radioSetup == RadioSetup::Vfo) return "M " + (uplink ? c_.uplinkVfo : c_.downlinkVfo) + " " + mode + " 0";
    return std::string(uplink && c_.radioSetup == RadioSetup::Split ? "X " : "M ") + mode + " 0";
  }
  std::string ToneText(int tenths) const {
    const std::string tone = std::to_string(tenths);
    return c_.radioSetup == RadioSetup::Vfo ? "C " + c_.uplinkVfo + " " + tone : "C " + tone;
  }

  // The tone the active satellite's uplink needs (tenths of Hz), 0: none.
  int ToneWanted() const { return HasUplink() ? tp_->ctcss : 0; }
  bool SplitWanted() const { return c_.radioSetup == RadioSetup::Split && HasUplink(); }

  void QueueSplit(bool on) {
    RadioControl& r = radio_;
    r.splitOn = on;
    if (on) r.splitUsed = true;
    r.setup.push_back({false, on ? "S 1 VFOB" : "S 0 VFOB"});
  }

  // Split and the tone turned off when the active satellite needs neither, so that the
  // station does not send on the last satellite's tone or stay in split. A different
  // tone comes with the satellite's own setup.
  void QueueUndo() {
    RadioControl& r = radio_;
    if (r.splitOn && !SplitWanted()) QueueSplit(false);
    if (r.toneOn && ToneWanted() == 0) {
      r.toneOn = false;
      r.setup.push_back({TwoRadios(), ToneText(0)});
    }
  }

  // The commands that set the radio up for the active satellite's transponder.
  void QueueModes() {
    RadioControl& r = radio_;
    QueueUndo();
    // A satellite with an uplink after one without: split from now on.
    if (SplitWanted() && !r.splitOn) QueueSplit(true);
    if (!tp_->downlinkMode.empty()) r.setup.push_back({false, ModeText(false, tp_->downlinkMode)});
    if (HasUplink() && !tp_->uplinkMode.empty()) r.setup.push_back({TwoRadios(), ModeText(true, tp_->uplinkMode)});
    if (ToneWanted() > 0) {
      r.toneOn = r.toneUsed = true;
      r.setup.push_back({TwoRadios(), ToneText(ToneWanted())});
    }
  }

  RadioLink& UplinkRadio() { return TwoRadios() ? radio_.up : radio_.down; }

  void ServiceRadio(long long ms) {
    RadioControl& r = radio_;
    r.down.link.Service(ms);
    if (TwoRadios()) r.up.link.Service(ms);
    if (r.down.link.TakeConnected()) {
      r.step = r.awaiting = RadioControl::kIdle;
      r.awaitingOn = nullptr;
      r.setup.clear();
      r.haveDown = false;
      if (!TwoRadios()) r.haveUp = false;
      // A new connection: split as the satellite needs it at once, and off when an
      // earlier connection turned it on (the radio may have kept it; so may it the
      // tone, turned off with the satellite's setup).
      if (SplitWanted()) QueueSplit(true);
      else if (c_.radioSetup == RadioSetup::Split && r.splitUsed) QueueSplit(false);
      if (!TwoRadios()) r.toneOn = r.toneUsed;
      r.setupWanted = true;
    }
    if (TwoRadios() && r.up.link.TakeConnected()) {
      r.haveUp = false;
      r.toneOn = r.toneUsed;
      r.setupWanted = true;
    }
    // Without the downlink's radio the setting under way is over; with two radios the
    // uplink's radio is still driven.
    const bool downOn = r.down.link.Status() == LineLink::Shown::Connected;
    if (!downOn && (!TwoRadios() || r.awaitingOn == &r.down)) {
      r.step = r.awaiting = RadioControl::kIdle;
      r.awaitingOn = nullptr;
    }
    Reply reply;
    if (r.awaitingOn && r.awaitingOn->link.TakeReply(&reply)) {
      RadioLink& on = *r.awaitingOn;
      on.lastDoneMs = ms;
      switch (r.awaiting) {
        case RadioControl::kSetup:
          if (!reply.ok) Count(on, reply);
          break;
        case RadioControl::kReadBack: {
          double readBack = 0;
          if (reply.ok && !reply.lines.empty() && ReadReplyNumber(reply.lines[0], &readBack)) {
            // The rig's own rounding of what was set is not the operator's doing: only a
            // change beyond its resolution and the step is his.
            r.resolution = RigResolution(r.resolution, readBack);
            const double change = DialChange(readBack, r.lastDown, std::max(c_.step, r.resolution));
            // A read-back that would put either link out of any band (the radio taken
            // to another band, or driven by something else) is not a turn of the dial:
            // the radio is set back to the satellite's frequencies.
            if (DialFits(r.dial + change)) r.dial += change;
          } else if (!reply.ok) {
            Count(on, reply);
          }
          r.step = RadioControl::kSetDownlink;
          break;
        }
        case RadioControl::kSetDownlink:
          if (reply.ok) {
            r.lastDown = r.sentValue;
            r.haveDown = true;
            on.refusedInRow = 0;
          } else {
            Count(on, reply);
          }
          r.step = HasUplink() ? RadioControl::kSetUplink : RadioControl::kIdle;
          break;
        case RadioControl::kSetUplink:
          if (reply.ok) {
            r.lastUp = r.sentValue;
            r.haveUp = true;
            on.refusedInRow = 0;
          } else {
            Count(on, reply);
          }
          r.step = RadioControl::kIdle;
          break;
        case RadioControl::kIdle:
          break;
      }
      r.awaiting = RadioControl::kIdle;
      r.awaitingOn = nullptr;
    }
    if (r.awaitingOn) {
      if (r.awaitingOn->link.Status() == LineLink::Shown::Connected) return;
      // The uplink radio went away with a command outstanding: that setting is over.
      r.awaitingOn = nullptr;
      r.awaiting = RadioControl::kIdle;
      if (r.step == RadioControl::kSetUplink) r.step = RadioControl::kIdle;
    }
    auto ready = [&](RadioLink& l) { return l.link.Idle() && ms - l.lastDoneMs >= kRadioGapMs; };
    auto send = [&](RadioLink& l, const std::string& text, ReplyForm form, int lines, RadioControl::Step step) {
      if (!l.link.Send(text, form, lines, ms)) return false;
      r.awaiting = step;
      r.awaitingOn = &l;
      return true;
    };
    if (downOn ? !ready(r.down) : !TwoRadios()) return;
    // The satellite's modes and tone when its pass begins (and on a new connection).
    if (r.setupWanted && inControl_) {
      r.setupWanted = false;
      QueueModes();
    }
    while (!r.setup.empty()) {
      RadioLink& l = r.setup.front().first ? r.up : r.down;
      if (l.link.Status() != LineLink::Shown::Connected) {
        r.setup.erase(r.setup.begin());
        continue;
      }
      if (!ready(l)) return;
      const std::string text = r.setup.front().second;
      r.setup.erase(r.setup.begin());
      send(l, text, ReplyForm::Report, 0, RadioControl::kSetup);
      return;
    }
    if (r.step == RadioControl::kIdle) {
      if (!r.settingWanted || !inControl_) return;
      r.settingWanted = false;
      r.step = r.haveDown ? RadioControl::kReadBack : RadioControl::kSetDownlink;
    }
    // A link whose frequency has not moved by the step is passed over, and so is a
    // link whose radio is not connected.
    if ((r.step == RadioControl::kReadBack || r.step == RadioControl::kSetDownlink) && !downOn)
      r.step = HasUplink() ? RadioControl::kSetUplink : RadioControl::kIdle;
    if (r.step == RadioControl::kSetDownlink && r.haveDown && std::fabs(Downlink() - r.lastDown) < c_.step)
      r.step = HasUplink() ? RadioControl::kSetUplink : RadioControl::kIdle;
    if (r.step == RadioControl::kSetUplink &&
        ((r.haveUp && std::fabs(Uplink() - r.lastUp) < c_.step) ||
         UplinkRadio().link.Status() != LineLink::Shown::Connected))
      r.step = RadioControl::kIdle;
    switch (r.step) {
      case RadioControl::kReadBack:
        send(r.down, ReadText(), ReplyForm::Values, 1, RadioControl::kReadBack);
        break;
      case RadioControl::kSetDownlink:
        r.sentValue = std::round(Downlink());
        send(r.down, SetText(false, r.sentValue), ReplyForm::Report, 0, RadioControl::kSetDownlink);
        break;
      case RadioControl::kSetUplink:
        if (!ready(UplinkRadio())) break;
        r.sentValue = std::round(Uplink());
        send(UplinkRadio(), SetText(true, r.sentValue), ReplyForm::Report, 0, RadioControl::kSetUplink);
        break;
      case RadioControl::kSetup:
      case RadioControl::kIdle:
        break;
    }
  }

  // The session's satellite shown as having the station: the first before any hand-over.
  const SessionSatellite& Served() const { return session_[static_cast<size_t>(active_ < 0 ? 0 : active_)]; }

  // The session's coming passes in the order they begin, the one that has the station
  // marked.
  void DrawSession(FILE* out) const {
    if (session_.size() < 2) return;
    std::vector<const SessionSatellite*> order;
    for (const SessionSatellite& s : session_) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(), [](const SessionSatellite* a, const SessionSatellite* b) {
      if (a->pass.found != b->pass.found) return a->pass.found;
      return a->pass.aos < b->pass.aos;
    });
    for (const SessionSatellite* s : order) {
      const bool served = s == &Served();
      std::string line = Printed(" %s %-12.12s prio %d", served ? "*" : " ", Visible(z_.SatelliteTable[s->index].Name).c_str(), s->priority);
      if (s->pass.found) {
        const std::tm a = UtcTime(s->pass.aos), l = UtcTime(s->pass.los);
        line += Printed("  AOS %02d %.3s %02d:%02d:%02d LOS %02d:%02d:%02d max el %3.0f", a.tm_mday, MonthNames[a.tm_mon],
                        a.tm_hour, a.tm_min, a.tm_sec, l.tm_hour, l.tm_min, l.tm_sec, s->pass.maxElevation);
      } else {
        line += "  no pass within 2 days";
      }
      PutLine(out, line);
    }
  }

  // One status line, cut to the console's width.
  static void PutLine(FILE* out, const std::string& text) {
    std::fprintf(out, "%.*s\n", kLineWidth, text.c_str());
  }

  // A notice, broken at blanks into lines of the console's width (the rest indented),
  // so that none of it is cut off; a word longer than a line is cut.
  static void PutWrapped(FILE* out, std::string text) {
    while (static_cast<int>(text.size()) > kLineWidth) {
      size_t cut = text.rfind(' ', kLineWidth);
      if (cut == std::string::npos || text.find_first_not_of(' ') >= cut) cut = kLineWidth;
      PutLine(out, text.substr(0, cut));
      const size_t rest = text.find_first_not_of(' ', cut);
      if (rest == std::string::npos) return;
      text = "   " + text.substr(rest);
    }
    PutLine(out, text);
  }

  static std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2))) {
    char buf[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    return buf;
  }

  // "not connected (host:port)" (with the reason once there is one), "lost
  // (host:port): why, retrying" or "connected (host:port)"; the errors include the
  // lines the daemon sent unasked.
  static void DrawLink(FILE* out, const char* label, const LineLink& link, int errors, int lastReport) {
    // A long host name is shortened so that the state and its reason stay in the line.
    std::string where = link.Where().Text();
    if (where.size() > 32) where = where.substr(0, 24) + "..." + where.substr(where.rfind(':'));
    std::string line;
    switch (link.Status()) {
      case LineLink::Shown::Off:
        line = Printed("%s: none", label);
        break;
      case LineLink::Shown::NotConnected:
        line = Printed("%s: not connected (%s)", label, where.c_str());
        if (*link.Problem()) line += Printed(": %s", link.Problem());
        break;
      case LineLink::Shown::Lost:
        line = Printed("%s: lost (%s): %s, retrying", label, where.c_str(), link.Problem());
        break;
      case LineLink::Shown::Connected:
        line = Printed("%s: connected (%s)", label, where.c_str());
        break;
    }
    const int all = errors + link.StrayLines();
    if (link.Status() != LineLink::Shown::Off && (all > 0 || link.Status() == LineLink::Shown::Connected)) {
      line += Printed("  errors %d", all);
      if (errors > 0) line += Printed(" (last RPRT %d)", lastReport);
    }
    PutLine(out, line);
  }

  // Settings refused one after another are a fault, not just a count.
  static void DrawFault(FILE* out, const char* what, int inRow, int lastReport) {
    if (inRow >= kFaultRun) PutLine(out, Printed("  FAULT: %d %s refused in a row (RPRT %d)", inRow, what, lastReport));
  }

  void DrawRotator(FILE* out) {
    DrawLink(out, "rotator", rot_.link, rot_.errors, rot_.lastReport);
    if (rot_.link.Status() != LineLink::Shown::Connected) return;
    std::string line = "  sent ";
    line += rot_.haveSent ? PositionCommand(rot_.lastSent) : std::string("nothing");
    if (rot_.haveActual) line += Printed("  at %.1f %.1f", rot_.actual.azimuth, rot_.actual.elevation);
    if (pass_.found && plan_.valid && !plan_.azimuth.empty())
      line += Printed("  pass az %.0f to %.0f%s", plan_.azimuth.front(), plan_.azimuth.back(),
                      plan_.flipped ? " flipped" : plan_.crossesStop ? " round the stop" : "");
    PutLine(out, line);
    PutLine(out, Printed("  limits az %.0f to %.0f, el %.0f to %.0f (%s)", rot_.limits.minAzimuth,
                         rot_.limits.maxAzimuth, rot_.limits.minElevation, rot_.limits.maxElevation, rot_.limitsFrom));
    DrawFault(out, "positions", rot_.refusedInRow, rot_.lastReport);
    if (rot_.stalled)
      PutLine(out, Printed("  STALLED: not moving towards the position taken for %lld s",
                           (nowMs_ - rot_.stillSinceMs) / 1000));
  }

  void DrawRadio(FILE* out) {
    const RadioLink& d = radio_.down;
    DrawLink(out, "radio", d.link, d.errors, d.lastReport);
    if (d.link.Status() == LineLink::Shown::Connected) {
      std::string line = "  set";
      if (radio_.haveDown) line += Printed("  down %.0f", radio_.lastDown);
      if (radio_.haveUp) line += Printed("  up %.0f", radio_.lastUp);
      if (radio_.dial != 0) line += Printed("  dial %+.0f Hz", radio_.dial);
      if (c_.radioSetup == RadioSetup::Vfo)
        line += Printed("  (%s, %s)", c_.downlinkVfo.c_str(), c_.uplinkVfo.c_str());
      PutLine(out, line);
      DrawFault(out, "settings", d.refusedInRow, d.lastReport);
    }
    if (!TwoRadios()) return;
    const RadioLink& u = radio_.up;
    DrawLink(out, "uplink radio", u.link, u.errors, u.lastReport);
    if (u.link.Status() == LineLink::Shown::Connected) DrawFault(out, "settings", u.refusedInRow, u.lastReport);
  }


  State& z_;
  const StationConfig& c_;
  std::vector<std::string> notices_;
  RotatorLimits iniLimits_;  // station.ini's (the defaults where it gives none)
  RotatorControl rot_;
  RadioControl radio_;
  double nominalDown_ = 0;  // Hz: the downlink with the satellite's offset
  const Transponder* tp_ = nullptr;  // the active satellite's
  std::vector<SessionSatellite> session_;
  int active_ = -1;  // the session's satellite that has the station
  MaskPass pass_;    // its pass
  PassPlan plan_;
  std::time_t now_ = 0;
  long long nowMs_ = 0;
  LiveValues live_{};
  bool aim_ = false;        // the rotator has somewhere to go this second
  Pointing aimTarget_{};    // where
  bool inControl_ = false;  // the satellite is up, or about to rise
};

// The snapshot counts years from 1900 and months from 0, so year 125 and month 0 become January
// 2025.
std::time_t SnapshotInstant(const State& z) {
  const ClockSnapshot& s = z.Snapshot;
  return UtcInstant(s.UtcYear + 1900, s.UtcMonth + 1, s.UtcDay, s.UtcHour, s.UtcMinute, s.UtcSecond);
}


// The satellites of the session: the names of the command line (in their order of
// priority), else station.ini's schedule, else the one the dialogue asks for.
std::vector<SessionSatellite> SessionOf(State& z, const StationConfig& config, const std::vector<std::string>& names) {
  std::vector<SessionSatellite> session;
  auto add = [&](int index, int priority) {
    for (const SessionSatellite& s : session)
      if (s.index == index) return;
    session.push_back({index, priority, MaskPass{}});
  };
  if (names.size() > 1) {
    for (size_t i = 0; i < names.size(); ++i) {
      std::snprintf(z.SatelliteNameInput, sizeof z.SatelliteNameInput, "%s", names[i].c_str());
      MatchSatelliteName(z);
      add(z.CurrentSatellite, static_cast<int>(i) + 1);
    }
    return session;
  }
  if (names.empty()) {
    for (const ScheduleEntry& e : config.schedule) {
      const int index = SatelliteByName(z, e.satellite.c_str());
      if (index >= 0) add(index, e.priority);
    }
    if (!session.empty()) return session;
  }
  char word0[] = "zeq", word1[] = "t";
  std::string only = names.empty() ? std::string() : names[0];
  char* argv[] = {word0, word1, only.data(), nullptr};
  ChooseSatellite(z, names.empty() ? 2 : 3, argv);
  add(z.CurrentSatellite, 1);
  return session;
}

}  // namespace

void StationTrack(State& z, int argc, char** argv) {
  z.ReportStream = z.ConsoleOut;
  StationConfig config;
  LoadStation(z, config);
  // zeq t [name ...] [seconds]: a last word that is a number is the redraw interval.
  std::vector<std::string> names(argv + std::min(argc, 2), argv + argc);
  float interval = 1.0f;
  double value = 0;
  if (names.size() >= 2 && ReadWholeDecimal(names.back().c_str(), &value)) {
    interval = static_cast<float>(value);
    names.pop_back();
  }
  std::vector<SessionSatellite> session = SessionOf(z, config, names);
  z.CurrentQth = 0;
  PrepareObservers(z);

  Tracker tracker(z, config, std::move(session));
  tracker.NoteOldElements();
  tracker.Open(z.SystemClock->Milliseconds());
  LivePace pace{interval};
  std::time_t lastTick = -1;
  while (!KeyWaiting(z)) {
    TakeCurrentInstant(z);
    const std::time_t t = SnapshotInstant(z);
    const long long ms = z.SystemClock->Milliseconds();
    tracker.Service(ms);
    if (t != lastTick) {
      lastTick = t;
      tracker.Tick(t);
      tracker.Service(ms);
    }
    if (FrameDue(z, pace)) {
      tracker.Draw();
      FrameDrawn(z, pace);
    }
    pollfd watched[3];
    const int count = tracker.Watch(watched);
    z.SystemClock->PauseWatching(watched, count, kLivePollMilliseconds);
  }
  // The rotator is left where it is; the links close as the tracker goes.
}

}  // namespace zeq
