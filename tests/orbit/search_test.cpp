#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "orbit/search.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// One shipped satellite seen from a station, at hours after 0h UTC of 27 November 2026.
struct Scene {
  std::unique_ptr<State> z;
  double minimumStep;  // days

  Scene(const char* satellite, float lat, float lon) : z(test::MakeState()) {
    z->CurrentSatellite = test::AddSatellite(*z, test::ShippedElements(satellite));
    PrepareSatellites(*z);
    PrepareSatelliteEpoch(*z);
    test::SetHome(*z, lat, lon, 100);
    PrepareObservers(*z);
    test::SetInstant(*z, 2026, 11, 27, 0);
    minimumStep = z->Set.FindStepMinimum;
  }
  // Elevation at a time of day (days since 0h); leaves the current time there.
  float ElevationAt(double t) {
    z->Time.CurrentDayFraction = static_cast<float>(t);
    test::Observe(*z);
    return z->Look.Elevation;
  }
  // Sets the start instant for a search.
  void StartAt(double t) { ElevationAt(t); }
};

TEST(FindAos, StepLawAndTwoDayLimit) {
  // A geostationary satellite on the far side of the Earth never rises: the search
  // runs out of its two days, and where it stops shows the steps it took.
  struct Case {
    double firstStep;  // e^2 x FindStep at the start, days
    double floor;      // FindStepMinimum, days
    double stopsAfter; // days stepped when the search gives up
  };
  const Case cases[] = {
      {0.3, 1.0, 2.3},    // first step below the floor, then floored: 0.3 + 1 + 1
      {0.7, 1e-6, 2.1},   // square law throughout: 0.7 + 0.7 + 0.7
      {2.5, 1e-6, 2.5},   // one step past the limit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.firstStep << " " << c.floor);
    Scene s("ES'HAIL 2", 40, -90);
    const double t0 = 0.4;
    s.StartAt(t0);
    const double e0 = s.z->Look.Elevation;
    ASSERT_LT(e0, -0.3);
    s.z->Set.FindStep = static_cast<float>(c.firstStep / (e0 * e0));
    s.z->Set.FindStepMinimum = static_cast<float>(c.floor);
    EXPECT_EQ(FindAos(*s.z), -1);
    EXPECT_NEAR(s.z->Time.CurrentDayFraction - t0, c.stopsAfter, 1e-3);
  }
}

TEST(FindAosFindLos, StartOnTheHorizonReturnsTheStart) {
  Scene s("ISS", 40, -90);
  s.StartAt(0.25);
  s.z->Look.Elevation = 0;
  EXPECT_FLOAT_EQ(FindAos(*s.z), 6);
  EXPECT_FLOAT_EQ(FindLos(*s.z), 6);
  EXPECT_FLOAT_EQ(s.z->Time.CurrentDayFraction, 0.25f);
}

TEST(FindAosFindLos, GeostationarySatellite) {
  {
    Scene inView("ES'HAIL 2", 45, 20);  // south-east Europe sees it at about 38 degrees
    inView.StartAt(0.5);
    const double e = inView.z->Look.Elevation;
    EXPECT_NEAR(e / kDeg, 38, 3);
    EXPECT_FLOAT_EQ(FindAos(*inView.z), 12);
    // It never sets: the search stops just past the two days, within one step of
    // e^2 x FindStep, with the look angles of the last sample it took.
    EXPECT_EQ(FindLos(*inView.z), -1);
    EXPECT_GT(inView.z->Time.CurrentDayFraction, 2.5);
    EXPECT_LT(inView.z->Time.CurrentDayFraction, 2.5 + 1.01 * e * e * inView.z->Set.FindStep);
    EXPECT_GT(inView.z->Look.Elevation, 0);
  }
  {
    Scene outOfView("ES'HAIL 2", 40, -90);
    outOfView.StartAt(0.5);
    EXPECT_EQ(FindAos(*outOfView.z), -1);
  }
}

