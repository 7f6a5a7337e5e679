#!/usr/bin/python3
"""Prints the Sun and Moon reference table of tests/sky/sun_moon_test.cpp and the Sun
of tests/sky/attitude_test.cpp.

Source: PyEphem (Debian's python3-ephem), topocentric apparent azimuth and elevation
without refraction (pressure 0), geocentric distances. Run once; the test itself needs no python:
    /usr/bin/python3 tests/sky/make_sky_fixture.py
"""
import math

import ephem

STATIONS = [  # latitude deg N, longitude deg E, altitude m
    (40.0, -90.0, 200.0),
    (-34.0, 151.0, 50.0),
]
INSTANTS = [  # UTC
    (2021, 3, 20, 12, 0, 0),
    (2026, 11, 25, 6, 30, 0),
    (2035, 7, 1, 18, 45, 30),
]
KM_PER_AU = 149597870.7
ATTITUDE_DAY = "2026/06/21 00:00:00"  # UTC


def main():
    for (y, mo, d, h, mi, s) in INSTANTS:
        for (lat, lon, alt) in STATIONS:
            o = ephem.Observer()
            o.lat, o.lon, o.elevation = str(lat), str(lon), alt
            o.pressure = 0
            o.date = "%d/%02d/%02d %02d:%02d:%02d" % (y, mo, d, h, mi, s)
            sun, moon = ephem.Sun(o), ephem.Moon(o)
            # Geocentric distances: computed for the date alone, not for the station.
            sun_far, moon_far = ephem.Sun(o.date), ephem.Moon(o.date)
            deg = math.degrees
            print("    {{%d, %d, %d, %d, %d, %d}, %.1f, %.1f, %.1f, %.4f, %.4f, %.0f, %.4f, %.4f, %.0f}," %
                  (y, mo, d, h, mi, s, lat, lon, alt,
                   deg(sun.az), deg(sun.alt), sun_far.earth_distance * KM_PER_AU,
                   deg(moon.az), deg(moon.alt), moon_far.earth_distance * KM_PER_AU))
    # Geocentric apparent right ascension and declination, equator and equinox of date.
    sun = ephem.Sun(ATTITUDE_DAY)
    print("Sun at %s: right ascension %.4f, declination %.4f" %
          (ATTITUDE_DAY, math.degrees(sun.ra), math.degrees(sun.dec)))


if __name__ == "__main__":
    main()
