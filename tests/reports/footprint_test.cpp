#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "reports/prediction.h"
#include "tests/reports/report_fixture.h"

namespace zeq {
namespace {

using test::Sandbox;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Great-circle angle between two points given in degrees.
double Angle(double lat1, double lon1, double lat2, double lon2) {
  const double c = std::sin(lat1 * kDeg) * std::sin(lat2 * kDeg) +
                   std::cos(lat1 * kDeg) * std::cos(lat2 * kDeg) * std::cos((lon1 - lon2) * kDeg);
  return std::acos(std::fmin(1.0, std::fmax(-1.0, c))) / kDeg;
}

// The ring lies at the Earth-central angle acos(Re / r) from the sub-satellite point,
// starts due north, runs through east and closes on its first point; each point is a
// line of the sbst file with the grid point's time.
TEST(WriteFootprint, RingAroundTheSubSatellitePoint) {
  struct Case {
    double latitude, longitude;
  } cases[] = {{40, -80}, {0, 10}, {-30, 170}, {80, 45}};
  for (const Case& c : cases) {
    Sandbox box;
    State& z = test::ReportScene(box);
    const double r = 6778;
    z.Sat.SatDistance = static_cast<float>(r);
    z.Sat.SatPosition[0] = static_cast<float>(r * std::cos(c.latitude * kDeg) * std::cos(c.longitude * kDeg));
    z.Sat.SatPosition[1] = static_cast<float>(r * std::cos(c.latitude * kDeg) * std::sin(c.longitude * kDeg));
    z.Sat.SatPosition[2] = static_cast<float>(r * std::sin(c.latitude * kDeg));
    FILE* sbst = std::tmpfile();
    z.Report.SbstStream = sbst;
    InitFootprint(z);
    WriteFootprint(z);
    const FootprintTables& f = z.Footprint;
    ASSERT_EQ(f.NumberofFootprint, 40);
    const double beta = std::acos(6378.14 / r) / kDeg;
    for (int i = 0; i <= 40; ++i) {
      EXPECT_NEAR(Angle(f.Latitude[i], f.Longitude[i], c.latitude, c.longitude), beta, 0.01) << i;
      EXPECT_GE(f.Longitude[i], 0);
      EXPECT_LT(f.Longitude[i], 360);
    }
    if (c.latitude + beta < 90) {
      EXPECT_NEAR(f.Latitude[0], c.latitude + beta, 0.01);
      EXPECT_NEAR(std::remainder(f.Longitude[0] - c.longitude, 360.0), 0, 0.01);
    }
    EXPECT_GT(std::remainder(f.Longitude[10] - c.longitude, 360.0), 0) << "a quarter turn on, east";
    EXPECT_NEAR(f.Latitude[40], f.Latitude[0], 1e-3);
    EXPECT_NEAR(std::remainder(f.Longitude[40] - f.Longitude[0], 360.0), 0, 1e-3);

    std::rewind(sbst);
    char line[100];
    int lines = 0;
    while (std::fgets(line, sizeof line, sbst)) {
      double lat = 0, lon = 0, zero = -1;
      char time[8] = {};
      ASSERT_EQ(std::sscanf(line, "%lf %lf %lf %7s", &lat, &lon, &zero, time), 4) << line;
      EXPECT_NEAR(lat, f.Latitude[lines], 0.0005);
      EXPECT_NEAR(lon, f.Longitude[lines], 0.0005);
      EXPECT_EQ(zero, 0);
      EXPECT_STREQ(time, "2351");
      ++lines;
    }
    EXPECT_EQ(lines, 41);
    std::fclose(sbst);
    z.Report.SbstStream = nullptr;
  }
}

// The sbst lines are printf's " %10.3f %10.3f %4.0f %s\n" of the stored angles, byte
// for byte: rings with negative latitudes and longitudes (west of 0 in the signed
// convention, across 180), and a ring of not-a-numbers, written by the general path.
TEST(WriteFootprint, LinesArePrintfsOfTheStoredAngles) {
  struct Case {
    double latitude, longitude;
    int signedAzimuth;
    bool notANumber;
  } cases[] = {{-40, -80, 0, false}, {-30, 178, 1, false}, {-75, -5, 1, false}, {0, 0, 0, true}};
  for (const Case& c : cases) {
    Sandbox box;
    State& z = test::ReportScene(box);
    z.Set.SignedAzimuth = static_cast<int16_t>(c.signedAzimuth);
    const double r = 6778, scale = c.notANumber ? std::nan("") : 1.0;
    z.Sat.SatDistance = static_cast<float>(r);
    z.Sat.SatPosition[0] = static_cast<float>(scale * r * std::cos(c.latitude * kDeg) * std::cos(c.longitude * kDeg));
    z.Sat.SatPosition[1] = static_cast<float>(scale * r * std::cos(c.latitude * kDeg) * std::sin(c.longitude * kDeg));
    z.Sat.SatPosition[2] = static_cast<float>(scale * r * std::sin(c.latitude * kDeg));
    FILE* sbst = std::tmpfile();
    z.Report.SbstStream = sbst;
    InitFootprint(z);
    WriteFootprint(z);
    std::string expected;
    for (int i = 0; i <= z.Footprint.NumberofFootprint; ++i) {
      char line[100];
      std::snprintf(line, sizeof line, " %10.3f %10.3f %4.0f %s\n", static_cast<double>(z.Footprint.Latitude[i]),
                    static_cast<double>(z.Footprint.Longitude[i]), 0.0, "2351");
      expected += line;
    }
    std::rewind(sbst);
    std::string written;
    for (int ch; (ch = std::fgetc(sbst)) != EOF;) written += static_cast<char>(ch);
    EXPECT_EQ(written, expected) << c.latitude << " " << c.longitude;
    if (!c.notANumber) {
      EXPECT_NE(written.find('-'), std::string::npos) << "a negative angle among them";
    }
    std::fclose(sbst);
    z.Report.SbstStream = nullptr;
  }
}

}  // namespace
}  // namespace zeq
