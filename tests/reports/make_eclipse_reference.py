#!/usr/bin/python3
"""Prints the ISS shadow entries and exits of tests/reports/eclipse_test.cpp.

Source: PyEphem (Debian's python3-ephem): SGP4 on the ISS element set of
sample/zeq/nasa.dat, its own Sun and its own shadow test (EarthSatellite.eclipsed),
scanned at one-second steps over 25 November 2026 00:00 to 03:00 UTC and each change
bisected to a millisecond. Run once; the test itself needs no python:
    /usr/bin/python3 tests/reports/make_eclipse_reference.py
"""
import datetime
import os

import ephem

HERE = os.path.dirname(os.path.abspath(__file__))


def iss_lines():
    with open(os.path.join(HERE, "..", "..", "sample", "zeq", "nasa.dat")) as f:
        lines = [line.rstrip("\n") for line in f]
    i = next(k for k, line in enumerate(lines) if line.strip() == "ISS")
    return lines[i], lines[i + 1], lines[i + 2]


def main():
    sat = ephem.readtle(*iss_lines())

    def eclipsed(t):
        sat.compute(ephem.Date(t))
        return bool(sat.eclipsed)

    start = datetime.datetime(2026, 11, 25, 0, 0, 0)
    second = datetime.timedelta(seconds=1)
    before = eclipsed(start)
    for s in range(1, 3 * 3600):
        t = start + s * second
        now = eclipsed(t)
        if now == before:
            continue
        a, b = t - second, t
        while b - a > datetime.timedelta(milliseconds=1):
            m = a + (b - a) / 2
            if eclipsed(m) == before:
                a = m
            else:
                b = m
        seconds = b.second + b.microsecond / 1e6
        print("entry" if now else "exit ", "%02d:%02d:%04.1f" % (b.hour, b.minute, seconds))
        before = now


if __name__ == "__main__":
    main()
