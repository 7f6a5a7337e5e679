#include "sky/sun.h"

#include <cmath>
#include <cstring>
#include <strings.h>

#include "orbit/constants.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

// Largest up-vector component of the Sun at which the station's sky counts as dark,
// the Sun about 9.8 degrees below the horizon.
constexpr double kDarkSkyLimit = -0.17;

void SetStatus(SunState& sun, const char* text) { std::memcpy(sun.EclipseStatus, text, sizeof sun.EclipseStatus); }

}  // namespace

SunAngles SunAnglesAt(const State& z, double days) {
  const Constants& c = z.C;
  const float m = F(z.Epoch.SunMeanAnomalyAtEpoch + c.SunMeanAnomalyRate * days / c.DegreesPerRadian);
  const double md = m;
  const float l = F(z.Epoch.SunMeanRaAtEpoch + c.SunMeanMotion * days + c.EquationOfCentre1 * std::sin(md) +
                    c.EquationOfCentre2 * std::sin(2 * md) + c.EquationOfCentre3 * std::sin(3 * md));
  return {m, l};
}

void UpdateSunIllumination(State& z) {
  const Constants& c = z.C;
  const SatState& s = z.Sat;
  SunState& sun = z.Sun;
  const double t = s.DaysSinceEpoch;

  // Sun position: mean anomaly, true longitude, distance, celestial direction. The
  // sun angle, the shadow, the dark-sky test and SAZ/SEL all want the direction: a
  // vector of the distance's length (0.983 to 1.017 AU) would narrow or widen the
  // shadow cylinder by up to 1.7 % and move eclipse entries and exits by many seconds.
  const SunAngles angles = SunAnglesAt(z, t);
  const double m = angles.MeanAnomaly;
  const double l = angles.TrueLongitude;
  sun.SunDistance = F(1.00014 - 0.01671 * std::cos(m) - 0.00014 * std::cos(2 * m));
  sun.SunVector[0] = F(std::cos(l));
  sun.SunVector[1] = F(std::sin(l) * c.CosObliquity);
  sun.SunVector[2] = F(std::sin(l) * c.SinObliquity);
  const double sx = sun.SunVector[0], sy = sun.SunVector[1], sz = sun.SunVector[2];

  // Sun angle and illumination of the side panels.
  const float (&a)[3] = s.AttitudeCelestial;
  sun.SunAngleSine = F(-(a[0] * sx + a[1] * sy + a[2] * sz));
  double q = F(1.0 - static_cast<double>(sun.SunAngleSine) * sun.SunAngleSine);
  if (q < 0) q = 0;
  sun.Illumination = F(100.0 * std::sqrt(q));

  // Cylindrical shadow of one Earth radius.
  const float (&p)[3] = s.SatCelestial;
  const double r = s.SatDistance;
  const double h = F(-(p[0] * sx + p[1] * sy + p[2] * sz) / r);
  double perp = F(1.0 - h * h);
  if (perp < 0) perp = 0;
  const double u = F(r * std::sqrt(perp) / c.EarthRadius);
  SetStatus(sun, h >= 0 ? "  +  " : "  -  ");
  if (u <= 1 && h >= 0) SetStatus(sun, " ECL ");

  // Dark sky at the station: the Sun on the Earth-fixed axes against the local vertical.
  const double g = -static_cast<double>(s.GreenwichHourAngle);
  const double cg = std::cos(g), sg = std::sin(g);
  const double ex = F(sx * cg - sy * sg);
  const double ey = F(sx * sg + sy * cg);
  const double ez = sz;
  const float (&up)[3] = z.Qth[z.CurrentQth].Up;
  const float d = F(up[0] * ex + up[1] * ey + up[2] * ez);
  if (d <= kDarkSkyLimit && strncasecmp(sun.EclipseStatus, " ECL ", 5) != 0) SetStatus(sun, " vis ");

  // Sun in the orbit-plane frame: azimuth from perigee, elevation toward the normal.
  const float (&pc)[3][3] = s.PlaneToCelestial;
  const double px = F(pc[0][0] * sx + pc[1][0] * sy + pc[2][0] * sz);
  const double py = F(pc[0][1] * sx + pc[1][1] * sy + pc[2][1] * sz);
  double pz = F(pc[0][2] * sx + pc[1][2] * sy + pc[2][2] * sz);
  if (pz > 1) pz = 1;
  if (pz < -1) pz = -1;
  sun.SEL = F(std::asin(pz));
  sun.SAZ = F(Atan2ByConvention(z, F(py), F(px)));
}

}  // namespace zeq
