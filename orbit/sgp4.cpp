/*
 * Turns a mean element set into a satellite state by an analytic model of gravity and drag, plus
 * lunar, solar and resonance terms for long periods. Sgp4Initialise must run first: it fills the
 * Sgp4Record with epoch constants and rates, adds the deep-space ones where the period calls for
 * them, and ends with a trial propagation to time zero. Sgp4Propagate then reads that record,
 * applies secular, deep-space, long-period and short-period changes in that order, and rotates the
 * result into TEME. The record is shared state: the resonance integrator writes its position back
 * on propagation, so one record must not be propagated by two threads at once.
 */
#include "orbit/sgp4.h"

#include <cmath>

namespace zeq {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kTwoThirds = 2.0 / 3.0;

// WGS-72 in the model's units: distances in Earth radii, time in minutes.
constexpr double kRe = kSgp4EarthRadiusKm;
// Comes to about 0.0743669. It links mean motion and axis throughout by Kepler's third law, n =
// kXke / a^1.5, so both constants it is built from must belong to the same gravity model as kJ2 to
// kJ4.
const double kXke = 60.0 / std::sqrt(kRe * kRe * kRe / kSgp4EarthGM);  // sqrt(GM), Earth radii^1.5/min
constexpr double kJ2 = 0.001082616;
constexpr double kJ3 = -0.00000253881;
constexpr double kJ4 = -0.00000165597;
constexpr double kJ3OverJ2 = kJ3 / kJ2;

// Period at and above which a set is deep-space, minutes.
constexpr double kDeepSpacePeriod = 225.0;

// Lunar and solar constants of the deep-space terms.
constexpr double kZes = 0.01675;   // the Sun's eccentricity
constexpr double kZel = 0.05490;   // the Moon's eccentricity
constexpr double kZns = 1.19459e-5;  // the Sun's mean motion, rad/min
constexpr double kZnl = 1.5835218e-4;  // the Moon's mean motion, rad/min
constexpr double kEarthRotation = 4.37526908801129966e-3;  // rad/min

// The resonance integrator's fixed step, minutes, and half its square.
constexpr double kResonanceStep = 720.0;
// Must change together with the step: 720 * 720 / 2 = 259200.
constexpr double kResonanceStepSquaredHalf = 259200.0;

// std::fmod keeps the sign of its argument, so the result lies between -2 pi and 2 pi:
// Mod2Pi(-1.0) stays -1.0. Code that needs a non-negative angle adds a turn itself.
double Mod2Pi(double x) { return std::fmod(x, kTwoPi); }

// What the lunar-solar set-up leaves for the resonance set-up.
struct DeepSpaceTerms {
  // Fields beginning Ss and Sz hold the Sun's values, those beginning S or Z followed by a digit
  // the Moon's. Sinim, Cosim and Emsq are the sine and cosine of the epoch inclination and the
  // squared eccentricity, common to both.
  double Sinim, Cosim, Emsq, S1, S2, S3, S4, S5, Ss1, Ss2, Ss3, Ss4, Ss5, Sz1, Sz3, Sz11, Sz13, Sz21, Sz23,
      Sz31, Sz33, Z1, Z3, Z11, Z13, Z21, Z23, Z31, Z33;
};

// The periodic coefficients of one body from its s1..s7 (s[1..7]) and its z terms
// (z[1..12]: z1 z2 z3 z11 z12 z13 z21 z22 z23 z31 z32 z33), with its eccentricity `ze`
// and its mean anomaly `zmo` at the epoch.
BodyPeriodics BodyCoefficients(const double* s, const double* z, double emsq, double ze, double zmo) {
  // Index 0 of both arrays is unused, and z is packed: z11 sits at z[4], z21 at z[7] and z31 at
  // z[10]. So z[6] - z[4] below means z13 - z11.
  BodyPeriodics b;
  b.E2 = 2.0 * s[1] * s[6];
  b.E3 = 2.0 * s[1] * s[7];
  b.I2 = 2.0 * s[2] * z[5];
  b.I3 = 2.0 * s[2] * (z[6] - z[4]);
  b.L2 = -2.0 * s[3] * z[2];
  b.L3 = -2.0 * s[3] * (z[3] - z[1]);
  b.L4 = -2.0 * s[3] * (-21.0 - 9.0 * emsq) * ze;
  b.Gh2 = 2.0 * s[4] * z[11];
  b.Gh3 = 2.0 * s[4] * (z[12] - z[10]);
  b.Gh4 = -18.0 * s[4] * ze;
  b.H2 = -2.0 * s[2] * z[8];
  b.H3 = -2.0 * s[2] * (z[9] - z[7]);
  b.Zmo = zmo;
  return b;
}

// The lunar and solar perturbation coefficients at the epoch: for the Sun, then for the
// Moon, the same expansion in the directions of the body relative to the orbit.
void LunarSolarCoefficients(Sgp4Record& r, DeepSpaceTerms& d) {
  // Needs r.No already recovered from the set's mean motion, and an eccentricity below 1, since
  // rtemsq and xnoi divide by them.
  const double em = r.Ecco;
  const double snodm = std::sin(r.Nodeo), cnodm = std::cos(r.Nodeo);
  const double sinomm = std::sin(r.Argpo), cosomm = std::cos(r.Argpo);
  d.Sinim = std::sin(r.Inclo);
  d.Cosim = std::cos(r.Inclo);
  d.Emsq = em * em;
  const double betasq = 1.0 - d.Emsq;
  const double rtemsq = std::sqrt(betasq);

  // The Moon's node and the angles of its orbit at the epoch.
  const double day = r.Epoch1950 + 18261.5;
  // Here day counts from 1900 January 0, noon: 2433281.5 - 18261.5 = 2415020.0 as a Julian date.
  // The linear angle formulas below start from that instant.
  const double xnodce = Mod2Pi(4.5236020 - 9.2422029e-4 * day);
  const double stem = std::sin(xnodce), ctem = std::cos(xnodce);
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  // The cosine above stays between about 0.878 and 0.949, so this sine never drops below about
  // 0.31. That keeps the divisions by zsinil and the square root for zcoshl well defined at any
  // epoch.
  const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  const double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  // zx is reused: until here it was the first argument of the arc tangent, from here on it is the
  // angle itself.
  zx = gam + std::atan2(zx, zy) - xnodce;
  const double zcosgl = std::cos(zx), zsingl = std::sin(zx);

  // First the Sun (the ecliptic's angles), then the Moon.
  double zcosg = 0.1945905, zsing = -0.98088458, zcosi = 0.91744867, zsini = 0.39785416;
  // The Sun's path crosses the equator at the origin of right ascension, so the node needs no
  // shift in the first pass. The Moon's pass replaces these two values with the node measured from
  // the Moon's own.
  double zcosh = cnodm, zsinh = snodm, cc = 2.9864797e-6;
  const double xnoi = 1.0 / r.No;
  double s[8] = {}, z[13] = {};  // s1..s7, and z1 z2 z3 z11 z12 z13 z21 z22 z23 z31 z32 z33
  double ss[8] = {}, sz[13] = {};
  for (int body = 0; body < 2; ++body) {
    // The a terms combine the body's orientation with the orbit's node, then a2, a4, a5 and a6
    // turn them through the inclination. The x terms turn those through the argument of perigee.
    const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
    const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
    const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
    const double a8 = zsing * zsini;
    const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
    const double a10 = zcosg * zsini;
    const double a2 = d.Cosim * a7 + d.Sinim * a8;
    const double a4 = d.Cosim * a9 + d.Sinim * a10;
    const double a5 = -d.Sinim * a7 + d.Cosim * a8;
    const double a6 = -d.Sinim * a9 + d.Cosim * a10;
    const double x1 = a1 * cosomm + a2 * sinomm;
    const double x2 = a3 * cosomm + a4 * sinomm;
    const double x3 = -a1 * sinomm + a2 * cosomm;
    const double x4 = -a3 * sinomm + a4 * cosomm;
    const double x5 = a5 * sinomm, x6 = a6 * sinomm, x7 = a5 * cosomm, x8 = a6 * cosomm;
    const double z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
    const double z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
    const double z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
    double z1 = 3.0 * (a1 * a1 + a2 * a2) + z31 * d.Emsq;
    double z2 = 6.0 * (a1 * a3 + a2 * a4) + z32 * d.Emsq;
    double z3 = 3.0 * (a3 * a3 + a4 * a4) + z33 * d.Emsq;
    const double z11 = -6.0 * a1 * a5 + d.Emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
    const double z12 = -6.0 * (a1 * a6 + a3 * a5) + d.Emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
    const double z13 = -6.0 * a3 * a6 + d.Emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
    const double z21 = 6.0 * a2 * a5 + d.Emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
    const double z22 = 6.0 * (a4 * a5 + a2 * a6) + d.Emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
    const double z23 = 6.0 * a4 * a6 + d.Emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
    // The second half of z1 to z3: they already hold the part with z31 to z33 times the squared
    // eccentricity, are doubled, and then gain the betasq part. Merging this into the definitions
    // above must keep that doubling, 2 * (3 * (a1^2 + a2^2) + z31 * e^2) + betasq * z31.
    z1 = z1 + z1 + betasq * z31;
    z2 = z2 + z2 + betasq * z32;
    z3 = z3 + z3 + betasq * z33;
    const double s3 = cc * xnoi;
    const double s2 = -0.5 * s3 / rtemsq;
    const double s4 = s3 * rtemsq;
    const double s1 = -15.0 * em * s4;
    const double s5 = x1 * x3 + x2 * x4;
    const double s6 = x2 * x3 + x1 * x4;
    const double s7 = x2 * x4 - x1 * x3;
    // The Sun's pass fills ss and sz, the Moon's s and z. Both sets are needed after the loop, so
    // the passes can't share one pair.
    double* so = body == 0 ? ss : s;
    double* zo = body == 0 ? sz : z;
    const double sv[8] = {0, s1, s2, s3, s4, s5, s6, s7};
    const double zv[13] = {0, z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33};
    for (int i = 0; i < 8; ++i) so[i] = sv[i];
    for (int i = 0; i < 13; ++i) zo[i] = zv[i];
    // The switch to the Moon's angles comes after the Sun's results are stored. zcosh and zsinh
    // become the cosine and sine of the orbit's node minus the Moon's node, by the
    // angle-difference formulas.
    if (body == 0) {
      zcosg = zcosgl;
      zsing = zsingl;
      zcosi = zcosil;
      zsini = zsinil;
      zcosh = zcoshl * cnodm + zsinhl * snodm;
      zsinh = snodm * zcoshl - cnodm * zsinhl;
      cc = 4.7968065e-7;
    }
  }
  r.Sun = BodyCoefficients(ss, sz, d.Emsq, kZes, Mod2Pi(6.2565837 + 0.017201977 * day));
  r.Moon = BodyCoefficients(s, z, d.Emsq, kZel, Mod2Pi(4.7199672 + 0.22997150 * day - gam));
  // These are the offsets LunarSolarPeriodics subtracts from its sums. At zero, the periodic terms
  // are applied in full at each time, the epoch included.
  r.Peo = r.Pinco = r.Plo = r.Pgho = r.Pho = 0;

  d.S1 = s[1]; d.S2 = s[2]; d.S3 = s[3]; d.S4 = s[4]; d.S5 = s[5];
  d.Ss1 = ss[1]; d.Ss2 = ss[2]; d.Ss3 = ss[3]; d.Ss4 = ss[4]; d.Ss5 = ss[5];
  d.Sz1 = sz[1]; d.Sz3 = sz[3]; d.Sz11 = sz[4]; d.Sz13 = sz[6]; d.Sz21 = sz[7]; d.Sz23 = sz[9];
  d.Sz31 = sz[10]; d.Sz33 = sz[12];
  d.Z1 = z[1]; d.Z3 = z[3]; d.Z11 = z[4]; d.Z13 = z[6]; d.Z21 = z[7]; d.Z23 = z[9]; d.Z31 = z[10]; d.Z33 = z[12];
}

// The secular lunar-solar rates and, for a resonant orbit, the resonance coefficients
// and the integrator's start.
void DeepSpaceSecularAndResonance(Sgp4Record& r, const DeepSpaceTerms& d, double xpidot) {
  // Needs the terms from LunarSolarCoefficients, and r.Gsto, r.Mdot, r.Argpdot and r.Nodedot
  // already set; xpidot is the sum of the last two.
  const double nm = r.No, em = r.Ecco, inclm = r.Inclo;
  r.Resonance = 0;
  // The bounds are periods of 1200 and 1800 minutes. A geosynchronous orbit of 1436 minutes moves
  // at about 0.004375 rad/min and gets 1, the one-day resonance.
  if (nm < 0.0052359877 && nm > 0.0034906585) r.Resonance = 1;
  // Periods from about 680 to 761 minutes, and only for eccentric orbits: 718 minutes is about
  // 0.00875 rad/min and gets 2 at eccentricity 0.7, but stays 0 at 0.1.
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) r.Resonance = 2;

