// A writer of the "%W.Df" conversion, giving exactly the characters printf gives: the
// plot files write hundreds of thousands of such numbers, and printf's general
// conversion costs most of their time.
#pragma once

#include <cmath>

namespace zeq {

// Room for any text FormatFixed writes, with its terminator.
constexpr int kFixedRoom = 48;

// Writes `value` as printf's "%*.*f" with `width` (0 to 24) and `decimals` (0 to 6)
// into `out`, which has kFixedRoom characters, terminated; returns the number of
// characters. The value times 10^decimals is formed exactly (as a sum of two doubles),
// so the rounding to a whole number of units is the true one, to nearest with ties to
// even, as the C library rounds. Values of 1e9 and beyond, not-a-number and infinities
// go to snprintf itself.
int FormatFixed(char* out, double value, int width, int decimals);

// The `width` characters (1 to 9) "%0*.0f" prints for a whole number from 0 below
// 10^width (not -0), put at `out` (no terminator): the times and dates of the tables,
// reports and plot files. False for anything else (a fraction, a negative zero, more
// digits), which printf then prints.
inline bool FormatZeroPadded(char* out, double v, int width) {
  double limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  if (!(v >= 0 && v < limit) || std::signbit(v) || v != std::trunc(v)) return false;
  long n = static_cast<long>(v);
  for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
  return true;
}

// "%02.0f": the two characters of a whole number from 0 to 99.
inline bool FormatTwoDigits(char* out, double v) { return FormatZeroPadded(out, v, 2); }

}  // namespace zeq
