// A fast writer of the "%W.Df" conversion, giving exactly the characters printf gives:
// the plot files write hundreds of thousands of such numbers, and printf's general
// conversion costs most of their time.
#pragma once

namespace zeq {

// Room for any text FormatFixed writes, with its terminator: `out` must have this
// much even for a short text (its leading blanks are put down in a piece of fixed size).
constexpr int kFixedRoom = 48;

// Writes `value` as printf's "%*.*f" with `width` (0 to 24) and `decimals` (0 to 6)
// into `out`, terminated; returns the number of characters. The value times 10^decimals
// is formed exactly (as a sum of two doubles), so the rounding to a whole number of
// units is the true one, to nearest with ties to even, as the C library rounds.
// Values of 1e9 and beyond, not-a-number and infinities go to snprintf itself.
int FormatFixed(char* out, double value, int width, int decimals);

}  // namespace zeq
