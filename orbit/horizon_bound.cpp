#include "orbit/horizon_bound.h"

#include <algorithm>
#include <cmath>

#include "orbit/constants.h"
#include "orbit/propagate.h"

namespace zeq {

namespace {

// Where the satellite can be during the span, as the station sees the Earth: its
// distance from the Earth's centre, its latitude (within the inclination) and the
// band of Earth-fixed longitudes that its ground track can reach.
//
// The longitude is the mean longitude (node + perigee + mean anomaly - hour angle),
// which the model moves by a quadratic in time, plus two bounded periodic terms: the
// equation of centre (true minus mean anomaly) and the reduction from the orbit plane
// to the equator (right ascension minus node minus argument of latitude).
struct Reach {
  double minDistance;   // km
  double maxDistance;   // km
  double sinMaxLat;     // sine of the largest |latitude|
  double cosMaxLat;     // its cosine
  bool banded;          // the longitude band below is narrower than a full turn
  double bandCentre;    // rad, Earth-fixed
  double bandHalfWidth; // rad
};

// Margins far beyond the rounding of the single-precision propagation: the angle
// margin covers the float mean anomaly (an ulp of a few thousand radians is 5e-4 rad)
// and the Kepler tolerance; the relative term grows with the angles' size.
constexpr double kAngleMargin = 0.02;          // rad
constexpr double kRelativeAngleMargin = 1e-6;  // rad per rad of accumulated angle
constexpr double kDistanceMargin = 1e-4;       // relative
constexpr double kSpanMargin = 0.01;           // days added to both ends of the span

// Largest |atan(k tan x) - x| over x, for k > 0: atan(|k - 1| / (2 sqrt k)).
double LargestTangentStretch(double k) { return std::atan(std::fabs(k - 1.0) / (2.0 * std::sqrt(k))); }

bool FindReach(const State& z, double days, Reach& out) {
  const Satellite& s = z.SatelliteTable[z.CurrentSatellite];
  const double e = s.Eccentricity;
  if (!(e >= 0 && e < 0.99) || !(days >= 0)) return false;
  const double t0 = (static_cast<double>(z.Time.CurrentDayNumber) - s.EpochDayNumber) +
                    (static_cast<double>(z.Time.CurrentDayFraction) - s.EpochDay) - kSpanMargin;
  const double t1 = t0 + days + 2 * kSpanMargin;

  // Distance: the decay shrinks the axes by the factor 1 + 2 x DecayFactor x T, linear
  // in T, so its extremes lie at the ends of the span.
  const double decay = s.DecayFactor;
  const double k0 = 1.0 + 2.0 * decay * t0;
  const double k1 = 1.0 + 2.0 * decay * t1;
  const double kMin = std::min(k0, k1), kMax = std::max(k0, k1);
  if (!(kMin > 0)) return false;
  out.maxDistance = s.SemiMajorAxis * kMax * (1.0 + e) * (1.0 + kDistanceMargin);
  out.minDistance = s.SemiMajorAxis * kMin * (1.0 - e) * (1.0 - kDistanceMargin);

  // Latitude: |sin latitude| <= sin inclination.
  out.sinMaxLat = std::min(1.0, std::fabs(static_cast<double>(s.SinInclination)) + 1e-4);
  out.cosMaxLat = std::sqrt(1.0 - out.sinMaxLat * out.sinMaxLat);

  // Longitude band; only for prograde orbits, where the right ascension follows the
  // argument of latitude within a bounded lag.
  out.banded = false;
  const double ci = s.CosInclination;
  if (!(ci > 0.05)) return true;
  const double n = s.MeanMotion;
  const double nodeAndPerigeeRate = static_cast<double>(s.RaanRate) + s.PerigeeRate;
  auto meanLongitude = [&](double t) {
    const double dt = decay * 0.5 * t;
    return static_cast<double>(s.Raan) + s.ArgOfPerigee + s.MeanAnomaly + nodeAndPerigeeRate * t * (1.0 - 7.0 * dt) +
           n * t * (1.0 - 3.0 * dt) - (z.Epoch.GhaAtEpoch + kEarthRotationPerDayExact * t);
  };
  const double l0 = meanLongitude(t0);
  const double l1 = meanLongitude(t1);
  // The quadratic's largest departure from its chord over the span.
  const double curvature = -3.5 * decay * nodeAndPerigeeRate - 1.5 * decay * n;
  const double sag = std::fabs(curvature) * (t1 - t0) * (t1 - t0) / 4.0;
  // True minus mean anomaly: |E - M| <= e and |v - E| <= 2 atan((k - 1) / (2 sqrt k))
  // with k = sqrt((1 + e) / (1 - e)), from tan(v/2) = k tan(E/2).
  const double centre = e + 2.0 * LargestTangentStretch(std::sqrt((1.0 + e) / (1.0 - e)));
  // Right ascension from the node: atan(cos i tan u), within the stretch of cos i.
  const double reduction = LargestTangentStretch(ci);
  // The size of the angles the propagation forms in single precision, for the margin
  // of their rounding.
  const double size = std::fabs(static_cast<double>(s.Raan)) + std::fabs(static_cast<double>(s.ArgOfPerigee)) +
                      std::fabs(static_cast<double>(s.MeanAnomaly)) + std::fabs(z.Epoch.GhaAtEpoch) +
                      (std::fabs(n) + std::fabs(nodeAndPerigeeRate) + kEarthRotationPerDayExact) *
                          std::max(std::fabs(t0), std::fabs(t1));
  const double halfWidth = std::fabs(l1 - l0) / 2.0 + sag + centre + reduction + kAngleMargin +
                           kRelativeAngleMargin * size;
  if (!(halfWidth < kPiExact)) return true;
  out.banded = true;
  out.bandCentre = (l0 + l1) / 2.0;
  out.bandHalfWidth = halfWidth;
  return true;
}

// The station's zenith direction (latitude and longitude of its Up vector) and the
// height of its horizon plane above the Earth's centre along Up: the satellite is above
// the horizon when its position S has Up . S > horizon.
struct Zenith {
  double sinLat, cosLat, longitude;
  double horizon;  // km
};

Zenith StationZenith(const State& z) {
  const QthLocation& q = z.Qth[z.CurrentQth];
  Zenith w;
  w.sinLat = std::min(1.0, std::fabs(static_cast<double>(q.Up[2])));
  w.cosLat = std::sqrt(static_cast<double>(q.Up[0]) * q.Up[0] + static_cast<double>(q.Up[1]) * q.Up[1]);
  w.longitude = std::atan2(static_cast<double>(q.Up[1]), static_cast<double>(q.Up[0]));
  w.horizon = static_cast<double>(q.Up[0]) * q.Position[0] + static_cast<double>(q.Up[1]) * q.Position[1] +
              static_cast<double>(q.Up[2]) * q.Position[2];
  return w;
}

// Distance in longitude from the zenith to the band's centre, in [0, pi].
double OffsetFromBand(const Zenith& w, const Reach& r) {
  return std::fabs(std::remainder(w.longitude - r.bandCentre, kTwoPiExact));
}

// Tolerance on Up . S, far beyond the rounding of the look angles.
double PlaneTolerance(const Reach& r) { return 1e-3 * r.maxDistance + 1.0; }

}  // namespace

bool StaysBelowHorizon(const State& z, double days) {
  Reach r;
  if (!FindReach(z, days, r)) return false;
  const Zenith w = StationZenith(z);
  // Upper bound of cos(angle from the zenith to the satellite's direction).
  // From the latitudes alone: the angle is at least |zenith latitude| - largest latitude.
  const double latGap = std::asin(w.sinLat) - std::asin(r.sinMaxLat);
  double cosUpper = latGap > 0 ? std::cos(latGap) : 1.0;
  // From the longitudes: cos = sin(a) sin(b) + cos(a) cos(b) cos(dl), with |dl| at
  // least the gap between the zenith and the band.
  if (r.banded) {
    const double gap = OffsetFromBand(w, r) - r.bandHalfWidth;
    if (gap > 0) {
      const double cg = std::cos(gap);
      const double bound = w.sinLat * r.sinMaxLat + w.cosLat * (cg >= 0 ? cg : r.cosMaxLat * cg);
      cosUpper = std::min(cosUpper, bound);
    }
  }
  const double upperReach = cosUpper >= 0 ? r.maxDistance * cosUpper : r.minDistance * cosUpper;
  return upperReach < w.horizon - PlaneTolerance(r);
}

bool StaysAboveHorizon(const State& z, double days) {
  Reach r;
  if (!FindReach(z, days, r) || !r.banded) return false;
  const Zenith w = StationZenith(z);
  const double widest = OffsetFromBand(w, r) + r.bandHalfWidth;
  if (!(widest < kPiExact / 2)) return false;
  // Lower bound of cos(angle from the zenith to the satellite's direction).
  const double cosLower = -w.sinLat * r.sinMaxLat + w.cosLat * r.cosMaxLat * std::cos(widest);
  if (!(cosLower > 0)) return false;
  return r.minDistance * cosLower > w.horizon + PlaneTolerance(r);
}

}  // namespace zeq
