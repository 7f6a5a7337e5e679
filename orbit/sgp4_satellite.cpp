#include "orbit/sgp4_satellite.h"

#include <cmath>
#include <cstdio>

#include "orbit/calendar.h"
#include "orbit/propagate.h"
#include "orbit/sgp4.h"
#include "platform/text.h"
#include "platform/visible_text.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

constexpr double kTwoPi = 6.283185307179586476925;

// Days from 1950 January 0, 0h, to 0h of day number 0 of the calendar (orbit/calendar.h).
double DayNumberOf1950() { return DayNumber(1950, 1, 0); }

// Days of the current instant since 1950 January 0, 0h.
double Now1950(const State& z) {
  return (static_cast<double>(z.Time.CurrentDayNumber) - DayNumberOf1950()) + z.Time.CurrentDayFraction;
}

// Tells once per satellite and run that the model has no state for it, and when.
void TellFault(State& z, Sgp4Fault fault) {
  if (z.Sgp4FaultTold[z.CurrentSatellite]) return;
  z.Sgp4FaultTold[z.CurrentSatellite] = true;
  // The civil date and time of the instant, to the second.
  const double now = Now1950(z);
  const long seconds = std::lround(now * 86400.0);
  const long s = seconds % 86400;
  // Days since 1970 January 1 (1950 January 0 is 7306 days before it) to the Gregorian
  // date, counted in eras of 400 years from 0000 March 1.
  const long shifted = seconds / 86400 - 7306 + 719468;
  const long era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
  const long dayOfEra = shifted - era * 146097;
  const long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long mp = (5 * dayOfYear + 2) / 153;
  const long day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  const long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::fprintf(z.ConsoleOut, " SGP4 gives no position of %s at %04ld-%02ld-%02ld %02ld:%02ld:%02ld UTC: %s\n",
               Visible(z.Current().Name).c_str(), year, month, day, s / 3600, s / 60 % 60, s % 60, Sgp4FaultText(fault));
}

// Rotates a celestial vector onto the Earth-fixed axes.
void ToEarthFixed(const double (&v)[3], double cg, double sg, float (&out)[3]) {
  out[0] = F(v[0] * cg + v[1] * sg);
  out[1] = F(-v[0] * sg + v[1] * cg);
  out[2] = F(v[2]);
}

// The model's elements of a satellite after the setup.
Sgp4Elements ElementsOf(const State& z, const Satellite& s) {
  Sgp4Elements e{};
  // The whole epoch day and its fraction, as the setup split them.
  e.Epoch1950 = (static_cast<double>(s.EpochDayNumber) - DayNumberOf1950()) + s.EpochDay;
  e.MeanMotion = s.MeanMotion / z.C.TwoPi;  // back to rev/day from the setup's rad/day
  e.Eccentricity = s.Eccentricity;
  e.Inclination = s.Inclination;
  e.Raan = s.Raan;
  e.ArgPerigee = s.ArgOfPerigee;
  e.MeanAnomaly = s.MeanAnomaly;
  e.Bstar = s.Bstar;
  return e;
}

}  // namespace

void PrepareSgp4Satellite(State& z) {
  const Satellite& s = z.Current();
  Sgp4Initialise(ElementsOf(z, s), z.Sgp4);
  // The Sun's pseudo-satellite is no SGP4 element set.
  z.Sgp4.Keplerian = PrefixEqualNoCase(s.Name, "sun", 3);
  z.Sgp4Satellite = z.CurrentSatellite;
}

