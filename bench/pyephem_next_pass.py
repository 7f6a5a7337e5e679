#!/usr/bin/env python3
"""Peer for the AOS/LOS table: the next pass of the first 50 sets of a two-line file
(or of the first SETS) with pyephem's next_pass (an SGP4 propagator), printed as the
rise and set times.

    pyephem_next_pass.py ELEMENTS LATITUDE LONGITUDE [UTC [SETS]]

UTC is "YYYY/MM/DD HH:MM:SS", or "now" (the default).
"""
import sys

import ephem


def main():
    path, lat, lon = sys.argv[1], sys.argv[2], sys.argv[3]
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.elevation = lat, lon, 10.0
    observer.date = sys.argv[4] if len(sys.argv) > 4 and sys.argv[4] != "now" else ephem.now()
    sets = int(sys.argv[5]) if len(sys.argv) > 5 else 50
    observer.pressure = 0  # the geometric horizon, as the table uses
    lines = [line.rstrip("\n") for line in open(path)]
    for k in range(0, min(len(lines) - 2, 3 * sets), 3):
        name, l1, l2 = lines[k].strip(), lines[k + 1], lines[k + 2]
        satellite = ephem.readtle(name, l1, l2)
        try:
            rise, _, set_, _, _, _ = observer.next_pass(satellite)
            print(f"{name:>24} {rise} {set_}")
        except ValueError as error:  # always up, or never up
            print(f"{name:>24} {error}")


if __name__ == "__main__":
    main()
