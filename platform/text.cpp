#include "platform/text.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zeq {

namespace {

// The decimal digits, as isdigit gives them in the C locale the program runs in.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// digits x 10^scale with the sign, for digits below 2^53 and |scale| <= 22: both are
// exact doubles, so one product or quotient gives the nearest double, strtod's value.
double ExactDecimal(unsigned long long digits, int scale, bool negative) {
  // 10^0 to 10^22, every one an exact double.
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double w = static_cast<double>(digits);
  const double v = scale >= 0 ? w * kPowersOfTen[scale] : w / kPowersOfTen[-scale];
  return negative ? -v : v;
}

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

bool PrefixEqualNoCase(const char* text, const char* prefix, int n) {
  for (int i = 0; i < n; ++i) {
    if (text[i] == '\0' || prefix[i] == '\0') return false;
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

bool IsBlank(const char* text) { return *SkipBlanks(text) == '\0'; }

TextSpan TrimBlanks(const char* text) {
  const char* start = SkipBlanks(text);
  int n = static_cast<int>(std::strlen(start));
  while (n > 0 && (start[n - 1] == ' ' || start[n - 1] == '\t')) --n;
  return {start, n};
}

bool ReadDecimal(const char* text, double* value, const char** end) {
  if (end) *end = text;
  const char* p = SkipBlanks(text);
  const char* start = p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // The digits are gathered as they are checked: while they form a whole number below
  // 2^53 and the power of ten of the last one is at most 10^22 either way, the value is
  // ExactDecimal's. Other numbers go to strtod. Every field of an element file takes the quick way.
  constexpr unsigned long long kExactLimit = 1ull << 53;
  unsigned long long digits = 0;
  int scale = 0;  // the power of ten of the last digit gathered
  bool exact = true;
  // Below kExactLimit / 10 there is room for one more digit; from there on the digits
  // stay as they are and the number is not exact.
  auto gather = [&](char c) {
    if (digits < kExactLimit / 10) [[likely]] digits = digits * 10 + static_cast<unsigned>(c - '0');
    else exact = false;
  };
  const char* whole = p;
  for (; IsDigit(*p); ++p) gather(*p);
  bool any = p != whole;
  if (*p == '.') {
    ++p;
    const char* fraction = p;
    for (; IsDigit(*p); ++p) {
      gather(*p);
      --scale;
    }
    any = any || p != fraction;
  }
  if (!any) return false;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    const bool below = *q == '-';
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      int exponent = 0;
      for (; IsDigit(*q); ++q) {
        if (exponent > 1000) exact = false;
        else exponent = exponent * 10 + (*q - '0');
      }
      scale += below ? -exponent : exponent;
      p = q;
    }
  }
  double v = 0;
  if (exact && scale >= -22 && scale <= 22) {
    v = ExactDecimal(digits, scale, negative);
  } else {
    // strtod reads exactly this decimal form here: the copy holds nothing else.
    const std::string number(start, p);
    v = std::strtod(number.c_str(), nullptr);
  }
  if (!std::isfinite(v)) return false;
  *value = v;
  if (end) *end = p;
  return true;
}

bool ReadInteger(const char* text, long* value, const char** end) {
  if (end) *end = text;
  const char* p = SkipBlanks(text);
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!IsDigit(*p)) return false;
  long v = 0;
  for (; IsDigit(*p); ++p) {
    v = v * 10 + (*p - '0');
    if (v > 999999999) return false;
  }
  *value = negative ? -v : v;
  if (end) *end = p;
  return true;
}

bool ReadFloatDecimal(const char* text, double* value, const char** end) {
  const char* stop = nullptr;
  double v = 0;
  if (end) *end = text;
  if (!ReadDecimal(text, &v, &stop) || !(std::fabs(v) <= FLT_MAX)) return false;
  *value = v;
  if (end) *end = stop;
  return true;
}

namespace {
bool EndsWord(const char* p) { return *p == '\0' || *p == ' ' || *p == '\t'; }
}  // namespace

bool ReadFloatWord(const char* text, double* value, const char** end) {
  const char* stop = nullptr;
  double v = 0;
  if (end) *end = text;
  if (!ReadFloatDecimal(text, &v, &stop) || !EndsWord(stop)) return false;
  *value = v;
  if (end) *end = stop;
  return true;
}

bool ReadIntegerWord(const char* text, long* value, const char** end) {
  const char* stop = nullptr;
  long v = 0;
  if (end) *end = text;
  if (!ReadInteger(text, &v, &stop) || !EndsWord(stop)) return false;
  *value = v;
  if (end) *end = stop;
  return true;
}

bool ReadWholeDecimal(const char* text, double* value) {
  const char* end = nullptr;
  double v = 0;
  if (!ReadDecimal(text, &v, &end) || !IsBlank(end)) return false;
  *value = v;
  return true;
}

bool ReadWholeInteger(const char* text, long* value) {
  const char* end = nullptr;
  long v = 0;
  if (!ReadInteger(text, &v, &end) || !IsBlank(end)) return false;
  *value = v;
  return true;
}

double ParseDecimal(const char* text, const char** end) {
  double v = 0;
  return ReadDecimal(text, &v, end) ? v : 0.0;
}

}  // namespace zeq
