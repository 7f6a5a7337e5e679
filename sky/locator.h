// Maidenhead grid locators of four or six characters.
#pragma once

#include <cstdint>

namespace zeq {

// The position of a locator, letters in either case: a four-character locator gives
// the south-west corner of its square, a six-character one the centre of its
// subsquare; characters after the sixth are ignored. Returns 0 and stores latitude
// (deg north) and longitude (deg east), or 1 for a malformed locator, leaving both
// unchanged.
int16_t GridLocatorToLatLon(const char* text, float* latitude, float* longitude);

}  // namespace zeq
