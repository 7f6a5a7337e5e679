#include "reports/station_plan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "data/console.h"
#include "data/home_station.h"
#include "data/loaders.h"
#include "orbit/constants.h"
#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "platform/clock.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

// A path of true azimuths from `from` to `to` (degrees, the short or the long way as
// `step` says) at a fixed elevation profile: up to `top` in the middle.
std::vector<Pointing> Path(double from, double step, int seconds, double top = 40) {
  std::vector<Pointing> path;
  for (int i = 0; i < seconds; ++i) {
    double az = std::fmod(from + step * i, 360.0);
    if (az < 0) az += 360;
    const double el = top * std::sin(M_PI * i / (seconds - 1));
    path.push_back({az, el});
  }
  return path;
}

struct PathCase {
  const char* name;
  RotatorLimits limits;
  double from, step;
  int seconds;
  bool flipped, crossesStop;
  double first, last;  // the rotator's planned azimuths at AOS and LOS
};

TEST(PlanPath, NeverCrossesTheStopWhenTheRangeAllows) {
  const PathCase cases[] = {
      // 300 -> 60 through north.
      {"NorthOn0To360", {0, 360, 0, 90}, 300, 0.5, 241, false, true, 300, 60},
      {"NorthOn0To450", {0, 450, 0, 90}, 300, 0.5, 241, false, false, 300, 420},
      {"NorthOnSigned", {-180, 180, 0, 90}, 300, 0.5, 241, false, false, -60, 60},
      // 60 -> 300 through north, westward.
      {"WestwardNorthOn0To450", {0, 450, 0, 90}, 60, -0.5, 241, false, false, 420, 300},
      // 100 -> 250 through south: the stop of a -180..180 rotator.
      {"SouthOn0To360", {0, 360, 0, 90}, 100, 0.5, 301, false, false, 100, 250},
      {"SouthOnSigned", {-180, 180, 0, 90}, 100, 0.5, 301, false, true, 100, -110},
      // A rotator that turns over flies the crossing flipped, on the other side.
      {"NorthOn0To360Flipped", {0, 360, 0, 180}, 300, 0.5, 241, true, false, 120, 240},
      {"SouthOnSignedFlipped", {-180, 180, 0, 180}, 100, 0.5, 301, true, false, -80, 70},
      // Wide limits: the shift that keeps the path nearest the middle of the range.
      {"NorthOnTheDummysRange", {-180, 450, 0, 90}, 300, 0.5, 241, false, false, -60, 60},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Pointing> path = Path(c.from, c.step, c.seconds);
    const PassPlan plan = PlanPath(path, c.limits);
    ASSERT_TRUE(plan.valid);
    ASSERT_EQ(plan.azimuth.size(), path.size());
    EXPECT_EQ(plan.flipped, c.flipped);
    EXPECT_EQ(plan.crossesStop, c.crossesStop);
    EXPECT_NEAR(plan.azimuth.front(), c.first, 1e-6);
    EXPECT_NEAR(plan.azimuth.back(), c.last, 1e-6);
    for (size_t i = 0; i < path.size(); ++i) {
      EXPECT_GE(plan.azimuth[i], c.limits.minAzimuth);
      EXPECT_LE(plan.azimuth[i], c.limits.maxAzimuth);
      // Off the stop the path never jumps; round the stop it jumps once by a turn.
      if (i > 0 && !c.crossesStop) {
        ASSERT_LT(std::fabs(plan.azimuth[i] - plan.azimuth[i - 1]), 1) << i;
      }
      // Every planned point points where the satellite is.
      const std::time_t t = static_cast<std::time_t>(i);
      const Pointing p = RotatorPointing(plan, c.limits, t, path[i]);
      EXPECT_NEAR(p.azimuth, plan.azimuth[i], 1e-9);
      EXPECT_NEAR(p.elevation, c.flipped ? 180 - path[i].elevation : path[i].elevation, 1e-9);
    }
    const Pointing park = ParkBeforeAos(plan, c.limits);
    EXPECT_NEAR(park.azimuth, c.first, 1e-6) << "the park is on the side the plan starts from";
    EXPECT_EQ(park.elevation, c.flipped ? 180 : 0);
  }
}