  // The node's rates are left out near zero inclination, where they are undefined.
  const bool nearEquatorial = inclm < 5.2359877e-2 || inclm > kPi - 5.2359877e-2;
  // Bounds of 3 degrees from either equatorial plane. The Sun's rates come first, in these lines;
  // the Moon's are added to them when the record's rates are set.
  const double ses = d.Ss1 * kZns * d.Ss5;
  const double sis = d.Ss2 * kZns * (d.Sz11 + d.Sz13);
  const double sls = -kZns * d.Ss3 * (d.Sz1 + d.Sz3 - 14.0 - 6.0 * d.Emsq);
  const double sghs = d.Ss4 * kZns * (d.Sz31 + d.Sz33 - 6.0);
  double shs = -kZns * d.Ss2 * (d.Sz21 + d.Sz23);
  if (nearEquatorial) shs = 0;
  // The test against zero still matters after the cut above: at zero inclination shs is 0, and 0 /
  // 0 would put a NaN into the node and perigee rates.
  if (d.Sinim != 0) shs /= d.Sinim;
  const double sgs = sghs - d.Cosim * shs;

  r.Dedt = ses + d.S1 * kZnl * d.S5;
  r.Didt = sis + d.S2 * kZnl * (d.Z11 + d.Z13);
  r.Dmdt = sls - kZnl * d.S3 * (d.Z1 + d.Z3 - 14.0 - 6.0 * d.Emsq);
  const double sghl = d.S4 * kZnl * (d.Z31 + d.Z33 - 6.0);
  double shll = -kZnl * d.S2 * (d.Z21 + d.Z23);
  if (nearEquatorial) shll = 0;
  r.Domdt = sgs + sghl;
  r.Dnodt = shs;
  // The Moon's node term is divided here rather than beforehand as the Sun's was, so its share of
  // the perigee rate has to be taken off separately.
  if (d.Sinim != 0) {
    r.Domdt -= d.Cosim / d.Sinim * shll;
    r.Dnodt += shll / d.Sinim;
  }

