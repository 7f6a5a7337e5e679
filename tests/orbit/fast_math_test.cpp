// The reduction of the hour angle avoids the library call; its result must be the
// library's, bit for bit, or every search and table would move.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "orbit/constants.h"

namespace zeq {
namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RemainderOfTurn, EqualsTheLibraryRemainder) {
  long differing = 0;
  auto check = [&](double x) {
    if (!SameBits(RemainderOfTurn(x), std::fmod(x, kTwoPiExact))) {
      if (++differing < 5) ADD_FAILURE() << "fmod(" << x << ")";
    }
  };
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> wide(-1.2e6, 1.2e6), narrow(-20, 20);
  for (int i = 0; i < 200000; ++i) {
    check(wide(random));
    check(narrow(random));
  }
  // Whole turns and their neighbours, where the quotient from the reciprocal can be
  // one off; zeros, the fallback range, and what is not a number.
  for (long k = -170000; k <= 170000; k += 7) {
    double up = k * kTwoPiExact, down = up;
    for (int j = 0; j < 4; ++j) {
      check(up);
      check(down);
      up = std::nextafter(up, 1e300);
      down = std::nextafter(down, -1e300);
    }
  }
  for (double x : {0.0, -0.0, 1e6, -1e6, 3e7, -1e300}) check(x);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(std::isnan(RemainderOfTurn(std::numeric_limits<double>::infinity())));
  EXPECT_TRUE(std::signbit(RemainderOfTurn(-0.0)));
}

}  // namespace
}  // namespace zeq
