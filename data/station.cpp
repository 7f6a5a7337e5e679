// station.ini: one keyword per line with its values, blanks between words; lines that
// begin with '#' or ';' and blank lines are comments.
#include "data/station.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"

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
    if (!*p) break;
    const size_t n = std::strcspn(p, " \t");
    words.emplace_back(p, n);
    p += n;
  }
  return words;
}

bool Same(const std::string& word, const char* keyword) {
  return word.size() == std::strlen(keyword) && PrefixEqualNoCase(word.c_str(), keyword, static_cast<int>(word.size()));
}

// One line of the file, for its messages.
struct StationLine {
  const std::string& path;
  int number;
  bool* unread;
  // A line that cannot be read is reported and passed over.
  void PassOver() const {
    *unread = true;
  }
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
  if (w.size() == 3) return Number(w[1], low) && Number(w[2], high);
  if (w.size() != 2) return false;
  const char* text = w[1].c_str();
  const char* end = nullptr;
  if (!ReadDecimal(text, low, &end) || *end != '-') return false;
  return ReadWholeDecimal(end + 1, high);
}

void Link(const StationLine& at, const std::vector<std::string>& w, bool* on, Endpoint* where) {
  if (w.size() != 2) return at.PassOver();
  if (Same(w[1], "none") || Same(w[1], "off")) {
    *on = false;
    return;
  }
  Endpoint e;
  if (!ParseEndpoint(w[1].c_str(), &e)) at.MustBe("host:port (a port from 1 to 65535), or none");
  *on = true;
  *where = e;
}

constexpr double kLowestHz = 1.0e5, kHighestHz = 3.0e11;
constexpr const char* kFrequencyWanted = "a frequency from 100000 to 300000000000 (Hz), or doppler on or off";

void Frequency(const StationLine& at, const std::vector<std::string>& w, double* hz, bool* doppler) {
  if (w.size() == 3 && Same(w[1], "doppler")) {
    if (!Switch(w[2], doppler)) at.PassOver();
    return;
  }
  double v = 0;
  if (w.size() != 2 || !Number(w[1], &v)) return at.PassOver();
  if (!(v >= kLowestHz && v <= kHighestHz)) at.MustBe(kFrequencyWanted);
  *hz = v;
}

void ReadLine(const StationLine& at, const char* line, StationConfig& c) {
  const std::vector<std::string> w = Words(line);
  if (w.empty() || w[0][0] == '#' || w[0][0] == ';') return;
  const std::string& key = w[0];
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
  } else if (Same(key, "downlink")) {
    Frequency(at, w, &c.downlink, &c.downlinkDoppler);
  } else if (Same(key, "uplink")) {
    Frequency(at, w, &c.uplink, &c.uplinkDoppler);
  } else if (Same(key, "inverting")) {
    if (w.size() != 2 || !Switch(w[1], &c.inverting)) at.PassOver();
  } else if (Same(key, "offset")) {
    if (w.size() != 3 || !Number(w[2], &a) || w[1].size() >= kNameRoom) return at.PassOver();
    if (!(a >= -1.0e7 && a <= 1.0e7)) at.MustBe("a satellite name and an offset from -10000000 to 10000000 (Hz)");
    c.offsets.push_back({w[1], a});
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
  NoticeLimit notices(z.ConsoleOut, path);
  char line[kStationLineRoom + 1];
  int number = 0;
  bool hadEnd = false;
  int stored = 0;
  while (ReadFileLine(f, line, kStationLineRoom, &hadEnd, &stored)) {
    ++number;
    // An overlong line, or one with a NUL that would cut it short, is not read at all.
    bool unread = stored >= kStationLineRoom || std::strlen(line) != static_cast<size_t>(stored);
    if (!unread) ReadLine(StationLine{path, number, &unread}, line, c);
    if (unread && notices.Take())
      std::fprintf(z.ConsoleOut, " Line %d of %s not understood, passed over\n", number, path.c_str());
  }
  // A read that failed: nothing of it can be trusted either.
  if (std::ferror(f)) Fatal(" Cant read %s: %s\n", path.c_str(), SystemReason().c_str());
  notices.Finish();
}

double SatelliteOffset(const StationConfig& c, const char* name) {
  double hz = 0;
  for (const FrequencyOffset& o : c.offsets) {
    if (o.satellite.size() == std::strlen(name) &&
        PrefixEqualNoCase(name, o.satellite.c_str(), static_cast<int>(o.satellite.size())))
      hz = o.hz;
  }
  return hz;
}

}  // namespace zeq
