/*
 * Compares the fixed-point number writers with snprintf, character by character. Printf gives the
 * expected text and Fast gives FormatFixed's, checking the returned length on the way; three tests
 * set the two side by side on edge values, halfway points and random floats. The last two do the
 * same for the writers of width 10 and three decimals, one float at a time and then whole rows.
 * The random generators have fixed seeds, so a failing value comes up again on the next run.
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

// Width and decimals reach snprintf through the two stars. snprintf cuts what does not fit, so
// kFixedRoom has to hold the longest text asked for: -4e12f with six decimals takes a sign, 13
// digits, a point and 6 digits, 21 characters and the NUL.
std::string Printf(double v, int width, int decimals) {
  char buffer[kFixedRoom];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, static_cast<double>(v));
  return buffer;
}

// The count returned must leave out the terminating NUL, as strlen does. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
std::string Fast(double v, int width, int decimals) {
  char buffer[kFixedRoom];
  const int n = FormatFixed(buffer, v, width, decimals);
  EXPECT_EQ(n, static_cast<int>(std::strlen(buffer)));
  return buffer;
}

TEST(FormatFixed, EdgeValuesAsPrintf) {
  // Ties go to the even digit: at three decimals 0.0625 becomes 0.062 but 0.1875 becomes 0.188. A
  // small negative keeps its sign, so -0.0001f gives -0.000, and 999.9995f carries into a fourth
  // digit, 1000.000.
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
    // With three decimals a draw of 12.3456 gives floor(12345.6) + 0.5 = 12345.5, and so 12.3455.
    // The division rounds, so this double may lie slightly off the true tie; its two neighbours
    // put values on either side.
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
  // Odd sixteenths are exact ties at three decimals (1/16 = 0.0625); the 2048ths reach ties at six
  // (16/2048 = 0.0078125).
  std::uniform_int_distribution<int> sixteenths(-20000, 20000);
  for (int k = 0; k < 200000; ++k) {
    const int decimals = k % 7;
    for (float v : {angle(random), height(random), static_cast<float>(sixteenths(random)) / 16.0f,
                    static_cast<float>(sixteenths(random)) / 2048.0f})
      ASSERT_EQ(Fast(v, 10, decimals), Printf(v, 10, decimals)) << v << " " << decimals;
  }
}

// The inline writer of the footprint's floats: every float of a wide range of
// exponents, the ties of every kind and the edges, as printf's "%10.3f".
TEST(FormatFloatWidth10Decimals3, FloatsAsPrintf) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(-1100, 1100);
  std::uniform_int_distribution<int> sixteenths(-20000, 20000), exponent(-30, 12);
  // A failed ASSERT leaves only this lambda, so the loops go on with the next value.
  auto check = [](float v) {
    char ours[kFixedRoom];
    const int n = FormatFloatWidth10Decimals3(ours, v);
    ASSERT_EQ(n, static_cast<int>(std::strlen(ours)));
    ASSERT_EQ(std::string(ours), Printf(v, 10, 3)) << v;
  };
  for (int k = 0; k < 1000000; ++k) {
    check(angle(random));
    check(static_cast<float>(sixteenths(random)) / 16.0f);
    // The quotient lies within 1 of zero, so the results run from tiny fractions up to about 4096,
    // beyond the three-digit range.
    check(std::ldexp(angle(random) / 1100, exponent(random)));
  }
  for (float v : {0.0f, -0.0f, 0.0005f, -0.0005f, 0.0015f, 0.0025f, -0.0004999f, 999.9995f, -999.9995f, 999.999f,
                  -999.999f, 1000.0f, -1000.0f, 1e7f, -1e12f, std::numeric_limits<float>::infinity(),
                  std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min()})
    check(v);
}

// The rows of many floats at once (two at a time and an odd last one): as printf's
// "%10.3f" for each, and false exactly when one of them is not below 1000.
TEST(Width10Decimals3Rows, FloatsAsPrintfAndTheOutOfRangeTold) {
  std::mt19937 random(8);
  std::uniform_real_distribution<float> angle(-1000, 1000);
  std::uniform_int_distribution<int> sixteenths(-16000, 16000), exponent(-30, 9), length(1, 45), odd(0, 60);
  const float outside[] = {1000.0f, -999.9995f, 1e7f, std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
  for (int k = 0; k < 100000; ++k) {
    const int n = length(random);
    float values[64];
    for (int i = 0; i < n; ++i) {
      // One value in 61 on average comes from the outside list, so both in-range and out-of-range
      // rows turn up often.
      const int choice = odd(random);
      values[i] = choice == 0   ? outside[k % 5]
                  : choice < 20 ? static_cast<float>(sixteenths(random)) / 16.0f
                  : choice < 40 ? std::ldexp(angle(random) / 1000, exponent(random))
                                : angle(random);
    }
    uint32_t lead[64], dotted[64];
    const bool below = Width10Decimals3Rows(values, n, lead, dotted);
    bool allBelow = true;
    // The limit applies to the rounded text, so -999.9995f counts as outside: it prints as
    // 1000.000. Infinity and NaN fail the comparison as well. Sixteenths can reach 1000 exactly,
    // so the answer is worked out from the values and not from the choice above.
    for (int i = 0; i < n; ++i) allBelow = allBelow && std::stod(Printf(std::fabs(values[i]), 0, 3)) < 1000;
    ASSERT_EQ(below, allBelow) << "k " << k;
    if (!below) continue;
    for (int i = 0; i < n; ++i) {
      // The longest text in range, -999.999, has eight characters, so the first two of the ten are
      // blanks.
      char field[11] = "  ";
      PutWidth10Decimals3Rows(field, lead[i], dotted[i]);
      field[10] = '\0';
      ASSERT_EQ(std::string(field), Printf(values[i], 10, 3)) << values[i];
    }
  }
}

}  // namespace
}  // namespace zeq