bool PropagateSgp4Satellite(State& z) {
  if (z.Sgp4Satellite != z.CurrentSatellite) PrepareSgp4Satellite(z);
  if (z.Sgp4.Keplerian) return false;
  const Satellite& s = z.Current();
  const double days = (static_cast<double>(z.Time.CurrentDayNumber) - s.EpochDayNumber) +
                      (static_cast<double>(z.Time.CurrentDayFraction) - s.EpochDay);
  const double minutes = days * 1440.0;
  Sgp4State st;
  const Sgp4Fault fault = Sgp4Propagate(z.Sgp4, minutes, st);
  SatState& out = z.Sat;
  out.DaysSinceEpoch = F(days);
  const double gmst = GreenwichMeanSiderealTime(kJulianDate1950 + Now1950(z));
  out.GreenwichHourAngle = F(gmst);
  z.Sgp4Fault = static_cast<int16_t>(fault);
  if (fault != Sgp4Fault::None) {
    TellFault(z, fault);
    for (int r = 0; r < 3; ++r) {
      out.SatCelestial[r] = out.VelocityCelestial[r] = out.AttitudeCelestial[r] = 0;
      out.SatPosition[r] = out.SatVelocity[r] = out.SatAttitude[r] = 0;
    }
    out.SatDistance = 1e-3f;  // not zero: the squint divides by it
    // Nothing of another satellite or instant stays behind: the epoch's mean anomaly,
    // node and perigee, and the revolution number of the set.
    out.MeanAnomalyNow = s.MeanAnomaly;
    out.OrbitNumber = s.EpochRev;
    out.ArgPerigeeNow = s.ArgOfPerigee;
    out.RaanNow = s.Raan;
    return true;
  }

  // The mean anomaly without whole turns removed, counted from the epoch's as the
  // Keplerian model counts it: the model's mean anomaly is in [0, 2 pi), and the
  // secular rate tells how many turns lie between it and the epoch's.
  const Sgp4Record& m = z.Sgp4;
  const double secular = m.Mo + (m.Mdot + m.Dmdt) * minutes;
  const double unreduced = st.MeanAnomaly + kTwoPi * std::round((secular - st.MeanAnomaly) / kTwoPi);
  const double turns = std::trunc(unreduced / kTwoPi);
  out.MeanAnomalyNow = F(unreduced - turns * kTwoPi);
  out.OrbitNumber = F(s.EpochRev + turns);
  out.ArgPerigeeNow = F(st.ArgPerigee);
  out.RaanNow = F(st.Raan);
  out.SatDistance = F(std::sqrt(st.Position[0] * st.Position[0] + st.Position[1] * st.Position[1] +
                                st.Position[2] * st.Position[2]));

  // The orbit-plane frame carries the antenna direction.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) out.PlaneToCelestial[r][k] = F(st.Plane[r][k]);
  double attitude[3];
  for (int r = 0; r < 3; ++r) {
    attitude[r] = static_cast<double>(out.PlaneToCelestial[r][0]) * s.AttitudeVector[0] +
                  static_cast<double>(out.PlaneToCelestial[r][1]) * s.AttitudeVector[1] +
                  static_cast<double>(out.PlaneToCelestial[r][2]) * s.AttitudeVector[2];
    out.SatCelestial[r] = F(st.Position[r]);
    out.VelocityCelestial[r] = F(st.Velocity[r]);
    out.AttitudeCelestial[r] = F(attitude[r]);
  }
  const double cg = std::cos(gmst), sg = std::sin(gmst);
  ToEarthFixed(st.Position, cg, sg, out.SatPosition);
  ToEarthFixed(st.Velocity, cg, sg, out.SatVelocity);
  ToEarthFixed(attitude, cg, sg, out.SatAttitude);
  return true;
}

bool Sgp4MeanOrbit(const State& z, int index, double* semiMajorAxis, double* periodMinutes) {
  const Satellite& s = z.SatelliteTable[index];
  if (PrefixEqualNoCase(s.Name, "sun", 3)) return false;
  Sgp4Record record;
  Sgp4Initialise(ElementsOf(z, s), record);
  *semiMajorAxis = std::cbrt(kSgp4EarthGM / (record.No * record.No / 3600.0));  // No in rad/min
  *periodMinutes = kTwoPi / record.No;
  return true;
}

bool Sgp4OrbitPlane(const State& z, double days, float (&plane)[3][3]) {
  const Satellite& s = z.SatelliteTable[z.CurrentSatellite];
  if (PrefixEqualNoCase(s.Name, "sun", 3)) return false;
  Sgp4Record record;
  Sgp4Initialise(ElementsOf(z, s), record);
  Sgp4State st;
  if (Sgp4Propagate(record, days * 1440.0, st) != Sgp4Fault::None) return false;
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) plane[r][k] = F(st.Plane[r][k]);
  return true;
}

}  // namespace zeq
