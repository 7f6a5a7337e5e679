#include "platform/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zeq {

namespace {

// a x b as the exact sum hi + lo (Dekker's product; b has at most 26 significant bits,
// as every power of ten up to 10^6 has, so only a is split).
void ExactProduct(double a, double b, double& hi, double& lo) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double c = kSplitter * a;
  const double aHigh = c - (c - a);
  const double aLow = a - aHigh;
  hi = a * b;
  lo = (aHigh * b - hi) + aLow * b;
}

// The magnitude times 10^decimals rounded to a whole number: to nearest, ties to even.
uint64_t ScaledUnits(double magnitude, double power) {
  double hi, lo;
  ExactProduct(magnitude, power, hi, lo);
  // nearbyint(hi) without the library call: hi lies in [0, 2^52), where adding 2^52
  // leaves no fraction, so the sum is rounded to a whole number as nearbyint rounds
  // (the current mode; to nearest, ties to even, by default).
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  double units = (hi + kNoFraction) - kNoFraction;
  const double offset = hi - units;   // exact: hi and units are close
  // Only when hi itself lies halfway does the small part decide the side; an exact tie
  // keeps nearbyint's even choice.
  if (offset == 0.5 && lo > 0) units += 1;
  if (offset == -0.5 && lo < 0) units -= 1;
  return static_cast<uint64_t>(units);
}

// "00" to "99", for the digits two at a time.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// 10^i for i = 0 to 15.
constexpr uint64_t kTens[] = {1ull,           10ull,           100ull,           1000ull,
                              10000ull,       100000ull,       1000000ull,       10000000ull,
                              100000000ull,   1000000000ull,   10000000000ull,   100000000000ull,
                              1000000000000ull, 10000000000000ull, 100000000000000ull, 1000000000000000ull};

// Writes the digits of `units` back from `end`, the point after `decimals` of them and
// at least one before it; returns where they begin. The integer type is the narrowest
// that holds the units (a 32-bit division by a constant is the cheaper one).
template <typename Unsigned>
char* WriteDigits(char* end, Unsigned units, int decimals) {
  char* p = end;
  int left = decimals;
  while (left >= 2) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (units % 100), 2);
    units /= 100;
    left -= 2;
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--p = '.';
  while (units >= 100) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * (units % 100), 2);
    units /= 100;
  }
  if (units >= 10) {
    p -= 2;
    std::memcpy(p, kPairs + 2 * units, 2);
  } else {
    *--p = static_cast<char>('0' + units);
  }
  return p;
}


}  // namespace

bool Width10Decimals3Rows(const float* values, int n, uint32_t* lead, uint32_t* dotted) {
  // As PutFloatWidth10Decimals3: the float times 1000 rounded to a whole number u. Its
  // whole part w is (u + 0.5) / 1000 truncated, far from a whole number for a whole u
  // (at least 0.0005 away), so the product's rounding leaves it; u - 1000 w is exact.
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
#if defined(__SSE2__)
  if (n >= 2) {
    // Two at a time; for an odd n the last pair is the last two values, one of them
    // worked out twice (to the same rows).
    __m128d allBelow = _mm_castsi128_pd(_mm_set1_epi32(-1));
    for (int k = 0; k < n; k += 2) {
      const int i = k + 1 < n ? k : n - 2;
      const __m128i bits = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(values + i));
      const __m128d magnitude = _mm_cvtps_pd(_mm_castsi128_ps(_mm_and_si128(bits, _mm_set1_epi32(0x7fffffff))));
      const __m128d units = _mm_sub_pd(_mm_add_pd(_mm_mul_pd(magnitude, _mm_set1_pd(1000.0)), _mm_set1_pd(kNoFraction)),
                                       _mm_set1_pd(kNoFraction));
      const __m128d inRange = _mm_cmplt_pd(units, _mm_set1_pd(1000000.0));
      allBelow = _mm_and_pd(allBelow, inRange);
      const __m128d u = _mm_and_pd(inRange, units);  // 0 for the rest: no conversion out of range
      const __m128i whole = _mm_cvttpd_epi32(_mm_mul_pd(_mm_add_pd(u, _mm_set1_pd(0.5)), _mm_set1_pd(0.001)));
      const __m128i fraction = _mm_cvttpd_epi32(_mm_sub_pd(u, _mm_mul_pd(_mm_cvtepi32_pd(whole), _mm_set1_pd(1000.0))));
      const __m128i negative = _mm_and_si128(_mm_srai_epi32(bits, 31), _mm_set1_epi32(1000));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(lead + i), _mm_add_epi32(whole, negative));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(dotted + i), fraction);
    }
    return _mm_movemask_pd(allBelow) == 3;
  }
#endif
  bool below = true;
  for (int i = 0; i < n; ++i) {
    const double units = (std::fabs(static_cast<double>(values[i])) * 1000.0 + kNoFraction) - kNoFraction;
    if (!(units < 1000000.0)) {
      below = false;
      continue;
    }
    const auto whole = static_cast<uint32_t>((units + 0.5) * 0.001);
    lead[i] = whole + (std::signbit(values[i]) ? 1000 : 0);
    dotted[i] = static_cast<uint32_t>(units - whole * 1000.0);
  }
  return below;
}

int FormatFixed(char* out, double value, int width, int decimals) {
  static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (width < 0) width = 0;
  if (width > kFixedRoom - 24) width = kFixedRoom - 24;
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9))
    return std::snprintf(out, kFixedRoom, "%*.*f", width, decimals, value);
  const uint64_t units = ScaledUnits(std::fabs(value), kPowers[decimals]);
  const bool negative = std::signbit(value);  // printf keeps the sign of -0.0001 and -0
  if (decimals == 3 && width >= 8 && units < 1000000) {
    // The common case of the plot files (the footprint's angles): up to three digits,
    // the point and three decimals, right-aligned in the width, from two tables.
    std::memset(out, ' ', kFixedRoom - 24);
    out[width] = '\0';
    PutThousandths(out + width, static_cast<uint32_t>(units), negative);
    return width;
  }
  // Digits in all (at least one before the point), then the text's length with the
  // point and the sign; the blanks before it are put down in one fixed piece (the
  // text is at most 24 characters), the digits after them from the last one back.
  int digits = decimals + 1;
  while (digits < 16 && units >= kTens[digits]) ++digits;
  const int n = digits + (decimals > 0 ? 1 : 0) + (negative ? 1 : 0);
  const int length = width > n ? width : n;
  std::memset(out, ' ', kFixedRoom - 24);
  char* p = out + length;
  *p = '\0';
  p = units < (uint64_t{1} << 32) ? WriteDigits(p, static_cast<uint32_t>(units), decimals)
                                  : WriteDigits(p, units, decimals);
  if (negative) *--p = '-';
  return length;
}

}  // namespace zeq
