// mode.dat: beacon frequency, attitude and transponder schedule per satellite.
#include <cstdio>
#include <cstring>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"

namespace zeq {

namespace {

// The last satellite whose whole name begins the block's name, or -1.
int MatchBlock(const State& z, const char* blockName) {
  int match = -1;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    const char* name = z.SatelliteTable[i].Name;
    if (PrefixEqualNoCase(blockName, name, static_cast<int>(std::strlen(name)))) match = i;
  }
  return match;
}

void ReadBeaconLine(State& z, int sat, const char* line) {
  float beacon = 0, alon = 0, alat = 0;
  std::sscanf(line, "%f%f%f", &beacon, &alon, &alat);
  Satellite& s = z.SatelliteTable[sat];
  s.BeaconFrequency = static_cast<float>(beacon * 1000000.0);
  s.AttitudeLon = static_cast<float>(alon / (180.0 / z.C.Pi));
  s.AttitudeLat = static_cast<float>(alat / (180.0 / z.C.Pi));
  s.AttitudeKnown = (alon != 0 || alat != 0) ? 1 : 0;
}

void ReadModeLine(State& z, int sat, const char* line) {
  Satellite& s = z.SatelliteTable[sat];
  if (s.ModeCount + 1 > kMaxModes) Fatal(" Too many modes specified for %s\n", s.Name);
  int start = 0, end = 0;
  char name[4] = {};
  std::sscanf(line, "%3d%3d%3s", &start, &end, name);
  ModeEntry& row = z.Modes[sat][s.ModeCount];
  row.PhaseStart = static_cast<int16_t>(start);
  row.PhaseEnd = static_cast<int16_t>(end);
  std::snprintf(row.ModeName, sizeof row.ModeName, "%s", name);
  ++s.ModeCount;
}

}  // namespace

void LoadModes(State& z) {
  FILE* f = OpenDataFile(z.Dirs, "mode.dat", "r");
  if (!f) {
    std::fprintf(z.ConsoleOut, " %s not found......use default data\n", DataPath(z.Dirs, "mode.dat").c_str());
    return;
  }
  FileCloser closer(f);
  int sat = -1;
  bool blockStart = true;
  while (ReadFileLine(f, z.InputLine, kLineRoom - 1)) {
    if (PrefixEqualNoCase(z.InputLine, "satellite:", 10)) {
      char blockName[kLineRoom] = {};
      std::sscanf(z.InputLine, "%*s%79s", blockName);
      sat = MatchBlock(z, blockName);
      blockStart = true;
      continue;
    }
    if (sat < 0) continue;
    if (blockStart) {
      ReadBeaconLine(z, sat, z.InputLine);
      blockStart = false;
    } else if (!IsBlank(z.InputLine)) {
      ReadModeLine(z, sat, z.InputLine);
    }
  }
}

}  // namespace zeq
