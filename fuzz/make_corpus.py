#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/.

The seeds are minimal valid files and answers, and element sets from
tests/data/amateur.tle. A form feed separates the parts of a two-part input.
Run it again after changing the seeds; the fuzzers never write into these folders.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FF = "\f"

with open(os.path.join(ROOT, "tests", "data", "amateur.tle")) as f:
    LINES = f.read().splitlines()
SETS = [LINES[i:i + 3] for i in range(0, len(LINES) - 2, 3)]


def tle(indices, short=False):
    out = []
    for i in indices:
        name, l1, l2 = SETS[i]
        if short and "(" in name:
            name = name[name.index("(") + 1:name.index(")")]
        out += [name, l1, l2]
    return "\n".join(out) + "\n"


def keyword(indices):
    out = []
    for i in indices:
        name, l1, l2 = SETS[i]
        short = name[name.index("(") + 1:name.index(")")] if "(" in name else name.split()[0]
        out += ["Satellite: " + short,
                "Catalog number: " + l1[2:7].strip(),
                "Epoch time:     " + l1[18:32].strip(),
                "Element set:    " + l1[64:68].strip(),
                "Inclination:    " + l2[8:16].strip() + " deg",
                "RA of node:     " + l2[17:25].strip() + " deg",
                "Eccentricity:   0." + l2[26:33].strip(),
                "Arg of perigee: " + l2[34:42].strip() + " deg",
                "Mean anomaly:   " + l2[43:51].strip() + " deg",
                "Mean motion:    " + l2[52:63].strip() + " rev/day",
                "Decay rate:     " + l1[33:43].strip() + " rev/day^2",
                "Epoch rev:      " + l2[63:68].strip(),
                "Checksum:       0",
                ""]
    return "\n".join(out) + "\n"


def put(line, first, last, text):
    """The line with columns first..last (1-based) holding text, right-aligned."""
    return line[:first - 1] + text.rjust(last - first + 1) + line[last:]


def edge_set(index, year, day, decay, ecc, motion):
    name, l1, l2 = SETS[index]
    l1 = put(put(put(l1, 19, 20, year), 21, 32, day), 34, 43, decay)
    l2 = put(put(l2, 27, 33, ecc), 53, 63, motion)
    return "\n".join([name, l1, l2]) + "\n"


def checked(line):
    """The element line with its checksum digit made good."""
    total = sum(int(c) if c.isdigit() else 1 if c == "-" else 0 for c in line[:68])
    return line[:68] + str(total % 10) + line[69:]


def newer(index, days):
    """Set `index` as a three-line set with its epoch moved by `days`."""
    name, l1, l2 = SETS[index]
    l1 = checked(put(l1, 21, 32, "%12.8f" % (float(l1[20:32]) + days)))
    return "\n".join([name, l1, l2]) + "\n"


# Sets at the limits the readers and the editor accept.
EDGE_SETS = (edge_set(0, "56", "366.99999999", " .99999999", "9999999", "0.000001") +
             edge_set(9, "57", "0.00000000", "-.99999999", "0000000", "99.99999999"))
EDITOR_LIMITS = "9999\n56\n366.99999999\n180\n360\n0.9999999\n360\n360\n0.000001\n-0.99999999\n9999999\n"

SETTINGS = "10\n0.5\n0.5\n0\n0\n0\n145.9 2401.0\n1.0 1.0\n0.0 0.0\n290.0 290.0\n1.0\n"
HOME = "FUZZ\n40.0\n-90.0\n200.0\n0 5\n180 10\n"
MODES = ("Satellite: AO-7\n145.9775 0 0\n0 128 B\n128 256 A\n"
         "Satellite: AO-10\n145.810 240 -5\n0 10 ---\n10 240 B\n240 256 ---\n")
LOCATIONS = ("Stations\nstarthere\n51.5 -0.13 20 city London\n48.85 2.35 35 city Paris\n"
             "-33.87 151.21 40 city Sydney\nstophere\n35.68 139.69 40 city Tokyo\n")

