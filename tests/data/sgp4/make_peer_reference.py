#!/usr/bin/python3
"""Writes the peer reference of the SGP4 tests: an independent SGP4 propagation (Debian's
python3-sgp4, run here, WGS-72, improved mode) of the sample's element sets, turned into
the program's own quantities as seen from the sample station (52 N, 5 E, 10 m).

  peer_plot.txt   every minute of 2026-11-27 at which a satellite is above -1 degree:
                  name, minute of the day, azimuth, elevation (deg), geocentric latitude,
                  east longitude 0..360 (deg), height above 6378.14 km (km)
  peer_track.txt  every second of 2026-11-26 11:55:00 to 12:12:00 UTC for ISS: second
                  of the day, azimuth, elevation (deg), range rate (km/s)

Run from the source tree:  /usr/bin/python3 tests/data/sgp4/make_peer_reference.py
"""
import math
import os

from sgp4.api import WGS72, Satrec, jday

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLE = os.path.join(HERE, '..', '..', '..', 'sample', 'zeq', 'nasa.dat')

# The program's ellipsoid and the sample station.
EQUATORIAL_KM = 6378.14
FLATTENING = 1.0 / 298.257
LATITUDE, LONGITUDE, ALTITUDE_KM = math.radians(52.0), math.radians(5.0), 0.010
EARTH_ROTATION = 7.292115146706979e-5  # rad/s
DEG = 180.0 / math.pi


def element_sets():
    lines = [l.rstrip('\n') for l in open(SAMPLE)]
    sets = {}
    for i in range(len(lines) - 2):
        if lines[i + 1].startswith('1 ') and lines[i + 2].startswith('2 '):
            sets[lines[i].strip()] = Satrec.twoline2rv(lines[i + 1], lines[i + 2], WGS72)
    return sets


def gmst(jd):
    """Greenwich mean sidereal time, IAU 1982, rad."""
    t = (jd - 2451545.0) / 36525.0
    seconds = -6.2e-6 * t ** 3 + 0.093104 * t ** 2 + (876600.0 * 3600 + 8640184.812866) * t + 67310.54841
    return math.fmod(math.radians(seconds / 240.0), 2 * math.pi) % (2 * math.pi)


def station():
    cl, sl = math.cos(LATITUDE), math.sin(LATITUDE)
    co, so = math.cos(LONGITUDE), math.sin(LONGITUDE)
    a2 = EQUATORIAL_KM ** 2
    b2 = ((1 - FLATTENING) * EQUATORIAL_KM) ** 2
    d = math.sqrt(a2 * cl * cl + b2 * sl * sl)
    rx, rz = a2 / d + ALTITUDE_KM, b2 / d + ALTITUDE_KM
    position = (rx * cl * co, rx * cl * so, rz * sl)
    up = (cl * co, cl * so, sl)
    east = (-so, co, 0.0)
    north = (-sl * co, -sl * so, cl)
    return position, up, east, north


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def look(sat, jd, fr):
    error, r, v = sat.sgp4(jd, fr)
    assert error == 0, error
    g = gmst(jd + fr)
    cg, sg = math.cos(g), math.sin(g)
    p = (r[0] * cg + r[1] * sg, -r[0] * sg + r[1] * cg, r[2])
    w = (v[0] * cg + v[1] * sg, -v[0] * sg + v[1] * cg, v[2])
    # The velocity relative to the rotating Earth.
    w = (w[0] + EARTH_ROTATION * p[1], w[1] - EARTH_ROTATION * p[0], w[2])
    home, up, east, north = station()
    d = [p[i] - home[i] for i in range(3)]
    rng = math.sqrt(dot(d, d))
    u = [x / rng for x in d]
    azimuth = math.atan2(dot(east, u), dot(north, u)) * DEG % 360.0
    elevation = math.asin(dot(up, u)) * DEG
    distance = math.sqrt(dot(p, p))
    latitude = math.asin(p[2] / distance) * DEG
    longitude = math.atan2(p[1], p[0]) * DEG % 360.0
    return azimuth, elevation, latitude, longitude, distance - EQUATORIAL_KM, dot(w, u)


def main():
    sets = element_sets()
    with open(os.path.join(HERE, 'peer_plot.txt'), 'w') as out:
        for name in ('ISS', 'AO-10'):
            for minute in range(1440):
                jd, fr = jday(2026, 11, 27, minute // 60, minute % 60, 0)
                az, el, lat, lon, height, _ = look(sets[name], jd, fr)
                if el > -1:
                    out.write('%s %d %.5f %.5f %.6f %.6f %.4f\n' % (name, minute, az, el, lat, lon, height))
    with open(os.path.join(HERE, 'peer_track.txt'), 'w') as out:
        for second in range(11 * 3600 + 55 * 60, 12 * 3600 + 12 * 60 + 1):
            jd, fr = jday(2026, 11, 26, second // 3600, second // 60 % 60, second % 60)
            az, el, _, _, _, rate = look(sets['ISS'], jd, fr)
            out.write('%d %.5f %.5f %.7f\n' % (second, az, el, rate))


main()
