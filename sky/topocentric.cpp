/*
 * Turns a celestial vector onto Earth-fixed axes, subtracts the observer's position and projects
 * the unit line of sight on the local up, east and north vectors. Subtracting before normalising
 * brings in the parallax, so the input must be a full position in km, not a direction.
 */
#include "sky/topocentric.h"

#include <cmath>

#include "orbit/constants.h"

namespace zeq {

namespace {
inline float F(double x) { return static_cast<float>(x); }
}  // namespace

SkyAngles TopocentricAngles(const State& z, const float (&celestial)[3]) {
  const QthLocation& q = z.Qth[z.CurrentQth];
  // Onto the Earth-fixed axes: a rotation by minus the hour angle of the equinox.
  const double g = -static_cast<double>(z.Sat.GreenwichHourAngle);
  const double cg = std::cos(g), sg = std::sin(g);
  const double x = celestial[0], y = celestial[1];
  const float fixed[3] = {F(x * cg - y * sg), F(x * sg + y * cg), celestial[2]};

  // Unit vector from the location to the body.
  float v[3];
  for (int i = 0; i < 3; ++i) v[i] = F(static_cast<double>(fixed[i]) - q.Position[i]);
  const double length = std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1] +
                                  static_cast<double>(v[2]) * v[2]);
  for (float& c : v) c = F(c / length);

  const double up = static_cast<double>(q.Up[0]) * v[0] + static_cast<double>(q.Up[1]) * v[1] +
                    static_cast<double>(q.Up[2]) * v[2];
  // East has no component along the Earth's axis, so there is no third product.
  const float east = F(static_cast<double>(q.East[0]) * v[0] + static_cast<double>(q.East[1]) * v[1]);
  const float north = F(static_cast<double>(q.North[0]) * v[0] + static_cast<double>(q.North[1]) * v[1] +
                        static_cast<double>(q.North[2]) * v[2]);
  const double dpr = z.C.DegreesPerRadian;
  // Rounding can push `up` just past 1 for a body at the zenith, where asin would give NaN. A body
  // due east has east = 1, north = 0 and azimuth 90.
  return {F(Atan2ByConvention(z, east, north) * dpr), F(std::asin(ClampToUnit(up)) * dpr)};
}

}  // namespace zeq
