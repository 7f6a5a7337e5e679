// The footprint ring's latitudes and longitudes are exactly the floats of the library's
// asin and atan2 (the plot files print them), point by point and a ring at a time,
// over the whole range of the arguments and at its edges; and the arcsine and the
// arctangent behind them are within their stated errors.
#include "reports/footprint_angles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "orbit/constants.h"

namespace zeq {
namespace {

inline float F(double x) { return static_cast<float>(x); }

// The expression as the ring wrote it before.
float LibraryLongitude(const State& s, float y, float x, double degrees) {
  return F(Atan2ByConvention(s, y, x) * degrees);
}

float LibraryLatitude(float z, double degrees) { return F(std::asin(ClampToUnit(z)) * degrees); }

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Points (y, x) whose close angle, of the billions tried, rounds to the other float than
// the library's, in the convention given: only the slack tells they are not sure.
struct HardPoint {
  float y, x;
  int signedAzimuth;
};
constexpr HardPoint kHardPoints[] = {{0x1.26623p-1f, -0x1.c5ecbcp-2f, 0},
                                     {0x1.f319dep-1f, -0x1.3500dp-5f, 0},
                                     {-0x1.344ba6p-4f, 0x1.be29dap-1f, 1},
                                     {0x1.38569ap-1f, -0x1.6a6048p-3f, 1}};

float FloatOfBits(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// (Every float of [-1, 1] has been put through both paths this way once, all of them
// the library's; the tests take a sample.)
// Every k-th float from 0 to 1 with both signs, the floats around 0, 1/2 and 1 (and
// beyond 1, which counts as 1), the zeros, NaN and the infinities.
std::vector<float> UnitFloats() {
  std::vector<float> z;
  const uint32_t one = 0x3f800000;
  for (uint32_t bits = 0; bits <= one; bits += 331) z.push_back(FloatOfBits(bits));
  for (float centre : {0.5f, 1.0f})
    for (int k = -3000; k <= 3000; ++k) z.push_back(FloatOfBits(static_cast<uint32_t>(static_cast<int>(
                                                                    std::bit_cast<uint32_t>(centre)) + k)));
  for (uint32_t bits = 0; bits < 3000; ++bits) z.push_back(FloatOfBits(bits));  // 0 and the smallest
  for (uint32_t bits = 0x3a800000; bits < 0x3a800000 + 3000; ++bits) z.push_back(FloatOfBits(bits));  // near 1e-3
  const size_t positive = z.size();
  for (size_t i = 0; i < positive; ++i) z.push_back(-z[i]);
  for (float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), 1.5f, -2.0f})
    z.push_back(v);
  return z;
}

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
    for (const HardPoint& p : kHardPoints)
      EXPECT_TRUE(SameBits(RingLongitude(*state, p.y, p.x, degrees()), LibraryLongitude(*state, p.y, p.x, degrees())))
          << p.y << " " << p.x;
    for (float x : {0.0f, -0.0f, 1.0f, -1.0f, std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()})
      for (float y : {0.0f, -0.0f, 1.0f, -1.0f, 1e-30f, -1e-30f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()})
        EXPECT_TRUE(SameBits(RingLongitude(*state, y, x, degrees()), LibraryLongitude(*state, y, x, degrees())))
            << y << " " << x;
  }
}

TEST_F(RingAngles, LatitudesAreTheLibrarysFloatsPointByPointAndByRing) {
  const std::vector<float> z = UnitFloats();
  for (float v : z)
    ASSERT_TRUE(SameBits(RingLatitude(v, degrees()), LibraryLatitude(v, degrees()))) << v;
  // Rings of 41 points and of 2 (the two-lane loop with and without its odd last point):
  // the points said to be sure are the library's, and so are all after the fallback.
  for (int n : {41, 2}) {
    for (size_t start = 0; start + n <= z.size(); start += n) {
      float close[64], ring[64];
      const uint64_t unsure = CloseRingLatitudes(&z[start], n, degrees(), close);
      RingLatitudes(&z[start], n, degrees(), ring);
      for (int i = 0; i < n; ++i) {
        const float library = LibraryLatitude(z[start + i], degrees());
        ASSERT_TRUE(SameBits(ring[i], library)) << z[start + i];
        if (!(unsure >> i & 1)) {
          ASSERT_TRUE(SameBits(close[i], library)) << z[start + i] << " said to be sure";
        }
      }
    }
  }
}

TEST_F(RingAngles, RingLongitudesAreTheLibrarysFloatsInBothConventions) {
  std::mt19937 random(14);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> exponent(-30, 0), kind(0, 5);
  for (int signedAzimuth : {0, 1}) {
    state->Set.SignedAzimuth = static_cast<int16_t>(signedAzimuth);
    for (int ring = 0; ring < 60000; ++ring) {
      // Rings of 41 points in all directions, with points near the axes and of every size
      // among them, and now and then a zero, an infinity or a NaN.
      const int n = ring % 3 == 0 ? 2 : 41;
      float x[64], y[64], close[64], out[64];
      for (int i = 0; i < n; ++i) {
        x[i] = unit(random);
        y[i] = unit(random);
        const float small = std::ldexp(unit(random), exponent(random));
        switch (kind(random)) {
          case 1: x[i] = small; break;
          case 2: y[i] = small; break;
          case 3: y[i] = x[i] * (ring % 2 ? 1.0f : -1.0f); break;
          default: break;
        }
      }
      if (ring % 50 == 0) {
        const float odd[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
        x[ring / 50 % n] = odd[ring / 50 % 5];
        y[(ring / 250) % n] = odd[ring / 250 % 5];
      }
      if (ring % 1000 == 0) {
        int i = ring / 1000 % (n - 1);
        for (const HardPoint& p : kHardPoints) {
          y[i] = p.y;
          x[i] = p.x;
          i = (i + 1) % n;
        }
      }
      const uint64_t unsure = CloseRingLongitudes(y, x, n, NegativeAngleWrap(*state), degrees(), close);
      RingLongitudes(*state, y, x, n, degrees(), out);
      for (int i = 0; i < n; ++i) {
        const float library = LibraryLongitude(*state, y[i], x[i], degrees());
        ASSERT_TRUE(SameBits(out[i], library)) << y[i] << " " << x[i] << " signed " << signedAzimuth;
        if (!(unsure >> i & 1)) {
          ASSERT_TRUE(SameBits(close[i], library)) << y[i] << " " << x[i] << " said to be sure";
        }
      }
    }
  }
}

// The satellite's own latitude: the arcsine of a double quotient, beyond 1 too.
TEST(AsinFloat, TheLibrarysFloatForDoubles) {
  std::mt19937_64 random(15);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-60, 0);
  for (int k = 0; k < 2000000; ++k) {
    const double q = k % 4 == 0 ? std::ldexp(unit(random), exponent(random)) : unit(random);
    ASSERT_TRUE(SameBits(AsinFloat(q), F(std::asin(q)))) << q;
  }
  for (double q : {0.0, -0.0, 0.5, -0.5, 1.0, -1.0, std::nextafter(1.0, 2.0), -1.5, 1e-300,
                   std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(SameBits(AsinFloat(q), F(std::asin(q)))) << q;
}

TEST(CloseAsin, WithinItsErrorOfTheLibrary) {
  double worst = 0;
  for (float z : UnitFloats()) {
    if (!(std::fabs(z) <= 1) || z == 0) continue;
    const double library = std::asin(static_cast<double>(z));
    worst = std::max(worst, std::fabs(CloseAsin(z) - library) / std::fabs(library));
  }
  EXPECT_LT(worst, kCloseAsinError / 10) << "a wide margin under the stated error";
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
