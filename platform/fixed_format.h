// A fast writer of the "%W.Df" conversion, giving exactly the characters printf gives:
// the plot files write hundreds of thousands of such numbers, and printf's general
// conversion costs most of their time.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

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

// The numbers 0 to 999 as three decimals after the point: ".007", ".042", ".123".
struct FixedTriples {
  char dotted[1000][4];
  constexpr FixedTriples() : dotted() {
    for (int i = 0; i < 1000; ++i) {
      dotted[i][0] = '.';
      dotted[i][1] = static_cast<char>('0' + i / 100);
      dotted[i][2] = static_cast<char>('0' + i / 10 % 10);
      dotted[i][3] = static_cast<char>('0' + i % 10);
    }
  }
};
inline constexpr FixedTriples kFixedTriples;

// The whole parts 0 to 999 of a number below 1000 with its sign, as the four
// characters before its point in a wide enough field: "   7", "  -7", " -42", "-123";
// row w for a positive w, 1000 + w for a negative one.
struct SignedWholes {
  char lead[2000][4];
  constexpr SignedWholes() : lead() {
    for (int row = 0; row < 2000; ++row) {
      const int i = row % 1000;
      const int digits = i >= 100 ? 3 : i >= 10 ? 2 : 1;
      char* out = lead[row];
      for (int c = 0; c < 4; ++c) out[c] = ' ';
      for (int c = 0, v = i; c < digits; ++c, v /= 10) out[3 - c] = static_cast<char>('0' + v % 10);
      if (row >= 1000) out[3 - digits] = '-';
    }
  }
};
inline constexpr SignedWholes kSignedWholes;

// The magnitude `units` / 1000 (below 1000) with its sign as the eight characters
// "%8.3f" ends with ("  -7.250", " 123.000"), ending just before `end`; the characters
// before are left as they are.
inline void PutThousandths(char* end, uint32_t units, bool negative) {
  const uint32_t whole = units / 1000;
  std::memcpy(end - 8, kSignedWholes.lead[(negative ? 1000 : 0) + whole], 4);
  std::memcpy(end - 4, kFixedTriples.dotted[units - whole * 1000], 4);
}

// The ten characters of "%10.3f" for a float below 1000 in magnitude once rounded to
// thousandths, at `out` (no terminator), with no branch; false, and nothing written,
// for any other value. A float times 1000 is exact in double, so rounding it to a
// whole number (as nearbyint: adding 2^52 leaves no fraction) is printf's rounding of
// the float's exact value; the sign is the float's, -0 too, as printf has it.
inline bool PutFloatWidth10Decimals3(char* out, float value) {
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52
  const double units = (std::fabs(static_cast<double>(value)) * 1000.0 + kNoFraction) - kNoFraction;
  if (!(units < 1000000.0)) return false;
  std::memcpy(out, "  ", 2);
  PutThousandths(out + 10, static_cast<uint32_t>(units), std::signbit(value));
  return true;
}

// Where the characters of "%10.3f" for floats below 1000 in magnitude (once rounded
// to thousandths) come from, for many at once: for values[i], `lead[i]` indexes the
// rows of kSignedWholes.lead, `dotted[i]` the rows of kFixedTriples.dotted. False when one of the
// n values is 1000 or more once rounded, or not a number: its rows are then no use.
bool Width10Decimals3Rows(const float* values, int n, uint32_t* lead, uint32_t* dotted);

// The eight characters from the rows of Width10Decimals3Rows at out[2] to out[9]: the
// ten of "%10.3f" with the two blanks of out[0] and out[1], which the caller puts down.
inline void PutWidth10Decimals3Rows(char* out, uint32_t lead, uint32_t dotted) {
  std::memcpy(out + 2, kSignedWholes.lead[lead], 4);
  std::memcpy(out + 6, kFixedTriples.dotted[dotted], 4);
}

// FormatFixed(out, value, 10, 3) for a float, inline: the footprint's angles, two on
// each of hundreds of thousands of lines. Below 1000 in magnitude by
// PutFloatWidth10Decimals3, the rest from FormatFixed.
inline int FormatFloatWidth10Decimals3(char* out, float value) {
  if (!PutFloatWidth10Decimals3(out, value)) return FormatFixed(out, value, 10, 3);
  out[10] = '\0';
  return 10;
}

}  // namespace zeq
