/*
 * Fills the constants in the program state in two steps and supplies helpers for truncation and
 * angle ranges. InitConstants stores the literals, some angles still in degrees; DeriveConstants
 * reads those fields back, so a value changed between the two calls carries through to the rates,
 * radii and obliquity terms. Arithmetic runs in double but each constant is rounded to float when
 * stored, so later steps start from the rounded value. Atan2ByConvention needs the stored TwoPi,
 * while ReduceToTurn works without the state.
 */
#include "orbit/constants.h"

#include <cmath>

#include "orbit/calendar.h"

namespace zeq {

namespace {
constexpr float kMoonTables[] = {
    // longitude series, 12 terms
    6.28875f, -1.274018f, 0.658309f, 0.213616f, -0.185596f, -0.114336f, -0.058793f,
    -0.057212f, 0.05332f, -0.045874f, 0.041024f, -0.034718f,
    // latitude series, 7 terms
    5.128189f, 0.280606f, -0.277693f, -0.173238f, 0.055413f, 0.046272f, 0.032573f,
    // parallax series, 6 terms
    0.950724f, 0.051818f, 0.009531f, 0.007843f, 0.002824f, 0.000857f,
    // mean longitude, mean anomaly, argument of latitude, mean elongation: epoch value, daily rate
    359.6821f, 13.1764f, 201.2434f, 13.06499f, 99.2094f, 13.22935f, 80.0093f, 12.19075f};
// The copy loop in InitConstants is bounded by this array, so a size mismatch would overrun
// MoonTables or leave its tail unset.
static_assert(sizeof kMoonTables == sizeof(Constants::MoonTables));
}  // namespace

void InitConstants(State& z) {
  Constants& c = z.C;
  c.Pi = 3.14159265f;
  c.TwoPi = static_cast<float>(2.0 * c.Pi);
  c.HalfPi = static_cast<float>(c.Pi / 2.0);
  c.DegreesPerRadian = static_cast<float>(180.0 / c.Pi);
  c.OneThird = static_cast<float>(1.0 / 3.0);
  c.EarthRadius = 6378.14f;
  c.EarthGM = 398600.0f;
  c.J2 = 1.08263e-3f;
  c.JulianYearDays = 365.25f;
  c.TropicalYearDays = 365.2421875f;
  c.SunEpochYear = 1992.0f;
  c.GhaAriesAtSunEpoch = 98.9205f;
  c.SunMeanAnomalyAtSunEpoch = 356.12305f;
  c.SunMeanAnomalyRate = 0.9856003f;
  c.Obliquity = 23.4403f;
  c.EquationOfCentre1 = 0.0334263f;
  c.EquationOfCentre2 = 0.00034915f;
  c.EquationOfCentre3 = 5e-6f;
  c.AstronomicalUnitKm = 1.495985e8f;
  for (unsigned i = 0; i < sizeof kMoonTables / sizeof kMoonTables[0]; ++i) c.MoonTables[i] = kMoonTables[i];
  z.Time.CalendarYear = 1993;
  z.Time.CalendarMonth = 1;
  z.Time.CalendarDay = 0;
  // Day 0 of January counts as 31 December 1992, one less than the number of 1 January 1993.
  c.MoonEpochDayNumber = DayNumber(z.Time.CalendarYear, z.Time.CalendarMonth, z.Time.CalendarDay);

  z.RealTimeRunning = 1;
  z.Report.PlotFileNumber = -1;
  z.Report.HeaderPrinted = false;
  z.Time.PreviousUpdateHour = 0;
  z.Time.PreviousUpdateMinute = 0;
  z.Time.PreviousUpdateSecond = 0;
}

void DeriveConstants(State& z) {
  Constants& c = z.C;
  c.SunMeanMotion = static_cast<float>(static_cast<double>(c.TwoPi) / c.TropicalYearDays);
  // Relative to the stars the Earth turns once plus the Sun's daily motion: 6.28319 + 0.01720 =
  // 6.30039 rad.
  c.EarthRotationPerDay = static_cast<float>(static_cast<double>(c.TwoPi) + c.SunMeanMotion);
  c.EarthRotationPerSecond = static_cast<float>(c.EarthRotationPerDay / 86400.0);
  c.GhaAriesAtSunEpoch = static_cast<float>(static_cast<double>(c.GhaAriesAtSunEpoch) / c.DegreesPerRadian);
  // Must precede the cosine and sine below, which take radians: 23.4403 degrees becomes about
  // 0.4091.
  c.Obliquity = static_cast<float>(static_cast<double>(c.Obliquity) / c.DegreesPerRadian);
  c.CosObliquity = static_cast<float>(std::cos(static_cast<double>(c.Obliquity)));
  c.SinObliquity = static_cast<float>(std::sin(static_cast<double>(c.Obliquity)));
  c.EarthFlattening = static_cast<float>(1.0 / 298.257);
  c.PolarRadius = static_cast<float>((1.0 - c.EarthFlattening) * c.EarthRadius);
  c.PolarRadiusSquared = static_cast<float>(static_cast<double>(c.PolarRadius) * c.PolarRadius);
  c.EquatorialRadiusSquared = static_cast<float>(static_cast<double>(c.EarthRadius) * c.EarthRadius);
}

double TruncateTowardZero(float x) {
  const double v = x;
  return v - std::fmod(v, 1.0);
}

double Atan2ByConvention(const State& z, float y, float x) {
  const double a = std::atan2(static_cast<double>(y), static_cast<double>(x));
  if (z.Set.SignedAzimuth != 0) return a;
  return a < 0 ? a + z.C.TwoPi : a;
}

double ReduceToTurn(double angle) {
  double r = std::fmod(angle, kTwoPiExact);
  // fmod keeps the sign of its dividend: -7 leaves -0.7168, which one added turn brings to 5.5664.
  if (r < 0) r += kTwoPiExact;
  return r;
}

}  // namespace zeq
