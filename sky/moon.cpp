/*
 * Sums sine and cosine series for the Moon's ecliptic longitude, latitude and parallax, turns them
 * into a geocentric vector in km, and hands that vector to TopocentricAngles for azimuth and
 * elevation. Coefficients and mean arguments sit in one flat table read by fixed offsets. The
 * caller must first have set z.Sat.GreenwichHourAngle for the same instant, since nothing here
 * computes it.
 */
#include "sky/moon.h"

#include <cmath>
#include <cstdio>

#include "sky/topocentric.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

// Where the groups of the series start in Constants::MoonTables.
constexpr int kLongitudeTerms = 0;  // 12 sine terms
constexpr int kLatitudeTerms = 12;  // 7 sine terms
constexpr int kParallaxTerms = 19;  // a constant and 5 cosine terms
constexpr int kMeanArguments = 25;  // L', M', F, D: value at the epoch (deg) and daily rate (deg/day)

}  // namespace

void UpdateMoonPosition(State& z, int16_t print, float sunMeanAnomaly) {
  const Constants& c = z.C;
  const float* k = c.MoonTables;
  const double dpr = c.DegreesPerRadian;
  const double d = (static_cast<double>(z.Time.CurrentDayNumber) - c.MoonEpochDayNumber) + z.Time.CurrentDayFraction;

  // Mean longitude, mean anomaly, argument of latitude and elongation, in radians.
  float mean[4];
  // Each argument takes two table entries, value then rate: i = 2 reads k[29] and k[30].
  for (int i = 0; i < 4; ++i) mean[i] = F((k[kMeanArguments + 2 * i] + k[kMeanArguments + 2 * i + 1] * d) / dpr);
  const double lm = mean[0], mm = mean[1], f = mean[2], e = mean[3];
  const double ms = sunMeanAnomaly;

  const double longitudeArguments[12] = {mm,          mm - 2 * e,      2 * e,      2 * mm,
                                         ms,          2 * f,           2 * mm - 2 * e, mm + ms - 2 * e,
                                         mm + 2 * e,  ms - 2 * e,      mm - ms,    e};
  double longitude = 0;
  // Term i pairs with table entry i, so the arguments and the table must keep the same order: i =
  // 1 multiplies k[1] by sin(mm - 2e).
  for (int i = 0; i < 12; ++i) longitude += k[kLongitudeTerms + i] * std::sin(longitudeArguments[i]);

  const double latitudeArguments[7] = {f, mm + f, f - mm, f - 2 * e, f + 2 * e - mm, 2 * e - mm - f, f + 2 * e};
  double latitude = 0;
  for (int i = 0; i < 7; ++i) latitude += k[kLatitudeTerms + i] * std::sin(latitudeArguments[i]);

  const double parallaxArguments[5] = {mm, mm - 2 * e, 2 * e, 2 * mm, mm + 2 * e};
  double parallax = k[kParallaxTerms];
  for (int i = 0; i < 5; ++i) parallax += k[kParallaxTerms + 1 + i] * std::cos(parallaxArguments[i]);

  const double lambda = F(lm + longitude / dpr);
  const double beta = F(latitude / dpr);
  const double p = F(parallax / dpr);
  MoonPositionState& out = z.MoonPosition;
  // The parallax is the angle the Earth's radius spans at the Moon, hence the sine: 0.95 degrees
  // and 6378 km give about 384,700 km.
  out.MoonDistance = c.EarthRadius / std::sin(p);

  // Ecliptic, then equatorial coordinates, km.
  const double distance = out.MoonDistance;
  const double x = F(distance * std::cos(beta) * std::cos(lambda));
  const double y = F(distance * std::cos(beta) * std::sin(lambda));
  const double zc = F(distance * std::sin(beta));
  const double ce = c.CosObliquity, se = c.SinObliquity;
  // A turn by the obliquity about the x axis, which points to the equinox, so x is unchanged.
  const float celestial[3] = {F(x), F(y * ce - zc * se), F(y * se + zc * ce)};

  const SkyAngles seen = TopocentricAngles(z, celestial);
  out.MoonAzimuth = seen.Azimuth;
  out.MoonElevation = seen.Elevation;
  if (print != 0) {
    std::fprintf(z.ConsoleOut, " Moon: %7.2f %7.2f %15.3f", static_cast<double>(out.MoonAzimuth),
                 static_cast<double>(out.MoonElevation), out.MoonDistance);
  }
}

}  // namespace zeq