TEST(FindAos, LowOrbitOutOfReachNeverRises) {
  // The ISS (51.6 degrees) never comes above the horizon of 78 N; a set searched from
  // where the rise search gave up returns that instant, the satellite still being down.
  Scene s("ISS", 78, 15.6f);
  s.StartAt(0.3);
  EXPECT_EQ(FindAos(*s.z), -1);
  const float gaveUp = s.z->Time.CurrentDayFraction;
  EXPECT_GT(gaveUp, 2.3);
  EXPECT_LT(gaveUp, 2.3 + kPi * kPi / 4 * s.z->Set.FindStep);
  EXPECT_LT(s.z->Look.Elevation, 0);
  EXPECT_FLOAT_EQ(FindLos(*s.z), gaveUp * 24);
}

TEST(FindAos, RefinementFromTheLastSampleBelow) {
  // Near the horizon the coarse steps are the floor (0.5 min). A first sample above that
  // overshoots by the tolerance or more is refined once: back to the sample before it,
  // then forward in tenths of that step. So the refined rise lies within one floor step
  // before the coarse one, and a tenth of a step before it the satellite is still down.
  Scene s("ISS", 40, -90);
  int checked = 0;
  for (int k = 0; k < 30; ++k) {
    const double t0 = 0.037 * k;
    SCOPED_TRACE(t0);
    s.z->Set.FindAngleError = 10;  // any overshoot is within it: no refinement
    s.StartAt(t0);
    if (s.z->Look.Elevation >= 0) continue;
    const float coarse = FindAos(*s.z);
    ASSERT_GT(coarse, 0);
    const float overshoot = s.z->Look.Elevation;
    EXPECT_GE(overshoot, 0);
    EXPECT_LT(s.ElevationAt(coarse / 24.0 - s.minimumStep), 0);  // the sample before

    s.z->Set.FindAngleError = static_cast<float>(0.5 * kDeg);
    s.StartAt(t0);
    const float aos = FindAos(*s.z);
    EXPECT_FLOAT_EQ(aos, static_cast<float>(s.z->Time.CurrentDayFraction * 24.0));
    EXPECT_GE(s.z->Look.Elevation, 0);
    if (overshoot < s.z->Set.FindAngleError) {
      EXPECT_EQ(aos, coarse);
      continue;
    }
    const double fine = s.minimumStep / 10;
    EXPECT_LE(aos / 24.0, coarse / 24.0 + 1e-7);
    EXPECT_GT(aos / 24.0, coarse / 24.0 - s.minimumStep - 1e-7);
    EXPECT_LT(s.ElevationAt(aos / 24.0 - 1.01 * fine), 0);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(FindLos, HighPassesSetOnTime) {
  // Far above the horizon the square law steps past a whole pass; the refinement must
  // not do so again. Every ISS set over two days, seen from 52 N 5 E (passes up to
  // about 80 degrees), is found within 30 seconds of the true set.
  Scene s("ISS", 52, 5);
  double t = 0;
  int passes = 0;
  while (t < 2 && passes < 20) {
    s.StartAt(t);
    const float aos = FindAos(*s.z);
    ASSERT_GE(aos, 0);
    const float los = FindLos(*s.z);
    ASSERT_GT(los, aos);
    double trueSet = aos / 24.0;
    while (s.ElevationAt(trueSet) >= 0) trueSet += 1.0 / 86400;
    SCOPED_TRACE(testing::Message() << "pass rising at " << aos << " h");
    EXPECT_GE(los / 24.0, trueSet - 1.0 / 86400);
    EXPECT_LE(los / 24.0 - trueSet, 30.0 / 86400);
    t = los / 24.0 + 0.001;
    ++passes;
  }
  EXPECT_GE(passes, 8);
}

// Rise and set from many start instants, for a low, a medium and a highly eccentric orbit.
TEST(FindAosFindLos, PassPropertiesFromRandomStarts) {
  const char* names[] = {"ISS", "OSCAR 7", "PHASE 3B", "RADIO ROSTO"};
  std::srand(7);
  for (const char* name : names) {
    Scene s(name, 48.1f, 11.6f);
    for (int k = 0; k < 12; ++k) {
      const double t0 = std::rand() / static_cast<double>(RAND_MAX);
      SCOPED_TRACE(testing::Message() << name << " start " << t0);
      s.StartAt(t0);
      const bool up = s.z->Look.Elevation >= 0;
      const float aos = FindAos(*s.z);
      ASSERT_GE(aos, 0);
      const float los = FindLos(*s.z);
      ASSERT_GT(los, aos);
      // The search leaves the time and the look angles at the sample it returns.
      const float setFraction = s.z->Time.CurrentDayFraction;
      const LookAngles atSet = s.z->Look;
      EXPECT_FLOAT_EQ(los, static_cast<float>(setFraction * 24.0));
      s.ElevationAt(setFraction);
      EXPECT_EQ(0, std::memcmp(&atSet, &s.z->Look, sizeof atSet));
      const double rise = aos / 24.0, set = los / 24.0;
      EXPECT_LE(set - t0, 2.1);
      if (up) {
        EXPECT_FLOAT_EQ(aos, static_cast<float>(t0 * 24));
      } else {
        EXPECT_GE(s.ElevationAt(rise), 0);
        EXPECT_LT(s.ElevationAt(rise - s.minimumStep), 0);  // rising through the horizon
        // Down the whole time before the rise (within the search tolerance).
        for (double t = t0; t < rise - s.minimumStep; t += 20.0 / 86400) {
          ASSERT_LT(s.ElevationAt(t), s.z->Set.FindAngleError) << "at " << t;
        }
      }
      // The set is the first sample at or below the horizon: either a coarse sample within
      // the tolerance of it, or a refined one within a tenth of a coarse step of the set.
      EXPECT_LE(s.ElevationAt(set), 0);
      const bool withinTolerance = s.z->Look.Elevation > -s.z->Set.FindAngleError;
      double trueSet = rise;
      while (s.ElevationAt(trueSet) >= 0 && trueSet < set) trueSet += 5.0 / 86400;
      EXPECT_GT(trueSet, rise);
      EXPECT_LE(trueSet, set + 5.0 / 86400);
      if (!withinTolerance) {
        EXPECT_LE(set - trueSet, kPi * kPi / 4 * s.z->Set.FindStep / 10 + 5.0 / 86400);
      }
      // The next rise, searched from the set: down the whole time in between.
      s.StartAt(set);
      const float next = FindAos(*s.z);
      ASSERT_GT(next, los);
      for (double t = trueSet; t < next / 24.0 - s.minimumStep; t += 20.0 / 86400) {
        ASSERT_LT(s.ElevationAt(t), s.z->Set.FindAngleError) << "at " << t;
      }
    }
  }
}

std::string Printed(float hours, int16_t weekday) {
  auto z = test::MakeState();
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  PrintTimeOfDay(*z, hours, f, weekday);
  std::fclose(f);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

TEST(PrintTimeOfDay, WeekdayAndDurationForms) {
  struct Case {
    float hours;
    int16_t weekday;
    const char* text;
  };
  const Case cases[] = {
      {25.5f, 6, "      Sunday 01:30:00"},
      {25.5f, -1, "01:01:30:00"},
      {24.0f, -1, "01:00:00:00"},
      {24.0f, 3, "    Thursday 00:00:00"},
      {13.999f, 0, "      Sunday 13:59:56"},  // seconds truncated
      {13.999f, -1, "00:13:59:56"},
      {1.5f, -1, "00:01:30:00"},
      {0.2f, -1, "00:00:12:00"},
      {0, 2, "     Tuesday 00:00:00"},
      {49.25f, 5, "      Sunday 01:15:00"},
      {50.0f, -1, "02:02:00:00"},
      // Beyond two digits and below zero the parts print as printf prints them.
      {2450.5f, -1, "102:02:30:00"},
      {-0.5f, -1, "00:00:-30:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Printed(c.hours, c.weekday), c.text) << c.hours << " " << c.weekday;
  }
}

TEST(PrintTimeOfDay, ComputeOnlyFillsThePartsSilently) {
  auto z = test::MakeState();
  EXPECT_EQ(Printed(30.75f, kComputeOnly), "");
  PrintTimeOfDay(*z, 30.75f, stdout, kComputeOnly);
  EXPECT_EQ(z->Split.SplitDays, 1);
  EXPECT_EQ(z->Split.SplitHours, 6);
  EXPECT_EQ(z->Split.SplitMinutes, 45);
  EXPECT_EQ(z->Split.SplitSeconds, 0);
}

}  // namespace
}  // namespace zeq