  r.Del1 = r.Del2 = r.Del3 = 0;
  r.D2201 = r.D2211 = r.D3210 = r.D3222 = r.D4410 = r.D4422 = r.D5220 = r.D5232 = r.D5421 = r.D5433 = 0;
  r.Xfact = r.Xlamo = 0;
  // Without resonance the zeros above stand, and DeepSpaceSecular returns before it reads the
  // integrator's fields.
  if (r.Resonance == 0) return;

  const double theta = Mod2Pi(r.Gsto);
  // The inverse of the semi-major axis in Earth radii: 0.004375 rad/min gives about 0.151, an axis
  // of about 6.6.
  const double aonv = std::pow(nm / kXke, kTwoThirds);
  const double sinim = d.Sinim, cosim = d.Cosim;
  if (r.Resonance == 2) {
    // Half-day resonance: the coefficients are fitted functions of the eccentricity.
    const double cosisq = cosim * cosim;
    const double e = r.Ecco, esq = e * e, eoc = e * esq;
    const double g201 = -0.306 - (e - 0.64) * 0.440;
    double g211, g310, g322, g410, g422, g520, g533, g521, g532;
    // The fits break at three different eccentricities: 0.65 here, 0.715 for g520 inside the upper
    // branch, and 0.7 for the last three. An eccentricity of 0.69 takes the upper fits here, the
    // quadratic g520 and the lower g533, g521 and g532. Values below 0.5 never arrive, as the
    // resonance test excludes them.
    if (e <= 0.65) {
      g211 = 3.616 - 13.2470 * e + 16.2900 * esq;
      g310 = -19.302 + 117.3900 * e - 228.4190 * esq + 156.5910 * eoc;
      g322 = -18.9068 + 109.7927 * e - 214.6334 * esq + 146.5816 * eoc;
      g410 = -41.122 + 242.6940 * e - 471.0940 * esq + 313.9530 * eoc;
      g422 = -146.407 + 841.8800 * e - 1629.014 * esq + 1083.4350 * eoc;
      g520 = -532.114 + 3017.977 * e - 5740.032 * esq + 3708.2760 * eoc;
    } else {
      g211 = -72.099 + 331.819 * e - 508.738 * esq + 266.724 * eoc;
      g310 = -346.844 + 1582.851 * e - 2415.925 * esq + 1246.113 * eoc;
      g322 = -342.585 + 1554.908 * e - 2366.899 * esq + 1215.972 * eoc;
      g410 = -1052.797 + 4758.686 * e - 7193.992 * esq + 3651.957 * eoc;
      g422 = -3581.690 + 16178.110 * e - 24462.770 * esq + 12422.520 * eoc;
      if (e > 0.715)
        g520 = -5149.66 + 29936.92 * e - 54087.36 * esq + 31324.56 * eoc;
      else
        g520 = 1464.74 - 4664.75 * e + 3763.64 * esq;
    }
    if (e < 0.7) {
      g533 = -919.22770 + 4988.6100 * e - 9064.7700 * esq + 5542.21 * eoc;
      g521 = -822.71072 + 4568.6173 * e - 8491.4146 * esq + 5337.524 * eoc;
      g532 = -853.66600 + 4690.2500 * e - 8624.7700 * esq + 5341.4 * eoc;
    } else {
      g533 = -37995.780 + 161616.52 * e - 229838.20 * esq + 109377.94 * eoc;
      g521 = -51752.104 + 218913.95 * e - 309468.16 * esq + 146349.42 * eoc;
      g532 = -40023.880 + 170470.89 * e - 242699.48 * esq + 115605.82 * eoc;
    }
    const double sini2 = sinim * sinim;
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) + 0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 = 29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 = 29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
    const double xno2 = nm * nm, ainv2 = aonv * aonv;
    // temp1 climbs one power of the inverse axis at a time: squared for the D22 pair, then third,
    // fourth and fifth power for D32, D44, and D52 with D54. The pairs therefore can't be
    // reordered without moving the multiplications too.
    double temp1 = 3.0 * xno2 * ainv2;
    double temp = temp1 * 1.7891679e-6;
    r.D2201 = temp * f220 * g201;
    r.D2211 = temp * f221 * g211;
    temp1 *= aonv;
    temp = temp1 * 3.7393792e-7;
    r.D3210 = temp * f321 * g310;
    r.D3222 = temp * f322 * g322;
    temp1 *= aonv;
    temp = 2.0 * temp1 * 7.3636953e-9;
    r.D4410 = temp * f441 * g410;
    r.D4422 = temp * f442 * g422;
    temp1 *= aonv;
    temp = temp1 * 1.1428639e-7;
    r.D5220 = temp * f522 * g520;
    r.D5232 = temp * f523 * g532;
    temp = 2.0 * temp1 * 2.1765803e-9;
    r.D5421 = temp * f542 * g521;
    r.D5433 = temp * f543 * g533;
    // The resonance angle is the mean anomaly plus twice the node minus twice the sidereal angle.
    // DeepSpaceSecular undoes this same combination to get the mean anomaly back, so the two must
    // agree.
    r.Xlamo = Mod2Pi(r.Mo + r.Nodeo + r.Nodeo - theta - theta);
    // The rate of that angle without the mean motion itself: r.No is taken off because the
    // integrator adds its own current r.Xni. The perigee's rate is absent since the perigee enters
    // the integrator's sines separately.
    r.Xfact = r.Mdot + r.Dmdt + 2.0 * (r.Nodedot + r.Dnodt - kEarthRotation) - r.No;
  } else {
    // One-day resonance of a geosynchronous orbit.
    const double g200 = 1.0 + d.Emsq * (-2.5 + 0.8125 * d.Emsq);
    const double g310 = 1.0 + 2.0 * d.Emsq;
    const double g300 = 1.0 + d.Emsq * (-6.0 + 6.60937 * d.Emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    double f330 = 1.0 + cosim;
    f330 = 1.875 * f330 * f330 * f330;
    const double del1 = 3.0 * nm * nm * aonv * aonv;
    r.Del2 = 2.0 * del1 * f220 * g200 * 1.7891679e-6;
    r.Del3 = 3.0 * del1 * f330 * g300 * 2.2123015e-7 * aonv;
    r.Del1 = del1 * f311 * g310 * 2.1460748e-6 * aonv;
    // For the one-day case the angle takes in the perigee and uses the node and the sidereal angle
    // once each. xpidot brings the perigee and node rates into Xfact accordingly.
    r.Xlamo = Mod2Pi(r.Mo + r.Nodeo + r.Argpo - theta);
    r.Xfact = r.Mdot + xpidot - kEarthRotation + r.Dmdt + r.Domdt + r.Dnodt - r.No;
  }
  // The integrator's starting state at the epoch, the same three values DeepSpaceSecular restores
  // on a restart.
  r.Xli = r.Xlamo;
  r.Xni = r.No;
  r.Atime = 0;
}

