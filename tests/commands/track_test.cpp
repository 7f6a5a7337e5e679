// Command t against a recording daemon and the real dummy daemons, under a test clock
// that moves only with the loop's pauses (a reply in flight is waited for in real time,
// so the command stream does not depend on the machine's load).
#include "commands/track.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/line_link.h"
#include "platform/keyboard.h"
#include "reports/station_plan.h"
#include "shell/startup.h"
#include "tests/support/daemons.h"
#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::RecordingDaemon;
using test::Sandbox;
using test::TestClock;

constexpr int kPollsPerSecond = 40;
constexpr const char* kClear = "\x1b[2J\x1b[H";

// The sample's home station (52 N, 5 E, a mask of 2 to 8 degrees), and a station
// further south whose ISS passes to the north cross it, with a flat horizon.
constexpr const char* kSouthQth = "SOUTH\n25.0\n5.0\n10.0\n0 0\n";

// A pass of the sample: 26 November 2026, above the sample's mask from 12:00:57 to
// 12:07:18 (AOS azimuth 185, LOS azimuth 96, through the south).
const std::time_t kSampleAos = UtcInstant(2026, 11, 26, 12, 0, 57);
const std::time_t kSampleLos = UtcInstant(2026, 11, 26, 12, 7, 19);
// A pass over the south station crossing north: 11:54:32 to 12:04:40, azimuth 247 to 26.
const std::time_t kNorthAos = UtcInstant(2026, 11, 26, 11, 54, 32);
const std::time_t kNorthLos = UtcInstant(2026, 11, 26, 12, 4, 41);

void WriteSample(Sandbox& box, const char* qth = nullptr) {
  for (const char* name : {"zeq.ini", "myqth.dat", "nasa.dat", "mode.dat"})
    box.Write(name, test::ReadSourceFile(std::string("sample/zeq/") + name));
  if (qth) box.Write("myqth.dat", qth);
}

std::string Links(int rotator, int radio) {
  return "rotator 127.0.0.1:" + std::to_string(rotator) + "\nradio " +
         (radio > 0 ? "127.0.0.1:" + std::to_string(radio) : std::string("none")) + "\n";
}

struct Track {
  int status = 0;
  std::string out;
};

// Runs `zeq t ISS` on the sandbox's files for `seconds` of `clock` from its start (and
// `morePolls` polls into the next second, for the commands of the last one to go out).
Track RunTrack(Sandbox& box, Clock& clock, int seconds, int morePolls = 0,
               std::vector<std::string> words = {"t", "ISS"}) {
  State& z = box.Prepare(clock.Now());
  z.SystemClock = &clock;
  ScriptedKeyboard keys(seconds * kPollsPerSecond + 1 + morePolls);
  z.Keys = &keys;
  words.insert(words.begin(), "zeq");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  Track r;
  r.status = RunProgram(z, static_cast<int>(words.size()), argv.data());
  r.out = box.Output();
  return r;
}

std::vector<std::string> Frames(const std::string& out) {
  std::vector<std::string> frames;
  for (size_t at = out.find(kClear); at != std::string::npos;) {
    const size_t start = at + std::strlen(kClear);
    const size_t next = out.find(kClear, start);
    frames.push_back(out.substr(start, next == std::string::npos ? std::string::npos : next - start));
    at = next;
  }
  return frames;
}

std::time_t FrameTime(const std::string& frame) {
  const std::vector<std::string> lines = test::Lines(frame);
  return lines.size() > 1 ? test::ParseGmt(lines[1]) : 0;
}

// Each frame is drawn `seconds` after the one before it.
void ExpectFramesApart(const std::vector<std::string>& frames, std::time_t seconds) {
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(FrameTime(frames[i]) - FrameTime(frames[i - 1]), seconds) << i;
}

// The commands of one daemon as (second, text).
struct Sent {
  std::time_t second;
  std::string text;
  bool operator==(const Sent& o) const { return second == o.second && text == o.text; }
};
void PrintTo(const Sent& s, std::ostream* os) { *os << s.second << " " << s.text; }

std::vector<Sent> Stream(RecordingDaemon& d, const char* prefix) {
  std::vector<Sent> out;
  for (const RecordingDaemon::Command& c : d.Commands())
    if (c.line.compare(0, std::strlen(prefix), prefix) == 0) out.push_back({static_cast<std::time_t>(c.ms / 1000), c.line});
  return out;
}

Pointing LiveAt(State& z, std::time_t t) {
  const LiveValues v = LiveAtSecond(z, t);
  return {v.azimuth, v.elevation};
}

// The rotator stream a pass must give: the park at the AOS azimuth from two minutes
// before AOS, then the live values every second above the mask whenever they have
// moved by the deadband since the last one sent, nothing after LOS.
std::vector<Sent> ExpectedRotator(State& z, std::time_t from, std::time_t to, std::time_t aos, std::time_t los,
                                  double (*azimuth)(double), bool flipped = false, double deadband = 0.5) {
  std::vector<Sent> out;
  bool sent = false;
  Pointing last{};
  for (std::time_t t = from; t < to; ++t) {
    Pointing p{};
    if (t >= aos && t < los) {
      p = LiveAt(z, t);
      EXPECT_TRUE(LiveAtSecond(z, t).aboveMask) << t;
      if (flipped) p = {p.azimuth + 180, 180 - p.elevation};
      p.azimuth = azimuth(p.azimuth);
    } else if (t < aos && aos - t <= kParkLeadSeconds) {
      p = {azimuth(LiveAt(z, aos).azimuth + (flipped ? 180 : 0)), flipped ? 180.0 : 0.0};
    } else {
      EXPECT_FALSE(t >= aos && LiveAtSecond(z, t).aboveMask) << t;
      continue;
    }
    if (sent && !MovedBeyond(last, p, deadband)) continue;
    sent = true;
    last = p;
    out.push_back({t, PositionCommand(p)});
  }
  return out;
}

double Same(double az) { return az; }
double Normalized(double az) { return az < 0 ? az + 360 : az; }
double PastNorth(double az) { return az < 200 ? az + 360 : az; }
double Signed(double az) { return az > 180 ? az - 360 : az; }
double Wrapped(double az) { return std::fmod(az, 360.0); }

TEST(StationTrack, ExactCommandStreamOfAPass) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 177;
  TestClock clock(start);
  RecordingDaemon rotator(&clock), radio(&clock);
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) + "azimuth 0-450\nelevation 90\nuplink 435000000\n");
  const int seconds = 600;
  const Track r = RunTrack(box, clock, seconds);
  ASSERT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  // On the way out the connections are closed.
  for (int i = 0; i < 100 && (rotator.ClientConnected() || radio.ClientConnected()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(rotator.ClientConnected());
  EXPECT_FALSE(radio.ClientConnected());

  // The rotator: its limits asked for at once, then exactly the expected P commands,
  // its position read back every 2 seconds between them, and nothing else.
  std::vector<Sent> p, reads;
  const std::vector<Sent> toRotator = Stream(rotator, "");
  ASSERT_FALSE(toRotator.empty());
  EXPECT_EQ(toRotator.front(), (Sent{start, "\\dump_state"}));
  for (size_t i = 1; i < toRotator.size(); ++i) (toRotator[i].text == "p" ? reads : p).push_back(toRotator[i]);
  EXPECT_GE(reads.size(), seconds / 2u - 1);
  for (size_t i = 1; i < reads.size(); ++i) EXPECT_GE(reads[i].second - reads[i - 1].second, 2);
  EXPECT_EQ(p, ExpectedRotator(z, start, start + seconds, kSampleAos, kSampleLos, Same));
  ASSERT_GT(p.size(), 100u);
  EXPECT_EQ(p[0].second, kSampleAos - kParkLeadSeconds);
  EXPECT_EQ(p[0].text, "P 184.79 0.00");

  // The radio: split once, then per second in control the read-back before each new
  // setting and the settings that have moved by the step.
  const double beacon = 145.8e6, up = 435.0e6;
  std::vector<Sent> expected{{start, "S 1 VFOB"}};
  bool haveDown = false, haveUp = false;
  double lastDown = 0, lastUp = 0;
  for (std::time_t t = kSampleAos - kParkLeadSeconds; t < kSampleLos; ++t) {
    const double rate = LiveAtSecond(z, t).rangeRate;
    const double down = DownlinkAtGround(beacon, rate), upl = UplinkAtGround(up, rate);
    const bool downMoved = !haveDown || std::fabs(down - lastDown) >= 10;
    const bool upMoved = !haveUp || std::fabs(upl - lastUp) >= 10;
    if (!downMoved && !upMoved) continue;
    if (haveDown) expected.push_back({t, "f"});
    if (downMoved) {
      expected.push_back({t, FrequencyCommand('F', down)});
      lastDown = std::round(down);
      haveDown = true;
    }
    if (upMoved) {
      expected.push_back({t, FrequencyCommand('I', upl)});
      lastUp = std::round(upl);
      haveUp = true;
    }
  }
  EXPECT_EQ(Stream(radio, ""), expected);
  const std::vector<RecordingDaemon::Command> all = radio.Commands();
  for (size_t i = 1; i < all.size(); ++i) EXPECT_GE(all[i].ms - all[i - 1].ms, 20) << all[i].line;

  // The screen: the live row and the links.
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(static_cast<int>(frames.size()), seconds + 1);
  const std::string& inPass = frames[kSampleAos - start + 60];
  EXPECT_NE(inPass.find("rotator: connected (127.0.0.1:" + std::to_string(rotator.Port()) + ")  errors 0\n  sent P "),
            std::string::npos)
      << inPass;
  EXPECT_NE(inPass.find("  at "), std::string::npos)
      << inPass;
  EXPECT_NE(inPass.find(" -LOS- "), std::string::npos);
  EXPECT_NE(inPass.find("limits az 0 to 450, el 0 to 90 (station.ini)"), std::string::npos) << inPass;
  for (const std::string& f : frames) EXPECT_EQ(f.find("STALLED"), std::string::npos) << "a rotator that follows";
}

// A rotator that takes its positions and does not move: its position read back is
// shown beside the one sent, and after 15 seconds it is shown as stalled.
TEST(StationTrack, RotatorThatDoesNotMoveIsShownStalled) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos + 30;
  TestClock clock(start);
  RecordingDaemon rotator(&clock);
  rotator.Stick();
  box.Write("station.ini", Links(rotator.Port(), 0) + "azimuth 0-450\nelevation 90\n");
  const Track r = RunTrack(box, clock, 30);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 31u);
  EXPECT_NE(frames[5].find("  at 0.0 0.0"), std::string::npos) << frames[5];
  int firstStalled = -1;
  for (int i = 0; i < static_cast<int>(frames.size()); ++i)
    if (firstStalled < 0 && frames[i].find("\n  STALLED: not moving towards the position taken for ") != std::string::npos)
      firstStalled = i;
  EXPECT_GE(firstStalled, 15);
  EXPECT_LE(firstStalled, 18);
}

