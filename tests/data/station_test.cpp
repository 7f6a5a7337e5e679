#include "data/station.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace zeq {
namespace {

using test::Sandbox;

// Makes the loaded satellites those of `names`, in order.
void SetNames(State& z, std::initializer_list<const char*> names) {
  z.SatelliteLast = -1;
  for (const char* name : names) std::snprintf(z.SatelliteTable[++z.SatelliteLast].Name, kNameRoom, "%s", name);
}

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
  EXPECT_TRUE(c.link.downlinkDoppler);
  EXPECT_EQ(box.Output(), "");
}

TEST(LoadStation, ReadsEveryKeyword) {
  Sandbox box;
  box.Write("station.ini",
            "# the shack\n"
            "ROTATOR 192.168.1.20:4533\n"
            "radio none\n"
            "\n"
            "azimuth -180-180\n"
            "elevation 180\n"
            "deadband 1.5 # degrees\n"
            "step 25\t; Hz\n"
            "downlink 145825000\n"
            "uplink 435100000\n"
            "inverting yes\n"
            "downlink doppler off\n"
            "uplink doppler on\n"
            "offset ISS (ZARYA) -1200\n"
            "offset \"OSCAR 7 (AO-7)\" 300 # the transponder's own offset\n"
            "park 180 90 ;rest\n"
            "  # an indented comment\n");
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
  EXPECT_DOUBLE_EQ(c.link.downlink, 145825000);
  EXPECT_DOUBLE_EQ(c.link.uplink, 435100000);
  EXPECT_TRUE(c.link.inverting);
  EXPECT_FALSE(c.link.downlinkDoppler);
  EXPECT_TRUE(c.link.uplinkDoppler);
  ASSERT_EQ(c.offsets.size(), 2u);
  EXPECT_EQ(c.offsets[0].satellite, "ISS (ZARYA)");
  EXPECT_DOUBLE_EQ(c.offsets[0].hz, -1200);
  EXPECT_EQ(c.offsets[1].satellite, "OSCAR 7 (AO-7)");
  EXPECT_DOUBLE_EQ(c.offsets[1].hz, 300);
  EXPECT_EQ(c.offsets[1].line, 15);
  EXPECT_TRUE(c.parkGiven);
  EXPECT_DOUBLE_EQ(c.parkAzimuth, 180);
  EXPECT_DOUBLE_EQ(c.parkElevation, 90);
}

