// The footprint ring's longitudes are exactly the floats of the library's atan2 (the
// plot files print them), over the whole range of the arguments and at its edges; and
// the arctangent behind them is within its stated error.
#include "reports/footprint_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "orbit/constants.h"

namespace zeq {
namespace {

inline float F(double x) { return static_cast<float>(x); }

// The expression as the ring wrote it before.
float LibraryLongitude(const State& s, float y, float x, double degrees) {
  return F(Atan2ByConvention(s, y, x) * degrees);
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class RingAngles : public ::testing::Test {
 protected:
  void SetUp() override {
    state = std::make_unique<State>();
    state->C.TwoPi = F(2 * 3.14159265358979323846);
    state->C.DegreesPerRadian = F(180 / 3.14159265358979323846);
  }
  std::unique_ptr<State> state;
  double degrees() const { return state->C.DegreesPerRadian; }
};

TEST_F(RingAngles, LongitudesAreTheLibrarysFloatsInBothConventions) {
  std::mt19937 random(12);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-30, 0);
  for (int signedAzimuth : {0, 1}) {
    state->Set.SignedAzimuth = static_cast<int16_t>(signedAzimuth);
    for (int k = 0; k < 1500000; ++k) {
      const float x = unit(random), y = unit(random);
      // Points near the axes (angles near 0, 90, 180 and 270) and of every size.
      const float small = std::ldexp(unit(random), exponent(random));
      for (const auto& p : {std::pair{y, x}, std::pair{small, x}, std::pair{y, small}, std::pair{x, x},
                            std::pair{-x, x}, std::pair{y * 1e-3f, x * 1e3f}})
        ASSERT_TRUE(SameBits(RingLongitude(*state, p.first, p.second, degrees()),
                             LibraryLongitude(*state, p.first, p.second, degrees())))
            << p.first << " " << p.second << " signed " << signedAzimuth;
    }
    for (float x : {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::infinity()})
      for (float y : {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -1e-30f})
        EXPECT_TRUE(SameBits(RingLongitude(*state, y, x, degrees()), LibraryLongitude(*state, y, x, degrees())))
            << y << " " << x;
  }
}

TEST(CloseAtan2, WithinItsErrorOfTheLibrary) {
  std::mt19937 random(13);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  double worst = 0;
  for (int k = 0; k < 1000000; ++k) {
    const float x = unit(random), y = unit(random) * (k % 2 ? 1.0f : 1e-6f);
    if (x == 0 || y == 0) continue;
    worst = std::max(worst, std::fabs(CloseAtan2(y, x) - std::atan2(static_cast<double>(y), static_cast<double>(x))));
  }
  EXPECT_LT(worst, kCloseAtan2Error / 10) << "a wide margin under the stated error";
}

}  // namespace
}  // namespace zeq