struct Crossing {
  const char* name;
  const char* limits;
  const char* dump;
  double (*azimuth)(double);
  double low, high;  // the azimuths the rotator is sent to
  bool flipped = false;
};
void PrintTo(const Crossing& c, std::ostream* os) { *os << c.name; }

class NorthCrossing : public ::testing::TestWithParam<Crossing> {};

constexpr const char* kLevelDump = "min_az=-180.0\nmax_az=540.0\nmin_el=0.0\nmax_el=90.0\ndone\n";
constexpr const char* kSignedDump =
    "1\n1\nmin_az=-180.000000\nmax_az=180.000000\nmin_el=0.000000\nmax_el=90.000000\nsouth_zero=0\nrot_type=AzEl\ndone\n";

TEST_P(NorthCrossing, AzimuthPathFollowsTheRotatorsRange) {
  const Crossing& c = GetParam();
  Sandbox box;
  WriteSample(box, kSouthQth);
  const std::time_t start = kNorthAos - 150;
  TestClock clock(start);
  RecordingDaemon rotator(&clock, true, c.dump);
  box.Write("station.ini", Links(rotator.Port(), 0) + c.limits);
  const int seconds = static_cast<int>(kNorthLos - start) + 20;
  ASSERT_EQ(RunTrack(box, clock, seconds).status, 0);
  State& z = box.Last();
  std::vector<Sent> p = Stream(rotator, "P ");
  EXPECT_EQ(p, ExpectedRotator(z, start, start + seconds, kNorthAos, kNorthLos, c.azimuth, c.flipped));
  double low = 1000, high = -1000;
  for (const Sent& s : p) {
    const double az = std::atof(s.text.c_str() + 2);
    low = std::min(low, az);
    high = std::max(high, az);
  }
  EXPECT_NEAR(low, c.low, 1.5);
  EXPECT_NEAR(high, c.high, 1.5);
  if (std::string(c.limits).empty()) {
    EXPECT_EQ(rotator.Commands().at(0).line, "\\dump_state");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rotators, NorthCrossing,
    ::testing::Values(
        // 0-360: no path avoids the stop; the rotator goes round it at north.
        Crossing{"ZeroTo360", "azimuth 0-360\n", kLevelDump, Normalized, 0, 360},
        // 0-450: the path runs on past 360.
        Crossing{"ZeroTo450", "azimuth 0-450\nelevation 90\n", test::kWideDump, PastNorth, 247, 386.1},
        // 0-360 turning over: the pass flown flipped, on the south side of the stop.
        Crossing{"ZeroTo360Flipped", "azimuth 0-360\nelevation 180\n", test::kWideDump, Wrapped, 67, 206.1, true},
        // No limits in station.ini: the daemon's -180..180, so the path runs through 0.
        Crossing{"LimitsFromTheDaemon", "", kSignedDump, Signed, -113, 26.1},
        // station.ini's 0-450 is more than the daemon's -180..180 allows: within those.
        Crossing{"StationFileBeyondTheDaemon", "azimuth 0-450\n", kSignedDump, Signed, -113, 26.1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StationTrack, ParkKeywordBetweenPasses) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 900;
  TestClock clock(start);
  RecordingDaemon rotator(&clock);
  box.Write("station.ini", Links(rotator.Port(), 0) + "azimuth 0-450\nelevation 90\npark 90 45\n");
  const std::time_t end = kSampleLos + 30;
  ASSERT_EQ(RunTrack(box, clock, static_cast<int>(end - start)).status, 0);
  const std::vector<Sent> p = Stream(rotator, "P ");
  ASSERT_GE(p.size(), 4u);
  // More than 10 minutes before AOS: the park position; from 2 minutes before, the AOS
  // azimuth; after LOS (the next pass is 90 minutes away) the park position again.
  EXPECT_EQ(p.front(), (Sent{start, "P 90.00 45.00"}));
  for (const Sent& s : p) {
    if (s.second > start && s.second < kSampleAos - kParkLeadSeconds)
      ADD_FAILURE() << "nothing between the rest and the AOS park: " << s.text;
  }
  EXPECT_EQ(p[1], (Sent{kSampleAos - kParkLeadSeconds, "P 184.79 0.00"}));
  EXPECT_EQ(p.back(), (Sent{kSampleLos, "P 90.00 45.00"}));
}

// The operator turns the dial by 2 kHz in the middle of the pass: the difference is
// kept as his offset (the uplink moves with it, against it when inverting).
TEST(StationTrack, DialChangeIsKeptAsAnOffset) {
  for (const bool inverting : {false, true}) {
    SCOPED_TRACE(inverting ? "inverting" : "normal");
    Sandbox box;
    WriteSample(box);
    const std::time_t start = kSampleAos - 10;
    TestClock clock(start);
    RecordingDaemon radio(&clock);
    const std::time_t turned = kSampleAos + 60;
    long long turnedTo = 0;
    clock.hook = [&](long long ms) {
      if (turnedTo == 0 && ms >= turned * 1000 + 500) {
        turnedTo = radio.Frequency() + 2000;
        radio.SetFrequency(turnedTo);
      }
    };
    box.Write("station.ini", std::string("rotator none\nradio 127.0.0.1:") + std::to_string(radio.Port()) +
                                 "\nuplink 435000000\ninverting " + (inverting ? "yes" : "no") + "\n");
    const Track r = RunTrack(box, clock, 180);
    ASSERT_EQ(r.status, 0);
    ASSERT_NE(turnedTo, 0);
    State& z = box.Last();
    const std::vector<Sent> sent = Stream(radio, "");
    int checked = 0;
    bool firstAfter = true;
    for (const Sent& s : sent) {
      if (s.second <= turned) continue;
      const double rate = LiveAtSecond(z, s.second).rangeRate;
      if (s.text[0] == 'F') {
        EXPECT_EQ(s.text, FrequencyCommand('F', DownlinkAtGround(145.8e6 + 2000, rate)));
        if (firstAfter) {
          EXPECT_LT(std::fabs(std::atof(s.text.c_str() + 2) - static_cast<double>(turnedTo)), 100);
        }
        firstAfter = false;
        ++checked;
      } else if (s.text[0] == 'I') {
        EXPECT_EQ(s.text, FrequencyCommand('I', UplinkAtGround(435.0e6 + (inverting ? -2000 : 2000), rate)));
        ++checked;
      }
    }
    EXPECT_GT(checked, 20);
    EXPECT_NE(r.out.find("dial +2000 Hz"), std::string::npos);
  }
}

// A radio taken to another band (290 MHz up) is no turn of the dial: an inverting
// transponder's uplink would go below zero. No frequency out of any band is sent, and
// the radio is set back to the satellite's.
TEST(StationTrack, RadioOnAnotherBandIsNotADialOffset) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 10;
  TestClock clock(start);
  RecordingDaemon radio(&clock);
  const std::time_t turned = kSampleAos + 30;
  bool done = false;
  clock.hook = [&](long long ms) {
    if (!done && ms >= turned * 1000 + 500) {
      done = true;
      radio.SetFrequency(radio.Frequency() + 290000000);
    }
  };
  box.Write("station.ini", std::string("rotator none\nradio 127.0.0.1:") + std::to_string(radio.Port()) +
                               "\nuplink 145850000\ninverting yes\n");
  const Track r = RunTrack(box, clock, 60);
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(done);
  int after = 0;
  for (const Sent& s : Stream(radio, "")) {
    if (s.text[0] != 'F' && s.text[0] != 'I') continue;
    const double hz = std::atof(s.text.c_str() + 2);
    EXPECT_TRUE(hz > 144e6 && hz < 146e6) << s.text;
    if (s.second > turned) ++after;
  }
  EXPECT_GT(after, 5);
  EXPECT_EQ(r.out.find("dial"), std::string::npos);
}

// A rig that tunes in coarse steps reads back its own rounding of each setting: that
// is never taken for the operator's dial (which ran away, the uplink with it), while a
// real turn of the dial still is.
TEST(StationTrack, RigsRoundingIsNotTheOperatorsDial) {
  struct Case {
    long long resolution;
    int step;
    bool turned;
  } cases[] = {{100, 10, false}, {10, 5, false}, {100, 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.resolution) + (c.turned ? " turned" : ""));
    Sandbox box;
    WriteSample(box);
    const std::time_t start = kSampleAos + 30;
    TestClock clock(start);
    RecordingDaemon radio(&clock);
    radio.SetResolution(c.resolution);
    const std::time_t turned = start + 30;
    bool turnedYet = false;
    clock.hook = [&](long long ms) {
      if (c.turned && !turnedYet && ms >= turned * 1000 + 500) {
        turnedYet = true;
        radio.SetFrequency(radio.Frequency() + 2000);
      }
    };
    box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(radio.Port()) +
                                 "\nuplink 435000000\nstep " + std::to_string(c.step) + "\n");
    const Track r = RunTrack(box, clock, 60);
    clock.hook = nullptr;
    ASSERT_EQ(r.status, 0);
    State& z = box.Last();
    int checked = 0;
    for (const Sent& s : Stream(radio, "")) {
      if (s.text[0] != 'F' && s.text[0] != 'I') continue;
      const double rate = LiveAtSecond(z, s.second).rangeRate;
      const double dial = c.turned && s.second > turned ? std::atof(s.text.c_str() + 2) - DownlinkAtGround(145.8e6, rate) : 0;
      if (s.text[0] == 'F') {
        if (c.turned && s.second > turned) EXPECT_NEAR(dial, 2000, static_cast<double>(c.resolution)) << s.text;
        else EXPECT_EQ(s.text, FrequencyCommand('F', DownlinkAtGround(145.8e6, rate)));
      } else if (!(c.turned && s.second > turned)) {
        EXPECT_EQ(s.text, FrequencyCommand('I', UplinkAtGround(435.0e6, rate)));
      }
      ++checked;
    }
    EXPECT_GT(checked, 20);
    EXPECT_EQ(r.out.find("dial ") != std::string::npos, c.turned) << Frames(r.out).back();
  }
}

