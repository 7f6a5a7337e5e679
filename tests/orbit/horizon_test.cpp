#include <gtest/gtest.h>

#include <cmath>

#include "orbit/horizon.h"
#include "tests/orbit/orbit_fixture.h"

namespace zeq {
namespace {

constexpr float kPi = 3.14159265f;

void SetMask(State& z, std::initializer_list<std::pair<float, float>> entries) {
  z.MinLookAngleLast = -1;
  for (const auto& [az, el] : entries) {
    ++z.MinLookAngleLast;
    z.MinLookAngleAzimuth[z.MinLookAngleLast] = az;
    z.MinLookAngleElevation[z.MinLookAngleLast] = el;
  }
}

TEST(MinimumElevationAt, InterpolatesWithoutWrapAround) {
  auto z = test::MakeState();
  SetMask(*z, {{0, 0.1f}, {kPi / 2, 0.2f}, {kPi, 0.3f}, {3 * kPi / 2, 0.4f}});
  struct Case {
    float azimuth, expected;
  };
  const Case cases[] = {
      {kPi / 4, 0.15f},      // halfway between two entries
      {kPi, 0.3f},           // an exact table azimuth
      {3 * kPi / 4, 0.25f},  // inside the second bracket
      {7 * kPi / 4, 0.4f},   // past the last entry: held, no wrap to north
      {-kPi / 4, 0.4f},      // a signed azimuth is taken as 7 pi / 4
      {0, 0.1f},             // the first entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth);
    EXPECT_NEAR(MinimumElevationAt(*z, c.azimuth), c.expected, 1e-6);
  }
}

TEST(MinimumElevationAt, ShortTables) {
  auto z = test::MakeState();
  SetMask(*z, {{0.5f, 0.05f}, {2, 0.2f}});
  EXPECT_FLOAT_EQ(MinimumElevationAt(*z, 0.1f), 0.05f);  // before the first azimuth
  SetMask(*z, {{1, 0.09f}});
  for (float az : {0.0f, 1.0f, 3.0f, -2.0f}) EXPECT_FLOAT_EQ(MinimumElevationAt(*z, az), 0.09f);
  auto empty = test::MakeState();
  SetMask(*empty, {});
  EXPECT_EQ(MinimumElevationAt(*empty, 1), 0);
}

TEST(LinearLookup, PiecewiseLinearAndHeldOutside) {
  const float xs[] = {1, 2, 4};
  const float ys[] = {10, 20, 0};
  EXPECT_FLOAT_EQ(LinearLookup(2, xs, ys, 0), 10);
  EXPECT_FLOAT_EQ(LinearLookup(2, xs, ys, 1.5f), 15);
  EXPECT_FLOAT_EQ(LinearLookup(2, xs, ys, 2), 20);
  EXPECT_FLOAT_EQ(LinearLookup(2, xs, ys, 3), 10);
  EXPECT_FLOAT_EQ(LinearLookup(2, xs, ys, 9), 0);
  // Not a number matches no bracket.
  EXPECT_EQ(LinearLookup(2, xs, ys, std::nanf("")), 0);
}

}  // namespace
}  // namespace zeq
