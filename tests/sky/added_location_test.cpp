/*
 * Exercises AddLocation on a State: appending a converted station, cutting its name, and refusing
 * it when the table is full. The first two tests build a home station with SetHome and
 * PrepareObservers and then append, because the new entry must be usable without a second
 * PrepareObservers. The other two skip that setup, and the first append still lands in Qth[1],
 * behind entry 0.
 */
#include "sky/added_location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "orbit/observer.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST(AddLocation, AppendsAStationReadyForLookAngles) {
  auto z = test::MakeState();
  test::SetHome(*z, 40, -90, 200);
  PrepareObservers(*z);
  // A copy, not a reference: a second degree-to-radian conversion of entry 0 would otherwise
  // change both sides of the comparison below.
  const QthLocation home = z->Qth[0];
  z->CurrentQth = 0;

  ASSERT_TRUE(AddLocation(*z, 50, 10, 0, "fifty ten"));
  EXPECT_EQ(z->QthLast, 1);
  EXPECT_EQ(z->CurrentQth, 0);
  const QthLocation& q = z->Qth[1];
  EXPECT_STREQ(q.Name, "fifty ten");
  EXPECT_NEAR(q.Latitude, 50 * kDeg, 1e-7);
  EXPECT_NEAR(q.Longitude, 10 * kDeg, 1e-7);
  EXPECT_EQ(q.Altitude, 0);
  // Up is (cos lat cos lon, cos lat sin lon, sin lat), here about (0.6330, 0.1116, 0.7660).
  EXPECT_NEAR(q.Up[0], std::cos(50 * kDeg) * std::cos(10 * kDeg), 1e-6);
  EXPECT_NEAR(q.Up[1], std::cos(50 * kDeg) * std::sin(10 * kDeg), 1e-6);
  EXPECT_NEAR(q.Up[2], std::sin(50 * kDeg), 1e-6);
  EXPECT_NEAR(q.East[0], -std::sin(10 * kDeg), 1e-6);
  EXPECT_NEAR(q.North[2], std::cos(50 * kDeg), 1e-6);
  // The home station keeps its converted values.
  EXPECT_EQ(z->Qth[0].Latitude, home.Latitude);
  EXPECT_EQ(z->Qth[0].Position[2], home.Position[2]);

  // On the equator at Greenwich: the equatorial radius, and the rotation's 0.4651 km/s.
  ASSERT_TRUE(AddLocation(*z, 0, 0, 0, "origin"));
  EXPECT_NEAR(z->Qth[2].Position[0], 6378.14, 1e-3);
  // 6378.14 km times about 7.2921e-5 rad/s, pointing east, which is +y at longitude 0.
  EXPECT_NEAR(z->Qth[2].Velocity[1], 0.4651, 1e-4);
}

TEST(AddLocation, MatchesAStationReadFromAFile) {
  auto z = test::MakeState();
  test::SetHome(*z, 41.5f, -72.25f, 1500);
  PrepareObservers(*z);
  // Both coordinates are exact in binary, so the two paths start from equal values and can be
  // compared with EXPECT_EQ.
  ASSERT_TRUE(AddLocation(*z, 41.5f, -72.25f, 1500, "same place"));
  const QthLocation& a = z->Qth[0];
  const QthLocation& b = z->Qth[1];
  EXPECT_EQ(a.Latitude, b.Latitude);
  EXPECT_EQ(a.Altitude, b.Altitude);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.Up[k], b.Up[k]) << k;
    EXPECT_EQ(a.North[k], b.North[k]) << k;
    EXPECT_EQ(a.Position[k], b.Position[k]) << k;
    EXPECT_EQ(a.Velocity[k], b.Velocity[k]) << k;
  }
}

TEST(AddLocation, NameIsCutTo39Characters) {
  auto z = test::MakeState();
  const std::string longName(60, 'n');
  ASSERT_TRUE(AddLocation(*z, 0, 0, 0, longName.c_str()));
  EXPECT_EQ(std::string(z->Qth[1].Name), longName.substr(0, 39));
}

TEST(AddLocation, The91stLocationIsRefusedWithANotice) {
  auto z = test::MakeState();
  char* buffer = nullptr;
  size_t size = 0;
  z->ConsoleOut = open_memstream(&buffer, &size);
  // Entry 0 is already taken, so 89 appends fill a table of 90.
  for (int i = 1; i < kMaxQth; ++i) ASSERT_TRUE(AddLocation(*z, 1, static_cast<float>(i), 0, "s")) << i;
  EXPECT_EQ(z->QthLast, kMaxQth - 1);
  // open_memstream updates buffer and size only on a flush or close.
  std::fflush(z->ConsoleOut);
  EXPECT_EQ(size, 0u) << "no notice while there is room";
  EXPECT_FALSE(AddLocation(*z, 2, 2, 0, "one too many"));
  EXPECT_EQ(z->QthLast, kMaxQth - 1);
  EXPECT_STREQ(z->Qth[kMaxQth - 1].Name, "s");
  std::fclose(z->ConsoleOut);
  EXPECT_EQ(std::string(buffer, size), " Location table full: 90 locations\n");
  std::free(buffer);
}

}  // namespace
}  // namespace zeq