// Doppler off on a link sends its frequency once; the satellite's offset moves the
// downlink; with Doppler on, the downlink falls and the uplink rises through a pass.
TEST(StationTrack, DopplerPerLinkAndTheSatellitesOffset) {
  struct Case {
    const char* name;
    const char* lines;
    bool downFixed, upFixed;
  } cases[] = {
      {"BothOff", "downlink doppler off\nuplink doppler off\noffset ISS 1500\noffset SO-50 -900\n", true, true},
      {"DownlinkOnly", "uplink doppler off\noffset iss 1500\n", false, true},
      {"Both", "offset ISS 1500\ninverting yes\n", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    WriteSample(box);
    TestClock clock(kSampleAos - 5);
    RecordingDaemon radio(&clock);
    box.Write("station.ini", std::string("rotator none\nradio 127.0.0.1:") + std::to_string(radio.Port()) +
                                 "\nuplink 435000000\n" + c.lines);
    ASSERT_EQ(RunTrack(box, clock, static_cast<int>(kSampleLos - kSampleAos) + 10).status, 0);
    std::vector<double> down, up;
    State& z = box.Last();
    for (const Sent& s : Stream(radio, "")) {
      const double rate = LiveAtSecond(z, s.second).rangeRate;
      if (s.text[0] == 'F') {
        down.push_back(std::atof(s.text.c_str() + 2));
        EXPECT_EQ(s.text, FrequencyCommand('F', c.downFixed ? 145801500.0 : DownlinkAtGround(145801500.0, rate)));
      }
      if (s.text[0] == 'I') {
        up.push_back(std::atof(s.text.c_str() + 2));
        EXPECT_EQ(s.text, FrequencyCommand('I', c.upFixed ? 435.0e6 : UplinkAtGround(435.0e6, rate)));
      }
    }
    ASSERT_FALSE(down.empty());
    ASSERT_FALSE(up.empty());
    EXPECT_EQ(down.size() == 1, c.downFixed);
    EXPECT_EQ(up.size() == 1, c.upFixed);
    for (size_t i = 1; i < down.size(); ++i) EXPECT_LT(down[i], down[i - 1]);
    for (size_t i = 1; i < up.size(); ++i) EXPECT_GT(up[i], up[i - 1]);
  }
}

// A daemon that refuses every setting: the errors are counted and shown with the
// report's number, and control goes on every second.
TEST(StationTrack, RefusedCommandsAreCountedAndControlGoesOn) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos + 100;
  TestClock clock(start);
  RecordingDaemon rotator(&clock, true, test::kWideDump, 0, -8);
  box.Write("station.ini", Links(rotator.Port(), 0) + "azimuth 0-450\nelevation 90\ndeadband 0\n");
  const Track r = RunTrack(box, clock, 20);
  ASSERT_EQ(r.status, 0);
  const int sent = static_cast<int>(Stream(rotator, "P ").size());
  EXPECT_GE(sent, 20) << "one a second";
  const std::vector<std::string> frames = Frames(r.out);
  const std::string shown = "rotator: connected (127.0.0.1:" + std::to_string(rotator.Port()) + ")  errors ";
  const size_t at = frames.back().find(shown);
  ASSERT_NE(at, std::string::npos) << frames.back();
  int errors = 0, report = 0;
  ASSERT_EQ(std::sscanf(frames.back().c_str() + at + shown.size(), "%d (last RPRT %d)", &errors, &report), 2);
  EXPECT_GE(errors, sent - 1) << "every refusal counted (the last may still be on its way)";
  EXPECT_LE(errors, sent);
  EXPECT_EQ(report, -8);
  // Refused one after another: a fault, not just a count.
  EXPECT_NE(frames.back().find("\n  FAULT: "), std::string::npos) << frames.back();
  EXPECT_NE(frames.back().find(" positions refused in a row (RPRT -8)\n"), std::string::npos) << frames.back();
  EXPECT_EQ(frames[2].find("FAULT"), std::string::npos) << "not for the first few";
}

// Every number goes out with a decimal point, even when the process's locale writes
// commas (the program itself never sets one).
TEST(StationTrack, DecimalPointsUnderACommaLocale) {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
      comma = name;
      break;
    }
  }
  if (!comma) {
    std::setlocale(LC_ALL, saved.c_str());
    GTEST_SKIP() << "no locale with a decimal comma on this machine";
  }
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.2f", 174.46);
  EXPECT_STREQ(probe, "174,46") << "the locale is in force";
  // The data files are read before it: from the first pause of the display on.
  std::setlocale(LC_ALL, saved.c_str());
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 5;
  TestClock clock(start);
  RecordingDaemon rotator(&clock, true, "min_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\ndone\n");
  RecordingDaemon radio(&clock);
  // Lines that look like commands are never passed on (names that are no satellite's
  // are notices on the screen).
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) +
                               "uplink 435000000\n; P 0 0\noffset \\dump_state 5\noffset F;S 7\n");
  clock.hook = [&](long long) {
    if (std::localeconv()->decimal_point[0] != ',') std::setlocale(LC_ALL, comma);
  };
  const Track r = RunTrack(box, clock, 40);
  clock.hook = nullptr;
  std::setlocale(LC_ALL, saved.c_str());
  ASSERT_EQ(r.status, 0) << r.out;
  const std::regex position(R"(P -?\d+\.\d\d -?\d+\.\d\d)"), frequency(R"([FI] \d+)");
  int positions = 0, frequencies = 0;
  for (const RecordingDaemon::Command& c : rotator.Commands()) {
    if (c.line == "\\dump_state" || c.line == "p") continue;  // the limits and the read-back ask
    EXPECT_TRUE(std::regex_match(c.line, position)) << c.line;
    ++positions;
  }
  for (const RecordingDaemon::Command& c : radio.Commands()) {
    if (c.line == "f" || c.line == "S 1 VFOB") continue;
    EXPECT_TRUE(std::regex_match(c.line, frequency)) << c.line;
    ++frequencies;
  }
  EXPECT_GT(positions, 5);
  EXPECT_GT(frequencies, 10);
  // The dump's limits were read with their points too.
  EXPECT_NE(r.out.find("limits az -180 to 450"), std::string::npos);
  EXPECT_NE(r.out.find("\n station.ini line 6: F;S names no satellite\n"), std::string::npos) << Frames(r.out).back();
  EXPECT_EQ(r.out.find("FAULT"), std::string::npos) << Frames(r.out).back();
}

