/*
 * Places observers on a rotating ellipsoid and derives range, direction, squint, range rate and
 * mode from the propagated satellite, all through the shared State. Observer vectors must exist
 * before ComputeElevation, which leaves in z.Look the unit vector that the azimuth, squint and
 * range rate read. AdjustSquintForMode needs both the squint and the active mode in place, and
 * DopplerShift needs the range rate. Intermediates are formed in double and rounded to float when
 * kept.
 */
#include "orbit/observer.h"

#include <cmath>
#include <cstring>

#include "orbit/constants.h"
#include "platform/text.h"

namespace zeq {

namespace {

inline float F(double x) { return static_cast<float>(x); }

// Copies a mode name into ActiveMode, cut to its room.
void SetActiveMode(State& z, const char* name) {
  // One byte stays reserved for the terminator, so a longer name is cut but still ends in a zero.
  constexpr int room = static_cast<int>(sizeof z.ActiveMode) - 1;
  int i = 0;
  for (; i < room && name[i] != '\0'; ++i) z.ActiveMode[i] = name[i];
  z.ActiveMode[i] = '\0';
}

}  // namespace

void FillObserverVectors(const State& z, QthLocation& q) {
  const Constants& c = z.C;
  const double cl = F(std::cos(static_cast<double>(q.Latitude)));
  const double sl = F(std::sin(static_cast<double>(q.Latitude)));
  const double co = F(std::cos(static_cast<double>(q.Longitude)));
  const double so = F(std::sin(static_cast<double>(q.Longitude)));
  const double d = F(std::sqrt(c.EquatorialRadiusSquared * cl * cl + c.PolarRadiusSquared * sl * sl));
  // Dividing by d gives the ellipsoid's radii of curvature: at the equator d equals the equatorial
  // radius, so rx is that radius plus the altitude; at a pole rz is likewise the polar radius plus
  // the altitude.
  const double rx = F(c.EquatorialRadiusSquared / d + q.Altitude);
  const double rz = F(c.PolarRadiusSquared / d + q.Altitude);
  q.Up[0] = F(cl * co);
  q.Up[1] = F(cl * so);
  q.Up[2] = F(sl);
  q.East[0] = F(-so);
  q.East[1] = F(co);
  q.East[2] = 0;
  q.North[0] = F(-sl * co);
  q.North[1] = F(-sl * so);
  q.North[2] = F(cl);
  q.Position[0] = F(rx * cl * co);
  q.Position[1] = F(rx * cl * so);
  q.Position[2] = F(rz * sl);
  q.Velocity[0] = F(-static_cast<double>(q.Position[1]) * c.EarthRotationPerSecond);
  q.Velocity[1] = F(static_cast<double>(q.Position[0]) * c.EarthRotationPerSecond);
  q.Velocity[2] = 0;
}

void PrepareObservers(State& z) {
  const double dpr = z.C.DegreesPerRadian;
  // QthLast is an inclusive index. The conversion overwrites its input, so a second run would
  // scale the values again.
  for (int i = 0; i <= z.QthLast; ++i) {
    QthLocation& q = z.Qth[i];
    q.Latitude = F(q.Latitude / dpr);
    q.Longitude = F(q.Longitude / dpr);
    q.Altitude = F(q.Altitude / 1000.0);
    FillObserverVectors(z, q);
  }
}

void ComputeElevation(State& z) {
  const QthLocation& q = z.Qth[z.CurrentQth];
  const SatState& s = z.Sat;
  LookAngles& l = z.Look;
  const float rx = F(static_cast<double>(s.SatPosition[0]) - q.Position[0]);
  const float ry = F(static_cast<double>(s.SatPosition[1]) - q.Position[1]);
  const float rz = F(static_cast<double>(s.SatPosition[2]) - q.Position[2]);
  l.Range = F(std::sqrt(static_cast<double>(rx) * rx + static_cast<double>(ry) * ry + static_cast<double>(rz) * rz));
  const double range = l.Range;
  l.RangeUnit[0] = F(rx / range);
  l.RangeUnit[1] = F(ry / range);
  l.RangeUnit[2] = F(rz / range);
  const double u0 = l.RangeUnit[0], u1 = l.RangeUnit[1], u2 = l.RangeUnit[2];
  l.UpComponent = F(q.Up[0] * u0 + q.Up[1] * u1 + q.Up[2] * u2);
  // Rounding can carry the dot product slightly past 1, where asin has no value, hence the clamp.
  // The result is in radians.
  l.Elevation = F(std::asin(ClampToUnit(l.UpComponent)));
}

void ComputeLookAngles(State& z) {
  ComputeElevation(z);
  const QthLocation& q = z.Qth[z.CurrentQth];
  LookAngles& l = z.Look;
  const double u0 = l.RangeUnit[0], u1 = l.RangeUnit[1], u2 = l.RangeUnit[2];
  l.EastComponent = F(q.East[0] * u0 + q.East[1] * u1);
  l.NorthComponent = F(q.North[0] * u0 + q.North[1] * u1 + q.North[2] * u2);
  l.Azimuth = F(Atan2ByConvention(z, l.EastComponent, l.NorthComponent));
}

void ComputeSquintAndRangeRate(State& z) {
  const QthLocation& q = z.Qth[z.CurrentQth];
  const SatState& s = z.Sat;
  LookAngles& l = z.Look;
  const double u0 = l.RangeUnit[0], u1 = l.RangeUnit[1], u2 = l.RangeUnit[2];
  float cosq;
  if (z.Current().AttitudeKnown == 1) {
    // The minus sign turns the observer-to-satellite direction round, so squint is measured from
    // the antenna axis to the observer.
    cosq = F(-(s.SatAttitude[0] * u0 + s.SatAttitude[1] * u1 + s.SatAttitude[2] * u2));
  } else {
    // Without a known attitude the antenna is taken to point at the Earth's centre: a satellite
    // straight overhead gives a cosine of 1 and a squint of 0.
    cosq = F((s.SatPosition[0] * u0 + s.SatPosition[1] * u1 + s.SatPosition[2] * u2) / s.SatDistance);
  }
  l.Squint = F(std::acos(ClampToUnit(cosq)) * z.C.DegreesPerRadian);
  // Positive while the satellite recedes. The Keplerian velocity is only rotated onto the
  // Earth-fixed axes, so the observer's own rotational velocity has to be subtracted.
  l.RangeRate = F((static_cast<double>(s.SatVelocity[0]) - q.Velocity[0]) * u0 +
                  (static_cast<double>(s.SatVelocity[1]) - q.Velocity[1]) * u1 + s.SatVelocity[2] * u2);
}

void FindActiveMode(State& z) {
  LookAngles& l = z.Look;
  // Before the perigee that precedes the epoch the propagated mean anomaly is negative:
  // it is the same phase one turn earlier, so it takes the same 0..256 scale (for the
  // printed MA, the mode schedule and through the mode the squint and S/N).
  double ma = z.Sat.MeanAnomalyNow * 128.0 / z.C.Pi;
  if (ma < 0) ma += 256.0;
  l.MeanAnomaly256 = F(ma);
  if (l.MeanAnomaly256 >= 256.0f) l.MeanAnomaly256 = 0;  // a tiny negative phase rounds up to a whole turn
  // Windows include their start and exclude their end. A mean anomaly of -0.5 rad becomes about
  // 235.63, phase 235, which a window from 200 to 236 holds.
  const double phase = TruncateTowardZero(l.MeanAnomaly256);
  const ModeEntry* rows = z.Modes[z.CurrentSatellite];
  // Row 0 is tested even when the mode count is zero.
  const int count = z.Current().ModeCount > 0 ? z.Current().ModeCount : 1;
  const char* found = nullptr;
  for (int i = 0; i < count && i < kMaxModes; ++i) {
    if (rows[i].PhaseStart <= phase && phase < rows[i].PhaseEnd) found = rows[i].ModeName;
  }
  // In a gap of the schedule the satellite keeps its own last mode ("---" before it has
  // one), never the mode another satellite left behind.
  char* last = z.LastActiveMode[z.CurrentSatellite];
  if (found) {
    SetActiveMode(z, found);
    std::memcpy(last, z.ActiveMode, sizeof z.ActiveMode);
  } else {
    // The fallback is not stored, so "---" never becomes a satellite's last mode.
    SetActiveMode(z, last[0] != '\0' ? last : "---");
  }
}

void AdjustSquintForMode(State& z) {
  const char* m = z.ActiveMode;
  if (AsciiLower(m[0]) == 'b' && AsciiLower(m[1]) == 'o') {
    // Squints of 70 and 110 degrees both become 20. A second call would change the value again.
    z.Look.Squint = F(std::fabs(90.0 - z.Look.Squint));
  }
}

double DopplerShift(const State& z, float frequency) {
  // An approaching satellite raises the frequency: 100 MHz at -3 km/s gives about +1001 Hz.
  return -static_cast<double>(frequency) * z.Look.RangeRate / 299792.0;
}

}  // namespace zeq
