/*
 * Runs the Sun on a clock that starts at the first instant it is given. AdvanceSkyClock must come
 * first: it leaves the elapsed days, hour angle and epoch values in z, where UpdateSunPosition and
 * its helpers read them. UpdateSunIllumination reads the same fields, so a run here replaces a
 * satellite's values.
 */
#include "sky/sun_position.h"

#include <cmath>
#include <cstdio>

#include "orbit/calendar.h"
#include "orbit/constants.h"
#include "orbit/propagate.h"
#include "sky/sun.h"
#include "sky/topocentric.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

}  // namespace

void AdvanceSkyClock(State& z, SkyClock& clock) {
  const Constants& c = z.C;
  const TimeState& t = z.Time;
  if (!clock.Started) {
    clock.Started = true;
    clock.StartDayNumber = t.CurrentDayNumber;
    clock.StartDayFraction = t.CurrentDayFraction;
    // Kept in double: a float holds a day count of 12000 only to about 1/1000 day.
    clock.StartDays = (static_cast<double>(t.CurrentDayNumber) - DayNumber(c.SunEpochYear, 1, 0)) +
                      t.CurrentDayFraction;
    const double d = clock.StartDays;
    z.Epoch.GhaAtEpoch = TurnAsFloat(GreenwichHourAngleAt(d));
    // At 0h the mean Sun stands opposite the Greenwich meridian, so its longitude is the hour
    // angle of the equinox plus half a turn.
    z.Epoch.SunMeanRaAtEpoch = F(d * c.SunMeanMotion + c.GhaAriesAtSunEpoch + c.Pi);
    z.Epoch.SunMeanAnomalyAtEpoch = F((c.SunMeanAnomalyRate * d + c.SunMeanAnomalyAtSunEpoch) / c.DegreesPerRadian);
  }
  // Whole days and fractions are subtracted separately to keep precision: 12000 + 0.75 to 12001 +
  // 0.25 gives 1 - 0.5 = 0.5 day.
  const double days = (static_cast<double>(t.CurrentDayNumber) - clock.StartDayNumber) +
                      (static_cast<double>(t.CurrentDayFraction) - clock.StartDayFraction);
  z.Sat.DaysSinceEpoch = F(days);
  z.Sat.GreenwichHourAngle = TurnAsFloat(ReduceToTurn(z.Epoch.GhaAtEpoch + kEarthRotationPerDayExact * days));
}

float UpdateSunPosition(State& z, int16_t print) {
  const Constants& c = z.C;
  const SunAngles sun = SunAnglesAt(z, z.Sat.DaysSinceEpoch);
  const double m = sun.MeanAnomaly;
  const double l = sun.TrueLongitude;
  SunPositionState& out = z.SunPosition;
  // The factor runs from 0.98329 at m = 0 to 1.01671 at m = pi.
  out.SunDistance = (1.00014 - 0.01671 * std::cos(m) - 0.00014 * std::cos(2 * m)) * c.AstronomicalUnitKm;
  const double distance = out.SunDistance;
  // The Sun is taken to lie on the ecliptic, so y and z both come from sin(l).
  const float celestial[3] = {F(distance * std::cos(l)), F(distance * std::sin(l) * c.CosObliquity),
                              F(distance * std::sin(l) * c.SinObliquity)};
  const SkyAngles seen = TopocentricAngles(z, celestial);
  out.SunAzimuth = seen.Azimuth;
  out.SunElevation = seen.Elevation;
  if (print != 0) {
    std::fprintf(z.ConsoleOut, " Sun : %7.2f %7.2f %15.3f", static_cast<double>(out.SunAzimuth),
                 static_cast<double>(out.SunElevation), out.SunDistance);
  }
  return sun.MeanAnomaly;
}

}  // namespace zeq
