// The orbit model that a run uses, and the constants the SGP4/SDP4 model derives from
// one element set. Kept in the data model so that the one state object holds them; the
// model itself (orbit/sgp4.h) fills and reads them. All reals in double.
#pragma once

#include <cstdint>

namespace zeq {

// Chosen by the twelfth line of zeq.ini.
enum class OrbitModel : int16_t {
  Kepler = 0,  // the closed-form Keplerian model with J2 drift and linear decay
  Sgp4 = 1,    // SGP4 below a period of 225 minutes, SDP4 at and above
};

// The lunar or the solar periodic coefficients of a deep-space set.
struct BodyPeriodics {
  double E2, E3, I2, I3, L2, L3, L4, Gh2, Gh3, Gh4, H2, H3;
  double Zmo;  // the body's mean anomaly at the epoch, rad
};

// The initialised model of one element set: the elements (WGS-72 units: Earth radii,
// radians, minutes), the secular rates and the drag and deep-space coefficients. The
// resonance integrator (Atime, Xli, Xni) moves on every propagation.
struct Sgp4Record {
  // Elements as read, and the epoch.
  double Epoch1950;  // days since 1950 January 0, 0h UTC
  double Bstar, Ecco, Inclo, Nodeo, Argpo, Mo;
  double NoKozai;    // mean motion of the set, rad/min
  double No;         // the recovered (un-Kozai'd) mean motion, rad/min
  double AxisOfNo;   // the semi-major axis of that mean motion, Earth radii
  double Gsto;       // sidereal time at the epoch, rad

  bool Keplerian;    // a "sun" pseudo-satellite: no SGP4 set, the Keplerian model propagates it
  bool DeepSpace;    // period of 225 minutes or more: SDP4
  bool Simple;       // perigee below 220 km (and every deep-space set): the short drag series
  int16_t Resonance; // 0 none, 1 one-day (geosynchronous), 2 half-day (high eccentricity)

  // Near-Earth terms.
  double Aycof, Con41, Cc1, Cc4, Cc5, D2, D3, D4, Delmo, Eta, Argpdot, Omgcof, Sinmao,
      T2cof, T3cof, T4cof, T5cof, X1mth2, X7thm1, Mdot, Nodedot, Xlcof, Xmcof, Nodecf;

  // Deep-space: lunar-solar periodic coefficients, and the periodics at the epoch.
  BodyPeriodics Sun, Moon;
  double Peo, Pgho, Pho, Pinco, Plo;
  // Deep-space: secular rates and resonance terms.
  double Dedt, Didt, Dmdt, Dnodt, Domdt, Del1, Del2, Del3, D2201, D2211, D3210, D3222, D4410, D4422, D5220,
      D5232, D5421, D5433, Xfact, Xlamo;
  double Atime, Xli, Xni;  // resonance integrator: time (min), mean longitude, mean motion
};

}  // namespace zeq