// Daemons that accept the connection and never answer: each is shown as lost after a
// second and retried; the screen keeps its one-second pace meanwhile (real time).
TEST(StationTrack, SilentDaemonsDoNotHoldTheDisplay) {
  Sandbox box;
  WriteSample(box);
  test::OffsetClock clock(kSampleAos + 30);
  RecordingDaemon rotator(&clock, false), radio(&clock, false);
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) + "azimuth 0-450\nelevation 90\n");
  const auto began = std::chrono::steady_clock::now();
  State& z = box.Prepare(clock.Now());
  z.SystemClock = &clock;
  ScriptedKeyboard keys(4 * kPollsPerSecond);
  z.Keys = &keys;
  char a0[] = "zeq", a1[] = "t", a2[] = "ISS";
  char* argv[] = {a0, a1, a2, nullptr};
  ASSERT_EQ(RunProgram(z, 3, argv), 0);
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_LT(took, 6.0);
  const std::vector<std::string> frames = Frames(box.Output());
  ASSERT_GE(frames.size(), 3u);
  ExpectFramesApart(frames, 1);
  const std::string& last = frames.back();
  EXPECT_NE(last.find("rotator: lost (127.0.0.1:" + std::to_string(rotator.Port()) + "): no reply in 1 s, retrying"),
            std::string::npos)
      << last;
  EXPECT_NE(last.find("radio: lost (127.0.0.1:"), std::string::npos) << last;
  EXPECT_EQ(rotator.Commands().size(), 1u) << "one command outstanding";
  EXPECT_EQ(radio.Commands().size(), 1u);
}

// Nothing listens on the rotator's port: shown as not connected and tried every 5
// seconds; a daemon that starts listening is connected at the next attempt.
TEST(StationTrack, AbsentDaemonIsRetriedEveryFiveSeconds) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 60;
  TestClock clock(start);
  const int port = test::FreePort();
  std::unique_ptr<RecordingDaemon> late;
  clock.hook = [&](long long ms) {
    if (!late && ms >= (start + 7) * 1000) late = std::make_unique<RecordingDaemon>(&clock, true, test::kWideDump, port);
  };
  box.Write("station.ini", Links(port, 0) + "azimuth 0-450\nelevation 90\n");
  const Track r = RunTrack(box, clock, 15);
  clock.hook = nullptr;
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(late);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 16u);
  EXPECT_NE(frames[3].find("\nrotator: not connected (127.0.0.1:" + std::to_string(port) + "): refused\n"),
            std::string::npos)
      << frames[3];
  EXPECT_NE(frames[3].find("\nradio: none\n"), std::string::npos);
  const std::vector<RecordingDaemon::Command> got = late->Commands();
  ASSERT_FALSE(got.empty());
  EXPECT_GE(got[0].ms, (start + 10) * 1000LL);
  EXPECT_LT(got[0].ms, (start + 11) * 1000LL);
  EXPECT_NE(frames[12].find("\nrotator: connected (127.0.0.1:"), std::string::npos) << frames[12];
}

TEST(StationTrack, RedrawIntervalFromTheCommandLine) {
  Sandbox box;
  WriteSample(box);
  box.Write("station.ini", "rotator none\nradio none\n");
  TestClock clock(kSampleAos);
  const Track r = RunTrack(box, clock, 20, 0, {"t", "ISS", "5"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 5u);
  ExpectFramesApart(frames, 5);
  EXPECT_NE(frames[0].find("\nrotator: none\nradio: none\n"), std::string::npos) << frames[0];
}

TEST(StationTrack, WithoutStationFileAndDaemonsAPlainLiveDisplay) {
  // Never command a real station from a test.
  for (const int port : {kRotatorPort, kRadioPort}) {
    const int fd = test::ConnectLoopback(port);
    if (fd >= 0) {
      close(fd);
      GTEST_SKIP() << "a daemon listens on the standard port " << port;
    }
  }
  Sandbox box;
  WriteSample(box);
  TestClock clock(kSampleAos + 60);
  const Track r = RunTrack(box, clock, 3);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 4u);
  const std::vector<std::string> lines = test::Lines(frames[1]);
  ASSERT_EQ(lines.size(), 8u) << frames[1];
  EXPECT_EQ(lines[2], "  Az    El    Range Squnt  Doppler  MA    Mode Sun Status AOS--LOS");
  static const std::regex row(
      R"(^ [ 0-9-]{4} [ 0-9-]{4} [v^] [ 0-9]{6} [ 0-9]{4} [ 0-9+-]{8}  [ 0-9.]{5}   V(  \+  |  -  | ECL | vis ) -LOS- 00:05:21          ISS$)");
  EXPECT_TRUE(std::regex_match(lines[3], row)) << lines[3];
  EXPECT_EQ(lines[6], "rotator: not connected (127.0.0.1:4533): refused");
  EXPECT_EQ(lines[7], "radio: not connected (127.0.0.1:4532): refused");
}

// The real dummy daemons through the start of a pass, the rotator daemon killed and
// started again in the middle: the display goes on and reconnects, and the rotator and
// radio end where the live values of the last second put them.
TEST(StationTrack, RealDummyDaemons) {
  if (!test::OnPath("rotctld") || !test::OnPath("rigctld")) GTEST_SKIP() << "rotctld/rigctld not installed";
  test::DummyDaemon rot("rotctld"), rig("rigctld");
  ASSERT_TRUE(rot.Running());
  ASSERT_TRUE(rig.Running());
  Sandbox box;
  WriteSample(box, kSouthQth);
  // 27 November 17:43:25, a low pass rising at azimuth 1 degree: the dummy rotator,
  // which starts at 0 and turns 6 degrees a second, settles within seconds.
  const std::time_t aos = UtcInstant(2026, 11, 27, 17, 43, 25);
  const std::time_t start = aos - 5, killed = aos + 15, restarted = aos + 25, end = aos + 45;
  TestClock clock(start);
  bool down = false, up = false;
  clock.hook = [&](long long ms) {
    if (!down && ms >= killed * 1000) {
      down = true;
      rot.Kill();
    }
    if (!up && ms >= restarted * 1000) {
      up = true;
      rot.Start();
    }
  };
  box.Write("station.ini", Links(rot.Port(), rig.Port()) + "uplink 435000000\n");
  const Track r = RunTrack(box, clock, static_cast<int>(end - start), 10);
  clock.hook = nullptr;
  ASSERT_EQ(r.status, 0);
  ASSERT_TRUE(up);

  const std::vector<std::string> frames = Frames(r.out);
  int lostFrames = 0;
  std::time_t reconnected = 0;
  for (const std::string& f : frames) {
    const std::time_t t = FrameTime(f);
    if (f.find("\nrotator: lost (") != std::string::npos) ++lostFrames;
    if (t > restarted && !reconnected && f.find("\nrotator: connected (") != std::string::npos) reconnected = t;
  }
  EXPECT_GE(lostFrames, 5);
  EXPECT_GT(reconnected, 0);
  EXPECT_LE(reconnected, restarted + 6);
  EXPECT_EQ(static_cast<int>(frames.size()), end - start + 1);

  // The last second sent: the last tick, end.
  State& z = box.Last();
  const LiveValues v = LiveAtSecond(z, end);
  std::vector<std::string> p, previous;
  for (int tries = 0; tries < 60; ++tries) {
    p = test::Ask(rot.Port(), "p", 2);
    if (p.size() != 2) continue;
    if (p.size() == 2 && p == previous) break;
    previous = p;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(std::atof(p[0].c_str()), v.azimuth, 1.0);
  EXPECT_NEAR(std::atof(p[1].c_str()), v.elevation, 1.0);
  std::vector<std::string> f, i;
  for (int tries = 0; tries < 5 && (f.size() != 1 || i.size() != 1); ++tries) {
    f = test::Ask(rig.Port(), "f", 1);
    i = test::Ask(rig.Port(), "i", 1);
  }
  ASSERT_EQ(f.size(), 1u);
  ASSERT_EQ(i.size(), 1u);
  EXPECT_NEAR(std::atof(f[0].c_str()), DownlinkAtGround(145.8e6, v.rangeRate), 10);
  EXPECT_NEAR(std::atof(i[0].c_str()), UplinkAtGround(435.0e6, v.rangeRate), 10) << frames.back();
  // The split was set where station.ini asks for an uplink.
  std::vector<std::string> split;
  for (int tries = 0; tries < 5 && split.size() != 2; ++tries) split = test::Ask(rig.Port(), "s", 2);
  EXPECT_EQ(split, (std::vector<std::string>{"1", "VFOB"}));
}

// A rotator port where nothing listens, with the real dummies absent: the display
// runs and shows it.
// Two radios, the downlink's absent: the uplink's radio still gets its mode, its tone
// and the Doppler-corrected uplink.
TEST(StationTrack, UplinkRadioIsDrivenWithoutTheDownlinkRadio) {
  Sandbox box;
  WriteSample(box);
  TestClock clock(kSampleAos + 10);
  RecordingDaemon uplink(&clock);
  box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(test::FreePort()) +
                               "\nuplink radio 127.0.0.1:" + std::to_string(uplink.Port()) +
                               "\nuplink 145850000\nuplink mode FM\nctcss 670\n");
  const Track r = RunTrack(box, clock, 12);
  ASSERT_EQ(r.status, 0);
  State& z = box.Last();
  const std::vector<Sent> sent = Stream(uplink, "");
  ASSERT_GE(sent.size(), 3u) << r.out;
  EXPECT_EQ(sent[0].text, "M FM 0");
  EXPECT_EQ(sent[1].text, "C 670");
  int frequencies = 0;
  for (size_t i = 2; i < sent.size(); ++i) {
    const double rate = LiveAtSecond(z, sent[i].second).rangeRate;
    EXPECT_LT(std::fabs(std::atof(sent[i].text.c_str() + 2) - UplinkAtGround(145.85e6, rate)), 30) << sent[i].text;
    frequencies += sent[i].text[0] == 'F';
  }
  EXPECT_GT(frequencies, 3);
}

