// station.ini: one keyword per line with its values, blanks between words; a word that
// begins with '#' or ';' begins a comment to the end of the line, on any line. A line
// that cannot be read stops the run before the display, naming the line: a setting
// that silently took its default would drive the station wrongly.
#include "data/station.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "data/satellite_names.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

constexpr int kStationLineRoom = 255;
// A few dozen lines, with room for comments.
constexpr long long kMostStationBytes = 1 << 20;

std::vector<std::string> Words(const char* line) {
  std::vector<std::string> words;
  const char* p = line;
  for (;;) {
    p += std::strspn(p, " \t");
    if (!*p || *p == '#' || *p == ';') break;
    const size_t n = std::strcspn(p, " \t");
    words.emplace_back(p, n);
    p += n;
  }
  return words;
}

// The lengths must agree because the prefix test covers only word.size() characters: without that,
// "rot" would match "rotator".
bool Same(const std::string& word, const char* keyword) {
  return word.size() == std::strlen(keyword) && PrefixEqualNoCase(word.c_str(), keyword, static_cast<int>(word.size()));
}

// One line of the file, for its messages.
struct StationLine {
  const std::string& path;
  int number;
  [[noreturn]] void PassOver() const { Fatal(" Line %d of %s not understood\n", number, path.c_str()); }
  [[noreturn]] void MustBe(const char* wanted) const {
    Fatal(" Line %d of %s must be %s\n", number, path.c_str(), wanted);
  }
};

bool Number(const std::string& word, double* value) { return ReadWholeDecimal(word.c_str(), value); }

// "on"/"yes" or "off"/"no".
bool Switch(const std::string& word, bool* value) {
  if (Same(word, "on") || Same(word, "yes")) {
    *value = true;
    return true;
  }
  if (Same(word, "off") || Same(word, "no")) {
    *value = false;
    return true;
  }
  return false;
}

// "MIN-MAX" in one word ("-180-180", "0-450") or two words.
bool AzimuthRange(const std::vector<std::string>& w, double* low, double* high) {
  // "azimuth 0 - 450" has four words and is refused.
  if (w.size() == 3) return Number(w[1], low) && Number(w[2], high);
  if (w.size() != 2) return false;
  const char* text = w[1].c_str();
  const char* end = nullptr;
  // In "-180-180" the first number ends at the second '-', which is the separator; what follows
  // it, "180", is the maximum.
  if (!ReadDecimal(text, low, &end) || *end != '-') return false;
  return ReadWholeDecimal(end + 1, high);
}

// "none" (or "off"): a daemon, an uplink or a tone that is not there.
bool None(const std::string& word) { return Same(word, "none") || Same(word, "off"); }

void Link(const StationLine& at, const std::vector<std::string>& w, bool* on, Endpoint* where) {
  if (w.size() != 2) at.MustBe("host:port (a port from 1 to 65535), or none");
  if (None(w[1])) {
    *on = false;
    return;
  }
  Endpoint e;
  if (!ParseEndpoint(w[1].c_str(), &e)) at.MustBe("host:port (a port from 1 to 65535), or none");
  *on = true;
  *where = e;
}

constexpr double kLowestHz = 1.0e5, kHighestHz = 3.0e11;
constexpr const char* kFrequencyWanted = "a frequency from 100000 to 300000000000 (Hz), doppler on or off, or mode M";
constexpr const char* kUplinkWanted =
    "a frequency from 100000 to 300000000000 (Hz), doppler on or off, mode M, or none";

// "LOW-HIGH" in Hz.
bool Band(const std::string& word, double* low, double* high) {
  const char* end = nullptr;
  if (!ReadDecimal(word.c_str(), low, &end) || *end != '-') return false;
  return ReadWholeDecimal(end + 1, high);
}

// The modes a radio daemon takes, as it spells them.
constexpr const char* kModes[] = {"USB", "LSB", "CW", "CWR", "AM", "FM", "FMN", "WFM",
                                  "RTTY", "RTTYR", "PKTUSB", "PKTLSB", "PKTFM", "DSB"};
constexpr const char* kVfos[] = {"VFOA", "VFOB", "Main", "Sub", "MainA", "MainB", "SubA", "SubB"};

// The spelling of `word` in `names` (compared without regard to case), or "".
template <size_t N>
std::string Named(const std::string& word, const char* const (&names)[N]) {
  for (const char* n : names)
    if (Same(word, n)) return n;
  return "";
}

