#include "orbit/propagate.h"

#include <cmath>

#include "orbit/calendar.h"
#include "orbit/sgp4_satellite.h"
#include "platform/text.h"

namespace zeq {

namespace {

// Rounds a double intermediate to the float it is stored as.
inline float F(double x) { return static_cast<float>(x); }

// Distance and period of the "sun" pseudo-satellite.
constexpr float kSunDistanceKm = 149597870.0f;
constexpr float kSunPeriodMinutes = 525600.0f;

// A valid element set converges in a handful of iterations; the limit only keeps a
// damaged one from looping for ever.
constexpr int kKeplerIterationLimit = 100;

// cos E and sin E of the eccentric anomaly, as the floats the position is formed from.
struct AnomalyTerms {
  float cosE;
  float sinE;
};

// Kepler's equation E - e sin E = M for the reduced mean anomaly `ma` and the
// eccentricity e, by a third-order Newton iteration until |E - e sin E - M| <= 1e-5.
// The start value leans toward the side on which sin M is positive (M in [0, pi] or
// [-2 pi, -pi]; a float is never pi). The sine and cosine of the final E are those of
// the last convergence test.
AnomalyTerms SolveKepler(float meanAnomaly, double e) {
  const double ma = meanAnomaly;
  const bool sinNonNegative = ma >= 0 ? ma <= kPiExact : ma <= -kPiExact;
  float ea = F(ma + 0.85 * e * (sinNonNegative ? 1.0 : -1.0));
  double sinE = 0, cosE = 0;
  bool converged = false;
  for (int k = 0; k < kKeplerIterationLimit; ++k) {
    const double ed = ea;
    const SinCos sc = SinCosOf(ed);
    sinE = sc.sin;
    cosE = sc.cos;
    const float se = F(e * sinE);
    const float f = F(ed - se - ma);
    if (std::fabs(static_cast<double>(f)) <= 1e-5) {
      converged = true;
      break;
    }
    const float ke = F(e * cosE);
    const float den = F(1.0 - ke);
    float d = F(-f / static_cast<double>(den));
    d = F(-f / (den + d * static_cast<double>(se) / 2.0));
    d = F(-f / (den + d * static_cast<double>(se) / 2.0 + static_cast<double>(d) * d * ke / 6.0));
    ea = F(ed + d);
  }
  if (!converged) {
    const SinCos sc = SinCosOf(ea);
    sinE = sc.sin;
    cosE = sc.cos;
  }
  return {F(cosE), F(sinE)};
}

// Rotates a celestial vector onto the Earth-fixed axes.
inline void ToEarthFixed(const float (&v)[3], double cg, double sg, float (&out)[3]) {
  out[0] = F(v[0] * cg + v[1] * sg);
  out[1] = F(-v[0] * sg + v[1] * cg);
  out[2] = v[2];
}

}  // namespace

double GreenwichHourAngleAt(double days) {
  return ReduceToTurn(days * kEarthRotationPerDayExact + kGhaAriesAtSunEpochExact);
}

void PrepareSatellites(State& z) {
  const Constants& c = z.C;
  const double dpr = c.DegreesPerRadian;
  for (int i = 0; i <= z.SatelliteLast; ++i) {
    Satellite& s = z.SatelliteTable[i];
    s.Inclination = F(s.Inclination / dpr);
    s.Raan = F(s.Raan / dpr);
    s.ArgOfPerigee = F(s.ArgOfPerigee / dpr);
    s.MeanAnomaly = F(s.MeanAnomaly / dpr);
    s.MeanMotion = s.MeanMotion * c.TwoPi;
    s.DecayRate = F(static_cast<double>(s.DecayRate) * c.TwoPi);
    // The fraction is formed from the day as read, before any rounding.
    const double wholeDays = std::trunc(s.EpochDay);
    s.EpochDayNumber = F(DayNumber(s.EpochYear, 1, 0) + wholeDays);
    s.EpochDay = s.EpochDay - wholeDays;
    s.MeanMotionPerSecond = F(s.MeanMotion / 86400.0);
    const double n = s.MeanMotionPerSecond;
    s.SemiMajorAxis = F(std::pow(c.EarthGM / n / n, static_cast<double>(c.OneThird)));
    s.PeriodMinutes = F(std::pow(static_cast<double>(s.SemiMajorAxis), 1.5) * c.TwoPi /
                        (60.0 * std::sqrt(static_cast<double>(c.EarthGM))));
    if (PrefixEqualNoCase(s.Name, "sun", 3)) {
      s.SemiMajorAxis = kSunDistanceKm;
      s.PeriodMinutes = kSunPeriodMinutes;
    }
    const double e = s.Eccentricity;
    s.SemiMinorAxis = F(s.SemiMajorAxis * std::sqrt(1.0 - e * e));
    s.SinInclination = F(std::sin(static_cast<double>(s.Inclination)));
    s.CosInclination = F(std::cos(static_cast<double>(s.Inclination)));
    const double ratio = static_cast<double>(c.EarthRadius) * s.SemiMajorAxis /
                         (static_cast<double>(s.SemiMinorAxis) * s.SemiMinorAxis);
    s.PrecessionConstant = F(1.5 * c.J2 * ratio * ratio * s.MeanMotion);
    const double ci = s.CosInclination;
    s.RaanRate = F(-static_cast<double>(s.PrecessionConstant) * ci);
    s.PerigeeRate = F(s.PrecessionConstant * (5.0 * ci * ci - 1.0) / 2.0);
    s.DecayFactor = F(s.DecayRate * -2.0 / s.MeanMotion / 3.0);
    for (float& v : z.RealTimeTrack[i]) v = 0;
  }
  z.Sgp4Satellite = -1;  // the SGP4 model is set up again from the new units
}

void PrepareSatelliteEpoch(State& z) {
  const Constants& c = z.C;
  const Satellite& s = z.Current();
  // Days from the Sun reference epoch to the element epoch, kept in double: a float
  // holds a day count of 12000 only to about 1/1000 day, a third of a degree of rotation.
  const double t = (static_cast<double>(s.EpochDayNumber) - DayNumber(c.SunEpochYear, 1, 0)) + s.EpochDay;
  z.Epoch.GhaAtEpoch = TurnAsFloat(GreenwichHourAngleAt(t));
  z.Epoch.SunMeanRaAtEpoch = F(t * c.SunMeanMotion + c.GhaAriesAtSunEpoch + c.Pi);
  z.Epoch.SunMeanAnomalyAtEpoch = F((c.SunMeanAnomalyRate * t + c.SunMeanAnomalyAtSunEpoch) / c.DegreesPerRadian);
}

void ComputeAttitudeVector(State& z) {
  Satellite& s = z.Current();
  const double lat = s.AttitudeLat;
  const double lon = s.AttitudeLon;
  s.AttitudeVector[0] = F(-std::cos(lat) * std::cos(lon));
  s.AttitudeVector[1] = F(-std::cos(lat) * std::sin(lon));
  s.AttitudeVector[2] = F(-std::sin(lat));
}

void PropagateSatellite(State& z) {
  if (z.Set.Model == OrbitModel::Sgp4 && PropagateSgp4Satellite(z)) return;
  const Satellite& s = z.Current();
  const double twoPi = z.C.TwoPi;
  const double e = s.Eccentricity;
  const double meanMotion = s.MeanMotion;
  const double meanMotionPerSecond = s.MeanMotionPerSecond;
  const double ghaAtEpoch = z.Epoch.GhaAtEpoch;

  // 1. Time since epoch: whole days and fractions are differenced separately.
  const double days = static_cast<double>(z.Time.CurrentDayNumber) - s.EpochDayNumber;
  const double fraction = static_cast<double>(z.Time.CurrentDayFraction) - s.EpochDay;
  const double exactT = days + fraction;
  const float daysSinceEpoch = F(exactT);
  const double t = daysSinceEpoch;

  // 2. Decay terms.
  const float dt = F(s.DecayFactor * 0.5 * t);
  const float kd = F(1.0 + 4.0 * dt);
  const float kdp = F(1.0 - 7.0 * dt);

  // 8 (first half), 10. Node, perigee and hour angle, which depend on the time alone.
  const float argPerigeeNow = F(s.ArgOfPerigee + s.PerigeeRate * t * kdp);
  const float raanNow = F(s.Raan + s.RaanRate * t * kdp);
  const SinCos w = SinCosOf(argPerigeeNow);
  const SinCos q = SinCosOf(raanNow);
  const double cw = F(w.cos);
  const double sw = F(w.sin);
  const double cq = F(q.cos);
  const double sq = F(q.sin);
  // The hour angle is formed in double and reduced to one turn.
  const float gha = TurnAsFloat(ReduceToTurn(ghaAtEpoch + kEarthRotationPerDayExact * exactT));
  const SinCos g = SinCosOf(gha);
  const double cg = g.cos;
  const double sg = g.sin;

  // 3, 4. Mean anomaly, less whole turns counted toward zero.
  const float m = F(s.MeanAnomaly + meanMotion * t * (1.0 - 3.0 * dt));
  const double turns = std::trunc(static_cast<double>(m) / twoPi);
  const float meanAnomalyNow = F(m - turns * twoPi);

  // 5. Kepler's equation.
  const AnomalyTerms k = SolveKepler(meanAnomalyNow, e);

  // 6, 7. Distance, orbit-plane position and velocity.
  const float ce = k.cosE;
  const float se = k.sinE;
  const float den = F(1.0 - e * ce);
  const float a = F(static_cast<double>(s.SemiMajorAxis) * kd);
  const float b = F(static_cast<double>(s.SemiMinorAxis) * kd);
  const float distance = F(static_cast<double>(a) * den);
  const float x = F(a * (ce - e));
  const float y = F(static_cast<double>(b) * se);
  const float vx = F(-static_cast<double>(a) * se * meanMotionPerSecond / den);
  const float vy = F(static_cast<double>(b) * ce * meanMotionPerSecond / den);

  // 8. The orbit-plane-to-celestial rotation.
  float p[3][3];
  PlaneToCelestialRotation(cw, sw, cq, sq, s.CosInclination, s.SinInclination, p);

  // 9. Position, attitude and velocity in the celestial frame.
  const double av[3] = {s.AttitudeVector[0], s.AttitudeVector[1], s.AttitudeVector[2]};
  float position[3], attitude[3], velocity[3];
  for (int r = 0; r < 3; ++r) {
    const double p0 = p[r][0], p1 = p[r][1], p2 = p[r][2];
    position[r] = F(p0 * x + p1 * y);
    attitude[r] = F(p0 * av[0] + p1 * av[1] + p2 * av[2]);
    velocity[r] = F(p0 * vx + p1 * vy);
  }

  SatState& out = z.Sat;
  out.DaysSinceEpoch = daysSinceEpoch;
  out.MeanAnomalyNow = meanAnomalyNow;
  out.OrbitNumber = F(s.EpochRev + turns);
  out.ArgPerigeeNow = argPerigeeNow;
  out.RaanNow = raanNow;
  out.SatDistance = distance;
  for (int r = 0; r < 3; ++r) {
    out.SatCelestial[r] = position[r];
    for (int k = 0; k < 3; ++k) out.PlaneToCelestial[r][k] = p[r][k];
    out.AttitudeCelestial[r] = attitude[r];
    out.VelocityCelestial[r] = velocity[r];
  }
  out.GreenwichHourAngle = gha;

  // 11. The Earth-fixed vectors.
  ToEarthFixed(position, cg, sg, out.SatPosition);
  ToEarthFixed(attitude, cg, sg, out.SatAttitude);
  ToEarthFixed(velocity, cg, sg, out.SatVelocity);
}

}  // namespace zeq