// Mean elements moved by the deep-space secular rates and the resonance.
struct MeanElements {
  // mm is the mean anomaly and nm the mean motion. Sgp4Propagate fills the struct by position, so
  // the order of the fields matters.
  double em, argpm, inclm, mm, nodem, nm;
};

void DeepSpaceSecular(Sgp4Record& r, double t, MeanElements& m) {
  // The elements in m arrive with the J2 and J4 rates already applied; this adds the lunar-solar
  // rates. For a resonant orbit mm and nm are then replaced by the integrator's values, whose
  // Xfact already holds Dmdt, so that rate isn't counted twice.
  const double theta = Mod2Pi(r.Gsto + t * kEarthRotation);
  m.em += r.Dedt * t;
  m.inclm += r.Didt * t;
  m.argpm += r.Domdt * t;
  m.nodem += r.Dnodt * t;
  m.mm += r.Dmdt * t;
  if (r.Resonance == 0) return;

  // The integrator restarts from the epoch when t lies on the other side of it or
  // nearer to it than the last state; otherwise it goes on from that state. Its steps
  // are fixed, so the result is the same either way.
  if (r.Atime == 0 || t * r.Atime <= 0 || std::fabs(t) < std::fabs(r.Atime)) {
    // For example, a call for t = 2000 leaves Atime at 1440. A following call for 1500 goes on
    // from there, while one for 1000 or for -10 starts again from zero.
    r.Atime = 0;
    r.Xni = r.No;
    r.Xli = r.Xlamo;
  }
  // At t = 0 the sign doesn't matter: the loop leaves before it takes a step.
  const double delt = t > 0 ? kResonanceStep : -kResonanceStep;
  double xndt = 0, xldot = 0, xnddt = 0, ft = 0;
  // The rates are worked out before the exit test, so that on leaving they belong to the current
  // Atime and can carry the state over the remaining ft. Testing first would leave them one step
  // old, or zero.
  for (;;) {
    if (r.Resonance != 2) {
      const double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
      xndt = r.Del1 * std::sin(r.Xli - fasx2) + r.Del2 * std::sin(2.0 * (r.Xli - fasx4)) +
             r.Del3 * std::sin(3.0 * (r.Xli - fasx6));
      xldot = r.Xni + r.Xfact;
      xnddt = r.Del1 * std::cos(r.Xli - fasx2) + 2.0 * r.Del2 * std::cos(2.0 * (r.Xli - fasx4)) +
              3.0 * r.Del3 * std::cos(3.0 * (r.Xli - fasx6));
      // The chain rule: the sum above is the derivative of xndt by the resonance angle, and
      // multiplying by that angle's rate makes it a derivative by time.
      xnddt *= xldot;
    } else {
      const double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330, g54 = 4.4108898;
      // The perigee is taken at the integrator's own time, not at t, so a step gives the same
      // result whatever time was asked for.
      const double xomi = r.Argpo + r.Argpdot * r.Atime;
      const double x2omi = xomi + xomi;
      const double x2li = r.Xli + r.Xli;
      xndt = r.D2201 * std::sin(x2omi + r.Xli - g22) + r.D2211 * std::sin(r.Xli - g22) +
             r.D3210 * std::sin(xomi + r.Xli - g32) + r.D3222 * std::sin(-xomi + r.Xli - g32) +
             r.D4410 * std::sin(x2omi + x2li - g44) + r.D4422 * std::sin(x2li - g44) +
             r.D5220 * std::sin(xomi + r.Xli - g52) + r.D5232 * std::sin(-xomi + r.Xli - g52) +
             r.D5421 * std::sin(xomi + x2li - g54) + r.D5433 * std::sin(-xomi + x2li - g54);
      xldot = r.Xni + r.Xfact;
      xnddt = r.D2201 * std::cos(x2omi + r.Xli - g22) + r.D2211 * std::cos(r.Xli - g22) +
              r.D3210 * std::cos(xomi + r.Xli - g32) + r.D3222 * std::cos(-xomi + r.Xli - g32) +
              r.D5220 * std::cos(xomi + r.Xli - g52) + r.D5232 * std::cos(-xomi + r.Xli - g52) +
              2.0 * (r.D4410 * std::cos(x2omi + x2li - g44) + r.D4422 * std::cos(x2li - g44) +
                     r.D5421 * std::cos(xomi + x2li - g54) + r.D5433 * std::cos(-xomi + x2li - g54));
      xnddt *= xldot;
    }
    // With t = 2000 the state moves to 720 and then 1440; 560 minutes remain, less than a step,
    // and become ft. At a remainder of exactly 720 one more step is taken and ft is 0. The stored
    // state thus stays on whole steps.
    if (std::fabs(t - r.Atime) < kResonanceStep) {
      ft = t - r.Atime;
      break;
    }
    // A second-order Taylor step of the angle and the mean motion. The squared step is positive in
    // both directions, so only the first-order terms carry the sign of delt.
    r.Xli += xldot * delt + xndt * kResonanceStepSquaredHalf;
    r.Xni += xndt * delt + xnddt * kResonanceStepSquaredHalf;
    r.Atime += delt;
  }
  // The part step goes into locals and m only. Writing it back to the record would make later
  // results depend on which times were asked for before.
  m.nm = r.Xni + xndt * ft + xnddt * ft * ft * 0.5;
  const double xl = r.Xli + xldot * ft + xndt * ft * ft * 0.5;
  // Solves the definition of Xlamo for the mean anomaly, with the node, perigee and sidereal angle
  // all at t. The node and perigee must therefore be moved before this point.
  if (r.Resonance != 1)
    m.mm = xl - 2.0 * m.nodem + 2.0 * theta;
  else
    m.mm = xl - m.nodem - m.argpm + theta;
}