SEEDS = {
    "two_line_elements": {
        "one_set": tle([0]),
        "five_sets": tle(range(5)),
        "iss_revcor": tle([9]) + FF + "ISS\n10\n",
        "blank_between": tle([0]) + "\n" + tle([1]),
        "crlf": tle([2]).replace("\n", "\r\n"),
        "limits": EDGE_SETS,
    },
    "keyword_elements": {
        "one_set": keyword([0]),
        "three_sets": keyword([0, 1, 9]),
        "revcor": keyword([1]) + FF + "AO-1\n-3\n",
        "limits": "Satellite: EDGE\nEpoch time: 56366.99999999\nEccentricity: 0.9999999\n"
                  "Mean motion: 0.000001\nDecay rate: -0.99999999\nEpoch rev: 999999999\n" + FF + "E\n99999\n",
    },
    "modes": {
        "two_blocks": MODES,
        "beacon_only": "Satellite: AO-27\n436.795 0 0\n",
        "renamed": "satellite: ao-13b\n145.8 240 -5\n0 50 B\n50 256 JL\n" + FF + "AO-7\nAO-13\nAO-1\n",
        "sixteen": "Satellite: UO-11\n145.826 0 0\n" + "".join(f"{i*16} {i*16+16} M{i}\n" for i in range(16)),
    },
    "home_station": {
        "flat": "QX0AA\n40.0\n-90.0\n200.0\n",
        "mask": HOME,
        "negative_end": "QX0AA\n-33.9\n151.2\n40\n-10 3\n90 -1\n180 10\n",
    },
    "settings": {
        "standard": SETTINGS,
        "plot_signed": SETTINGS.replace("0\n0\n0\n", "1\n1\n1\n", 1),
        "fine_steps": "0.01\n0\n0.001\n1\n-1\n1\n1e-30 3.4e38\n1e-30 3.4e38\n-1000 1000\n1e-30 3.4e38\n3.4e38\n",
    },
    "location_list": {
        "block": LOCATIONS,
        "after_stop": "starthere\n1 2 3 a b\nstophere\nstarthere\n4 5 6 c d\n",
    },
    "location_search": {
        "paris_yes": LOCATIONS + FF + "paris\ny\n",
        "city_all": LOCATIONS + FF + "CITY\ny\nn\ny\ny\n",
    },
    "selection_file": {
        "two": "AO-7\nAO-10\n",
        "prefix": "ao-1\n",
        "crlf": "UO-11\r\nLO-19\r\n",
    },
    "checksum_pass": {
        "good": tle(range(3)),
        "wrong_digit": tle([0]).replace("0  9996", "0  9993"),
        "limits": EDGE_SETS,
        "crlf": tle([9]).replace("\n", "\r\n"),
    },
    "first_run_dialogue": {
        "one_entry": "40\n-90\n200\nQX0AA\n1\n0 5\n",
        "two_entries": "-33.9\n151.2\n40\nVK2\n2\n0 3\n180 -1\n",
        "retry": "95\n40\nabc\n-90\n\nQX\n0\n1\n0 0\n",
        "limits": "89.9999996\n359.9999996\n99999.9999996\n" + "Q" * 140 + "\n3\n-360 -0.001\n0 90\n360 -90\n",
    },
    "select_dialogue": {
        "two": "3\n0\n\n",
        "bad": "abc\n9\n1\n\n",
    },
    "prediction_dialogue": {
        "today": "AO-7\n\n1\n10\n\n",
        "dated_file": "AO-10\n11 26 2026\n2\n-30\nout.txt\n",
        "start_hour": "PUO-11\n\n1\n5\n6\n\n",
        "limits": "AO-27\n12 31 2099\n366\n-1\n\n",
    },
    "eclipse_dialogue": {
        "entire": "\nAO-7\n\n1\n1\n\n",
        "in_view": "1\nAO-10\n11 25\n3\n-20\necl.txt\n",
    },
    "attitude_dialogue": {
        "forecast": "AO-10\n240 -5\n1 24 1994\n30\n1\n\n",
        "file": "AO-10\n180 0\n11 25 2026\n10\n0.5\natt.txt\n",
        "today": "jAO-10\n240 -5\n1 24 1994\n",
        "limits": "AO-7\n-360 -90\n12 31 2099\n36500\n0.001\n\n",
    },
    "mutual_table_dialogue": {
        "today": "AO-7\n\n1\n10\n\n",
        "file": "AO-10\n11 25 2026\n1\n-30\nmut.txt\n",
    },
    "mutual_live_dialogue": {
        "grid": "g" + FF + "AO-7\nEM10\n",
        "position": "l" + FF + "AO-10\n51.5,-0.13,20\n",
        "name": "o" + FF + "UO-11\nlondon\ny\n",
        "all": "glo" + FF + "LO-19\nJO01\n10 20 30\nparis\ny\n",
    },
    "element_editor": {
        "unchanged": "0\n\n" + "\n" * 11,
        "changed": "1\n\n123\n95\n45.5\n98.5\n10\n0.01\n20\n30\n14.2\n-0.0001\n123\n",
        "keyword": "v1\n\n" + "\n" * 11,
        "limits": "0\n" + EDITOR_LIMITS,
        "keyword_limits": "v1\n" + EDITOR_LIMITS,
    },
    "station_config": {
        "none": "# no daemons\nrotator none\nradio none\n",
        "every_keyword": ("ROTATOR 192.168.1.20:4533\nradio [::1]:4532\nazimuth -180-180\nelevation 180\n"
                          "deadband 1.5\nstep 25\ndownlink 145825000\nuplink 435100000\ninverting yes\n"
                          "downlink doppler off\nuplink doppler on\noffset AO-7 -1200\npark 180 90\n"),
        "limits": ("rotator off\nradio none\nazimuth 0 360\nelevation 90\ndeadband 10\nstep 100000\n"
                   "downlink 300000000000\nuplink 100000\noffset ao-7 10000000\npark -180 0\n"),
        "unread": "rotator none\nradio none\nfrobnicate 3\ndeadband\n; comment\n\t\npark 1\n",
    },
    "daemon_replies": {
        "dump": "\x00rotctld dump\nmin_az=-180.000000\nmax_az=180.000000\nmin_el=0.000000\nmax_el=90.000000\ndone\n",
        "dump_in_pieces": "\x00min_az=0.0\nmax_a" + FF + "z=450.0\r\nmin_el=0" + FF + ".0\nmax_el=180.0\n" + FF + "done\n",
        "dump_refused": "\x00RPRT -11\n",
        "read_back": "\x01145800000\n",
        "read_back_refused": "\x01RPRT -1\n",
        "set_ok": "\x02RPRT 0\n",
        "set_failed": "\x02stray\nRPRT -9\n",
    },
    "satellite_names": {
        "designators": "FUNCUBE-1 (AO-73)\nISS (ZARYA)\nAO-7\nAO-73\nOSCAR 10 (AO-10)\n" + FF + "ao-73",
        "prefix": "AO-7\nAO-10\nUO-11\nLO-19\nAO-27\n" + FF + "uo",
        "mode_block": "SO-50 (SAUDISAT 1C)\nISS (ZARYA)\n" + FF + "saudisat 1c  " + FF +
                      "Satellite: SAUDISAT 1C\n436.795 0 0\n0 256 V\nsatellite: iss (zarya)\n145.8 0 0\n",
        "nested_parentheses": "A (B (C))\nX ()\n" + FF + "C" + FF + "Satellite: ()\n145.8 0 0\n",
    },
    "element_update": {
        "newer_and_new": newer(0, 1.5) + tle([1]) + newer(9, 0.25),
        "two_line_crlf": "\n".join(newer(2, 1).splitlines()[1:] + SETS[3][1:]).replace("\n", "\r\n") + "\r\n",
        "faults": newer(0, 1)[:-2] + "9\n" + newer(1, 1).replace("26.0103", "2x.0103"),
        "keyword_station": newer(1, 2) + newer(9, 1) + FF + FF + keyword([0, 1, 9]),
        "keyword_fine_epoch": "AO-7\n" + checked(put(SETS[0][1], 19, 32, "271.1234567891")) + "\n" + SETS[0][2] + "\n" +
                              FF + FF + keyword([0]),
        "own_station": newer(4, 1) + FF + tle(range(6)).replace("\n", "\r\n"),
        "not_elements": "<html>\n<pre>1 2</pre>\n</html>\n",
    },
    "name_display": {
        "plain": "AO-7\nAO-10\n",
        "escapes": "ISS\x1b[2J\x1b]0;PWNED\x07\nAO-7\n",
        "utf8_and_c1": "K\u00f6ln\nA\u009b2J\n" + FF + "satellite: K\u00f6ln\n145.8 0 0\n0 256 \u009b\n",
    },
    "data_directory": {
        "standard": "zeq",
        "slash": "zeq/",
        "doubled": "./zeq//",
        "a_file": "a-file",
        "empty_folder": "empty",
        "missing": "nowhere",
        "nothing": "",
    },
}

for target, seeds in SEEDS.items():
    folder = os.path.join(HERE, "corpus", target)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name, text in seeds.items():
        with open(os.path.join(folder, name), "w", newline="") as f:
            f.write(text)

missing = {os.path.splitext(n)[0] for n in os.listdir(HERE) if n.endswith(".cpp")} - set(SEEDS)
if missing:
    raise SystemExit("no seeds for " + ", ".join(sorted(missing)))
