// A fast writer of the "%W.Df" conversion for single-precision values, giving exactly
// the characters printf gives: the plot files write hundreds of thousands of such
// numbers, and printf's general conversion costs most of their time.
#pragma once

namespace zeq {

// Room for any text FormatFixed writes, with its terminator.
constexpr int kFixedRoom = 48;

// Writes `value` as printf's "%*.*f" with `width` (0 to 24) and `decimals` (0 to 6) into `out`,
// terminated; returns the number of characters. The value is a float, so that its
// scaled value is exact in double and the rounding (to nearest, ties to even, as the C
// library does) matches printf's. Values beyond 1e9, not-a-number and infinities go to
// snprintf itself.
int FormatFixed(char* out, float value, int width, int decimals);

}  // namespace zeq
