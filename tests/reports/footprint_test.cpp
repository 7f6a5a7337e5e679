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

}  // namespace
}  // namespace zeq
