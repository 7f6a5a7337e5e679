#include "sky/locator.h"

#include <cstring>

#include "platform/text.h"

namespace zeq {

namespace {

bool LetterUpTo(char c, char last) { return c >= 'a' && c <= last; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int16_t GridLocatorToLatLon(const char* text, float* latitude, float* longitude) {
  const size_t length = std::strlen(text);
  // The first six characters in lower case; past the end of the text, the terminator.
  char c[6];
  for (size_t i = 0; i < 6; ++i)
    c[i] = i < length ? AsciiLower(text[i]) : '\0';
  if (!LetterUpTo(c[0], 'r') || !LetterUpTo(c[1], 'r') || !Digit(c[2]) || !Digit(c[3])) return 1;
  const bool subsquare = length > 4;
  if (subsquare && (!LetterUpTo(c[4], 'x') || !LetterUpTo(c[5], 'x'))) return 1;
  // Field 20 x 10 deg, square 2 x 1 deg, subsquare 5 x 2.5 minutes (taken at its centre).
  double lat = (c[1] - 'a') * 10.0 - 90.0 + (c[3] - '0');
  double lon = (c[0] - 'a') * 20.0 - 180.0 + (c[2] - '0') * 2.0;
  if (subsquare) {
    lat += (c[5] - 'a') / 24.0 + 1.0 / 48.0;
    lon += (c[4] - 'a') / 12.0 + 1.0 / 24.0;
  }
  *latitude = static_cast<float>(lat);
  *longitude = static_cast<float>(lon);
  return 0;
}

}  // namespace zeq
