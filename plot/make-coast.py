#!/usr/bin/env python3
"""Writes plot/coast.dat, the coarse coastline of the maps, from the World Vector
Shoreline file that Debian's xtide-coastline package ships (public domain, NGDC):

    python3 plot/make-coast.py /usr/share/xtide-wvs/wvs1.dat > plot/coast.dat

The file begins with a map of the one-degree cells that hold shoreline, one bit per
cell (most significant bit first, from bit 332 of the file on), rows from latitude -90
northward, columns from longitude 0 eastward. Each such cell becomes one point at its
centre: a coastline good to about half a degree, enough for a whole-Earth map."""
import sys

FIRST_BIT = 332

data = open(sys.argv[1], "rb").read()
print("# Coastline: centres of the one-degree cells holding shoreline in the World Vector")
print("# Shoreline (NGDC, public domain; Debian package xtide-coastline, wvs1.dat),")
print("# written by plot/make-coast.py. Columns: longitude (east positive), latitude, degrees.")
for row in range(180):
    for col in range(360):
        bit = FIRST_BIT + row * 360 + col
        if (data[bit // 8] >> (7 - bit % 8)) & 1:
            lon = col + 0.5 if col < 180 else col - 359.5
            print(f"{lon:g} {row - 89.5:g}")