void Frequency(const StationLine& at, const std::vector<std::string>& w, double* hz, bool* doppler,
               std::string* mode, const char* wanted = kFrequencyWanted) {
  if (w.size() == 3 && Same(w[1], "doppler")) {
    if (!Switch(w[2], doppler)) at.PassOver();
    return;
  }
  if (w.size() == 3 && Same(w[1], "mode")) {
    *mode = Named(w[2], kModes);
    if (mode->empty()) at.MustBe("a mode: USB, LSB, CW, CWR, AM, FM, FMN, WFM, RTTY, RTTYR, PKTUSB, PKTLSB, PKTFM or DSB");
    return;
  }
  double v = 0;
  if (w.size() != 2 || !Number(w[1], &v)) return at.PassOver();
  if (!(v >= kLowestHz && v <= kHighestHz)) at.MustBe(wanted);
  *hz = v;
}

// A satellite name of words first..last-1, one blank apart, or a name in double quotes;
// empty when there is none.
std::string NameOfWords(const std::vector<std::string>& w, size_t first, size_t last) {
  std::string name;
  for (size_t i = first; i < last; ++i) {
    if (i > first) name += ' ';
    name += w[i];
  }
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  return name.find('"') == std::string::npos ? name : std::string();
}

// The keywords of a transponder, in a satellite's section or before the first one.
bool TransponderLine(const StationLine& at, const std::vector<std::string>& w, Transponder& t) {
  const std::string& key = w[0];
  double a = 0;
  if (Same(key, "downlink")) {
    Frequency(at, w, &t.downlink, &t.downlinkDoppler, &t.downlinkMode);
    if (w.size() == 2) t.downlinkHere = true;
  } else if (Same(key, "uplink")) {
    // "uplink none" takes away an uplink that the lines before the first section give.
    if (w.size() == 2 && None(w[1])) {
      t.uplink = 0;
      t.noUplink = true;
    } else {
      Frequency(at, w, &t.uplink, &t.uplinkDoppler, &t.uplinkMode, kUplinkWanted);
      if (w.size() == 2) t.noUplink = false;
    }
    if (w.size() == 2) t.uplinkHere = true;
  } else if (Same(key, "inverting")) {
    if (w.size() != 2 || !Switch(w[1], &t.inverting)) at.PassOver();
  } else if (Same(key, "passband")) {
    double d0 = 0, d1 = 0, u0 = 0, u1 = 0;
    if (w.size() != 3 || !Band(w[1], &d0, &d1) || !Band(w[2], &u0, &u1)) at.PassOver();
    const bool fits = d0 >= kLowestHz && u0 >= kLowestHz && d1 <= kHighestHz && u1 <= kHighestHz && d0 < d1 && u0 < u1;
    if (!fits) at.MustBe("two bands DLOW-DHIGH ULOW-UHIGH, each LOW below HIGH, from 100000 to 300000000000 (Hz)");
    t.passbandGiven = true;
    t.passbandHere = true;
    t.downLow = d0;
    t.downHigh = d1;
    t.upLow = u0;
    t.upHigh = u1;
  } else if (Same(key, "ctcss")) {
    // "ctcss none" takes away a tone that the lines before the first section give.
    if (w.size() == 2 && None(w[1])) {
      t.ctcss = 0;
      return true;
    }
    if (w.size() != 2 || !Number(w[1], &a)) at.PassOver();
    if (!(a >= 670 && a <= 2541 && a == static_cast<int>(a)))
      at.MustBe("a CTCSS tone in tenths of Hz, from 670 to 2541 (670: 67.0 Hz), or none");
    t.ctcss = static_cast<int>(a);
  } else {
    return false;
  }
  return true;
}

// A "[NAME]" line: true with the name (trimmed), when the line is one.
bool SectionLine(const StationLine& at, const char* line, std::string* name) {
  const char* p = line + std::strspn(line, " \t");
  if (*p != '[') return false;
  const char* close = std::strchr(p, ']');
  if (!close) at.PassOver();
  const std::vector<std::string> rest = Words(close + 1);
  if (!rest.empty()) at.PassOver();
  std::string inner(p + 1, close);
  const size_t first = inner.find_first_not_of(" \t");
  const size_t last = inner.find_last_not_of(" \t");
  if (first == std::string::npos) at.PassOver();
  *name = inner.substr(first, last - first + 1);
  if (name->size() >= kNameRoom) at.PassOver();
  return true;
}

