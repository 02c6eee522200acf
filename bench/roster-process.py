#!/usr/bin/env python3
"""The roster's read and write as whole processes, each beside its floor in the same rounds.

roster_process (bench/RosterProcess.cpp) reads a Plain roster of N entries as Boardfeed's stream
table does, or stores N entries and writes them as a Plain roster; roster_floor_process
(bench/RosterFloorProcess.cpp) moves the same bytes through the same file layer and does nothing
else: it reads them into one buffer of the file's size, or makes them in one buffer and writes them
in one piece, synced as a roster is. A figure is the wall time of one whole process, from a clock
read just before its start to one just after it was reaped: the program's loading, its exit and
the freeing of its memory are in it; the processor time (user + system) is the system's own
accounting of the child.

For N in BENCH_ROSTER_ENTRIES (20 20000 unless given): 3 rounds that are not counted, then up to
BENCH_ROSTER_ROUNDS (41 unless given). In every round each program runs once, in random order,
and a ratio pairs the roster's run with the floor's of the same round: median (lowest to highest).
With a second build folder given, its roster_process runs in the same rounds too (the code before
a change, beside the code after it and the floor). The whole stops after BENCH_ROSTER_SECONDS (60
unless given), shared evenly among the measurements; one cut short says how many rounds it counted.

Each program writes its own file in a temporary folder; the floor's file is checked to be byte for
byte the roster's, and the reads read the roster's file.

Usage: bench/roster-process.py [build folder, default build-bench] [build folder before a change]"""

import os
import random
import statistics
import sys
import tempfile
import time

ENTRIES = [int(n) for n in os.environ.get("BENCH_ROSTER_ENTRIES", "20 20000").split()]
ROUNDS = int(os.environ.get("BENCH_ROSTER_ROUNDS", "41"))
SECONDS = float(os.environ.get("BENCH_ROSTER_SECONDS", "60"))
WARM_UP_ROUNDS = 3


def fail(message):
    raise SystemExit("roster-process: " + message)


def run_once(command):
    """Wall and processor seconds of one whole process."""
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        fail(f"{' '.join(command)} exited with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime


def measure(programs, operation, folder, entries, budget_s):
    """{name: [(wall, cpu) per round]} of the programs, run in random order in every round."""
    runs = {name: [] for name in programs}
    deadline = time.monotonic() + budget_s
    for round_nr in range(WARM_UP_ROUNDS + ROUNDS):
        if round_nr >= WARM_UP_ROUNDS + 1 and time.monotonic() > deadline:
            break
        order = list(programs.items())
        random.shuffle(order)
        for name, program in order:
            target = f"{folder}/{name}-{entries}.ini" if operation == "write" else f"{folder}/roster-{entries}.ini"
            figures = run_once([program, operation, target, str(entries)])
            if round_nr >= WARM_UP_ROUNDS:
                runs[name].append(figures)
    return runs


def spread(values, digits=3):
    return "%s (%s to %s)" % tuple(("%%.%dg" % digits) % v for v in (statistics.median(values), min(values), max(values)))


def report(operation, entries, runs):
    rounds = len(runs["floor"])
    cut = "" if rounds == ROUNDS else f", cut short by the time bound"
    print(f"  {operation} {entries:6d} entries ({rounds} rounds{cut}):")
    for name, figures in runs.items():
        print(f"    {name:8s} wall {statistics.median(w for w, _ in figures) * 1e3:8.3f} ms, "
              f"processor {statistics.median(c for _, c in figures) * 1e3:8.3f} ms (medians)")
    for name in runs:
        if name == "floor":
            continue
        for index, what in ((0, "wall"), (1, "processor")):
            ratios = [a[index] / b[index] for a, b in zip(runs[name], runs["floor"]) if b[index] > 0]
            if ratios:
                print(f"    {name} / floor, {what:9s} {spread(ratios)}")
    if "before" in runs:
        ratios = [a[0] / b[0] for a, b in zip(runs["roster"], runs["before"])]
        print(f"    roster / before, wall     {spread(ratios)}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    programs = {"roster": f"{build}/bench/roster_process", "floor": f"{build}/bench/roster_floor_process"}
    if len(sys.argv) > 2:
        programs["before"] = f"{sys.argv[2]}/bench/roster_process"
    for program in programs.values():
        if not os.access(program, os.X_OK):
            fail(f"{program} is missing: build the benchmarks first")
    budget_s = SECONDS / (2 * len(ENTRIES))
    print("=== The roster as whole processes, against the floor of the same bytes through the same file layer ===")
    print("(each round runs every program once, in random order; ratios pair the runs of a round: median, "
          "lowest to highest)")
    with tempfile.TemporaryDirectory(prefix="roster-process-") as folder:
        for entries in ENTRIES:
            runs = measure(programs, "write", folder, entries, budget_s)
            with open(f"{folder}/roster-{entries}.ini", "rb") as roster, open(f"{folder}/floor-{entries}.ini", "rb") as floor:
                if roster.read() != floor.read():
                    fail(f"the floor's file of {entries} entries is not the roster's")
            report("write", entries, runs)
            report("read ", entries, measure(programs, "read", folder, entries, budget_s))


if __name__ == "__main__":
    main()