// A section per satellite: its transponder starts as the lines before the first
// section give it; a passband places the downlink at its middle and the uplink where
// the transponder maps it; sections go by the name rule.
TEST(LoadStation, SatelliteSectionsGiveEachItsTransponder) {
  Sandbox box;
  box.Write("station.ini",
            "uplink doppler off\n"
            "downlink mode USB\n"
            "vfo Main sub\n"
            "[AO-7]  # mode B\n"
            "inverting yes\n"
            "passband 145925000-145975000 432125000-432175000\n"
            "uplink mode lsb\n"
            "[ ISS (ZARYA) ]\n"
            "downlink 145800000\n"
            "uplink 145990000\n"
            "downlink mode FM\n"
            "uplink mode FM\n"
            "ctcss 670\n"
            "[SO-50]\n"
            "passband 436780000-436800000 145840000-145860000\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  EXPECT_EQ(c.radioSetup, RadioSetup::Vfo);
  EXPECT_EQ(c.downlinkVfo, "Main");
  EXPECT_EQ(c.uplinkVfo, "Sub");
  SetNames(z, {"ISS (ZARYA)", "OSCAR 7 (AO-7)", "SAUDISAT 1C (SO-50)", "FUNCUBE-1 (AO-73)"});
  const Transponder& ao7 = TransponderOf(z, c, 1);
  EXPECT_DOUBLE_EQ(ao7.downlink, 145950000);
  EXPECT_DOUBLE_EQ(ao7.uplink, 432150000) << "the middle of an inverting band maps to the middle";
  EXPECT_TRUE(ao7.inverting);
  EXPECT_FALSE(ao7.uplinkDoppler) << "from the lines before the first section";
  EXPECT_EQ(ao7.downlinkMode, "USB");
  EXPECT_EQ(ao7.uplinkMode, "LSB");
  const Transponder& iss = TransponderOf(z, c, 0);
  EXPECT_DOUBLE_EQ(iss.uplink, 145990000);
  EXPECT_EQ(iss.downlinkMode, "FM");
  EXPECT_EQ(iss.ctcss, 670);
  const Transponder& so50 = TransponderOf(z, c, 2);
  EXPECT_DOUBLE_EQ(so50.downlink, 436790000);
  EXPECT_DOUBLE_EQ(so50.uplink, 145850000) << "non-inverting: the same place in the band";
  EXPECT_EQ(&TransponderOf(z, c, 3), &c.link) << "no section: the common one";
  EXPECT_TRUE(StationNameNotices(z, c).empty());
}

// A section's own passband places its frequencies even when the lines before the first
// section give a downlink and uplink (an FM repeater's, for the satellites without a
// section); frequencies the section gives itself stay, and a section without a
// passband of its own keeps what it started from.
TEST(LoadStation, SectionsOwnPassbandReplacesTheCommonFrequencies) {
  Sandbox box;
  box.Write("station.ini",
            "downlink 436795000\n"
            "uplink 145850000\n"
            "[AO-7]\n"
            "passband 145925000-145975000 432125000-432175000\n"
            "inverting yes\n"
            "[SO-50]\n"
            "downlink 145940000\n"
            "passband 145925000-145975000 432125000-432175000\n"
            "[ISS]\n"
            "downlink mode FM\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  SetNames(z, {"ISS (ZARYA)", "OSCAR 7 (AO-7)", "SAUDISAT 1C (SO-50)"});
  struct Case {
    int satellite;
    double downlink, uplink;
  };
  for (const Case& k : {Case{1, 145950000, 432150000}, Case{2, 145940000, 432140000}, Case{0, 436795000, 145850000}}) {
    SCOPED_TRACE(z.SatelliteTable[k.satellite].Name);
    const Transponder& t = TransponderOf(z, c, k.satellite);
    EXPECT_DOUBLE_EQ(t.downlink, k.downlink);
    EXPECT_DOUBLE_EQ(t.uplink, k.uplink);
  }
}

// A section takes away the uplink or tone the lines before the first section give
// with "uplink none" and "ctcss none", and a passband of those lines gives it no uplink
// then; its own passband gives it one, and a later uplink line puts one back.
TEST(LoadStation, SectionTakesAwayTheCommonUplinkOrTone) {
  Sandbox box;
  box.Write("station.ini",
            "uplink 145850000\n"
            "ctcss 670\n"
            "[AO-7]\n"
            "uplink none\n"
            "[SO-50]\n"
            "ctcss none # no access tone\n"
            "[ISS]\n"
            "uplink none\n"
            "uplink 145990000\n"
            "[AO-73]\n"
            "uplink none\n"
            "passband 145925000-145975000 432125000-432175000\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  Sandbox second;
  second.Write("station.ini",
               "passband 145925000-145975000 432125000-432175000\n"
               "uplink none\n"
               "[AO-7]\n"
               "downlink mode USB\n"
               "[SO-50]\n"
               "passband 436780000-436800000 145840000-145860000\n");
  StationConfig passband;
  LoadStation(second.Prepare(0), passband);
  SetNames(z, {"ISS (ZARYA)", "OSCAR 7 (AO-7)", "SAUDISAT 1C (SO-50)", "FUNCUBE-1 (AO-73)"});
  struct Case {
    const StationConfig* config;
    int satellite;
    double uplink;
    int ctcss;
  } cases[] = {
      {&c, 1, 0, 670},                      // no uplink (and so no tone on the air)
      {&c, 2, 145850000, 0},                // the uplink without a tone
      {&c, 0, 145990000, 670},              // an uplink again after "uplink none"
      {&c, 3, 0, 670},                      // its own "uplink none" holds against its passband
      {&passband, 1, 0, 0},                 // the common passband gives no uplink
      {&passband, 2, 145850000, 0},         // its own passband gives one
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(z.SatelliteTable[k.satellite].Name) + (k.config == &c ? "" : ", common passband"));
    const Transponder& t = TransponderOf(z, *k.config, k.satellite);
    EXPECT_DOUBLE_EQ(t.uplink, k.uplink);
    EXPECT_EQ(t.ctcss, k.ctcss);
  }
  EXPECT_DOUBLE_EQ(TransponderOf(z, passband, 1).downlink, 145950000);
}

// A line that cannot be read stops the run before the display, naming it: the setting
// would otherwise silently keep its default.
TEST(LoadStation, UnreadableLineStopsNamingIt) {
  for (const std::string& line : std::vector<std::string>{"antenna yagi", "step ten", "park 90", "park P 1", "inverting maybe", "downlink doppler sometimes", "azimuth 0-",
        "deadband 1# no blank before the comment", "offset 500", "offset ISS", "offset \"ISS 500",
        std::string("offset ISS 10") + '\0' + "00", std::string(300, 'x')}) {
    SCOPED_TRACE(line);
    Sandbox box;
    box.Write("station.ini", "deadband 2\n" + line + "\nstep 20\n");
    State& z = box.Prepare(0);
    StationConfig c;
    EXPECT_EQ(test::FatalMessage([&] { LoadStation(z, c); }),
              " Line 2 of " + box.DataDir() + "station.ini not understood\n");
  }
}

// Offsets name satellites as the rest of the program does: the whole name, the
// designator, then the beginning; a name that fits no loaded satellite, or several,
// is a notice.
TEST(LoadStation, OffsetNamesGoThroughTheNameRule) {
  Sandbox box;
  box.Write("station.ini",
            "offset AO-7 -800\n"
            "offset ISS 500\n"
            "offset \"FUNCUBE-1 (AO-73)\" 120\n"
            "offset AO-99 5\n"
            "offset O 7\n");
  State& z = box.Prepare(0);
  StationConfig c;
  LoadStation(z, c);
  SetNames(z, {"ISS (ZARYA)", "OSCAR 7 (AO-7)", "FUNCUBE-1 (AO-73)", "OSCAR 10"});
  EXPECT_DOUBLE_EQ(SatelliteOffset(z, c, 0), 500);
  EXPECT_DOUBLE_EQ(SatelliteOffset(z, c, 1), -800);
  EXPECT_DOUBLE_EQ(SatelliteOffset(z, c, 2), 120);
  EXPECT_DOUBLE_EQ(SatelliteOffset(z, c, 3), 0);
  EXPECT_EQ(StationNameNotices(z, c), (std::vector<std::string>{"station.ini line 4: AO-99 names no satellite",
                                                                "station.ini line 5: O fits several satellites"}));
}

// An address that is not host:port, or a value out of its range, stops with one line.
TEST(LoadStation, BadAddressOrLimitStopsNamingTheLine) {
  struct Case {
    const char* line;
    const char* wanted;
  } cases[] = {
      {"rotator 127.0.0.1", "host:port (a port from 1 to 65535), or none"},
      {"rotator 127.0.0.1 4533", "host:port (a port from 1 to 65535), or none"},
      {"radio localhost:99999", "host:port (a port from 1 to 65535), or none"},
      {"rotator host;reboot:4533", "host:port (a port from 1 to 65535), or none"},
      {"azimuth 0-300", "an azimuth range MIN-MAX, MIN from -180 to 0 and MAX from MIN+360 to 540 (degrees)"},
      {"azimuth 10-450", "an azimuth range MIN-MAX, MIN from -180 to 0 and MAX from MIN+360 to 540 (degrees)"},
      {"elevation 80", "an elevation maximum from 90 to 180 (degrees)"},
      {"elevation 181", "an elevation maximum from 90 to 180 (degrees)"},
      {"deadband -1", "a deadband from 0 to 10 (degrees)"},
      {"step 0", "a frequency step from 1 to 100000 (Hz)"},
      {"downlink 12", "a frequency from 100000 to 300000000000 (Hz), doppler on or off, or mode M"},
      {"uplink mode QPSK", "a mode: USB, LSB, CW, CWR, AM, FM, FMN, WFM, RTTY, RTTYR, PKTUSB, PKTLSB, PKTFM or DSB"},
      {"ctcss 67", "a CTCSS tone in tenths of Hz, from 670 to 2541 (670: 67.0 Hz), or none"},
      {"uplink 12", "a frequency from 100000 to 300000000000 (Hz), doppler on or off, mode M, or none"},
      {"passband 145975000-145925000 432125000-432175000",
       "two bands DLOW-DHIGH ULOW-UHIGH, each LOW below HIGH, from 100000 to 300000000000 (Hz)"},
      {"vfo VFOA VFOA", "two VFOs of VFOA, VFOB, Main, Sub, MainA, MainB, SubA, SubB, and no uplink radio"},
      {"uplink radio 127.0.0.1", "host:port (a port from 1 to 65535) of the uplink radio, and no vfo pair"},
      {"[ISS]\nstep 20", "before the first [satellite] section"},
      {"offset ISS 20000000", "a satellite name and an offset from -10000000 to 10000000 (Hz)"},
      {"park 90 -5", "a park azimuth from -180 to 540 and elevation from 0 to 180 (degrees)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Sandbox box;
    box.Write("station.ini", std::string("deadband 1\n") + c.line + "\n");
    State& z = box.Prepare(0);
    StationConfig config;
    const std::string message = test::FatalMessage([&] { LoadStation(z, config); });
    EXPECT_NE(message.find(" of " + box.DataDir() + "station.ini must be " + std::string(c.wanted) + "\n"),
              std::string::npos)
        << message;
  }
}

}  // namespace
}  // namespace zeq
