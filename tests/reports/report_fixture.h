// Helpers of the stepped-report tests: data sets for the sandbox, the answers of the
// dialogues, and the report text taken apart into blocks and rows.
#pragma once

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/model.h"
#include "orbit/constants.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "tests/orbit/orbit_fixture.h"
#include "tests/support/harness.h"

namespace zeq::test {

// A settings file like kDefaultIni with the three switches given.
inline std::string Ini(int plotFlag, int signedAzimuth = 0, int groundTrace = 0) {
  return "10\n0.5\n0.5\n" + std::to_string(plotFlag) + "\n" + std::to_string(signedAzimuth) + "\n" +
         std::to_string(groundTrace) + "\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n";
}

// Element sets of the shipped file under short names: the set whose name line begins
// with `shipped`, named `name`.
inline std::string NamedSet(const std::string& shipped, const std::string& name) {
  std::istringstream in(AmateurElements());
  std::string title, l1, l2;
  while (std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2)) {
    if (title.compare(0, shipped.size(), shipped) == 0) return name + "\n" + l1 + "\n" + l2 + "\n";
  }
  std::abort();
}
inline std::string Iss() { return NamedSet("ISS (ZARYA)", "ISS"); }
inline std::string Ao10() { return NamedSet("PHASE 3B (AO-10)", "AO-10"); }

// Sets TZ for the life of the object.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) saved_ = old;
    setenv("TZ", tz, 1);
  }
  ~TimeZone() { had_ ? setenv("TZ", saved_.c_str(), 1) : unsetenv("TZ"); }

 private:
  bool had_ = false;
  std::string saved_;
};

// A state on the sandbox's streams and directories, ready for the report printers:
// constants and the kDefaultIni settings, ISS prepared as the current satellite, the
// home station "TEST" at 40 N 90 W prepared as the current location, and the grid
// point 27 November 2026 23:51 UTC.
inline State& ReportScene(Sandbox& box) {
  State& z = box.Prepare(UtcInstant(2026, 11, 27, 12, 0, 0));
  InitConstants(z);
  z.Set.FindStep = static_cast<float>(10.0 / 1440);
  z.Set.FindAngleError = static_cast<float>(0.5 / z.C.DegreesPerRadian);
  z.Set.FindStepMinimum = static_cast<float>(0.5 / 1440);
  z.Set.FrequencyPair[0] = 145.9f;
  z.Set.FrequencyPair[1] = 2401.0f;
  z.Set.BandwidthPair[0] = z.Set.BandwidthPair[1] = 1.0f;
  z.Set.NoiseTemperaturePair[0] = z.Set.NoiseTemperaturePair[1] = 290.0f;
  DeriveConstants(z);
  z.CurrentSatellite = AddSatellite(z, ShippedElements("ISS (ZARYA)"));
  std::snprintf(z.Current().Name, kNameRoom, "ISS");
  PrepareSatellites(z);
  SetHome(z, 40, -90, 200);
  std::snprintf(z.Qth[0].Name, sizeof z.Qth[0].Name, "TEST\n");
  PrepareObservers(z);
  PrepareSatelliteEpoch(z);
  ComputeAttitudeVector(z);
  z.Time.CurrentDayNumber = DayNumber(2026, 11, 27);
  z.Time.ClockHour = 23;
  z.Time.ClockMinute = 51;
  z.Time.CurrentDayFraction = static_cast<float>((23 + 51 / 60.0) / 24);
  z.Report.StartDayNumber = z.Time.CurrentDayNumber;
  z.Report.StepMinutes = 1;
  PropagateSatellite(z);
  ComputeLookAngles(z);
  return z;
}

// A prediction row split at its blanks: time, az, el, range, squint, Doppler, MA, mode,
// sunlight (" ECL " reads ECL, "  +  " reads +) and the S/N values that follow.
struct ReportRow {
  std::string text;
  std::vector<std::string> fields;
  const std::string& Time() const { return fields[0]; }
  double Number(int i) const { return std::atof(fields[i].c_str()); }
};
enum RowField { kTime, kAz, kEl, kRange, kSqnt, kDoppler, kMa, kMode, kSun, kFirstSn };

struct ReportBlock {
  std::vector<std::string> header;  // the 10 lines from the first rule to the last
  std::vector<ReportRow> rows;
  std::string Line(const char* label) const {
    for (const std::string& l : header)
      if (l.compare(4, std::strlen(label), label) == 0) return l;
    return "";
  }
};

// The blocks of a report: each begins with the rule line that opens a header (on the
// console the first one follows the last prompt on its line).
inline std::vector<ReportBlock> Blocks(const std::string& text) {
  const std::string rule = "    " + std::string(70, '-');
  std::vector<ReportBlock> blocks;
  std::istringstream in(text);
  std::string line;
  int headerLeft = 0;
  while (std::getline(in, line)) {
    if (headerLeft == 0 && line.size() >= rule.size() &&
        line.compare(line.size() - rule.size(), rule.size(), rule) == 0) {
      line = rule;
      blocks.emplace_back();
      headerLeft = 10;
    }
    if (headerLeft > 0) {
      blocks.back().header.push_back(line);
      --headerLeft;
      continue;
    }
    if (blocks.empty() || line.size() < 8 || line.compare(0, 4, "    ") != 0 || line[4] < '0' || line[4] > '9')
      continue;
    ReportRow row;
    row.text = line;
    std::istringstream words(line);
    for (std::string w; words >> w;) row.fields.push_back(w);
    blocks.back().rows.push_back(row);
  }
  return blocks;
}

// The lines of a text, without line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace zeq::test
