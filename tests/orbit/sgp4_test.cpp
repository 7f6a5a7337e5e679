#include "orbit/sgp4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zeq {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Days from 1950 January 0 to January 0 of `year` (every fourth year a leap year, as
// from 1901 to 2099).
double DaysTo(int year) { return 365.0 * (year - 1950) + std::floor((year - 1) / 4.0) - 487.0; }

// A number in columns first..last (1-based) of a line.
double Field(const std::string& line, int first, int last) {
  return std::strtod(line.substr(first - 1, last - first + 1).c_str(), nullptr);
}
// A field with an implied decimal point before its five digits, then the exponent's
// sign and digit: " 28098-4" is 0.28098e-4.
double ExponentField(const std::string& line, int first) {
  const std::string text = line.substr(first - 1, 8);
  const double mantissa = std::strtod(("0." + text.substr(1, 5)).c_str(), nullptr);
  const double value = mantissa * std::pow(10.0, std::strtod(text.substr(6, 2).c_str(), nullptr));
  return text[0] == '-' ? -value : value;
}

struct TestSet {
  std::string catalog;
  Sgp4Elements elements;
  double start, stop, step;  // minutes
};

std::vector<TestSet> ReadSets(const std::string& path) {
  std::ifstream in(path);
  std::vector<TestSet> sets;
  std::string line1, line2;
  while (std::getline(in, line1)) {
    if (line1.rfind("1 ", 0) != 0) continue;
    std::getline(in, line2);
    TestSet s;
    s.catalog = line1.substr(2, 5);
    const int yy = static_cast<int>(Field(line1, 19, 20));
    const int year = yy < 57 ? 2000 + yy : 1900 + yy;
    Sgp4Elements& e = s.elements;
    e.Epoch1950 = DaysTo(year) + Field(line1, 21, 32);
    e.Bstar = ExponentField(line1, 54);
    e.Inclination = Field(line2, 9, 16) * kDeg;
    e.Raan = Field(line2, 18, 25) * kDeg;
    e.Eccentricity = std::strtod(("0." + line2.substr(26, 7)).c_str(), nullptr);
    e.ArgPerigee = Field(line2, 35, 42) * kDeg;
    e.MeanAnomaly = Field(line2, 44, 51) * kDeg;
    e.MeanMotion = Field(line2, 53, 63);
    std::istringstream rest(line2.substr(69));
    rest >> s.start >> s.stop >> s.step;
    sets.push_back(s);
  }
  return sets;
}

// One expected line: the time and the state.
struct Expected {
  double t, r[3], v[3];
};

std::vector<std::vector<Expected>> ReadExpected(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<Expected>> blocks;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("xx") != std::string::npos) {
      blocks.emplace_back();
      continue;
    }
    std::istringstream words(line);
    Expected x;
    if (words >> x.t >> x.r[0] >> x.r[1] >> x.r[2] >> x.v[0] >> x.v[1] >> x.v[2]) blocks.back().push_back(x);
  }
  return blocks;
}

// The instants of the verification run: the epoch, then the start, then steps up to the
// stop, which comes last whether or not a step lands on it.
std::vector<double> RunTimes(const TestSet& s) {
  std::vector<double> times = {0.0};
  double t = s.start;
  if (std::fabs(t) > 1e-8) t -= s.step;
  while (t < s.stop) {
    t += s.step;
    if (t > s.stop) t = s.stop;
    times.push_back(t);
  }
  return times;
}

