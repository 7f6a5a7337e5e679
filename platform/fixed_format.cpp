#include "platform/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zeq {

int FormatFixed(char* out, double value, int width, int decimals) {
  static constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (width < 0) width = 0;
  if (width > 24) width = 24;
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9))
    return std::snprintf(out, kFixedRoom, "%*.*f", width, decimals, value);
  // The magnitude times 10^decimals as hi + lo exactly (fma gives the product's rounding
  // error), then rounded to whole units. hi lies below 2^52, where every halfway point
  // is a double: the rounding of hi is the true one, except when hi is itself halfway,
  // and then lo tells the side (an exact tie keeps nearbyint's even choice).
  const double magnitude = std::fabs(value), power = kPowers[decimals];
  const double hi = magnitude * power;
  const double lo = std::fma(magnitude, power, -hi);
  double units = std::nearbyint(hi);
  const double offset = hi - units;  // exact: hi and units are close
  if (offset == 0.5 && lo > 0) units += 1;
  if (offset == -0.5 && lo < 0) units -= 1;
  // The digits from the last one back: the decimals, the point, at least one whole
  // digit; then printf's sign (that of -0.0001 and -0 too) and the blanks of the width.
  char digits[32];
  char* p = digits + sizeof digits;
  auto n = static_cast<uint64_t>(units);
  for (int i = 0; i < decimals; ++i, n /= 10) *--p = static_cast<char>('0' + n % 10);
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (std::signbit(value)) *--p = '-';
  const int length = static_cast<int>(digits + sizeof digits - p);
  int k = 0;
  while (k < width - length) out[k++] = ' ';
  for (int i = 0; i < length; ++i) out[k++] = p[i];
  out[k] = '\0';
  return k;
}

}  // namespace zeq
