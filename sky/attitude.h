// The attitude of a spin-stabilised satellite: a spin axis fixed in space, quoted in the
// slowly turning orbit-plane frame, and the Sun against that axis.
#pragma once

#include "data/model.h"

namespace zeq {

// Angle of (x, y) from the x axis toward the y axis, in [0, 2 pi) whatever the
// azimuth setting (rad).
float QuadrantAngle(float y, float x);

// The orbit-plane-to-celestial rotation of the current satellite's orbit plane at day
// number `dayNumber`: node and perigee drift from the element epoch; the satellite's
// place in its orbit plays no part. Rows X, Y, Z (celestial), columns x, y, z (plane).
void OrbitPlaneAt(const State& z, double dayNumber, float (&r)[3][3]);

// The celestial spin axis (unit vector) of the attitude Alon, Alat (rad) quoted in the
// orbit plane of `dayNumber`.
void SpinAxisFrom(const State& z, double dayNumber, float alon, float alat, float (&axis)[3]);

// The spin axis quoted in the orbit plane of `dayNumber`: z.AttitudeAlat, z.AttitudeAlon (rad).
void QuoteAttitude(State& z, double dayNumber, const float (&axis)[3]);

// The Sun at 0h of `dayNumber` (a fraction in it counts) against the spin axis: fills
// z.Sun.SunVector (unit vector), SunAngleSine and Illumination. Returns the sun angle
// (deg): the Sun's elevation above the plane perpendicular to the axis, positive on
// the side the axis points to.
double UpdateAttitudeSun(State& z, double dayNumber, const float (&axis)[3]);

}  // namespace zeq