TEST(Sgp4, MatchesTheVerificationSuite) {
  const std::string dir = std::string(ZEQ_SOURCE_DIR) + "/tests/data/sgp4/";
  const std::vector<TestSet> sets = ReadSets(dir + "SGP4-VER.TLE");
  const std::vector<std::vector<Expected>> blocks = ReadExpected(dir + "tcppver.out");
  ASSERT_EQ(sets.size(), 33u);
  ASSERT_EQ(blocks.size(), sets.size());

  // The sets that fail, the fault and the instant (minutes) of their failing step. The
  // second run of 20413 (index 32) decays far from its epoch. 33334 fails at the epoch:
  // the verification run prints one line for it all the same, which is no state.
  struct Failure {
    Sgp4Fault fault;
    double at;
  };
  const std::map<size_t, Failure> failures = {
      {11, {Sgp4Fault::Eccentricity, 494.2028672}}, {22, {Sgp4Fault::Eccentricity, 1560.0}},
      {25, {Sgp4Fault::Decayed, 55.0}},             {26, {Sgp4Fault::Decayed, 440.0}},
      {29, {Sgp4Fault::SemiLatusRectum, 25.0}},     {30, {Sgp4Fault::PerturbedEccentricity, 0.0}},
      {32, {Sgp4Fault::Decayed, 1844345.0}},
  };
  int deep = 0, lines = 0;
  for (size_t i = 0; i < sets.size(); ++i) {
    const TestSet& s = sets[i];
    SCOPED_TRACE(s.catalog);
    Sgp4Record record;
    const Sgp4Fault initial = Sgp4Initialise(s.elements, record);
    deep += record.DeepSpace;
    const auto failure = failures.find(i);
    if (failure != failures.end() && failure->second.at == 0.0) {
      EXPECT_EQ(initial, failure->second.fault);
      EXPECT_EQ(blocks[i].size(), 1u);
      continue;
    }
    ASSERT_EQ(initial, Sgp4Fault::None);
    const std::vector<double> times = RunTimes(s);
    const std::vector<Expected>& expected = blocks[i];
    ASSERT_LE(expected.size(), times.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      const Expected& x = expected[k];
      ASSERT_NEAR(times[k], x.t, 1e-6);
      Sgp4State state;
      ASSERT_EQ(Sgp4Propagate(record, x.t, state), Sgp4Fault::None) << "at " << x.t;
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(state.Position[c], x.r[c], 1e-6) << "at " << x.t << " position " << c;
        EXPECT_NEAR(state.Velocity[c], x.v[c], 1e-7) << "at " << x.t << " velocity " << c;
      }
      ++lines;
    }
    if (failure == failures.end()) {
      EXPECT_EQ(expected.size(), times.size());
      continue;
    }
    // The run ends at the step after the last line printed, with the fault.
    ASSERT_LT(expected.size(), times.size());
    const double next = times[expected.size()];
    EXPECT_NEAR(next, failure->second.at, 1e-6);
    Sgp4State state;
    EXPECT_EQ(Sgp4Propagate(record, next, state), failure->second.fault) << "at " << next;
  }
  EXPECT_GT(deep, 10);  // the suite covers SDP4, both resonances among them
  EXPECT_GT(lines, 500);
}

TEST(Sgp4, PropagatesTheSameWhateverTheOrderOfInstants) {
  // A half-day resonant set (Molniya): the resonance integrator keeps its state between
  // calls, and walking back and forth must give what a fresh record gives.
  const std::string dir = std::string(ZEQ_SOURCE_DIR) + "/tests/data/sgp4/";
  for (const TestSet& s : ReadSets(dir + "SGP4-VER.TLE")) {
    Sgp4Record once;
    if (Sgp4Initialise(s.elements, once) != Sgp4Fault::None || once.Resonance == 0) continue;
    SCOPED_TRACE(s.catalog);
    for (double t : {5000.0, -3000.0, 2000.0, 7000.0}) {
      Sgp4Record fresh;
      Sgp4Initialise(s.elements, fresh);
      Sgp4State a, b;
      const Sgp4Fault fa = Sgp4Propagate(once, t, a);
      ASSERT_EQ(Sgp4Propagate(fresh, t, b), fa);
      if (fa != Sgp4Fault::None) continue;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(a.Position[c], b.Position[c]);
    }
  }
}

TEST(GreenwichMeanSiderealTime, KnownValues) {
  // J2000.0 (2000 January 1, 12h UT1): 280.46061837 degrees.
  EXPECT_NEAR(GreenwichMeanSiderealTime(2451545.0) / kDeg, 280.46061837, 1e-6);
  // 1992 August 20, 12h14m UT1 : 152.578787810 degrees.
  EXPECT_NEAR(GreenwichMeanSiderealTime(2448854.5 + (12 + 14 / 60.0) / 24) / kDeg, 152.578787810, 1e-5);
}

}  // namespace
}  // namespace zeq
