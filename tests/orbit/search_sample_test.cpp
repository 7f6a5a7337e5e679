// The search samples compute the position and the elevation alone: the values must be
// those of the whole propagation and look angles, bit for bit, or the searches (and
// every table built on them) would move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "orbit/observer.h"
#include "orbit/propagate.h"
#include "orbit/search.h"
#include "tests/orbit/orbit_fixture.h"
#include "tests/orbit/reference_search.h"

namespace zeq {
namespace {

// Each random instant is computed twice on one state, first by the light pair of calls and then by
// the whole pair.
TEST(SearchSample, PositionAndElevationEqualTheWholeComputation) {
  auto z = test::MakeState();
  for (const char* name : {"ISS", "PHASE 3B", "ES'HAIL", "OSCAR 7", "RS-44", "GREENCUBE"})
    test::AddSatellite(*z, test::ShippedElements(name));
  PrepareSatellites(*z);
  test::SetHome(*z, 78.0f, 15.6f, 10);
  PrepareObservers(*z);
  std::mt19937 random(7);
  // The searches add their steps to the day fraction without carrying into the day number, so
  // fractions well past 1 have to agree too.
  std::uniform_real_distribution<float> fraction(0, 2.5f);
  std::uniform_int_distribution<int> day(0, 400);
  int compared = 0;
  for (int16_t i = 0; i <= z->SatelliteLast; ++i) {
    z->CurrentSatellite = i;
    PrepareSatelliteEpoch(*z);
    for (int k = 0; k < 3000; ++k) {
      z->Time.CurrentDayNumber = DayNumber(2026, 1, 1) + static_cast<float>(day(random));
      z->Time.CurrentDayFraction = fraction(random);
      PropagatePosition(*z);
      ComputeElevation(*z);
      // Copies are needed here: the whole computation below overwrites the same Sat and Look.
      const SatState part = z->Sat;
      const LookAngles partLook = z->Look;
      PropagateSatellite(*z);
      ComputeLookAngles(*z);
      ASSERT_EQ(0, std::memcmp(part.SatPosition, z->Sat.SatPosition, sizeof part.SatPosition)) << z->Current().Name;
      ASSERT_EQ(0, std::memcmp(part.SatCelestial, z->Sat.SatCelestial, sizeof part.SatCelestial));
      ASSERT_EQ(part.SatDistance, z->Sat.SatDistance);
      ASSERT_EQ(part.MeanAnomalyNow, z->Sat.MeanAnomalyNow);
      ASSERT_EQ(partLook.Elevation, z->Look.Elevation) << z->Current().Name;
      ASSERT_EQ(partLook.Range, z->Look.Range);
      ++compared;
    }
  }
  // Catches a loop that covered fewer satellites than the six names, which would otherwise pass
  // unnoticed.
  EXPECT_EQ(compared, 6 * 3000);
}

}  // namespace
}  // namespace zeq

namespace zeq {
namespace {

TEST(SearchSample, SearchesFindWhatWholeSamplesFind) {
  // Step settings (minutes) that put the floor zone at 3, 13 and 40 degrees.
  const double settings[][2] = {{10, 0.5}, {60, 0.1}, {1, 0.5}};
  for (const auto& setting : settings) {
    for (const char* name : {"ISS", "PHASE 3B", "OSCAR 7", "RS-44"}) {
      for (float lat : {0.0f, 52.0f, 78.0f}) {
        auto z = test::MakeState();
        // Minutes to days. With 10 and 0.5 the square law meets the floor where e * e * 10 = 0.5,
        // at e = 0.224 rad or about 13 degrees.
        z->Set.FindStep = static_cast<float>(setting[0] / 1440);
        z->Set.FindStepMinimum = static_cast<float>(setting[1] / 1440);
        z->CurrentSatellite = test::AddSatellite(*z, test::ShippedElements(name));
        PrepareSatellites(*z);
        PrepareSatelliteEpoch(*z);
        test::SetHome(*z, lat, 10, 100);
        PrepareObservers(*z);
        test::SetInstant(*z, 2026, 11, 27, 0);
        for (float t0 = 0.01f; t0 < 1.5f; t0 += 0.173f) {
          SCOPED_TRACE(testing::Message() << name << " " << lat << " " << setting[0] << " " << t0);
          // A search begins from the elevation and day fraction held in the state, and the
          // reference run leaves both at its last sample, so they are put back before FindAos
          // runs.
          auto start = [&] {
            z->Time.CurrentDayFraction = t0;
            test::Observe(*z);
          };
          start();
          const float aos = test::ReferenceCrossing(*z, [](float e) { return e >= 0; });
          // The set search carries on from the rise sample. Without a rise, the 0 is only a filler
          // that is never compared.
          const float los = aos >= 0 ? test::ReferenceCrossing(*z, [](float e) { return e <= 0; }) : 0;
          const LookAngles atSet = z->Look;
          start();
          // Exact equality, -1 included: both searches must also give up on the same starts.
          ASSERT_EQ(FindAos(*z), aos);
          if (aos < 0) continue;
          // No restart in between, since FindLos has to continue from where FindAos stopped, as
          // the reference did.
          ASSERT_EQ(FindLos(*z), los);
          ASSERT_EQ(0, std::memcmp(&atSet, &z->Look, sizeof atSet)) << "the look angles of the sample returned";
        }
      }
    }
  }
}

}  // namespace
}  // namespace zeq
