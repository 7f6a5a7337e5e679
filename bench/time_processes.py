#!/usr/bin/env python3
"""Whole-process timings of the real binary against the previous build and the peers,
with hyperfine: `zeq x` (start-up and a refused option) against a C program that only
returns 0, `zeq a` on the first 50 sets of the shipped element file against the old
binary and against bench/pyephem_next_pass.py over the same 50 sets (the whole file has
57, and a program that holds more than 50 would otherwise do more work than the
others), and `zeq p` over
30 days at 30 s with and without plot files.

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


def sandbox(root, name, plot_flag):
    base = os.path.join(root, name)
    os.makedirs(os.path.join(base, "zeq"))
    os.makedirs(os.path.join(base, "work"))
    ini = open(os.path.join(SOURCE, "sample/zeq/zeq.ini")).read().split("\n")
    ini[3] = str(plot_flag)
    open(os.path.join(base, "zeq/zeq.ini"), "w").write("\n".join(ini))
    open(os.path.join(base, "zeq/myqth.dat"), "w").write("STATION\n52.0\n5.0\n10.0\n0 0\n")
    lines = open(os.path.join(SOURCE, "tests/data/amateur.tle")).read().split("\n")
    open(os.path.join(base, "zeq/nasa.dat"), "w").write("\n".join(lines[:150]) + "\n")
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
        elements = os.path.join(table, "zeq/nasa.dat")
        export = os.path.join(root, "times.json")
        work = os.path.join(table, "work")
        groups = [
            ([("C no-op", os.path.join(root, "noop")), ("zeq x old", f"{old} x"), ("zeq x new", f"{new} x"),
              ("zeq a old", f"{old} a"), ("zeq a new", f"{new} a")], 10, 2, work),
            ([("pyephem", f"{python} {HERE}/pyephem_next_pass.py {elements} 52.0 5.0")], 2, 1, work),
        ]
        times = {}
        ratios = {"zeq x new - C no-op (ms)": [], "zeq a new / old": [], "pyephem / zeq a new": [],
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
            ratios["zeq p plot / no plot (new)"].append(medians["zeq p plot"] / medians["zeq p no plot"])
        print(f"{rounds} rounds; medians of all runs:")
        for name, t in times.items():
            print(f"  {name:16} {statistics.median(t) * 1000:9.3f} ms  ({len(t)} runs)")
        print("medians of the per-round figures:")
        for name, r in ratios.items():
            print(f"  {name:28} {statistics.median(r):8.3f}  (rounds: {min(r):.3f} .. {max(r):.3f})")
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