void ReadLine(const StationLine& at, const char* line, StationConfig& c) {
  std::string section;
  if (SectionLine(at, line, &section)) {
    c.sections.push_back({section, at.number, c.link});
    Transponder& t = c.sections.back().link;
    t.downlinkHere = t.uplinkHere = t.passbandHere = false;
    return;
  }
  const std::vector<std::string> w = Words(line);
  if (w.empty()) return;
  const std::string& key = w[0];
  if (Same(key, "uplink") && w.size() == 3 && Same(w[1], "radio")) {
    // A radio of its own for the uplink, through a second daemon.
    if (!c.sections.empty()) at.MustBe("before the first [satellite] section");
    Endpoint e;
    if (!ParseEndpoint(w[2].c_str(), &e) || c.radioSetup == RadioSetup::Vfo)
      at.MustBe("host:port (a port from 1 to 65535) of the uplink radio, and no vfo pair");
    c.radioSetup = RadioSetup::TwoRadios;
    c.uplinkRadio = e;
    return;
  }
  if (TransponderLine(at, w, c.sections.empty() ? c.link : c.sections.back().link)) return;
  // The rest is the station's, before the first section.
  if (!c.sections.empty()) {
    const bool known = Same(key, "rotator") || Same(key, "radio") || Same(key, "azimuth") || Same(key, "elevation") ||
                       Same(key, "deadband") || Same(key, "step") || Same(key, "offset") || Same(key, "park") ||
                       Same(key, "schedule") || Same(key, "vfo");
    if (known) at.MustBe("before the first [satellite] section");
    at.PassOver();
  }
  double a = 0, b = 0;
  if (Same(key, "rotator")) {
    Link(at, w, &c.rotatorOn, &c.rotator);
  } else if (Same(key, "radio")) {
    Link(at, w, &c.radioOn, &c.radio);
  } else if (Same(key, "azimuth")) {
    if (!AzimuthRange(w, &a, &b)) return at.PassOver();
    if (!(a >= -180 && a <= 0) || !(b >= a + 360 && b <= 540))
      at.MustBe("an azimuth range MIN-MAX, MIN from -180 to 0 and MAX from MIN+360 to 540 (degrees)");
    c.azimuthGiven = true;
    c.minAzimuth = a;
    c.maxAzimuth = b;
  } else if (Same(key, "elevation")) {
    if (w.size() != 2 || !Number(w[1], &a)) return at.PassOver();
    if (!(a >= 90 && a <= 180)) at.MustBe("an elevation maximum from 90 to 180 (degrees)");
    c.elevationGiven = true;
    c.maxElevation = a;
  } else if (Same(key, "deadband")) {
    if (w.size() != 2 || !Number(w[1], &a)) return at.PassOver();
    if (!(a >= 0 && a <= 10)) at.MustBe("a deadband from 0 to 10 (degrees)");
    c.deadband = a;
  } else if (Same(key, "step")) {
    if (w.size() != 2 || !Number(w[1], &a)) return at.PassOver();
    if (!(a >= 1 && a <= 100000)) at.MustBe("a frequency step from 1 to 100000 (Hz)");
    c.step = a;
  } else if (Same(key, "vfo")) {
    // One radio in the daemon's VFO mode: the downlink's VFO, then the uplink's.
    const std::string down = w.size() == 3 ? Named(w[1], kVfos) : std::string();
    const std::string up = w.size() == 3 ? Named(w[2], kVfos) : std::string();
    if (down.empty() || up.empty() || down == up || c.radioSetup == RadioSetup::TwoRadios)
      at.MustBe("two VFOs of VFOA, VFOB, Main, Sub, MainA, MainB, SubA, SubB, and no uplink radio");
    c.radioSetup = RadioSetup::Vfo;
    c.downlinkVfo = down;
    c.uplinkVfo = up;
  } else if (Same(key, "offset")) {
    const std::string name = w.size() >= 3 ? NameOfWords(w, 1, w.size() - 1) : std::string();
    if (name.empty() || !Number(w.back(), &a) || name.size() >= kNameRoom) return at.PassOver();
    if (!(a >= -1.0e7 && a <= 1.0e7)) at.MustBe("a satellite name and an offset from -10000000 to 10000000 (Hz)");
    c.offsets.push_back({name, a, at.number});
  } else if (Same(key, "schedule")) {
    const std::string name = w.size() >= 3 ? NameOfWords(w, 2, w.size()) : std::string();
    if (name.empty() || !Number(w[1], &a) || name.size() >= kNameRoom) return at.PassOver();
    if (!(a >= 1 && a <= 99 && a == static_cast<int>(a)))
      at.MustBe("a priority from 1 to 99 and a satellite name");
    c.schedule.push_back({name, static_cast<int>(a), at.number});
  } else if (Same(key, "park")) {
    if (w.size() != 3 || !Number(w[1], &a) || !Number(w[2], &b)) return at.PassOver();
    if (!(a >= -180 && a <= 540) || !(b >= 0 && b <= 180))
      at.MustBe("a park azimuth from -180 to 540 and elevation from 0 to 180 (degrees)");
    c.parkGiven = true;
    c.parkAzimuth = a;
    c.parkElevation = b;
  } else {
    at.PassOver();
  }
}