TEST(Doppler, DownlinkFallsAndUplinkRisesAsTheRangeGrows) {
  // Approaching at 5 km/s: the downlink is heard higher, the uplink sent lower.
  EXPECT_NEAR(DownlinkAtGround(145.8e6, -5.0), 145.8e6 * (1 + 5.0 / 299792), 1e-3);
  EXPECT_NEAR(DownlinkAtGround(145.8e6, -5.0) - 145.8e6, 2431.7, 0.1);
  EXPECT_NEAR(UplinkAtGround(435.0e6, -5.0) - 435.0e6, -7255.0, 0.1);
  EXPECT_NEAR(DownlinkAtGround(145.8e6, 5.0) - 145.8e6, -2431.7, 0.1);
  EXPECT_NEAR(UplinkAtGround(435.0e6, 5.0) - 435.0e6, 7255.0, 0.1);
  EXPECT_EQ(DownlinkAtGround(145.8e6, 0), 145.8e6);
}

TEST(DialChange, OnlyBeyondTheStep) {
  EXPECT_EQ(DialChange(145802000, 145800000, 10), 2000);
  EXPECT_EQ(DialChange(145799000, 145800000, 10), -1000);
  EXPECT_EQ(DialChange(145800010, 145800000, 10), 0) << "within the step: the radio's own rounding";
  EXPECT_EQ(DialChange(145800000, 145800000, 10), 0);
}

TEST(MovedBeyond, EitherAxisByTheDeadband) {
  EXPECT_FALSE(MovedBeyond({100, 10}, {100.4, 10.4}, 0.5));
  EXPECT_TRUE(MovedBeyond({100, 10}, {100.5, 10}, 0.5));
  EXPECT_TRUE(MovedBeyond({100, 10}, {100, 9.4}, 0.5));
}

TEST(CommandTexts, DecimalPointWhateverTheLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  bool comma = false;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      comma = true;
      break;
    }
  EXPECT_EQ(PositionCommand({174.456, 0.0}), "P 174.46 0.00");
  EXPECT_EQ(PositionCommand({-60.004, 89.996}), "P -60.00 90.00");
  EXPECT_EQ(PositionCommand({-0.001, 0}), "P 0.00 0.00") << "no minus zero";
  EXPECT_EQ(FrequencyCommand('F', 145802765.4), "F 145802765");
  EXPECT_EQ(FrequencyCommand('I', 434991749.5), "I 434991750");
  double v = 0;
  EXPECT_TRUE(ReadReplyNumber("-180.000000", &v));
  EXPECT_EQ(v, -180);
  EXPECT_TRUE(ReadReplyNumber("145802765", &v));
  EXPECT_FALSE(ReadReplyNumber("174,46", &v));
  EXPECT_FALSE(ReadReplyNumber("RPRT -1", &v));
  std::setlocale(LC_ALL, saved.c_str());
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma: checked in the C locale only";
}

TEST(LimitsFromDump, TakesUsableLimitsOnly) {
  RotatorLimits l;
  EXPECT_TRUE(LimitsFromDump({"1", "1", "min_az=-180.000000", "max_az=450.000000", "min_el=0.000000",
                              "max_el=90.000000", "south_zero=0", "rot_type=AzEl", "done"},
                             &l));
  EXPECT_EQ(l.minAzimuth, -180);
  EXPECT_EQ(l.maxAzimuth, 450);
  EXPECT_EQ(l.maxElevation, 90);
  RotatorLimits kept;
  EXPECT_FALSE(LimitsFromDump({"min_az=0", "max_az=450"}, &kept)) << "elevation missing";
  EXPECT_FALSE(LimitsFromDump({"min_az=0", "max_az=300", "min_el=0", "max_el=90"}, &kept)) << "part of the horizon";
  EXPECT_FALSE(LimitsFromDump({"min_az=0", "max_az=360", "min_el=0", "max_el=nan"}, &kept));
  EXPECT_EQ(kept.maxAzimuth, 360);
}

