#!/usr/bin/env python3
"""Whole-process timings of the real binary against the previous build and the peers,
with hyperfine: `zeq x` (start-up and a refused option) against a C program that only
returns 0, `zeq a` on the first 50 sets of the shipped element file against the old
binary and against bench/pyephem_next_pass.py over the same 50 sets (the whole file has
57, and a program that holds more than 50 would otherwise do more work than the
others), `zeq a` on a full table of 1,000 sets (made from the shipped file as
tests/support/many_sets.h makes them) against the old binary and against the peer on
the same 1,000 sets, and `zeq p` over 30 days at 30 s with and without plot files.

The commands are timed in short rounds, every command a few times per round, so that
a change in the machine's load falls on all of them alike; the figures are the medians
of all runs and the median of the per-round ratios. The sandboxes lie in TMPDIR (the
plot files of `zeq p` are rewritten by every run: on a disk file system the flushes of
rewritten files weigh more than the program).

    bench/time_processes.py OLD_ZEQ NEW_ZEQ [ROUNDS] [PYTHON]
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def many_sets(feed, count):
    """Set k is the feed's set k % 57; from the second round on its name gains " #<round>"
    and both lines the catalog number 90000 + k % 10000, with the checksums made good."""
    lines = feed.split("\n")
    sets = [(lines[k].rstrip(" "), lines[k + 1], lines[k + 2]) for k in range(0, len(lines) - 2, 3)]

    def checksum(line):
        return str(sum(int(c) if c.isdigit() else c == "-" for c in line[:68]) % 10)

    out = []
    for k in range(count):
        name, l1, l2 = sets[k % len(sets)]
        if k >= len(sets):
            name += f" #{k // len(sets)}"
            catalog = str(90000 + k % 10000)
            l1, l2 = l1[:2] + catalog + l1[7:], l2[:2] + catalog + l2[7:]
            l1, l2 = l1[:68] + checksum(l1) + l1[69:], l2[:68] + checksum(l2) + l2[69:]
        out += [name, l1, l2]
    return "\n".join(out) + "\n"


def sandbox(root, name, plot_flag, sets=50):
    base = os.path.join(root, name)
    os.makedirs(os.path.join(base, "zeq"))
    os.makedirs(os.path.join(base, "work"))
    ini = open(os.path.join(SOURCE, "sample/zeq/zeq.ini")).read().split("\n")
    ini[3] = str(plot_flag)
    open(os.path.join(base, "zeq/zeq.ini"), "w").write("\n".join(ini))
    open(os.path.join(base, "zeq/myqth.dat"), "w").write("STATION\n52.0\n5.0\n10.0\n0 0\n")
    feed = open(os.path.join(SOURCE, "tests/data/amateur.tle")).read()
    elements = "\n".join(feed.split("\n")[:150]) + "\n" if sets == 50 else many_sets(feed, sets)
    open(os.path.join(base, "zeq/nasa.dat"), "w").write(elements)
    open(os.path.join(base, "answers.txt"), "w").write("11 27 2026\n30\n-30\npass.txt\n")
    return base


def hyperfine(commands, runs, warmup, workdir, export):
    args = ["hyperfine", "-N", "-i", "--warmup", str(warmup), "--runs", str(runs), "--export-json", export, "--style", "none"]
    subprocess.run(args + [c for _, c in commands], cwd=workdir, check=True, stdout=subprocess.DEVNULL)
    results = json.load(open(export))["results"]
    return {name: r["times"] for (name, _), r in zip(commands, results)}


def main():
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    python = sys.argv[4] if len(sys.argv) > 4 else "/usr/bin/python3"
    root = tempfile.mkdtemp(prefix="zeq-times-")
    try:
        subprocess.run(["cc", "-O2", "-o", os.path.join(root, "noop"), "-x", "c", "-"],
                       input=b"int main(void) { return 0; }\n", check=True)
        table = sandbox(root, "table", 0)
        noplot = sandbox(root, "noplot", 0)
        plot = sandbox(root, "plot", 1)
        full = sandbox(root, "full", 0, 1000)
        elements = os.path.join(table, "zeq/nasa.dat")
        full_elements = os.path.join(full, "zeq/nasa.dat")
        export = os.path.join(root, "times.json")
        work = os.path.join(table, "work")
        full_work = os.path.join(full, "work")
        peer = f"{python} {HERE}/pyephem_next_pass.py"
        groups = [
            ([("C no-op", os.path.join(root, "noop")), ("zeq x old", f"{old} x"), ("zeq x new", f"{new} x"),
              ("zeq a old", f"{old} a"), ("zeq a new", f"{new} a")], 10, 2, work),
            ([("pyephem", f"{peer} {elements} 52.0 5.0")], 2, 1, work),
            ([("zeq a 1000 old", f"{old} a"), ("zeq a 1000 new", f"{new} a")], 5, 1, full_work),
            ([("pyephem 1000", f"{peer} {full_elements} 52.0 5.0 now 1000")], 1, 0, full_work),
        ]
        times = {}
        ratios = {"zeq x new - C no-op (ms)": [], "zeq a new / old": [], "pyephem / zeq a new": [],
                  "zeq a 1000 new / old": [], "pyephem 1000 / zeq a 1000 new": [],
                  "zeq p plot / no plot (new)": []}
        for _ in range(rounds):
            medians = {}
            for commands, runs, warmup, cwd in groups:
                for name, t in hyperfine(commands, runs, warmup, cwd, export).items():
                    times.setdefault(name, []).extend(t)
                    medians[name] = statistics.median(t)
            # The prediction reads its answers from standard input: through the shell.
            for name, box in (("zeq p no plot", noplot), ("zeq p plot", plot)):
                cmd = f"{new} p ISS < {box}/answers.txt > /dev/null"
                args = ["hyperfine", "--warmup", "1", "--runs", "3", "--export-json", export, "--style", "none", cmd]
                subprocess.run(args, cwd=os.path.join(box, "work"), check=True, stdout=subprocess.DEVNULL)
                t = json.load(open(export))["results"][0]["times"]
                times.setdefault(name, []).extend(t)
                medians[name] = statistics.median(t)
            ratios["zeq x new - C no-op (ms)"].append((medians["zeq x new"] - medians["C no-op"]) * 1000)
            ratios["zeq a new / old"].append(medians["zeq a new"] / medians["zeq a old"])
            ratios["pyephem / zeq a new"].append(medians["pyephem"] / medians["zeq a new"])
            ratios["zeq a 1000 new / old"].append(medians["zeq a 1000 new"] / medians["zeq a 1000 old"])
            ratios["pyephem 1000 / zeq a 1000 new"].append(medians["pyephem 1000"] / medians["zeq a 1000 new"])
            ratios["zeq p plot / no plot (new)"].append(medians["zeq p plot"] / medians["zeq p no plot"])
        print(f"{rounds} rounds; medians of all runs:")
        for name, t in times.items():
            print(f"  {name:16} {statistics.median(t) * 1000:9.3f} ms  ({len(t)} runs)")
        print("medians of the per-round figures:")
        for name, r in ratios.items():
            print(f"  {name:30} {statistics.median(r):8.3f}  (rounds: {min(r):.3f} .. {max(r):.3f})")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
