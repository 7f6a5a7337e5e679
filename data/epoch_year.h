// The century rule of two-digit epoch years, shared by the element readers and writers.
#pragma once

namespace zeq {

// Two-digit epoch years: 57..99 are 1957..1999, 00..56 are 2000..2056.
inline float FullEpochYear(int twoDigitYear) {
  return static_cast<float>(twoDigitYear < 57 ? 2000 + twoDigitYear : 1900 + twoDigitYear);
}

// The last two digits of a year with century (2026 gives 26); the reader's rule reads them back.
inline int TwoDigitYear(float year) {
  const int whole = static_cast<int>(year);
  return ((whole % 100) + 100) % 100;
}

}  // namespace zeq
