// zeq.ini: eleven lines of search tuning, switches and link parameters.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "data/loaders.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

// Eleven lines and their comments.
constexpr long long kMostSettingsBytes = 1 << 20;

// What one line holds: its numbers, their accepted range and how a refusal names it.
struct LineRule {
  int count;           // numbers at the start of the line; the rest is a comment
  bool integer;        // whole-word integers ("1.5" and "1e3" are not)
  double low, high;    // accepted range of every number, inclusive
  bool aboveLow;       // low itself is refused
  const char* wanted;  // completes " Line %d of %s must be "
};

// The search steps are bounded so that the rise/set search advances (a floor of
// 1e-30 minutes never moves the time) and ends in reasonable time; the switches fit a
// 16-bit integer; the link parameters go into logarithms, so they must be above 0,
// except the gains, which are decibels of either sign.
constexpr LineRule kRules[11] = {
    {1, false, 0.01, 1440, false, "from 0.01 to 1440 (minutes)"},
    {1, false, 0, 90, false, "from 0 to 90 (degrees)"},
    {1, false, 0.001, 1440, false, "from 0.001 to the step of line 1 (minutes)"},
    {1, true, -32768, 32767, false, "an integer from -32768 to 32767"},
    {1, true, -32768, 32767, false, "an integer from -32768 to 32767"},
    {1, true, -32768, 32767, false, "an integer from -32768 to 32767"},
    {2, false, 0, FLT_MAX, true, "above 0"},
    {2, false, 0, FLT_MAX, true, "above 0"},
    {2, false, -1000, 1000, false, "from -1000 to 1000 (dB)"},
    {2, false, 0, FLT_MAX, true, "above 0"},
    {1, false, 0, FLT_MAX, true, "above 0"},
};

[[noreturn]] void Refuse(const std::string& path, int lineNumber) {
  Fatal(" Line %d of %s must be %s\n", lineNumber, path.c_str(), kRules[lineNumber - 1].wanted);
}

// Reads the numbers at the start of a settings line and checks their range.
void ParseLine(const std::string& path, const char* line, int lineNumber, double* out) {
  const LineRule& rule = kRules[lineNumber - 1];
  const char* p = line;
  for (int i = 0; i < rule.count; ++i) {
    const char* end = nullptr;
    double v = 0;
    long whole = 0;
    const bool read = rule.integer ? ReadIntegerWord(p, &whole, &end) : ReadFloatWord(p, &v, &end);
    if (!read) Fatal(" Cant read line %d of %s\n", lineNumber, path.c_str());
    if (rule.integer) v = static_cast<double>(whole);
    if (!(v >= rule.low && v <= rule.high) || (rule.aboveLow && v == rule.low)) Refuse(path, lineNumber);
    out[i] = v;
    p = end;
  }
}

// Line 12, which may be missing or empty: the orbit model, by its first word without
// regard to case. Anything else there stops the run, naming the word.
void ReadOrbitModel(State& z, FILE* f, const std::string& path) {
  z.Set.Model = OrbitModel::Kepler;
  z.Set.ModelNamed = false;
  if (!ReadFileLine(f, z.InputLine, kLineRoom - 1)) return;
  const char* word = z.InputLine + std::strspn(z.InputLine, " \t");
  const int length = static_cast<int>(std::strcspn(word, " \t\r\n"));
  if (length == 0) return;
  const auto is = [&](const char* name) {
    return length == static_cast<int>(std::strlen(name)) && PrefixEqualNoCase(word, name, length);
  };
  if (is("sgp4")) {
    z.Set.Model = OrbitModel::Sgp4;
  } else if (!is("kepler")) {
    Fatal(" Line 12 of %s names the orbit model %s: it must be sgp4 or kepler\n", path.c_str(),
          Visible(word, static_cast<size_t>(length)).c_str());
  }
  z.Set.ModelNamed = true;
}

}  // namespace

void ReadSettings(State& z) {
  const std::string path = DataPath(z.Dirs, "zeq.ini");
  const DataFileOpen opened = OpenDataFile(z.Dirs, "zeq.ini", kMostSettingsBytes);
  // Met first on a machine without a data set: the second line says how to get one.
  if (!opened.file)
    Fatal(" Cant open %s: %s\n%s", path.c_str(), opened.why.c_str(), FirstSetUpHint().c_str());
  FILE* f = opened.file;
  FileCloser closer(f);

  Settings& s = z.Set;
  double values[11][2] = {};
  for (int line = 0; line < 11; ++line) {
    if (!ReadFileLine(f, z.InputLine, kLineRoom - 1))
      Fatal(" Cant read line %d of %s\n", line + 1, path.c_str());
    ParseLine(path, z.InputLine, line + 1, values[line]);
  }
  // The smallest step is compared with the step as the search holds them.
  if (static_cast<float>(values[2][0]) > static_cast<float>(values[0][0])) Refuse(path, 3);

  s.FindStep = static_cast<float>(static_cast<float>(values[0][0]) / 1440.0);
  s.FindAngleError = static_cast<float>(static_cast<float>(values[1][0]) / z.C.DegreesPerRadian);
  s.FindStepMinimum = static_cast<float>(static_cast<float>(values[2][0]) / 1440.0);
  s.PlotFlag = static_cast<int16_t>(values[3][0]);
  s.SignedAzimuth = static_cast<int16_t>(values[4][0]);
  s.GroundTrace = static_cast<int16_t>(values[5][0]);
  for (int i = 0; i < 2; ++i) {
    s.FrequencyPair[i] = static_cast<float>(values[6][i]);
    s.BandwidthPair[i] = static_cast<float>(values[7][i]);
    s.GainPair[i] = static_cast<float>(values[8][i]);
    s.NoiseTemperaturePair[i] = static_cast<float>(values[9][i]);
  }
  s.SignalReductionDb = static_cast<float>(10.0 * std::log10(static_cast<double>(static_cast<float>(values[10][0]))));
  ReadOrbitModel(z, f, path);
}

}  // namespace zeq
