/*
 * Gives the lowest usable elevation at an azimuth by interpolating in the station's table, or its
 * single value when there is just one entry.
 */
#include "orbit/horizon.h"

namespace zeq {

float LinearLookup(int16_t last, const float* xs, const float* ys, float x) {
  if (xs[0] >= x) return ys[0];
  if (xs[last] <= x) return ys[last];
  // x now lies strictly between the end points, so in an ordered table i = 0 cannot match and j is
  // at least 0. The first match also has xs[j] < x <= xs[i], which keeps the divisor above zero
  // even with duplicate azimuths.
  for (int i = 0; i <= last; ++i) {
    if (xs[i] >= x) {
      const int j = i - 1;
      const float fraction = static_cast<float>((static_cast<double>(x) - xs[j]) / (static_cast<double>(xs[i]) - xs[j]));
      const float rise = static_cast<float>((static_cast<double>(ys[i]) - ys[j]) * fraction);
      return static_cast<float>(static_cast<double>(ys[j]) + rise);
    }
  }
  return 0;  // only reached with unordered or invalid azimuths
}

float MinimumElevationAt(const State& z, float azimuth) {
  if (z.MinLookAngleLast <= 0) return z.MinLookAngleElevation[0];
  // Brings a signed azimuth to the positive range: -pi/2 is looked up as 3 pi/2.
  if (azimuth < 0) azimuth = static_cast<float>(azimuth + static_cast<double>(z.C.TwoPi));
  return LinearLookup(z.MinLookAngleLast, z.MinLookAngleAzimuth, z.MinLookAngleElevation, azimuth);
}

}  // namespace zeq