TEST(StationTrack, PortWhereNothingListens) {
  Sandbox box;
  WriteSample(box);
  TestClock clock(kSampleAos + 10);
  const int rotator = test::FreePort(), radio = test::FreePort();
  box.Write("station.ini", Links(rotator, radio));
  const Track r = RunTrack(box, clock, 12);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 13u);
  for (const std::string& f : frames) {
    EXPECT_NE(f.find("\nrotator: not connected (127.0.0.1:" + std::to_string(rotator) + "): refused\n"),
              std::string::npos);
    EXPECT_NE(f.find("\nradio: not connected (127.0.0.1:" + std::to_string(radio) + "): refused\n"), std::string::npos);
  }
}

// A key that comes at a chosen instant of real time.
class KeyAt : public Keyboard {
 public:
  explicit KeyAt(std::chrono::steady_clock::time_point at) : at_(at) {}
  bool KeyWaiting() override { return std::chrono::steady_clock::now() >= at_; }
  int TakeKey() override { return KeyWaiting() ? 'q' : 0; }

 private:
  std::chrono::steady_clock::time_point at_;
};

// Both daemons send "RPRT 0" without pause: the display keeps its second, the key
// ends it at once, and each link is cut off as flooding and retried (real time).
TEST(StationTrack, FloodingDaemonsDoNotHoldTheDisplayOrTheKey) {
  Sandbox box;
  WriteSample(box);
  test::OffsetClock clock(kSampleAos + 30);
  test::FloodingDaemon rotator, radio;
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) + "azimuth 0-450\nelevation 90\nuplink 435000000\n");
  State& z = box.Prepare(clock.Now());
  z.SystemClock = &clock;
  const auto key = std::chrono::steady_clock::now() + std::chrono::milliseconds(3500);
  KeyAt keys(key);
  z.Keys = &keys;
  char a0[] = "zeq", a1[] = "t", a2[] = "ISS";
  char* argv[] = {a0, a1, a2, nullptr};
  ASSERT_EQ(RunProgram(z, 3, argv), 0);
  const double late = std::chrono::duration<double>(std::chrono::steady_clock::now() - key).count();
  EXPECT_LT(late, 1.0) << "the key ends the display at once (0.2 s is the aim; the margin is for a loaded machine)";
  const std::vector<std::string> frames = Frames(box.Output());
  ASSERT_GE(frames.size(), 3u);
  ExpectFramesApart(frames, 1);
  const std::string& last = frames.back();
  EXPECT_NE(last.find("rotator: lost (127.0.0.1:" + std::to_string(rotator.Port()) + "): floods the link, retrying"),
            std::string::npos)
      << last;
  EXPECT_NE(last.find("radio: lost (127.0.0.1:" + std::to_string(radio.Port()) + "): floods the link, retrying"),
            std::string::npos)
      << last;
  EXPECT_EQ(rotator.Accepted(), 1) << "retried only after its pause";
}

// A name server that never answers: the display runs meanwhile and says why the
// rotator is not connected.
std::atomic<bool> nameServerAnswers{false};
bool SilentNameServer(const std::string&, int port, std::vector<unsigned char>* address) {
  while (!nameServerAnswers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return SystemResolve("127.0.0.1", port, address);
}

TEST(StationTrack, HostNameLookupDoesNotHoldTheDisplay) {
  Sandbox box;
  WriteSample(box);
  TestClock clock(kSampleAos);
  nameServerAnswers = false;
  SetHostResolver(SilentNameServer);
  box.Write("station.ini", "rotator shack.invalid:4533\nradio none\n");
  const Track r = RunTrack(box, clock, 12);
  SetHostResolver(nullptr);
  nameServerAnswers = true;
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 13u);
  EXPECT_NE(frames[2].find("\nrotator: not connected (shack.invalid:4533): looking up the name\n"), std::string::npos)
      << frames[2];
  EXPECT_NE(frames[11].find("\nrotator: not connected (shack.invalid:4533): no answer from the name server\n"),
            std::string::npos)
      << frames[11];
}

// station.ini gives a rotator that turns over (0-360, elevation 180); the real dummy
// rotator reaches 90 degrees only. The pass is planned within the narrower limits, the
// screen says so, and the daemon takes every position.
TEST(StationTrack, StationFileLimitsBeyondTheDaemonsAreNarrowed) {
  if (!test::OnPath("rotctld")) GTEST_SKIP() << "rotctld not installed";
  test::DummyDaemon rot("rotctld");
  ASSERT_TRUE(rot.Running());
  Sandbox box;
  WriteSample(box, kSouthQth);
  const std::time_t start = kNorthAos - 5;
  TestClock clock(start);
  box.Write("station.ini", Links(rot.Port(), 0) + "azimuth 0-360\nelevation 180\n");
  const Track r = RunTrack(box, clock, 60);
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  const std::string& last = frames.back();
  EXPECT_NE(last.find("\n station.ini limits go beyond the rotator's (az -180 to 450, el to 90)\n"), std::string::npos)
      << last;
  EXPECT_NE(last.find("limits az 0 to 360, el 0 to 90 (narrower of station.ini and daemon)"), std::string::npos) << last;
  EXPECT_NE(last.find("  errors 0\n"), std::string::npos) << "no position refused: " << last;
}

// A state dump that did not come (the daemon went away meanwhile) is asked for again
// on the next connection; a deadband of 0 sends no position twice.
TEST(StationTrack, UnansweredDumpIsAskedAgainAndAnUnmovedTargetNotResent) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kSampleAos - 110;
  TestClock clock(start);
  RecordingDaemon rotator(&clock, true, "min_az=-180.0\nmax_az=450.0\nmin_el=0.0\nmax_el=90.0\ndone\n");
  rotator.IgnoreDumps(1);
  box.Write("station.ini", Links(rotator.Port(), 0) + "deadband 0\n");
  const Track r = RunTrack(box, clock, 100);
  ASSERT_EQ(r.status, 0);
  const std::vector<Sent> all = Stream(rotator, "");
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(all[0], (Sent{start, "\\dump_state"}));
  EXPECT_EQ(all[1].text, "\\dump_state");
  EXPECT_EQ(all[1].second, start + LineLink::kRetryMs / 1000) << "on the next connection";
  // Waiting at the AOS azimuth from two minutes before AOS: one position, once.
  EXPECT_EQ(Stream(rotator, "P ").size(), 1u);
  EXPECT_NE(Frames(r.out).back().find("limits az -180 to 450, el 0 to 90 (daemon)"), std::string::npos);
}