// One body's periodic terms of the eccentricity, inclination, mean longitude, perigee
// and node, at its mean anomaly `zm`.
struct BodyTerms {
  // h is not yet divided by the sine of the inclination; LunarSolarPeriodics does that, or avoids
  // it near the equator.
  double e, i, l, gh, h;
};
BodyTerms PeriodicTerms(const BodyPeriodics& b, double zm, double ze) {
  // The body's true anomaly to first order in its eccentricity. f2 and f3 below equal -cos(2 zf) /
  // 4 and -sin(2 zf) / 4, the terms at twice the body's orbital rate.
  const double zf = zm + 2.0 * ze * std::sin(zm);
  const double sinzf = std::sin(zf);
  const double f2 = 0.5 * sinzf * sinzf - 0.25;
  const double f3 = -0.5 * sinzf * std::cos(zf);
  return {b.E2 * f2 + b.E3 * f3, b.I2 * f2 + b.I3 * f3, b.L2 * f2 + b.L3 * f3 + b.L4 * sinzf,
          b.Gh2 * f2 + b.Gh3 * f3 + b.Gh4 * sinzf, b.H2 * f2 + b.H3 * f3};
}

// The lunar and solar periodic terms at t, added to the elements in place.
void LunarSolarPeriodics(const Sgp4Record& r, double t, double& ep, double& inclp, double& nodep, double& argpp,
                         double& mp) {
  const BodyTerms sun = PeriodicTerms(r.Sun, r.Sun.Zmo + kZns * t, kZes);
  const BodyTerms moon = PeriodicTerms(r.Moon, r.Moon.Zmo + kZnl * t, kZel);

  const double pe = sun.e + moon.e - r.Peo;
  const double pinc = sun.i + moon.i - r.Pinco;
  const double pl = sun.l + moon.l - r.Plo;
  double pgh = sun.gh + moon.gh - r.Pgho;
  double ph = sun.h + moon.h - r.Pho;

  // The inclination is moved first: the sine and cosine below, and the choice of branch, use the
  // perturbed value.
  inclp += pinc;
  ep += pe;
  const double sinip = std::sin(inclp), cosip = std::cos(inclp);
  // The limit is 0.2 rad, about 11.5 degrees. An inclination pushed below zero also takes the low
  // branch; Sgp4Propagate makes it positive afterwards.
  if (inclp >= 0.2) {
    ph /= sinip;
    pgh -= cosip * ph;
    argpp += pgh;
    nodep += ph;
    mp += pl;
    return;
  }
  // Low inclination: the node and perigee terms applied through the components of the
  // orbit normal (Lyddane's form), which stay defined as the inclination nears zero.
  const double sinop = std::sin(nodep), cosop = std::cos(nodep);
  double alfdp = sinip * sinop;
  double betdp = sinip * cosop;
  const double dalf = ph * cosop + pinc * cosip * sinop;
  const double dbet = -ph * sinop + pinc * cosip * cosop;
  alfdp += dalf;
  betdp += dbet;
  nodep = Mod2Pi(nodep);
  // The sum of anomaly, perigee and weighted node is held in xls so that the perigee can be solved
  // from it once the new node is known.
  double xls = mp + argpp + cosip * nodep;
  const double dls = pl + pgh - pinc * nodep * sinip;
  xls += dls;
  const double xnoh = nodep;
  nodep = std::atan2(alfdp, betdp);
  // std::atan2 returns a value from -pi to pi, which may be a turn away from the old node. With
  // xnoh = 3.2 and a result of -3.08, a turn is added to give about 3.20. Without it the perigee
  // below would shift by cosip times a full turn.
  if (std::fabs(xnoh - nodep) > kPi) nodep += nodep < xnoh ? kTwoPi : -kTwoPi;
  mp += pl;
  argpp = xls - mp - cosip * nodep;
}

}  // namespace

