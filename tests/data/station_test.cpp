/*
 * Feeds LoadStation different station.ini texts in a sandbox and checks the StationConfig it
 * fills, the notices it prints and the message it stops with. Each case writes its file before
 * Prepare and loads into a fresh config, so a field no line sets still holds its default. Three
 * outcomes are kept apart: a missing file is silent, a line that cannot be read costs only a
 * notice, and a bad address or limit ends the run.
 */
#include "data/station.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

TEST(LoadStation, MissingFileGivesTheStandardLocalDaemons) {
  Sandbox box;
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  EXPECT_FALSE(c.fileRead);
  EXPECT_TRUE(c.rotatorOn);
  EXPECT_EQ(c.rotator.Text(), "127.0.0.1:4533");
  EXPECT_EQ(c.radio.Text(), "127.0.0.1:4532");
  EXPECT_FALSE(c.azimuthGiven);
  EXPECT_DOUBLE_EQ(c.deadband, 0.5);
  EXPECT_DOUBLE_EQ(c.step, 10);
  EXPECT_TRUE(c.downlinkDoppler);
  EXPECT_EQ(box.Output(), "");
}

TEST(LoadStation, ReadsEveryKeyword) {
  Sandbox box;
  // The text mixes forms on purpose: a keyword in capitals, a comment and a blank line that must
  // give no notice, and a range whose first minus is a sign and whose second separates MIN from
  // MAX. The word downlink takes either a frequency or the doppler switch, and neither line may
  // undo the other.
  box.Write("station.ini",
            "# the shack\n"
            "ROTATOR 192.168.1.20:4533\n"
            "radio none\n"
            "\n"
            "azimuth -180-180\n"
            "elevation 180\n"
            "deadband 1.5\n"
            "step 25\n"
            "downlink 145825000\n"
            "uplink 435100000\n"
            "inverting yes\n"
            "downlink doppler off\n"
            "uplink doppler on\n"
            "offset ISS -1200\n"
            "offset AO-7 300\n"
            "park 180 90\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  EXPECT_EQ(box.Output(), "");
  EXPECT_TRUE(c.fileRead);
  EXPECT_EQ(c.rotator.Text(), "192.168.1.20:4533");
  EXPECT_FALSE(c.radioOn);
  EXPECT_TRUE(c.azimuthGiven);
  EXPECT_DOUBLE_EQ(c.minAzimuth, -180);
  EXPECT_DOUBLE_EQ(c.maxAzimuth, 180);
  EXPECT_TRUE(c.elevationGiven);
  EXPECT_DOUBLE_EQ(c.maxElevation, 180);
  EXPECT_DOUBLE_EQ(c.deadband, 1.5);
  EXPECT_DOUBLE_EQ(c.step, 25);
  EXPECT_DOUBLE_EQ(c.downlink, 145825000);
  EXPECT_DOUBLE_EQ(c.uplink, 435100000);
  EXPECT_TRUE(c.inverting);
  EXPECT_FALSE(c.downlinkDoppler);
  EXPECT_TRUE(c.uplinkDoppler);
  // The file says ISS, so the lookup ignores case; AO-73 only begins with the stored AO-7 and gets
  // 0.
  EXPECT_DOUBLE_EQ(SatelliteOffset(c, "iss"), -1200);
  EXPECT_DOUBLE_EQ(SatelliteOffset(c, "AO-7"), 300);
  EXPECT_DOUBLE_EQ(SatelliteOffset(c, "AO-73"), 0) << "the whole name";
  EXPECT_TRUE(c.parkGiven);
  EXPECT_DOUBLE_EQ(c.parkAzimuth, 180);
  EXPECT_DOUBLE_EQ(c.parkElevation, 90);
}

// Lines that cannot be read get a notice with their number and are passed over; the
// lines around them are still read.
TEST(LoadStation, UnreadableLinesArePassedOverWithTheirNumbers) {
  Sandbox box;
  box.Write("station.ini",
            "deadband 2\n"
            "antenna yagi\n"
            "step ten\n"
            "park 90\n"
            "inverting maybe\n"
            "downlink doppler sometimes\n"
            "azimuth 0-\n"
            "rotator\n"
            "step 20\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  const std::string path = box.DataDir() + "station.ini";
  std::string expected;
  for (int line = 2; line <= 8; ++line) expected += " Line " + std::to_string(line) + " of " + path + " not understood, passed over\n";
  EXPECT_EQ(box.Output(), expected);
  EXPECT_DOUBLE_EQ(c.deadband, 2);
  EXPECT_DOUBLE_EQ(c.step, 20);
  EXPECT_FALSE(c.parkGiven);
}

// An address that is not host:port, or a value out of its range, stops with one line.
TEST(LoadStation, BadAddressOrLimitStopsNamingTheLine) {
  // The wanted text is what follows "must be" in the message. The case 10-450 fails on MIN alone,
  // as 450 lies within 370 to 540, while 0-300 fails on MAX, which must reach 360.
  struct Case {
    const char* line;
    const char* wanted;
  } cases[] = {
      {"rotator 127.0.0.1", "host:port (a port from 1 to 65535), or none"},
      {"radio localhost:99999", "host:port (a port from 1 to 65535), or none"},
      {"rotator host;reboot:4533", "host:port (a port from 1 to 65535), or none"},
      {"azimuth 0-300", "an azimuth range MIN-MAX, MIN from -180 to 0 and MAX from MIN+360 to 540 (degrees)"},
      {"azimuth 10-450", "an azimuth range MIN-MAX, MIN from -180 to 0 and MAX from MIN+360 to 540 (degrees)"},
      {"elevation 80", "an elevation maximum from 90 to 180 (degrees)"},
      {"elevation 181", "an elevation maximum from 90 to 180 (degrees)"},
      {"deadband -1", "a deadband from 0 to 10 (degrees)"},
      {"step 0", "a frequency step from 1 to 100000 (Hz)"},
      {"downlink 12", "a frequency from 100000 to 300000000000 (Hz), or doppler on or off"},
      {"offset ISS 20000000", "a satellite name and an offset from -10000000 to 10000000 (Hz)"},
      {"park 90 -5", "a park azimuth from -180 to 540 and elevation from 0 to 180 (degrees)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    // The good first line makes the expected number 2, so a count stuck at 1 would show.
    box.Write("station.ini", std::string("deadband 1\n") + c.line + "\n");
    State& z = box.Prepare(0);
    StationConfig config;
    EXPECT_EQ(test::FatalMessage([&] { LoadStation(z, config); }),
              " Line 2 of " + box.DataDir() + "station.ini must be " + c.wanted + "\n");
  }
}

}  // namespace
}  // namespace zeq
