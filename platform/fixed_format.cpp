#include "platform/fixed_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zeq {

int FormatFixed(char* out, float value, int width, int decimals) {
  constexpr double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  if (width < 0) width = 0;
  if (width > kFixedRoom - 24) width = kFixedRoom - 24;
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e9f))
    return std::snprintf(out, kFixedRoom, "%*.*f", width, decimals, static_cast<double>(value));
  // A float has 24 significant bits and 10^6 needs 14 more after its factor of 2^6:
  // the product is exact, so nearbyint rounds the true value (ties to even).
  const double scaled = std::nearbyint(std::fabs(static_cast<double>(value)) * kPowers[decimals]);
  uint64_t units = static_cast<uint64_t>(scaled);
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