double GreenwichMeanSiderealTime(double julianDate) {
  // Julian centuries of 36525 days from the date 2451545.0. At that date only the constant is
  // left, and 67310.54841 s / 240 is about 280.46 degrees.
  const double centuries = (julianDate - 2451545.0) / 36525.0;
  const double seconds = -6.2e-6 * centuries * centuries * centuries + 0.093104 * centuries * centuries +
                         (876600.0 * 3600.0 + 8640184.812866) * centuries + 67310.54841;
  double angle = std::fmod(seconds * (kPi / 180.0) / 240.0, kTwoPi);  // 240 s of time to the degree
  // Dates before the reference date can give a negative remainder from std::fmod; the extra turn
  // brings it into the promised range.
  if (angle < 0) angle += kTwoPi;
  return angle;
}

// Returns string literals, which the caller must not free. With no default case a compiler can
// warn when an enumerator is added, and a value outside the list, such as 5, reaches the last
// return.
const char* Sgp4FaultText(Sgp4Fault fault) {
  switch (fault) {
    case Sgp4Fault::None: return "no fault";
    case Sgp4Fault::Eccentricity: return "mean eccentricity out of range";
    case Sgp4Fault::MeanMotion: return "mean motion not above zero";
    case Sgp4Fault::PerturbedEccentricity: return "perturbed eccentricity out of range";
    case Sgp4Fault::SemiLatusRectum: return "semi-latus rectum below zero";
    case Sgp4Fault::Decayed: return "decayed";
  }
  return "unknown fault";
}

Sgp4Fault Sgp4Initialise(const Sgp4Elements& el, Sgp4Record& r) {
  // Clears whatever a reused record held, including the integrator's position and the flags that
  // are only ever set to true further down.
  r = Sgp4Record{};
  // The model carries its epoch as one Julian date, and its lunar and solar terms are
  // built on that date's rounding (steps of about 5e-10 day): rounded here the same way.
  r.Epoch1950 = (el.Epoch1950 + kJulianDate1950) - kJulianDate1950;
  r.Bstar = el.Bstar;
  r.Ecco = el.Eccentricity;
  r.Inclo = el.Inclination;
  r.Nodeo = el.Raan;
  r.Argpo = el.ArgPerigee;
  r.Mo = el.MeanAnomaly;
  // From revolutions a day to radians a minute: 15 rev/day becomes about 0.06545.
  r.NoKozai = el.MeanMotion / (1440.0 / kTwoPi);

  // The mean motion of the set is Kozai's; the model works with the one recovered
  // from it by removing the first-order J2 term.
  const double e = r.Ecco;
  const double eccsq = e * e;
  const double omeosq = 1.0 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double cosio = std::cos(r.Inclo);
  const double cosio2 = cosio * cosio;
  // Two passes: a trial axis from the set's motion gives a first J2 correction, the corrected axis
  // gives a better one, and that one sets r.No.
  const double ak = std::pow(kXke / r.NoKozai, kTwoThirds);
  const double d1 = 0.75 * kJ2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  r.No = r.NoKozai / (1.0 + del);

  const double ao = std::pow(kXke / r.No, kTwoThirds);
  r.AxisOfNo = ao;
  const double sinio = std::sin(r.Inclo);
  const double po = ao * omeosq;
  const double con42 = 1.0 - 5.0 * cosio2;
  // Reduces to 3 cos^2 i - 1, the form Sgp4Propagate uses when it recomputes it for a perturbed
  // inclination.
  r.Con41 = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1.0 - e);
  r.Gsto = GreenwichMeanSiderealTime(r.Epoch1950 + kJulianDate1950);

  // Perigee below 220 km: the drag series is cut short.
  r.Simple = rp < 220.0 / kRe + 1.0;

  // The atmosphere's density parameter s and (q0 - s)^4, adjusted for low perigees.
  double sfour = 78.0 / kRe + 1.0;
  double qzms24 = std::pow((120.0 - 78.0) / kRe, 4.0);
  const double perigee = (rp - 1.0) * kRe;
  // In this block sfour is a height in km until the last line turns it into Earth radii from the
  // centre; qzms24 needs the km value, so it comes first. A perigee of 120 km gives 42, one of 90
  // km gives 20. The pieces meet at both limits: 156 - 78 = 78 and 98 - 78 = 20.
  if (perigee < 156.0) {
    sfour = perigee - 78.0;
    if (perigee < 98.0) sfour = 20.0;
    qzms24 = std::pow((120.0 - sfour) / kRe, 4.0);
    sfour = sfour / kRe + 1.0;
  }
  const double pinvsq = 1.0 / posq;
  const double tsi = 1.0 / (ao - sfour);
  r.Eta = ao * e * tsi;
  const double etasq = r.Eta * r.Eta;
  const double eeta = e * r.Eta;
  // The absolute value keeps the power of 3.5 below real when Eta exceeds 1.
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 = coef1 * r.No *
                     (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
                      0.375 * kJ2 * tsi / psisq * r.Con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  r.Cc1 = r.Bstar * cc2;
  double cc3 = 0;
  // Dividing by the eccentricity would blow up for a nearly circular orbit, so the term is left at
  // zero there; Xmcof below has the same guard, as eeta also vanishes.
  if (e > 1.0e-4) cc3 = -2.0 * coef * tsi * kJ3OverJ2 * r.No * sinio / e;
  r.X1mth2 = 1.0 - cosio2;
  r.Cc4 = 2.0 * r.No * coef1 * ao * omeosq *
          (r.Eta * (2.0 + 0.5 * etasq) + e * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (ao * psisq) *
               (-3.0 * r.Con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * r.X1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) * std::cos(2.0 * r.Argpo)));
  r.Cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);

  // Secular rates of the mean anomaly, the perigee and the node (J2 to second order, J4).
  const double cosio4 = cosio2 * cosio2;
  const double temp1 = 1.5 * kJ2 * pinvsq * r.No;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * r.No;
  r.Mdot = r.No + 0.5 * temp1 * rteosq * r.Con41 + 0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  r.Argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * cosio;
  r.Nodedot = xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
  const double xpidot = r.Argpdot + r.Nodedot;
  r.Omgcof = r.Bstar * cc3 * std::cos(r.Argpo);
  r.Xmcof = 0;
  if (e > 1.0e-4) r.Xmcof = -kTwoThirds * coef * r.Bstar / eeta;
  r.Nodecf = 3.5 * omeosq * xhdot1 * r.Cc1;
  r.T2cof = 1.5 * r.Cc1;
  // The long-period term's divisor vanishes at an inclination of 180 degrees.
  const double onePlusCos = std::fabs(cosio + 1.0) > 1.5e-12 ? 1.0 + cosio : 1.5e-12;
  r.Xlcof = -0.25 * kJ3OverJ2 * sinio * (3.0 + 5.0 * cosio) / onePlusCos;
  r.Aycof = -0.5 * kJ3OverJ2 * sinio;
  const double delmo = 1.0 + r.Eta * std::cos(r.Mo);
  // This cube and Sinmao are the epoch values that Sgp4Propagate subtracts, so that its matching
  // drag terms start from zero at t = 0.
  r.Delmo = delmo * delmo * delmo;
  r.Sinmao = std::sin(r.Mo);
  r.X7thm1 = 7.0 * cosio2 - 1.0;

  // The test uses the recovered mean motion, not the set's; 225 minutes is 6.4 revolutions a day.
  // The rates above must already be in the record, as the resonance set-up reads them, and setting
  // Simple keeps the higher drag terms out of deep-space sets.
  if (kTwoPi / r.No >= kDeepSpacePeriod) {
    r.DeepSpace = true;
    r.Simple = true;
    DeepSpaceTerms terms{};
    LunarSolarCoefficients(r, terms);
    DeepSpaceSecularAndResonance(r, terms, xpidot);
  }

  if (!r.Simple) {
    // Higher powers of the drag series, needed only when Simple is false; Sgp4Propagate reads them
    // under the same condition.
    const double cc1sq = r.Cc1 * r.Cc1;
    r.D2 = 4.0 * ao * tsi * cc1sq;
    const double temp = r.D2 * tsi * r.Cc1 / 3.0;
    r.D3 = (17.0 * ao + sfour) * temp;
    r.D4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * r.Cc1;
    r.T3cof = r.D2 + 2.0 * cc1sq;
    r.T4cof = 0.25 * (3.0 * r.D3 + r.Cc1 * (12.0 * r.D2 + 10.0 * cc1sq));
    r.T5cof = 0.2 * (3.0 * r.D4 + 12.0 * r.Cc1 * r.D3 + 6.0 * r.D2 * r.D2 + 15.0 * cc1sq * (2.0 * r.D2 + cc1sq));
  }

  // The state is thrown away and only the fault is kept. The record is filled in either case, so
  // the caller has to look at the result.
  Sgp4State atEpoch;
  return Sgp4Propagate(r, 0.0, atEpoch);
}

