// The SGP4 model behind PropagateSatellite: the shared state it fills, and its faults.
#include "orbit/sgp4_satellite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "orbit/calendar.h"
#include "orbit/propagate.h"
#include "orbit/sgp4.h"
#include "platform/keyboard.h"
#include "sky/attitude.h"
#include "tests/orbit/orbit_fixture.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Sgp4Satellite, FillsTheStateFromTemeThroughSiderealTime) {
  for (const char* name : {"ISS", "PHASE 3B"}) {  // SGP4 and SDP4
    SCOPED_TRACE(name);
    auto kepler = test::MakeState();
    auto sgp4 = test::MakeState();
    sgp4->Set.Model = OrbitModel::Sgp4;
    for (State* z : {kepler.get(), sgp4.get()}) {
      z->CurrentSatellite = test::AddSatellite(*z, test::ShippedElements(name));
      z->Current().Bstar = 0.10559e-3;
      PrepareSatellites(*z);
      PrepareSatelliteEpoch(*z);
    }
    const Satellite& s = sgp4->Current();
    for (double hours : {-30.0, -0.5, 0.0, 7.25, 40.0}) {
      SCOPED_TRACE(hours);
      for (State* z : {kepler.get(), sgp4.get()}) {
        z->Time.CurrentDayNumber = s.EpochDayNumber;
        z->Time.CurrentDayFraction = static_cast<float>(s.EpochDay + hours / 24);
        PropagateSatellite(*z);
      }
      const SatState& k = kepler->Sat;
      const SatState& m = sgp4->Sat;
      // The model's own TEME state, and the Earth-fixed one through GMST.
      Sgp4Record record = sgp4->Sgp4;
      Sgp4State teme;
      const double minutes = ((static_cast<double>(sgp4->Time.CurrentDayNumber) - s.EpochDayNumber) +
                              (static_cast<double>(sgp4->Time.CurrentDayFraction) - s.EpochDay)) *
                             1440;
      ASSERT_EQ(Sgp4Propagate(record, minutes, teme), Sgp4Fault::None);
      const double julian = kJulianDate1950 + (static_cast<double>(sgp4->Time.CurrentDayNumber) -
                                               DayNumber(1950, 1, 0)) +
                            sgp4->Time.CurrentDayFraction;
      const double g = GreenwichMeanSiderealTime(julian);
      EXPECT_FLOAT_EQ(m.SatCelestial[0], static_cast<float>(teme.Position[0]));
      EXPECT_FLOAT_EQ(m.VelocityCelestial[2], static_cast<float>(teme.Velocity[2]));
      // Within the floats the state holds (7 digits).
      const double km = 1e-6 * m.SatDistance;
      EXPECT_NEAR(m.SatPosition[0], teme.Position[0] * std::cos(g) + teme.Position[1] * std::sin(g), km);
      EXPECT_NEAR(m.SatPosition[1], -teme.Position[0] * std::sin(g) + teme.Position[1] * std::cos(g), km);
      EXPECT_NEAR(m.SatVelocity[0], teme.Velocity[0] * std::cos(g) + teme.Velocity[1] * std::sin(g), 1e-6);
      EXPECT_NEAR(m.SatDistance, std::hypot(m.SatPosition[0], m.SatPosition[1], m.SatPosition[2]), km);
      EXPECT_NEAR(m.GreenwichHourAngle, g, 1e-6);
      // The counts the reports print follow the Keplerian model's conventions: the same
      // days since epoch and orbit number, the mean anomaly's sign before the perigee
      // that precedes the epoch, and sidereal time within a hundredth of a degree.
      EXPECT_FLOAT_EQ(m.DaysSinceEpoch, k.DaysSinceEpoch);
      EXPECT_EQ(m.OrbitNumber, k.OrbitNumber);
      EXPECT_NEAR(std::remainder(m.MeanAnomalyNow - k.MeanAnomalyNow, 2 * kPi), 0, 0.02);
      EXPECT_EQ(m.MeanAnomalyNow < 0, k.MeanAnomalyNow < 0);
      EXPECT_NEAR(std::remainder(m.GreenwichHourAngle - k.GreenwichHourAngle, 2 * kPi), 0, 1e-4);
      // The two models agree on where the satellite is within a hundredth of its distance.
      EXPECT_LT(std::hypot(m.SatPosition[0] - k.SatPosition[0], m.SatPosition[1] - k.SatPosition[1],
                           m.SatPosition[2] - k.SatPosition[2]),
                0.01 * m.SatDistance);
    }
  }
}

TEST(Sgp4Satellite, TheSunsPseudoSatelliteKeepsTheKeplerianModel) {
  // A "sun" set is no SGP4 element set: both models give it the same state.
  const test::Elements sun{"Sun (pseudo)", 2026, 320.5, 23.44f, 0, 0.0167f, 282.9f, 10.0f, 0.0027379, 0, 1};
  auto kepler = test::MakeState();
  auto sgp4 = test::MakeState();
  sgp4->Set.Model = OrbitModel::Sgp4;
  for (State* z : {kepler.get(), sgp4.get()}) {
    z->CurrentSatellite = test::AddSatellite(*z, sun);
    PrepareSatellites(*z);
    PrepareSatelliteEpoch(*z);
    test::SetInstant(*z, 2026, 11, 27, 6);
    PropagateSatellite(*z);
  }
  EXPECT_EQ(std::memcmp(&kepler->Sat, &sgp4->Sat, sizeof(SatState)), 0);
  EXPECT_EQ(sgp4->Sgp4Fault, 0);
}