// A passband gives the frequencies not given: the downlink at the middle of its band,
// the uplink where the transponder maps the downlink (from the top of the uplink band
// down when it inverts). A section's own passband also replaces the frequencies the
// section took from the lines before the first section (an FM satellite's uplink
// there is not this transponder's), and gives an uplink where those lines said
// "uplink none"; the section's own "uplink none" holds against any passband.
void ApplyPassband(Transponder& t) {
  if (!t.passbandGiven) return;
  const bool keepDown = t.downlink != 0 && (t.downlinkHere || !t.passbandHere);
  const bool keepUp = (t.uplink != 0 || t.noUplink) && (t.uplinkHere || !t.passbandHere);
  if (!keepDown) t.downlink = std::round((t.downLow + t.downHigh) / 2);
  if (!keepUp) t.noUplink = false;
  // A downlink given outside its band maps to the nearer end of the uplink band.
  const double into = std::clamp(t.downlink - t.downLow, 0.0, t.upHigh - t.upLow);
  if (!keepUp) t.uplink = t.inverting ? t.upHigh - into : t.upLow + into;
}

}  // namespace

void LoadStation(State& z, StationConfig& c) {
  c = StationConfig{};
  const std::string path = DataPath(z.Dirs, "station.ini");
  const DataFileOpen opened = OpenDataFile(z.Dirs, "station.ini", kMostStationBytes);
  if (opened.missing) return;
  // A directory, a FIFO or a device in its place: nothing of it can be trusted, and the
  // standard daemons must not be driven in its stead.
  if (!opened.file) Fatal(" Cant read %s: %s\n", path.c_str(), opened.why.c_str());
  FILE* f = opened.file;
  FileCloser closer(f);
  c.fileRead = true;
  char line[kStationLineRoom + 1];
  int number = 0;
  bool hadEnd = false;
  int stored = 0;
  while (ReadFileLine(f, line, kStationLineRoom, &hadEnd, &stored)) {
    ++number;
    const StationLine at{path, number};
    // An overlong line, or one with a NUL that would cut it short, is not read at all.
    if (stored >= kStationLineRoom || std::strlen(line) != static_cast<size_t>(stored)) at.PassOver();
    ReadLine(at, line, c);
  }
  // A read that failed: nothing of it can be trusted either.
  if (std::ferror(f)) Fatal(" Cant read %s: %s\n", path.c_str(), SystemReason().c_str());
  ApplyPassband(c.link);
  for (SatelliteSection& section : c.sections) ApplyPassband(section.link);
}

const Transponder& TransponderOf(const State& z, const StationConfig& c, int satellite) {
  const Transponder* found = &c.link;
  for (const SatelliteSection& section : c.sections)
    if (SatelliteByName(z, section.satellite.c_str()) == satellite) found = &section.link;
  return *found;
}

double SatelliteOffset(const State& z, const StationConfig& c, int satellite) {
  double hz = 0;
  for (const FrequencyOffset& o : c.offsets)
    if (SatelliteByName(z, o.satellite.c_str()) == satellite) hz = o.hz;
  return hz;
}

std::vector<std::string> StationNameNotices(const State& z, const StationConfig& c) {
  std::vector<std::pair<int, std::string>> named;
  for (const FrequencyOffset& o : c.offsets) named.push_back({o.line, o.satellite});
  for (const ScheduleEntry& e : c.schedule) named.push_back({e.line, e.satellite});
  for (const SatelliteSection& section : c.sections) named.push_back({section.line, section.satellite});
  std::sort(named.begin(), named.end());
  std::vector<std::string> notices;
  for (const auto& [line, name] : named) {
    const int found = SatelliteByName(z, name.c_str());
    if (found >= 0) continue;
    notices.push_back("station.ini line " + std::to_string(line) + ": " + Visible(name.c_str()) +
                      (found == kSeveralSatellites ? " fits several satellites" : " names no satellite"));
  }
  return notices;
}

}  // namespace zeq
