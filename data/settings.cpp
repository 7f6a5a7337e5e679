// zeq.ini: eleven lines of search tuning, switches and link parameters.
#include <cmath>
#include <cstdio>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "data/console.h"

namespace zeq {

namespace {

// Reads `count` decimal numbers from the start of a settings line.
void ParseNumbers(const State& z, const char* line, int lineNumber, float* out, int count) {
  const char* p = line;
  for (int i = 0; i < count; ++i) {
    const char* end = nullptr;
    const double v = ParseDecimal(p, &end);
    if (end == p) Fatal(" Cant read line %d of %s\n", lineNumber, DataPath(z.Dirs, "zeq.ini").c_str());
    out[i] = static_cast<float>(v);
    p = end;
  }
}

void RequirePositive(const State& z, float value, int lineNumber) {
  if (!(value > 0))
    Fatal(" Line %d of %s must be above 0\n", lineNumber, DataPath(z.Dirs, "zeq.ini").c_str());
}

}  // namespace

void ReadSettings(State& z) {
  const std::string path = DataPath(z.Dirs, "zeq.ini");
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) Fatal(" Cant open %s\n", path.c_str());
  FileCloser closer(f);

  Settings& s = z.Set;
  float values[11][2] = {};
  static constexpr int kCounts[11] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1};
  for (int line = 0; line < 11; ++line) {
    if (!ReadFileLine(f, z.InputLine, kLineRoom - 1))
      Fatal(" Cant read line %d of %s\n", line + 1, path.c_str());
    ParseNumbers(z, z.InputLine, line + 1, values[line], kCounts[line]);
  }
  RequirePositive(z, values[0][0], 1);
  RequirePositive(z, values[2][0], 3);
  RequirePositive(z, values[10][0], 11);

  s.FindStep = static_cast<float>(values[0][0] / 1440.0);
  s.FindAngleError = static_cast<float>(static_cast<double>(values[1][0]) / z.C.DegreesPerRadian);
  s.FindStepMinimum = static_cast<float>(values[2][0] / 1440.0);
  s.PlotFlag = static_cast<int16_t>(values[3][0]);
  s.SignedAzimuth = static_cast<int16_t>(values[4][0]);
  s.GroundTrace = static_cast<int16_t>(values[5][0]);
  for (int i = 0; i < 2; ++i) {
    s.FrequencyPair[i] = values[6][i];
    s.BandwidthPair[i] = values[7][i];
    s.GainPair[i] = values[8][i];
    s.NoiseTemperaturePair[i] = values[9][i];
  }
  s.SignalReductionDb = static_cast<float>(10.0 * std::log10(static_cast<double>(values[10][0])));
}

}  // namespace zeq