TEST(Sgp4Satellite, AttitudeFramesFollowTheSgp4OrbitPlane) {
  // The spin-axis frames of j and J: under SGP4 the orbit normal is that of the
  // propagated state (r x v), a few days on; the Keplerian drift is near it but not it.
  auto z = test::MakeState();
  z->Set.Model = OrbitModel::Sgp4;
  z->CurrentSatellite = test::AddSatellite(*z, test::ShippedElements("ISS"));
  PrepareSatellites(*z);
  PrepareSatelliteEpoch(*z);
  const Satellite& s = z->Current();
  const double day = s.EpochDayNumber + 3;
  z->Time.CurrentDayNumber = static_cast<float>(day);
  z->Time.CurrentDayFraction = 0;
  PropagateSatellite(*z);
  const float(&r)[3] = z->Sat.SatCelestial;
  const float(&v)[3] = z->Sat.VelocityCelestial;
  const double h[3] = {static_cast<double>(r[1]) * v[2] - static_cast<double>(r[2]) * v[1],
                       static_cast<double>(r[2]) * v[0] - static_cast<double>(r[0]) * v[2],
                       static_cast<double>(r[0]) * v[1] - static_cast<double>(r[1]) * v[0]};
  const double hn = std::hypot(h[0], h[1], h[2]);
  auto angleToNormal = [&](const float(&plane)[3][3]) {
    const double c = (h[0] * plane[0][2] + h[1] * plane[1][2] + h[2] * plane[2][2]) / hn;
    return std::acos(std::fmin(1.0, c)) * 180 / kPi;
  };
  float sgp4Plane[3][3], keplerPlane[3][3];
  OrbitPlaneAt(*z, day, sgp4Plane);
  z->Set.Model = OrbitModel::Kepler;
  OrbitPlaneAt(*z, day, keplerPlane);
  EXPECT_LT(angleToNormal(sgp4Plane), 0.02);
  EXPECT_LT(angleToNormal(keplerPlane), 0.5);
  EXPECT_GT(angleToNormal(keplerPlane), angleToNormal(sgp4Plane));
}

TEST(Sgp4Satellite, AFaultIsToldOncePerSatelliteAndNoNumberPrinted) {
  // A set of the verification run that decays within an hour, beside ISS long before
  // its epoch (SGP4 has decayed it going backwards): the AOS/LOS table tells each once
  // and lists neither with a time; the live table shows no figures for them.
  test::Sandbox box;
  box.WriteStandardFiles("");
  box.Write("zeq.ini", std::string(test::kDefaultIni) + "SGP4\n");
  box.Write("mode.dat", test::ReadSourceFile("sample/zeq/mode.dat"));
  box.Write("nasa.dat",
            "ISS\n"
            "1 25544U 98067A   26329.13827942  .00005490  00000+0  10559-3 0  9998\n"
            "2 25544  51.6318 223.5847 0007441  62.8824 297.2922 15.49581740596707\n"
            "DECAYING\n"
            "1 28872U 05037B   05333.02012661  .25992681  00000-0  24476-3 0  1534\n"
            "2 28872  96.4736 157.9986 0303955 244.0492 110.6523 16.46015938 10708\n");
  const test::RunResult r = box.Run({"a"}, UtcInstant(2005, 12, 1, 12, 0, 0));
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "        Sat       AOS            LOS\n"
            " SGP4 gives no position of ISS at 2005-12-01 12:00:00 UTC: decayed\n"
            "          ISS Rise/Set Time > 2 Days from now!!\n"
            " SGP4 gives no position of DECAYING at 2005-12-01 12:00:00 UTC: mean eccentricity out of range\n"
            "     DECAYING Rise/Set Time > 2 Days from now!!\n");
  // The live table of all satellites gives their rows the reason instead of figures.
  ScriptedKeyboard keys(1);
  const test::RunResult live = box.Run({"R"}, UtcInstant(2005, 12, 1, 12, 0, 0), "", &keys);
  ASSERT_EQ(live.status, 0) << live.out;
  EXPECT_NE(live.out.find("\n  no position from SGP4: decayed                                      ISS\n"),
            std::string::npos)
      << live.out;
  EXPECT_NE(live.out.find("\n  no position from SGP4: mean eccentricity out of range          DECAYING\n"),
            std::string::npos)
      << live.out;
  // The eclipse list over the whole orbit has no step for it; the live mutual view and
  // the station control's display say why.
  const std::time_t later = UtcInstant(2005, 12, 1, 12, 0, 0);
  const test::RunResult eclipses = box.Run({"E", "DECAYING"}, later, "\n\n1\n10\n\n");
  ASSERT_EQ(eclipses.status, 0) << eclipses.out;
  EXPECT_NE(eclipses.out.find(" No eclipses found during the time interval!!\n"), std::string::npos) << eclipses.out;
  ScriptedKeyboard quit(0, std::string(40, ' ') + "q");
  const test::RunResult mutual = box.Run({"M", "DECAYING"}, later, "", &quit);
  ASSERT_EQ(mutual.status, 0) << mutual.out;
  EXPECT_NE(mutual.out.find(" Real Time Mutual for: DECAYING  no position from SGP4: mean eccentricity out of range\n"),
            std::string::npos)
      << mutual.out;
  box.Write("station.ini", "rotator none\nradio none\n");
  ScriptedKeyboard once(1);
  const test::RunResult track = box.Run({"t", "DECAYING"}, later, "", &once);
  ASSERT_EQ(track.status, 0) << track.out;
  EXPECT_NE(track.out.find("\n  no position from SGP4: mean eccentricity out of range          DECAYING\n"),
            std::string::npos)
      << track.out;
}

}  // namespace
}  // namespace zeq
