// A hand-built state for the geometry tests: constants, search settings, one station
// and satellites from literal elements or from the shipped two-line sets.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "data/model.h"
#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "tests/support/harness.h"

namespace zeq::test {

// Elements in the units of the element files (degrees, revolutions per day).
struct Elements {
  const char* name;
  double epochYear;
  double epochDay;
  float inclination;
  float raan;
  float eccentricity;
  float argOfPerigee;
  float meanAnomaly;
  double meanMotion;
  float decayRate;
  float epochRev;
};

// Constants derived, search settings of 10 min step, 0.5 deg tolerance, 0.5 min floor.
inline std::unique_ptr<State> MakeState(int16_t signedAzimuth = 0) {
  auto z = std::make_unique<State>();
  InitConstants(*z);
  z->Set.FindStep = static_cast<float>(10.0 / 1440);
  z->Set.FindAngleError = static_cast<float>(0.5 / z->C.DegreesPerRadian);
  z->Set.FindStepMinimum = static_cast<float>(0.5 / 1440);
  z->Set.SignedAzimuth = signedAzimuth;
  DeriveConstants(*z);
  return z;
}

// Appends a satellite as the element readers leave it (default mode row, 145 MHz).
inline int16_t AddSatellite(State& z, const Elements& e) {
  const int16_t i = ++z.SatelliteLast;
  Satellite& s = z.SatelliteTable[i];
  s = Satellite{};
  std::snprintf(s.Name, sizeof s.Name, "%s", e.name);
  s.EpochYear = e.epochYear;
  s.EpochDay = e.epochDay;
  s.Inclination = e.inclination;
  s.Raan = e.raan;
  s.Eccentricity = e.eccentricity;
  s.ArgOfPerigee = e.argOfPerigee;
  s.MeanAnomaly = e.meanAnomaly;
  s.MeanMotion = e.meanMotion;
  s.DecayRate = e.decayRate;
  s.EpochRev = e.epochRev;
  s.BeaconFrequency = 145000000.0;
  ModeEntry& row = z.Modes[i][0];
  row.PhaseStart = 0;
  row.PhaseEnd = 256;
  std::snprintf(row.ModeName, sizeof row.ModeName, "---");
  return i;
}

// Elements of the named set in tests/data/amateur.tle (name lines are matched by prefix).
inline Elements ShippedElements(const std::string& name) {
  static std::string names[64];
  static int used = 0;
  std::istringstream in(AmateurElements());
  std::string title, l1, l2;
  while (std::getline(in, title) && std::getline(in, l1) && std::getline(in, l2)) {
    if (title.compare(0, name.size(), name) != 0) continue;
    auto num = [](const std::string& line, size_t pos, size_t len) {
      return static_cast<float>(std::atof(line.substr(pos, len).c_str()));
    };
    const int yy = std::atoi(l1.substr(18, 2).c_str());
    std::string& kept = names[used++ % 64];
    kept = name;
    Elements e{};
    e.name = kept.c_str();
    e.epochYear = static_cast<float>(yy < 57 ? 2000 + yy : 1900 + yy);
    e.epochDay = std::atof(l1.substr(20, 12).c_str());
    e.decayRate = num(l1, 33, 10);
    e.inclination = num(l2, 8, 8);
    e.raan = num(l2, 17, 8);
    e.eccentricity = static_cast<float>(std::atof(("0." + l2.substr(26, 7)).c_str()));
    e.argOfPerigee = num(l2, 34, 8);
    e.meanAnomaly = num(l2, 43, 8);
    e.meanMotion = std::atof(l2.substr(52, 11).c_str());
    e.epochRev = num(l2, 63, 5);
    return e;
  }
  std::abort();
}

// The home station in file units (degrees, metres); PrepareObservers converts it.
inline void SetHome(State& z, float latitude, float longitude, float altitude) {
  QthLocation& q = z.Qth[0];
  q = QthLocation{};
  q.Latitude = latitude;
  q.Longitude = longitude;
  q.Altitude = altitude;
  z.QthLast = 0;
  z.CurrentQth = 0;
}

// The current instant as a UTC date and hours of that day.
inline void SetInstant(State& z, int year, int month, int day, double hours) {
  z.Time.CurrentDayNumber = DayNumber(static_cast<float>(year), static_cast<float>(month), static_cast<float>(day));
  z.Time.CurrentDayFraction = static_cast<float>(hours / 24.0);
}

// Propagates the current satellite and computes its look angles from CurrentQth.
inline void Observe(State& z) {
  PropagateSatellite(z);
  ComputeLookAngles(z);
}

}  // namespace zeq::test