Sgp4Fault Sgp4Propagate(Sgp4Record& r, double t, Sgp4State& out) {
  // Secular gravity and drag.
  const double xmdf = r.Mo + r.Mdot * t;
  const double argpdf = r.Argpo + r.Argpdot * t;
  const double nodedf = r.Nodeo + r.Nodedot * t;
  const double t2 = t * t;
  MeanElements m{r.Ecco, argpdf, r.Inclo, xmdf, nodedf + r.Nodecf * t2, r.No};
  double tempa = 1.0 - r.Cc1 * t;
  double tempe = r.Bstar * r.Cc4 * t;
  double templ = r.T2cof * t2;
  if (!r.Simple) {
    const double delomg = r.Omgcof * t;
    const double delmtemp = 1.0 + r.Eta * std::cos(xmdf);
    const double delm = r.Xmcof * (delmtemp * delmtemp * delmtemp - r.Delmo);
    const double temp = delomg + delm;
    // The same correction is added to the anomaly and taken from the perigee, so their sum, and
    // with it the mean longitude, doesn't change.
    m.mm = xmdf + temp;
    m.argpm = argpdf - temp;
    const double t3 = t2 * t, t4 = t3 * t;
    tempa = tempa - r.D2 * t2 - r.D3 * t3 - r.D4 * t4;
    tempe = tempe + r.Bstar * r.Cc5 * (std::sin(m.mm) - r.Sinmao);
    templ = templ + r.T3cof * t3 + t4 * (r.T4cof + t * r.T5cof);
  }
  if (r.DeepSpace) DeepSpaceSecular(r, t, m);
  // Has to come before the power below, which needs a positive mean motion.
  if (m.nm <= 0) return Sgp4Fault::MeanMotion;

  // The semi-major axis of the mean motion is the epoch's unless a resonance moved it.
  const double am = (m.nm == r.No ? r.AxisOfNo : std::pow(kXke / m.nm, kTwoThirds)) * tempa * tempa;
  // Drag has changed the axis through tempa, so the mean motion is derived again from it to keep
  // the two consistent.
  const double nm = kXke / std::pow(am, 1.5);
  double em = m.em - tempe;
  if (em >= 1.0 || em < -0.001) return Sgp4Fault::Eccentricity;
  // Slightly negative values are accepted and raised: -0.0005 becomes 0.000001, while -0.002 has
  // already been reported as a fault.
  if (em < 1.0e-6) em = 1.0e-6;
  // The drag's shift of the anomaly is added after DeepSpaceSecular, which would overwrite it for
  // a resonant orbit.
  m.mm += r.No * templ;
  const double xlm = Mod2Pi(m.mm + m.argpm + m.nodem);
  double nodep = Mod2Pi(m.nodem);
  double argpp = Mod2Pi(m.argpm);
  double mp = Mod2Pi(xlm - argpp - nodep);
  double ep = em;
  double xincp = m.inclm;

  // Lunar-solar periodics, and the long-period coefficients at the inclination they give.
  double aycof = r.Aycof, xlcof = r.Xlcof, con41 = r.Con41, x1mth2 = r.X1mth2, x7thm1 = r.X7thm1;
  double sinip = std::sin(xincp), cosip = std::cos(xincp);
  if (r.DeepSpace) {
    LunarSolarPeriodics(r, t, ep, xincp, nodep, argpp, mp);
    // A negative inclination describes the same orbit as the positive one with the node and the
    // perigee each turned by half a circle, in opposite senses.
    if (xincp < 0) {
      xincp = -xincp;
      nodep += kPi;
      argpp -= kPi;
    }
    if (ep < 0 || ep > 1.0) return Sgp4Fault::PerturbedEccentricity;
    // The perturbed inclination replaces the epoch's, so everything derived from it is recomputed.
    // These formulas must stay in step with those in Sgp4Initialise.
    sinip = std::sin(xincp);
    cosip = std::cos(xincp);
    aycof = -0.5 * kJ3OverJ2 * sinip;
    const double onePlusCos = std::fabs(cosip + 1.0) > 1.5e-12 ? 1.0 + cosip : 1.5e-12;
    xlcof = -0.25 * kJ3OverJ2 * sinip * (3.0 + 5.0 * cosip) / onePlusCos;
    const double cosisq = cosip * cosip;
    con41 = 3.0 * cosisq - 1.0;
    x1mth2 = 1.0 - cosisq;
    x7thm1 = 7.0 * cosisq - 1.0;
  }

  // Long-period periodics.
  const double cw = std::cos(argpp), sw = std::sin(argpp);
  // axnl and aynl are the eccentricity vector's components along the node and ahead of it. Working
  // with them instead of the perigee angle stays well behaved for nearly circular orbits.
  const double axnl = ep * cw;
  double temp = 1.0 / (am * (1.0 - ep * ep));
  const double aynl = ep * sw + temp * aycof;
  const double xl = mp + argpp + nodep + temp * xlcof * axnl;

  // Kepler's equation for the eccentric longitude, with the step held to 0.95 rad.
  const double u = Mod2Pi(xl - nodep);
  double eo1 = u, sineo1 = 0, coseo1 = 0;
  // Any value above the tolerance would do; it only lets the first round run.
  double step = 9999.9;
  for (int k = 0; std::fabs(step) >= 1.0e-12 && k < 10; ++k) {
    sineo1 = std::sin(eo1);
    coseo1 = std::cos(eo1);
    // A Newton step. At most ten are taken, and no failure to converge is reported. The sine and
    // cosine used afterwards belong to the angle before the last step, which on convergence
    // differs by less than 1e-12.
    step = (u - aynl * coseo1 + axnl * sineo1 - eo1) / (1.0 - coseo1 * axnl - sineo1 * aynl);
    if (std::fabs(step) >= 0.95) step = step > 0 ? 0.95 : -0.95;
    eo1 += step;
  }

  // Short-period periodics.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1.0 - el2);
  // The long-period term in aynl can push the squared eccentricity above 1 even though ep was
  // within range. Returning here keeps negative values out of the square roots of pl and 1 - el2.
  if (pl < 0) return Sgp4Fault::SemiLatusRectum;
  const double rl = am * (1.0 - ecose);
  const double rdotl = std::sqrt(am) * esine / rl;
  const double rvdotl = std::sqrt(pl) / rl;
  const double betal = std::sqrt(1.0 - el2);
  temp = esine / (1.0 + betal);
  const double sinu = am / rl * (sineo1 - aynl - axnl * temp);
  const double cosu = am / rl * (coseo1 - axnl + aynl * temp);
  double su = std::atan2(sinu, cosu);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;
  temp = 1.0 / pl;
  const double temp1 = 0.5 * kJ2 * temp;
  const double temp2 = temp1 * temp;
  // The radius in Earth radii with its J2 correction; the argument of latitude, node, inclination
  // and the two velocity components get theirs in the lines below.
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  su -= 0.25 * temp2 * x7thm1 * sin2u;
  const double xnode = nodep + 1.5 * temp2 * cosip * sin2u;
  const double xinc = xincp + 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u / kXke;
  const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) / kXke;

  // Orientation: u toward the satellite, v along the track, in TEME.
  const double sinsu = std::sin(su), cossu = std::cos(su);
  const double snod = std::sin(xnode), cnod = std::cos(xnode);
  const double sini = std::sin(xinc), cosi = std::cos(xinc);
  const double xmx = -snod * cosi, xmy = cnod * cosi;
  const double ux = xmx * sinsu + cnod * cossu, uy = xmy * sinsu + snod * cossu, uz = sini * sinsu;
  const double vx = xmx * cossu - cnod * sinsu, vy = xmy * cossu - snod * sinsu, vz = sini * cossu;
  // The model's unit of speed, about 7.905 km/s: kXke per minute times the Earth's radius, over 60
  // seconds.
  const double kmPerSecond = kRe * kXke / 60.0;
  out.Position[0] = mrt * ux * kRe;
  out.Position[1] = mrt * uy * kRe;
  out.Position[2] = mrt * uz * kRe;
  out.Velocity[0] = (mvt * ux + rvdot * vx) * kmPerSecond;
  out.Velocity[1] = (mvt * uy + rvdot * vy) * kmPerSecond;
  out.Velocity[2] = (mvt * uz + rvdot * vz) * kmPerSecond;
  // Three perpendicular unit vectors: toward the ascending node, 90 degrees ahead of it in the
  // plane, and the orbit normal. The loop turns the first two by the perigee angle from before the
  // short-period step, while the node and inclination include that step.
  const double node[3] = {cnod, snod, 0}, ahead[3] = {xmx, xmy, sini}, normal[3] = {sini * snod, -sini * cnod, cosi};
  for (int k = 0; k < 3; ++k) {
    out.Plane[k][0] = cw * node[k] + sw * ahead[k];
    out.Plane[k][1] = -sw * node[k] + cw * ahead[k];
    out.Plane[k][2] = normal[k];
  }
  // Only the anomaly is lifted out of the negative range; the perigee and node are handed on as
  // they are and may be negative.
  out.MeanAnomaly = mp < 0 ? mp + kTwoPi : mp;
  out.ArgPerigee = argpp;
  out.Raan = nodep;
  out.Inclination = xincp;
  // mrt is in Earth radii, so 1.0 is the Earth's equatorial radius, not a height at which drag
  // ends the orbit.
  return mrt < 1.0 ? Sgp4Fault::Decayed : Sgp4Fault::None;
}

}  // namespace zeq
