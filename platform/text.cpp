/*
 * ReadDecimal and ReadInteger scan the characters; the other readers wrap one of them and add a
 * range, word-end or rest-of-text test. Each wrapper reads into a local and stores through the
 * caller's pointer only after its own test has passed, so a failed read leaves *value untouched.
 * Readers with an end pointer set it to the start of the text first, so a failure consumes
 * nothing.
 */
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

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

}  // namespace

// Both texts must have n characters: "ab" against "ab" with n = 3 is false, though they end
// together. With n = 0 the result is true.
bool PrefixEqualNoCase(const char* text, const char* prefix, int n) {
  for (int i = 0; i < n; ++i) {
    if (text[i] == '\0' || prefix[i] == '\0') return false;
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

bool IsBlank(const char* text) { return *SkipBlanks(text) == '\0'; }

// The span points into text and is valid only as long as text is. For a blank text it has length 0
// and starts at the terminator.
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
  if (*p == '+' || *p == '-') ++p;
  const char* digits = p;
  while (IsDigit(*p)) ++p;
  // Digits on one side of the point are enough: "5." and ".5" are numbers, "." and "-" are not.
  bool any = p != digits;
  if (*p == '.') {
    ++p;
    const char* fraction = p;
    while (IsDigit(*p)) ++p;
    any = any || p != fraction;
  }
  if (!any) return false;
  if (*p == 'e' || *p == 'E') {
    // q looks ahead and p follows only when the exponent has a digit, so "2e+x" reads as 2 with
    // *end left at the "e".
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      p = q;
    }
  }
  // strtod reads exactly this decimal form here: the copy holds nothing else (no hex,
  // no "nan" or "inf", which strtod would also take).
  const std::string number(start, p);
  const double v = std::strtod(number.c_str(), nullptr);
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
    // The limit is on the value, not on the count of digits: "0000000000012" reads as 12.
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
  // Only the large end is bounded: 1e-60 passes, and the value stored keeps its double precision.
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
