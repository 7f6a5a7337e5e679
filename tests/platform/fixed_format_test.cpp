/*
 * Holds FormatFixed to the text snprintf gives for "%*.*f", character for character, at widths
 * from 0 to 14 and 0 to 6 decimals. Printf and Fast render the same value each way, and the tests
 * compare the strings over picked floats, doubles near rounding boundaries and random floats. The
 * generators have fixed seeds, so a mismatch comes back on the next run.
 */
#include "platform/fixed_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace zeq {
namespace {

std::string Printf(double v, int width, int decimals) {
  char buffer[kFixedRoom];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, static_cast<double>(v));
  return buffer;
}

// The returned count must match the length of the text, so a wrong count fails even where the
// digits agree.
std::string Fast(double v, int width, int decimals) {
  char buffer[kFixedRoom];
  const int n = FormatFixed(buffer, v, width, decimals);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

TEST(FormatFixed, EdgeValuesAsPrintf) {
  // 0.0625f is exact in binary, so at 3 decimals it is a true tie and gives 0.062, while 0.1875f
  // gives 0.188. 999.9995f carries through to 1000.000, and -0.0001f keeps its sign as -0.000.
  const float values[] = {0.0f, -0.0f, 0.0625f, -0.0625f, 0.1875f, 2.5f, 0.5f, 1.5f, -2.5f,  // ties to even
                          0.0004999f, -0.0001f, -0.0005f, 999.9995f, 89.99999f, -179.9996f, 359.99997f,
                          1e-30f, 123456.789f, -98765.4321f, 999999999.0f, 1.5e9f, -4e12f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()};
  for (float v : values)
    for (int decimals = 0; decimals <= 6; ++decimals)
      for (int width : {0, 4, 10, 14}) EXPECT_EQ(Fast(v, width, decimals), Printf(v, width, decimals)) << v;
}

TEST(FormatFixed, DoublesAtTheRoundingEdgesAsPrintf) {
  // Doubles (products of floats and degrees per radian, day counts) right at, just
  // below and just above the halfway points of every precision.
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> wide(-1e6, 1e6), small(-2, 2);
  for (int k = 0; k < 200000; ++k) {
    const int decimals = k % 7;
    const double scale = std::pow(10.0, decimals);
    // With 2 decimals and a drawn 1.234, floor gives 123 and the result is 1.235. Such a decimal
    // often has no exact double, so the last digit depends on which side of the tie the stored
    // value lies.
    const double halfway = (std::floor(wide(random) * scale) + 0.5) / scale;
    for (double v : {halfway, std::nextafter(halfway, 1e300), std::nextafter(halfway, -1e300), wide(random),
                     small(random), small(random) * 1e-4, static_cast<double>(static_cast<float>(small(random))) *
                                                             57.29577951308232})
      ASSERT_EQ(Fast(v, 14, decimals), Printf(v, 14, decimals)) << v << " " << decimals;
  }
}

TEST(FormatFixed, RandomValuesAsPrintf) {
  // Footprint latitudes and longitudes, heights and values with few bits (many ties).
  std::mt19937 random(3);
  std::uniform_real_distribution<float> angle(-360, 360), height(-1e6f, 1e6f);
  std::uniform_int_distribution<int> sixteenths(-20000, 20000);
  for (int k = 0; k < 200000; ++k) {
    const int decimals = k % 7;
    // Sixteenths can tie at 3 decimals (1/16 = 0.0625), and 16/2048 = 0.0078125 ties at 6.
    for (float v : {angle(random), height(random), static_cast<float>(sixteenths(random)) / 16.0f,
                    static_cast<float>(sixteenths(random)) / 2048.0f})
      ASSERT_EQ(Fast(v, 10, decimals), Printf(v, 10, decimals)) << v << " " << decimals;
  }
}

}  // namespace
}  // namespace zeq
