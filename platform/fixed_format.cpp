#include "platform/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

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
  double units = std::nearbyint(hi);  // ties to even in the default rounding mode
  const double offset = hi - units;   // exact: hi and units are close
  // Only when hi itself lies halfway does the small part decide the side; an exact tie
  // keeps nearbyint's even choice.
  if (offset == 0.5 && lo > 0) units += 1;
  if (offset == -0.5 && lo < 0) units -= 1;
  return static_cast<uint64_t>(units);
}

}  // namespace

int FormatFixed(char* out, double value, int width, int decimals) {
  constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (width < 0) width = 0;
  if (width > kFixedRoom - 24) width = kFixedRoom - 24;
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9))
    return std::snprintf(out, kFixedRoom, "%*.*f", width, decimals, value);
  uint64_t units = ScaledUnits(std::fabs(value), kPowers[decimals]);
  char digits[24];
  int n = 0;
  for (int k = 0; k < decimals; ++k) {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) digits[n++] = '.';
  do {
    digits[n++] = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units > 0);
  if (std::signbit(value)) digits[n++] = '-';  // printf keeps the sign of -0.0001 and -0
  int length = 0;
  for (int pad = width - n; pad > 0; --pad) out[length++] = ' ';
  while (n > 0) out[length++] = digits[--n];
  out[length] = '\0';
  return length;
}

}  // namespace zeq