// A geostationary satellite stays up for the whole search: its pass line names the
// days of AOS and LOS.
TEST(StationTrack, PassOverDaysNamesTheDays) {
  Sandbox box;
  WriteSample(box);
  box.Write("station.ini", "rotator none\nradio none\n");
  TestClock clock(kSampleAos);
  const Track r = RunTrack(box, clock, 1, 0, {"t", "QO-100"});
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_FALSE(frames.empty());
  static const std::regex line(R"(\n Pass AOS 26 Nov \d\d:\d\d:\d\d LOS 28 Nov \d\d:\d\d:\d\d max el  \d\d\n)");
  EXPECT_TRUE(std::regex_search(frames.back(), line)) << frames.back();
}

// Three satellites of the sample whose passes overlap on 26 November: ISS 12:00:57 to
// 12:07:19, RS30 12:10:11 to 12:31:31 (max el 64), XW-3 12:12:08 to 12:25:06 (max el 78).
const std::time_t kIssAos = UtcInstant(2026, 11, 26, 12, 0, 57), kIssLos = UtcInstant(2026, 11, 26, 12, 7, 19);
const std::time_t kRs30Aos = UtcInstant(2026, 11, 26, 12, 10, 11), kRs30Los = UtcInstant(2026, 11, 26, 12, 31, 31);
const std::time_t kXw3Aos = UtcInstant(2026, 11, 26, 12, 12, 8), kXw3Los = UtcInstant(2026, 11, 26, 12, 25, 6);

int IndexOf(const State& z, const char* name) {
  for (int i = 0; i <= z.SatelliteLast; ++i)
    if (std::string(z.SatelliteTable[i].Name) == name) return i;
  return -1;
}

// Where the rotator and radio must be for satellite `name` at second t.
LiveValues LiveOf(State& z, const char* name, std::time_t t) {
  z.CurrentSatellite = static_cast<int16_t>(IndexOf(z, name));
  return LiveAtSecond(z, t);
}

// A session that hands the station on: who has it in each span of the run, and
// through whose pass the radio is tuned to whose beacon.
struct Span {
  const char* satellite;
  std::time_t from, to;  // [from, to): the live positions of `satellite`
};

// `waits`: the satellites waited for at their AOS azimuth from two minutes before AOS.
void CheckSession(State& z, RecordingDaemon& rotator, RecordingDaemon& radio, const std::vector<Span>& spans,
                  const std::vector<Span>& waits) {
  for (const Span& w : waits) {
    const double aosAzimuth = LiveOf(z, w.satellite, w.from).azimuth;
    bool found = false;
    for (const Sent& s : Stream(rotator, "P ")) {
      double az = 0, el = 0;
      if (s.second == w.from - kParkLeadSeconds && std::sscanf(s.text.c_str(), "P %lf %lf", &az, &el) == 2)
        found = el == 0 && std::fabs(std::remainder(az - aosAzimuth, 360.0)) < 0.006;
    }
    EXPECT_TRUE(found) << "waits at the AOS azimuth of " << w.satellite;
  }
  int checked = 0;
  for (const Sent& s : Stream(rotator, "P ")) {
    for (const Span& span : spans) {
      if (s.second < span.from || s.second >= span.to) continue;
      const LiveValues v = LiveOf(z, span.satellite, s.second);
      double az = 0, el = 0;
      ASSERT_EQ(std::sscanf(s.text.c_str(), "P %lf %lf", &az, &el), 2);
      EXPECT_NEAR(std::remainder(az - v.azimuth, 360.0), 0, 0.006) << span.satellite << " " << s.second;
      EXPECT_NEAR(el, v.elevation, 0.006) << span.satellite << " " << s.second;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  int tuned = 0;
  for (const Sent& s : Stream(radio, "F ")) {
    for (const Span& span : spans) {
      if (s.second < span.from || s.second >= span.to) continue;
      const LiveValues v = LiveOf(z, span.satellite, s.second);
      const double beacon = z.SatelliteTable[IndexOf(z, span.satellite)].BeaconFrequency;
      EXPECT_EQ(s.text, FrequencyCommand('F', DownlinkAtGround(beacon, v.rangeRate))) << span.satellite;
      ++tuned;
    }
  }
  EXPECT_GT(tuned, 50);
}

// The command line's order is the priority: ISS, then XW-3, which overlaps RS30 and
// wins it, then RS30 for the rest of its pass after XW-3's LOS.
TEST(StationSession, HandsOverAtLosByPriority) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kIssAos - 60, end = kRs30Los + 5;
  TestClock clock(start);
  RecordingDaemon rotator(&clock), radio(&clock);
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) + "azimuth 0-450\nelevation 90\n");
  const Track r = RunTrack(box, clock, static_cast<int>(end - start), 0, {"t", "ISS", "XW-3", "RS30"});
  ASSERT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  CheckSession(z, rotator, radio, {{"ISS", kIssAos, kIssLos}, {"XW-3", kXw3Aos, kXw3Los}, {"RS30", kXw3Los, kRs30Los}},
               {{"XW-3", kXw3Aos, kXw3Los}});
  // RS30's own AOS goes by while XW-3 waits for its: nothing is sent for RS30 then.
  for (const Sent& s : Stream(rotator, "P "))
    EXPECT_FALSE(s.second >= kIssLos && s.second < kXw3Aos - kParkLeadSeconds) << s.text;
  // The coming passes on screen, the one served marked.
  const std::vector<std::string> frames = Frames(r.out);
  const std::string& first = frames[10];
  EXPECT_NE(first.find("\n * ISS          prio 1  AOS 26 Nov 12:00:57 LOS 12:07:19 max el  11\n"), std::string::npos)
      << first;
  EXPECT_NE(first.find("\n   RS30         prio 3  AOS 26 Nov 12:10:11 LOS 12:31:31 max el  64\n"), std::string::npos);
  EXPECT_NE(first.find("\n   XW-3         prio 2  AOS 26 Nov 12:12:08 LOS 12:25:06 max el  78\n"), std::string::npos);
  const std::string& later = frames[kXw3Aos - start];
  EXPECT_NE(later.find("\n * XW-3 "), std::string::npos) << later;
  for (const std::string& f : frames)
    for (const std::string& line : test::Lines(f)) EXPECT_LE(line.size(), 80u) << line;
}

// station.ini's schedule, two satellites of one priority: the higher pass wins the
// overlap (XW-3, 78 degrees, over RS30, 64); a name that fits none is a notice.
TEST(StationSession, ScheduleFromStationFileWithPriorities) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kIssLos + 10, end = kXw3Los + 60;
  TestClock clock(start);
  RecordingDaemon rotator(&clock), radio(&clock);
  box.Write("station.ini", Links(rotator.Port(), radio.Port()) +
                               "azimuth 0-450\nelevation 90\nschedule 2 RS30\nschedule 2 XW-3 # the higher pass\n"
                               "schedule 1 AO-99\n");
  const Track r = RunTrack(box, clock, static_cast<int>(end - start), 0, {"t"});
  ASSERT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  CheckSession(z, rotator, radio, {{"XW-3", kXw3Aos, kXw3Los}, {"RS30", kXw3Los, end}}, {{"XW-3", kXw3Aos, kXw3Los}});
  for (const Sent& s : Stream(rotator, "P "))
    EXPECT_FALSE(s.second >= kRs30Aos && s.second < kXw3Aos) << "RS30 lost the overlap: " << s.text;
  EXPECT_NE(Frames(r.out).back().find("\n station.ini line 7: AO-99 names no satellite\n"), std::string::npos);
}

