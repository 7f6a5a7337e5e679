// Commands p and t with zeq.ini choosing SGP4, against an independent SGP4 propagation
// of the same element sets (the reference files of tests/data/sgp4/, written by
// make_peer_reference.py there): the plot rows of a day and the rotator and radio
// commands of a pass, from the sample station.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "reports/station_plan.h"
#include "shell/startup.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/daemons.h"

namespace zeq {
namespace {

using test::Sandbox;

const std::string kReference = std::string(ZEQ_SOURCE_DIR) + "/tests/data/sgp4/";

// The sample station, its element sets and modes, with `ini` as zeq.ini.
void WriteSample(Sandbox& box, const std::string& ini) {
  for (const char* name : {"myqth.dat", "nasa.dat", "mode.dat"})
    box.Write(name, test::ReadSourceFile(std::string("sample/zeq/") + name));
  box.Write("zeq.ini", ini);
}

// The shorter way round the circle: 359.9 and 0.1 differ by 359.8, which gives 0.2. The fmod lets
// an azimuth past 360 match its equal below it, as 386 and 26 do.
double AngleApart(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

struct PeerPoint {
  double azimuth, elevation, latitude, longitude, height;
};

TEST(Sgp4Peer, PlotRowsOfADayAgree) {
  // The peer's points by satellite and minute of 2026-11-27.
  std::map<std::string, std::map<int, PeerPoint>> peer;
  std::ifstream in(kReference + "peer_plot.txt");
  std::string name;
  int minute = 0;
  PeerPoint p{};
  while (in >> name >> minute >> p.azimuth >> p.elevation >> p.latitude >> p.longitude >> p.height)
    peer[name][minute] = p;
  // Also catches a missing or unreadable reference file, which would leave the map empty.
  ASSERT_EQ(peer.size(), 2u);

  // The rows' clock times are looked up as minutes of the peer's day, so the zone is fixed for the
  // whole test.
  test::TimeZone utc("UTC0");
  for (const char* satellite : {"ISS", "AO-10"}) {
    SCOPED_TRACE(satellite);
    Sandbox box;
    WriteSample(box, test::Ini(1) + "sgp4\n");
    const test::RunResult r =
        box.Run({"p", satellite}, UtcInstant(2026, 11, 27, 12, 0, 0), "\n1\n1\nreport.txt\n");
    ASSERT_EQ(r.status, 0) << r.out;
    int rows = 0;
    double worstGround = 0, worstHeight = 0, worstAngle = 0;
    // The plot files are numbered from 0 without gaps; the first missing number ends the loop.
    for (int n = 0; std::filesystem::exists(box.WorkDir() + "azel" + std::to_string(n) + ".dat"); ++n) {
      std::istringstream file(box.ReadWork("azel" + std::to_string(n) + ".dat"));
      std::string line;
      // The count is tested before getline, so the eleventh line, the first row, is not swallowed.
      for (int titles = 0; titles < 10 && std::getline(file, line); ++titles) {
      }
      while (std::getline(file, line)) {
        double days = 0, az = 0, el = 0, lat = 0, lon = 0, height = 0;
        char hhmm[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf %7s %lf %lf %lf %lf %lf", &days, hhmm, &az, &el, &lat, &lon, &height),
                  7)
            << line;
        // Turns hhmm into the minute of the day: 1234 gives 12 * 60 + 34 = 754.
        const int at = std::atoi(hhmm) / 100 * 60 + std::atoi(hhmm) % 100;
        // The peer's minutes cover one day, so a row of the next day would be matched to the wrong
        // point.
        ASSERT_LT(days, 1.0) << line;
        const auto found = peer[satellite].find(at);
        ASSERT_NE(found, peer[satellite].end()) << "the peer has it below the horizon: " << line;
        const PeerPoint& q = found->second;
        worstGround = std::fmax(worstGround, std::fmax(std::fabs(lat - q.latitude), AngleApart(lon, q.longitude)));
        worstHeight = std::fmax(worstHeight, std::fabs(height - q.height));
        // The files print one decimal of the angles.
        worstAngle = std::fmax(worstAngle, std::fmax(AngleApart(az, q.azimuth), std::fabs(el - q.elevation)));
        ++rows;
      }
    }
    // Without enough rows the worst differences would stay 0 and the limits below would pass
    // unproved.
    EXPECT_GT(rows, 30);
    EXPECT_LE(worstGround, 0.003);
    EXPECT_LE(worstHeight, 0.3);
    // Rounding to one decimal can take up to 0.05 of this limit.
    EXPECT_LE(worstAngle, 0.15);
  }
}

TEST(Sgp4Peer, TrackCommandsAgree) {
  struct PeerSecond {
    double azimuth, elevation, rangeRate;
  };
  std::map<long, PeerSecond> peer;
  std::ifstream in(kReference + "peer_track.txt");
  long second = 0;
  PeerSecond p{};
  while (in >> second >> p.azimuth >> p.elevation >> p.rangeRate) peer[second] = p;
  ASSERT_GT(peer.size(), 1000u);

  Sandbox box;
  WriteSample(box, test::ReadSourceFile("sample/zeq/zeq.ini") + "sgp4\n");
  // Midnight is kept apart from the start because the peer's seconds count from it; the run starts
  // at second 42960.
  const std::time_t day = UtcInstant(2026, 11, 26, 0, 0, 0);
  const std::time_t start = day + 11 * 3600 + 56 * 60;
  // Both daemons stamp their commands with the clock that drives the program, so a stamp can be
  // looked up directly in the peer's seconds.
  test::TestClock clock(start);
  test::RecordingDaemon rotator(&clock), radio(&clock);
  box.Write("station.ini", "rotator 127.0.0.1:" + std::to_string(rotator.Port()) + "\nradio 127.0.0.1:" +
                               std::to_string(radio.Port()) + "\nazimuth 0-450\nelevation 90\n");
  const int seconds = 15 * 60;
  constexpr int kPollsPerSecond = 40;
  State& z = box.Prepare(clock.Now());
  z.SystemClock = &clock;
  // The number of polls sets the length of the run: 900 seconds at 40 polls each, and one more,
  // make 36001.
  ScriptedKeyboard keys(seconds * kPollsPerSecond + 1);
  z.Keys = &keys;
  std::vector<std::string> words = {"zeq", "t", "ISS"};
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged until RunProgram
  // returns. The closing null is not counted in the 3.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ASSERT_EQ(RunProgram(z, 3, argv.data()), 0) << box.Output();

  // Every position sent in the pass (the park before it points at the rise).
  int positions = 0;
  for (const test::RecordingDaemon::Command& c : rotator.Commands()) {
    double az = 0, el = 0;
    // Passes over the limits request and the read-backs, which do not parse as P with two numbers,
    // and the park at elevation 0.
    if (std::sscanf(c.line.c_str(), "P %lf %lf", &az, &el) != 2 || el <= 0) continue;
    const long at = static_cast<long>(c.ms / 1000 - day);
    // Checked first because peer[at] would insert a point of zeros for an absent second.
    ASSERT_TRUE(peer.count(at)) << at;
    // The rotator's range runs to 450, so the azimuth sent may be a full turn above the peer's.
    EXPECT_LE(AngleApart(az, peer[at].azimuth), 0.05) << c.line << " at " << at;
    EXPECT_LE(std::fabs(el - peer[at].elevation), 0.05) << c.line << " at " << at;
    ++positions;
  }
  EXPECT_GT(positions, 100);
  int frequencies = 0;
  for (const test::RecordingDaemon::Command& c : radio.Commands()) {
    double hz = 0;
    if (std::sscanf(c.line.c_str(), "F %lf", &hz) != 1) continue;
    const long at = static_cast<long>(c.ms / 1000 - day);
    ASSERT_TRUE(peer.count(at)) << at;
    // The expected downlink is the beacon shifted by the range rate in km/s over the speed of
    // light. An approach at 6 km/s, a rate of -6, raises it by about 2918 Hz; the 5 Hz allowed
    // correspond to about 0.01 km/s.
    EXPECT_LE(std::fabs(hz - 145.8e6 * (1 - peer[at].rangeRate / 299792.458)), 5.0) << c.line << " at " << at;
    ++frequencies;
  }
  // Guards against a run in which the radio was hardly tuned and the loop had little to compare.
  EXPECT_GT(frequencies, 50);
}

}  // namespace
}  // namespace zeq
