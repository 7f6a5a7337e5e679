// The horizon bound lets a search give up at once on a satellite that cannot cross the
// horizon within the span. It must never hide a crossing: every search with the bound
// must return what stepping through every sample returns.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "orbit/horizon_bound.h"
#include "orbit/search.h"
#include "tests/orbit/orbit_fixture.h"
#include "tests/orbit/reference_search.h"

namespace zeq {
namespace {

constexpr double kSpanDays = 2.0;

// Synthetic element sets (file units) beside the shipped ones.
const test::Elements kMolniya{"MOLNIYA", 2026, 320.5f, 63.4f, 100.0f, 0.72f, 270.0f, 10.0f, 2.006f, 0, 1000};
const test::Elements kEquatorialLeo{"EQUATORIAL", 2026, 320.5f, 6.0f, 50.0f, 0.001f, 0, 0, 14.8f, 0, 1000};
const test::Elements kPolarLeo{"POLAR", 2026, 320.5f, 98.0f, 200.0f, 0.0012f, 90.0f, 30.0f, 14.3f, 0, 1000};

// One satellite seen from one station, at 27 November 2026.
struct Scene {
  std::unique_ptr<State> z;
  Scene(const test::Elements& elements, float lat, float lon, OrbitModel model = OrbitModel::Kepler)
      : z(test::MakeState()) {
    z->Set.Model = model;
    z->CurrentSatellite = test::AddSatellite(*z, elements);
    PrepareSatellites(*z);
    PrepareSatelliteEpoch(*z);
    test::SetHome(*z, lat, lon, 100);
    PrepareObservers(*z);
    test::SetInstant(*z, 2026, 11, 27, 0);
  }
  void StartAt(float t) {
    z->Time.CurrentDayFraction = t;
    test::Observe(*z);
  }
  // FindAos, then FindLos from the rise as the AOS/LOS table runs them (after a rise
  // search that found nothing the set search only restates where it gave up, which the
  // callers do not use: 0 stands for it), and FindLos from the start.
  struct Results {
    float aos, losAfterAos, los;
  };
  Results Search(float t, SearchBound bound) {
    Results r{};
    StartAt(t);
    r.aos = FindAos(*z, bound);
    r.losAfterAos = FindLos(*z, bound);
    if (r.aos < 0) r.losAfterAos = 0;
    StartAt(t);
    r.los = FindLos(*z, bound);
    return r;
  }
};

// Every start of a scene gives the same rise and set with the bound as without; returns
// how many of the searches the bound ended at once.
int ExpectSameAsStepping(Scene& s, const std::vector<float>& starts) {
  int bounded = 0;
  for (float t : starts) {
    SCOPED_TRACE(testing::Message() << "start " << t);
    s.StartAt(t);
    bounded += StaysBelowHorizon(*s.z, kSpanDays) + StaysAboveHorizon(*s.z, kSpanDays);
    const auto stepped = s.Search(t, SearchBound::Skipped);
    const auto quick = s.Search(t, SearchBound::Used);
    EXPECT_EQ(quick.aos, stepped.aos);
    EXPECT_EQ(quick.losAfterAos, stepped.losAfterAos);
    EXPECT_EQ(quick.los, stepped.los);
  }
  return bounded;
}

TEST(HorizonBound, SameResultsAsSteppingForEveryOrbitClassAndLatitude) {
  struct Case {
    const char* name;
    test::Elements elements;
    float lat, lon;
    bool expectBounded;  // the bound ends at least one search at once
  };
  const test::Elements geo = test::ShippedElements("ES'HAIL 2");  // near 26 E
  const test::Elements iss = test::ShippedElements("ISS");
  const Case cases[] = {
      {"geo in view, equator", geo, 0, 30, true},
      {"geo far side, equator", geo, 0, -150, true},
      {"geo in view, 52 N", geo, 52, 5, true},
      {"geo far side, 52 N", geo, 52, -120, true},
      {"geo low in view, 78 N", geo, 78, 15.6f, true},
      {"geo far side, 78 N", geo, 78, -100, true},
      {"molniya, equator", kMolniya, 0, 30, false},
      {"molniya, 52 N", kMolniya, 52, 5, false},
      {"molniya, 78 N", kMolniya, 78, 15.6f, false},
      {"iss, equator", iss, 0, 30, false},
      {"iss, 52 N", iss, 52, 5, false},
      {"iss, 78 N", iss, 78, 15.6f, true},  // never above 72 degrees of latitude in view
      {"equatorial, equator", kEquatorialLeo, 0, 30, false},
      {"equatorial, 52 N", kEquatorialLeo, 52, 5, true},
      {"equatorial, 78 N", kEquatorialLeo, 78, 15.6f, true},
      {"polar, equator", kPolarLeo, 0, 30, false},
      {"polar, 52 N", kPolarLeo, 52, 5, false},
      {"polar, 78 N", kPolarLeo, 78, 15.6f, false},
  };
  std::vector<float> starts;
  for (int k = 0; k < 24; ++k) starts.push_back(0.0137f + k * 0.1371f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s(c.elements, c.lat, c.lon);
    const int bounded = ExpectSameAsStepping(s, starts);
    if (c.expectBounded) {
      EXPECT_GT(bounded, 0);
    } else {
      EXPECT_EQ(bounded, 0);
    }
  }
}

TEST(HorizonBound, GeostationaryAllAroundTheEdgeOfItsFootprint) {
  // Stations every 5 degrees of longitude at three latitudes: many lie close to the
  // edge of the footprint, where the bound's margins decide.
  const test::Elements geo = test::ShippedElements("ES'HAIL 2");
  int bounded = 0;
  for (float lat : {0.0f, 52.0f, 78.0f, -60.0f}) {
    for (int lon = -180; lon < 180; lon += 5) {
      SCOPED_TRACE(testing::Message() << lat << " " << lon);
      Scene s(geo, lat, static_cast<float>(lon));
      bounded += ExpectSameAsStepping(s, {0.3f});
    }
  }
  EXPECT_GT(bounded, 150);  // most stations see it always or never
}

TEST(HorizonBound, DriftingNearSynchronousOrbits) {
  // Orbits near a day's period, eccentric and inclined, drift in longitude: the band of
  // longitudes they can reach is where the bound is most easily wrong.
  std::mt19937 random(2026);
  std::uniform_real_distribution<float> motion(0.93f, 1.07f), ecc(0, 0.25f), inc(0, 25.0f), angle(0, 360.0f),
      lat(-80, 80), lon(-180, 180), start(0, 1), epoch(300, 330);
  std::string names[120];
  int bounded = 0;
  for (int k = 0; k < 120; ++k) {
    names[k] = "DRIFT " + std::to_string(k);
    const test::Elements e{names[k].c_str(), 2026, epoch(random), inc(random), angle(random), ecc(random),
                           angle(random), angle(random), motion(random), 0, 100};
    SCOPED_TRACE(names[k]);
    Scene s(e, lat(random), lon(random));
    bounded += ExpectSameAsStepping(s, {start(random)});
  }
  EXPECT_GT(bounded, 20);
}

TEST(HorizonBound, NoBoundForOrbitsThatSweepTheSky) {
  // A low orbit from its own latitudes, a Molniya orbit from anywhere: the bound must
  // leave them to the stepping.
  for (float lat : {0.0f, 52.0f, 78.0f}) {
    for (const test::Elements& e : {kMolniya, kPolarLeo}) {
      Scene s(e, lat, 10);
      for (float t : {0.1f, 0.6f}) {
        s.StartAt(t);
        EXPECT_FALSE(StaysBelowHorizon(*s.z, kSpanDays)) << e.name << " " << lat;
        EXPECT_FALSE(StaysAboveHorizon(*s.z, kSpanDays)) << e.name << " " << lat;
      }
    }
  }
}

TEST(HorizonBound, NotUsedUnderSgp4) {
  // The bound knows the Keplerian orbit only: under SGP4 every search steps through its
  // samples, with the bound asked for or not, and finds what whole samples find, also
  // where the Keplerian model's bound ends searches at once (geostationary, far north).
  const test::Elements geo = test::ShippedElements("ES'HAIL 2");
  const test::Elements iss = test::ShippedElements("ISS");
  const struct {
    const test::Elements& elements;
    float lat, lon;
  } cases[] = {{geo, 0, 30}, {geo, 52, -120}, {iss, 52, 5}, {iss, 78, 15.6f}, {kMolniya, 52, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.elements.name << " " << c.lat);
    Scene s(c.elements, c.lat, c.lon, OrbitModel::Sgp4);
    for (float t : {0.0137f, 0.61f, 1.3f}) {
      s.StartAt(t);
      const float aos = test::ReferenceCrossing(*s.z, [](float e) { return e >= 0; });
      const float los = aos >= 0 ? test::ReferenceCrossing(*s.z, [](float e) { return e <= 0; }) : 0;
      s.StartAt(t);
      const float setFromStart = test::ReferenceCrossing(*s.z, [](float e) { return e <= 0; });
      for (SearchBound bound : {SearchBound::Used, SearchBound::Skipped}) {
        const auto r = s.Search(t, bound);
        EXPECT_EQ(r.aos, aos);
        EXPECT_EQ(r.losAfterAos, los);
        EXPECT_EQ(r.los, setFromStart);
      }
    }
  }
}

}  // namespace
}  // namespace zeq