// The real dummies across a hand-over: the rotator and the radio end on the second
// satellite's values.
TEST(StationSession, RealDummiesFollowTheHandOver) {
  if (!test::OnPath("rotctld") || !test::OnPath("rigctld")) GTEST_SKIP() << "rotctld/rigctld not installed";
  test::DummyDaemon rot("rotctld"), rig("rigctld");
  ASSERT_TRUE(rot.Running());
  ASSERT_TRUE(rig.Running());
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kXw3Los - 20, end = kXw3Los + 20;
  TestClock clock(start);
  box.Write("station.ini", Links(rot.Port(), rig.Port()));
  const Track r = RunTrack(box, clock, static_cast<int>(end - start), 10, {"t", "XW-3", "RS30"});
  ASSERT_EQ(r.status, 0);
  State& z = box.Last();
  const LiveValues v = LiveOf(z, "RS30", end);
  std::vector<std::string> p, previous;
  for (int tries = 0; tries < 80; ++tries) {
    p = test::Ask(rot.Port(), "p", 2);
    if (p.size() == 2 && p == previous) break;
    previous = p;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(std::remainder(std::atof(p[0].c_str()) - v.azimuth, 360.0), 0, 1.0);
  EXPECT_NEAR(std::atof(p[1].c_str()), v.elevation, 1.0);
  const std::vector<std::string> f = test::Ask(rig.Port(), "f", 1);
  ASSERT_EQ(f.size(), 1u);
  const double beacon = z.SatelliteTable[IndexOf(z, "RS30")].BeaconFrequency;
  EXPECT_NEAR(std::atof(f[0].c_str()), DownlinkAtGround(beacon, v.rangeRate), 10);
}

// Each satellite's section of station.ini: its frequencies, modes and tone, set when
// its pass begins (two minutes before AOS), in a session that hands over from XW-3 to
// RS30 at XW-3's LOS.
TEST(StationSession, EachSatellitesTransponderWhenItsPassBegins) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kXw3Aos - kParkLeadSeconds - 10, end = kXw3Los + 30;
  TestClock clock(start);
  RecordingDaemon radio(&clock);
  box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(radio.Port()) +
                               "\n[XW-3]\npassband 145865000-145885000 435160000-435180000\ninverting yes\n"
                               "downlink mode USB\nuplink mode LSB\n"
                               "[RS30]\ndownlink 435315000\nuplink 145915000\ndownlink mode FM\nuplink mode FM\nctcss 670\n");
  const Track r = RunTrack(box, clock, static_cast<int>(end - start), 0, {"t", "XW-3", "RS30"});
  ASSERT_EQ(r.status, 0) << r.out;
  State& z = box.Last();
  const std::vector<Sent> sent = Stream(radio, "");
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < sent.size(); ++i)
      if (sent[i].text == text) return i;
    return sent.size();
  };
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0], (Sent{start, "S 1 VFOB"}));
  // XW-3: the modes at the start of its pass, before its first frequency.
  const size_t usb = at("M USB 0");
  ASSERT_LT(usb, sent.size());
  EXPECT_EQ(sent[usb].second, kXw3Aos - kParkLeadSeconds);
  EXPECT_EQ(sent[usb + 1].text, "X LSB 0");
  const LiveValues x = LiveOf(z, "XW-3", kXw3Aos - kParkLeadSeconds);
  EXPECT_EQ(sent[usb + 2].text, FrequencyCommand('F', DownlinkAtGround(145875000, x.rangeRate)));
  EXPECT_EQ(sent[usb + 3].text, FrequencyCommand('I', UplinkAtGround(435170000, x.rangeRate)));
  // RS30, up at XW-3's LOS: its modes and tone at once, then its frequencies.
  const size_t fm = at("M FM 0");
  ASSERT_LT(fm, sent.size());
  EXPECT_EQ(sent[fm].second, kXw3Los);
  EXPECT_EQ(sent[fm + 1].text, "X FM 0");
  EXPECT_EQ(sent[fm + 2].text, "C 670");
  const LiveValues v = LiveOf(z, "RS30", kXw3Los);
  EXPECT_EQ(sent[fm + 3].text, FrequencyCommand('F', DownlinkAtGround(435315000, v.rangeRate)));
  EXPECT_EQ(sent[fm + 4].text, FrequencyCommand('I', UplinkAtGround(145915000, v.rangeRate)));
}

// A session that begins with a satellite without an uplink asks for split when one
// with an uplink takes the station.
TEST(StationSession, SplitWhenTheFirstSatelliteWithAnUplinkComes) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kXw3Los - 20, end = kXw3Los + 10;
  TestClock clock(start);
  RecordingDaemon radio(&clock);
  box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(radio.Port()) +
                               "\n[RS30]\ndownlink 435315000\nuplink 145915000\n");
  ASSERT_EQ(RunTrack(box, clock, static_cast<int>(end - start), 0, {"t", "XW-3", "RS30"}).status, 0);
  const std::vector<Sent> sent = Stream(radio, "");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].text[0], 'F') << "no split for XW-3";
  size_t split = 0;
  while (split < sent.size() && sent[split].text != "S 1 VFOB") ++split;
  ASSERT_LT(split + 1, sent.size());
  EXPECT_EQ(sent[split].second, kXw3Los);
  EXPECT_EQ(sent[split + 1].text.compare(0, 2, "F "), 0);
}

// At the hand-over from XW-3 (an uplink with a 67.0 Hz tone, from the lines before the
// first section) to RS30, what XW-3 set and RS30 does not need is undone before RS30's
// first frequency: the tone off without a tone or an uplink, split off without an
// uplink; a different tone replaces the old one. In every setup of the radios.
TEST(StationSession, HandOverUndoesWhatTheNextSatelliteDoesNotNeed) {
  struct Case {
    const char* name;
    const char* radios;   // station.ini's lines for the radios ("" one radio in split)
    const char* section;  // RS30's
    bool uplink;          // RS30 has an uplink
    std::vector<std::string> atHandOver;    // the radio's setup at XW-3's LOS
    std::vector<std::string> upHandOver;    // the uplink radio's, with two radios
  } cases[] = {
      {"no uplink", "", "uplink none\n", false, {"S 0 VFOB", "C 0"}, {}},
      {"no tone", "", "ctcss none\n", true, {"C 0"}, {}},
      {"another tone", "", "ctcss 885\n", true, {"C 885"}, {}},
      {"VFO mode, no uplink", "vfo VFOA VFOB\n", "uplink none\n", false, {"C VFOB 0"}, {}},
      {"two radios, no uplink", "uplink radio", "uplink none\n", false, {}, {"C 0"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Sandbox box;
    WriteSample(box);
    const std::time_t start = kXw3Los - 20, end = kXw3Los + 10;
    TestClock clock(start);
    RecordingDaemon radio(&clock), up(&clock);
    const bool two = std::string(k.radios) == "uplink radio";
    const std::string radios = two ? "uplink radio 127.0.0.1:" + std::to_string(up.Port()) + "\n" : k.radios;
    box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(radio.Port()) + "\n" + radios +
                                 "uplink 145990000\nctcss 670\n[RS30]\n" + k.section);
    ASSERT_EQ(RunTrack(box, clock, static_cast<int>(end - start), 0, {"t", "XW-3", "RS30"}).status, 0);
    State& z = box.Last();
    const bool vfo = std::string(k.radios) == "vfo VFOA VFOB\n";
    const std::vector<Sent> sent = Stream(radio, ""), upSent = Stream(up, "");
    // XW-3 had its tone (and split) from the start.
    const std::vector<Sent>& toned = two ? upSent : sent;
    ASSERT_FALSE(toned.empty());
    EXPECT_NE(std::find(toned.begin(), toned.end(), Sent{start, vfo ? "C VFOB 670" : "C 670"}), toned.end());
    // From XW-3's LOS: the setup, then RS30's frequencies.
    const LiveValues v = LiveOf(z, "RS30", kXw3Los);
    const double beacon = z.SatelliteTable[IndexOf(z, "RS30")].BeaconFrequency;
    std::vector<Sent> expected;
    for (const std::string& text : k.atHandOver) expected.push_back({kXw3Los, text});
    const std::string down = FormatFixed(std::round(DownlinkAtGround(beacon, v.rangeRate)), 0);
    expected.push_back({kXw3Los, (vfo ? "F VFOA " : "F ") + down});
    if (k.uplink) expected.push_back({kXw3Los, FrequencyCommand('I', UplinkAtGround(145990000, v.rangeRate))});
    size_t from = 0;
    while (from < sent.size() && sent[from].second < kXw3Los) ++from;
    ASSERT_GE(sent.size(), from + expected.size());
    EXPECT_EQ(std::vector<Sent>(sent.begin() + static_cast<long>(from),
                                sent.begin() + static_cast<long>(from + expected.size())),
              expected);
    // After that only frequencies (and their read-back), the uplink's only with an uplink.
    for (size_t i = from + expected.size(); i < sent.size(); ++i) {
      const std::string& text = sent[i].text;
      EXPECT_TRUE(text[0] == 'f' || text[0] == 'F' || (k.uplink && text[0] == 'I')) << text;
    }
    if (two) {
      std::vector<Sent> upAfter;
      for (const Sent& s : upSent)
        if (s.second >= kXw3Los) upAfter.push_back(s);
      std::vector<Sent> upExpected;
      for (const std::string& text : k.upHandOver) upExpected.push_back({kXw3Los, text});
      EXPECT_EQ(upAfter, upExpected);
    }
  }
}

// A radio daemon that is away at the hand-over (the undoing commands go nowhere) gets
// them when it is back: the radio behind it may have kept split and the tone.
TEST(StationSession, RadioBackAfterTheHandOverIsUndoneToo) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kXw3Los - 20, end = kXw3Los + 15;
  TestClock clock(start);
  auto radio = std::make_unique<RecordingDaemon>(&clock);
  const int port = radio->Port();
  std::unique_ptr<RecordingDaemon> back;
  clock.hook = [&](long long ms) {
    if (radio && ms >= (kXw3Los - 3) * 1000LL) radio.reset();
    if (!back && ms >= (kXw3Los + 3) * 1000LL) back = std::make_unique<RecordingDaemon>(&clock, true, test::kWideDump, port);
  };
  box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(port) +
                               "\nuplink 145990000\nctcss 670\n[RS30]\nuplink none\n");
  ASSERT_EQ(RunTrack(box, clock, static_cast<int>(end - start), 0, {"t", "XW-3", "RS30"}).status, 0);
  clock.hook = nullptr;
  ASSERT_TRUE(back);
  const std::vector<Sent> sent = Stream(*back, "");
  ASSERT_GE(sent.size(), 3u);
  EXPECT_EQ(sent[0].text, "S 0 VFOB");
  EXPECT_EQ(sent[1].text, "C 0");
  EXPECT_EQ(sent[2].text.compare(0, 2, "F "), 0) << sent[2].text;
  for (const Sent& s : sent) EXPECT_TRUE(s.text[0] != 'I' && s.text.compare(0, 4, "S 1 ") != 0) << s.text;
}