// station.ini's limits against the daemon's: within them they hold; beyond them the
// narrower (never a range short of a whole turn).
TEST(NarrowerLimits, StationFileWithinTheDaemonOrTheNarrower) {
  struct Case {
    const char* name;
    RotatorLimits ini;
    bool azimuth, elevation;
    RotatorLimits daemon, planned;
    bool beyond;
  } cases[] = {
      {"NothingGiven", {0, 360, 0, 90}, false, false, {-180, 450, 0, 90}, {-180, 450, 0, 90}, false},
      {"Within", {0, 360, 0, 90}, true, true, {-180, 450, 0, 90}, {0, 360, 0, 90}, false},
      {"TurnsOverOnANinetyDegreeRotator", {0, 360, 0, 180}, true, true, {-180, 450, 0, 90}, {0, 360, 0, 90}, true},
      {"OverlapTheDaemonLacks", {0, 450, 0, 90}, true, false, {-180, 180, 0, 90}, {-180, 180, 0, 90}, true},
      {"CommonPartAWholeTurn", {-180, 450, 0, 90}, true, false, {0, 450, -5, 90}, {0, 450, -5, 90}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool beyond = !c.beyond;
    const RotatorLimits l = NarrowerLimits(c.ini, c.azimuth, c.elevation, c.daemon, &beyond);
    EXPECT_EQ(beyond, c.beyond);
    EXPECT_EQ(l.minAzimuth, c.planned.minAzimuth);
    EXPECT_EQ(l.maxAzimuth, c.planned.maxAzimuth);
    EXPECT_EQ(l.minElevation, c.planned.minElevation);
    EXPECT_EQ(l.maxElevation, c.planned.maxElevation);
  }
}

// The pass search on the sample station and its mask, against the live values second
// by second.
TEST(FindMaskPass, BoundsAreTheSecondsAboveTheMask) {
  test::Sandbox box;
  for (const char* name : {"zeq.ini", "myqth.dat", "nasa.dat", "mode.dat"})
    box.Write(name, test::ReadSourceFile(std::string("sample/zeq/") + name));
  State& z = box.Prepare(0);
  InitConstants(z);
  ReadSettings(z);
  DeriveConstants(z);
  ReadHomeStationFile(z);
  LoadElementSets(z);
  PrepareSatellites(z);
  LoadModes(z);
  std::snprintf(z.SatelliteNameInput, sizeof z.SatelliteNameInput, "ISS");
  MatchSatelliteName(z);
  PrepareObservers(z);
  const std::time_t from = UtcInstant(2026, 11, 26, 11, 0, 0);
  const MaskPass p = FindMaskPass(z, from, kPassSearchSeconds);
  ASSERT_TRUE(p.found);
  EXPECT_EQ(p.aos, UtcInstant(2026, 11, 26, 12, 0, 57));
  EXPECT_EQ(p.los, UtcInstant(2026, 11, 26, 12, 7, 19));
  EXPECT_FALSE(LiveAtSecond(z, p.aos - 1).aboveMask);
  EXPECT_FALSE(LiveAtSecond(z, p.los).aboveMask);
  double highest = 0;
  for (std::time_t t = p.aos; t < p.los; ++t) {
    const LiveValues v = LiveAtSecond(z, t);
    ASSERT_TRUE(v.aboveMask) << t;
    highest = std::max(highest, v.elevation);
  }
  EXPECT_DOUBLE_EQ(p.maxElevation, highest);
  // From inside the pass: the same pass.
  const MaskPass inside = FindMaskPass(z, p.aos + 100, kPassSearchSeconds);
  EXPECT_EQ(inside.aos, p.aos);
  EXPECT_EQ(inside.los, p.los);
  // The geometric rise comes before the rise above the mask.
  EXPECT_GT(LiveAtSecond(z, p.aos - 20).elevation, 0);
}

}  // namespace
}  // namespace zeq