// The real dummy radio takes the commands that undo split and the tone, in split and in
// its VFO mode, and ends with neither.
TEST(StationSession, RealDummyRadioEndsWithoutTheLastSatellitesSplitAndTone) {
  if (!test::OnPath("rigctld")) GTEST_SKIP() << "rigctld not installed";
  for (const bool vfo : {false, true}) {
    SCOPED_TRACE(vfo ? "VFO mode" : "split");
    test::DummyDaemon rig("rigctld", vfo ? std::vector<std::string>{"-o"} : std::vector<std::string>{});
    ASSERT_TRUE(rig.Running());
    Sandbox box;
    WriteSample(box);
    const std::time_t start = kXw3Los - 10, end = kXw3Los + 10;
    TestClock clock(start);
    box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(rig.Port()) + "\n" +
                                 (vfo ? "vfo VFOA VFOB\n" : "") + "uplink 145990000\nctcss 670\n[RS30]\nuplink none\n");
    const Track r = RunTrack(box, clock, static_cast<int>(end - start), 10, {"t", "XW-3", "RS30"});
    ASSERT_EQ(r.status, 0);
    std::vector<std::string> tone, split;
    for (int tries = 0; tries < 5 && (tone.size() != 1 || (!vfo && split.size() != 2)); ++tries) {
      tone = test::Ask(rig.Port(), vfo ? "c VFOB" : "c", 1);
      if (!vfo) split = test::Ask(rig.Port(), "s", 2);
    }
    EXPECT_EQ(tone, std::vector<std::string>{"0"});
    if (!vfo) {
      EXPECT_EQ(split, (std::vector<std::string>{"0", "VFOB"}));
    }
    const std::string last = Frames(r.out).back();
    EXPECT_NE(last.find("\nradio: connected (127.0.0.1:" + std::to_string(rig.Port()) + ")  errors 0\n"),
              std::string::npos)
        << "every command taken: " << last;
  }
}

// The uplink on a radio of its own (a second daemon), or on one radio's second VFO in
// the daemon's VFO mode: against the real dummies, each ends on its link's frequency.
TEST(StationTrack, UplinkRadioOrSecondVfoOnTheRealDummies) {
  if (!test::OnPath("rigctld")) GTEST_SKIP() << "rigctld not installed";
  for (const bool vfo : {false, true}) {
    SCOPED_TRACE(vfo ? "VFO mode" : "two radios");
    test::DummyDaemon down("rigctld", vfo ? std::vector<std::string>{"-o"} : std::vector<std::string>{});
    test::DummyDaemon up("rigctld");
    ASSERT_TRUE(down.Running());
    ASSERT_TRUE(up.Running());
    Sandbox box;
    WriteSample(box);
    const std::time_t start = kSampleAos + 20, end = kSampleAos + 40;
    TestClock clock(start);
    box.Write("station.ini", "rotator none\nradio 127.0.0.1:" + std::to_string(down.Port()) + "\n" +
                                 (vfo ? "vfo VFOA VFOB\n" : "uplink radio 127.0.0.1:" + std::to_string(up.Port()) + "\n") +
                                 "uplink 435000000\ndownlink mode USB\nuplink mode LSB\n");
    const Track r = RunTrack(box, clock, static_cast<int>(end - start), 10);
    ASSERT_EQ(r.status, 0);
    State& z = box.Last();
    const LiveValues v = LiveAtSecond(z, end);
    const std::string downVfo = vfo ? " VFOA" : "", upVfo = vfo ? " VFOB" : "";
    const int upPort = vfo ? down.Port() : up.Port();
    std::vector<std::string> f, i, m, n;
    for (int tries = 0; tries < 5 && (f.size() != 1 || i.size() != 1 || m.size() != 2 || n.size() != 2); ++tries) {
      f = test::Ask(down.Port(), "f" + downVfo, 1);
      i = test::Ask(upPort, "f" + upVfo, 1);
      m = test::Ask(down.Port(), "m" + downVfo, 2);
      n = test::Ask(upPort, "m" + upVfo, 2);
    }
    ASSERT_EQ(f.size(), 1u);
    ASSERT_EQ(i.size(), 1u);
    EXPECT_NEAR(std::atof(f[0].c_str()), DownlinkAtGround(145.8e6, v.rangeRate), 10);
    EXPECT_NEAR(std::atof(i[0].c_str()), UplinkAtGround(435.0e6, v.rangeRate), 10);
    ASSERT_EQ(m.size(), 2u);
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(m[0], "USB");
    EXPECT_EQ(n[0], "LSB");
    const std::string last = Frames(r.out).back();
    EXPECT_NE(last.find(vfo ? "  (VFOA, VFOB)\n" : "\nuplink radio: connected (127.0.0.1:"), std::string::npos) << last;
    EXPECT_NE(last.find("\nradio: connected (127.0.0.1:" + std::to_string(down.Port()) + ")  errors 0\n"),
              std::string::npos)
        << "every command taken: " << last;
    if (!vfo) {
      EXPECT_NE(last.find("\nuplink radio: connected (127.0.0.1:" + std::to_string(up.Port()) + ")  errors 0\n"),
                std::string::npos)
          << last;
    }
  }
}

// Every line of the screen fits 80 columns, with long host names, a refusing rotator,
// an uplink radio, notices and a session.
bool NoSuchHost(const std::string&, int, std::vector<unsigned char>*) { return false; }

TEST(StationTrack, EveryLineFitsEightyColumns) {
  Sandbox box;
  WriteSample(box);
  const std::time_t start = kXw3Aos + 30;
  TestClock clock(start);
  RecordingDaemon rotator(&clock, true, test::kWideDump, 0, -11);
  SetHostResolver(NoSuchHost);
  const std::string longHost(60, 'h');
  box.Write("station.ini", "rotator 127.0.0.1:" + std::to_string(rotator.Port()) + "\nradio " + longHost +
                               ".example:4532\nuplink radio " + longHost + ".example:4533\nuplink 435000000\n"
                               "offset A SATELLITE NAME THAT IS LONG 5\nazimuth 0-360\nelevation 180\ndeadband 0\n");
  const Track r = RunTrack(box, clock, 25, 0, {"t", "XW-3", "RS30", "ISS", "AO-07"});
  SetHostResolver(nullptr);
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_NE(frames.back().find("FAULT"), std::string::npos) << frames.back();
  EXPECT_NE(frames.back().find("\nradio: not connected (hhhhhhhhhhhhhhhhhhhhhhhh...:4532): unknown host"),
            std::string::npos)
      << frames.back();
  EXPECT_EQ(frames.back().find("STALLED"), std::string::npos) << "refused positions are not awaited";
  for (const std::string& f : frames)
    for (const std::string& line : test::Lines(f)) EXPECT_LE(line.size(), 80u) << line;
}

// A notice longer than a line (the old elements of a whole session) is broken into
// lines of 80 columns, not cut off.
TEST(StationTrack, LongNoticesAreWrappedNotCut) {
  Sandbox box;
  WriteSample(box);
  TestClock clock(UtcInstant(2027, 1, 5, 12, 0, 0));
  box.Write("station.ini", "rotator none\nradio none\n");
  const Track r = RunTrack(box, clock, 2, 0, {"t", "XW-3", "RS30", "ISS"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> frames = Frames(r.out);
  ASSERT_FALSE(frames.empty());
  std::string joined;
  for (const std::string& line : test::Lines(frames.back())) {
    EXPECT_LE(line.size(), 80u) << line;
    joined += line.compare(0, 3, "   ") == 0 && !joined.empty() ? " " + line.substr(3) : "\n" + line;
  }
  EXPECT_TRUE(std::regex_search(joined, std::regex("Elements over 14 days old: 3 of 3 sets .* the oldest [^\n]+, "
                                                   "[0-9.]+ days")))
      << frames.back();
}

}  // namespace
}  // namespace zeq
