#!/usr/bin/env python3
"""The cost per board: N boards fed at once by N programs `Boardfeed --board bK --start`
(QT_QPA_PLATFORM=offscreen), for N in BENCH_BOARD_COUNTS (1 5 10 20 unless given), each board with
XDG folders of its own in a temporary folder and the sample data in its drives folder
($XDG_DATA_HOME/wallboard/boards/bK/drives, made by boardfeed-sample-data).

Resting: the boards started with a refresh a minute; once every board has refreshed, a window of
BENCH_REST_SECONDS (20 unless given) in which no timer is due. Refreshing: the boards started with
a refresh a second, a window of BENCH_REFRESH_SECONDS (10 unless given). For the whole of them in
each window: the share of one core (the run time of all their threads, /proc/<pid>/task/*/schedstat),
the wakeups (voluntary and involuntary context switches of all their threads,
/proc/<pid>/task/*/status), and at its end the resident memory of each (VmRSS). Each count is
measured BENCH_BOARD_ROUNDS times (3 unless given), the counts in random order in each round, so
that a figure and its baseline (one board) meet the same load of a shared machine.

Printed: per count the median and spread (min to max) of the whole, and its ratio per board to one
board, median over the rounds of each round's ratio; then the goals: growth linear (the per-board
ratio of the largest count at most 1.5), at rest at most one wakeup a second and at most 40 MB
resident per board, ten boards at rest at most 1 % of one core and 15 wakeups a second in all.
The exit code is 0 even when a goal is missed: the report says which.

Usage: bench/boards.py [build folder, default build-bench]"""

import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from thread_counters import context_switches, run_time_ns

COUNTS = [int(n) for n in os.environ.get("BENCH_BOARD_COUNTS", "1 5 10 20").split()]
REST_S = float(os.environ.get("BENCH_REST_SECONDS", "20"))
REFRESH_S = float(os.environ.get("BENCH_REFRESH_SECONDS", "10"))
ROUNDS = int(os.environ.get("BENCH_BOARD_ROUNDS", "3"))
START_TIMEOUT_S = 60.0


def fail(message):
    raise SystemExit("boards: " + message)


def run_time_s(pids):
    return sum(run_time_ns(pid) for pid in pids) / 1e9


def switches(pids):
    return sum(context_switches(pid) for pid in pids)


def resident_mb(pid):
    for line in open(f"/proc/{pid}/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024
    fail(f"process {pid} has no resident memory")


class Boards:
    """N programs, each feeding its board from its own folders."""

    def __init__(self, build, root, count, interval_s):
        self.processes = []
        self.logs = []
        for k in range(1, count + 1):
            folder = f"{root}/b{k}"
            shutil.rmtree(folder, ignore_errors=True)
            env = dict(os.environ, HOME=f"{folder}/home", XDG_CONFIG_HOME=f"{folder}/config",
                       XDG_STATE_HOME=f"{folder}/state", XDG_DATA_HOME=f"{folder}/data",
                       XDG_RUNTIME_DIR=f"{folder}/runtime", QT_QPA_PLATFORM="offscreen")
            env.pop("WALLBOARD_DRIVES", None)
            for sub in ("home", "config", "state", "data", "runtime"):
                os.makedirs(f"{folder}/{sub}", mode=0o700, exist_ok=True)
            drives = f"{folder}/data/wallboard/boards/b{k}/drives"
            subprocess.run([f"{build}/boardfeed/sampledata/boardfeed-sample-data"],
                           env=dict(env, WALLBOARD_DRIVES=drives), check=True, stdout=subprocess.DEVNULL)
            self.logs.append(f"{folder}/state/wallboard/boardfeed-b{k}.log")
            self.processes.append(subprocess.Popen(
                [f"{build}/boardfeed/windows/Boardfeed", "--board", f"b{k}", "--start", "--interval", str(interval_s)],
                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + START_TIMEOUT_S
        for process, log in zip(self.processes, self.logs):
            while not self.refreshed(log):
                if process.poll() is not None:
                    fail(f"the program of {log} ended with {process.returncode}")
                if time.monotonic() > deadline:
                    fail(f"{log} said no refresh within {START_TIMEOUT_S:.0f} s")
                time.sleep(0.05)

    @staticmethod
    def refreshed(log):
        try:
            with open(log, "rb") as f:
                return b"Refresh: " in f.read()
        except FileNotFoundError:
            return False

    def measure(self, seconds):
        pids = [p.pid for p in self.processes]
        time.sleep(1.0)  # past the first refresh's writing
        cpu0, woke0, t0 = run_time_s(pids), switches(pids), time.monotonic()
        time.sleep(seconds)
        cpu1, woke1, t1 = run_time_s(pids), switches(pids), time.monotonic()
        for process in self.processes:
            if process.poll() is not None:
                fail(f"a board's program ended with {process.returncode} while measured")
        elapsed = t1 - t0
        return {"core": (cpu1 - cpu0) / elapsed, "wakeups": (woke1 - woke0) / elapsed,
                "rss": statistics.median(resident_mb(pid) for pid in pids)}

    def end(self):
        for process in self.processes:
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
        for process in self.processes:
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def spread(values, unit, digits):
    return f"{statistics.median(values):.{digits}f} {unit} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build-bench"
    for program in ("boardfeed/windows/Boardfeed", "boardfeed/sampledata/boardfeed-sample-data"):
        if not os.access(f"{build}/{program}", os.X_OK):
            fail(f"{build}/{program} is missing: build it first")
    if 1 not in COUNTS:
        fail("the counts must hold 1, the baseline")
    phases = (("resting", 60, REST_S), ("refreshing", 1, REFRESH_S))
    figures = {(phase, n): [] for phase, _, _ in phases for n in COUNTS}
    root = tempfile.mkdtemp(prefix="boards-bench-")
    try:
        for round_ in range(ROUNDS):
            for phase, interval, seconds in phases:
                for n in random.sample(COUNTS, len(COUNTS)):
                    boards = Boards(build, root, n, interval)
                    try:
                        figures[(phase, n)].append(boards.measure(seconds))
                    finally:
                        boards.end()
    finally:
        shutil.rmtree(root, ignore_errors=True)

    print(f"=== The cost per board ({ROUNDS} rounds; resting {REST_S:.0f} s, refreshing every second "
          f"{REFRESH_S:.0f} s; median (min-max)) ===")
    verdicts = []
    for phase, _, _ in phases:
        print(f"--- {phase} ---")
        for n in COUNTS:
            runs = figures[(phase, n)]
            base = figures[(phase, 1)]
            # Each round's figure per board against the same round's one board (resident memory is
            # per board already).
            ratio = {key: [r[key] / (1 if key == "rss" else n) / b[key] if b[key] else float("nan")
                           for r, b in zip(runs, base)]
                     for key in ("core", "wakeups", "rss")}
            core = [100 * r["core"] for r in runs]
            woke = [r["wakeups"] for r in runs]
            rss = [r["rss"] for r in runs]
            print(f"  {n:2d} boards: {spread(core, '% of a core', 2)}, {spread(woke, 'wakeups/s', 1)}, "
                  f"{spread(rss, 'MB resident per board', 1)}")
            print(f"            per board against one board: core {spread(ratio['core'], 'x', 2)}, "
                  f"wakeups {spread(ratio['wakeups'], 'x', 2)}, resident {spread(ratio['rss'], 'x', 2)}")
            if phase == "resting":
                per_board = statistics.median(woke) / n
                verdicts.append((f"{n} boards at rest: at most 1 wakeup/s a board ({per_board:.3f})", per_board <= 1.0))
                verdicts.append((f"{n} boards: at most 40 MB resident a board ({statistics.median(rss):.1f} MB)",
                                 statistics.median(rss) <= 40))
                if n == 10:
                    verdicts.append((f"10 boards at rest: at most 1 % of one core in all ({statistics.median(core):.2f} %)",
                                     statistics.median(core) <= 1))
                    verdicts.append((f"10 boards at rest: at most 15 wakeups/s in all ({statistics.median(woke):.1f})",
                                     statistics.median(woke) <= 15))
        largest = max(COUNTS)
        for key in ("core", "wakeups"):
            per_board = [r[key] / largest / b[key] for r, b in zip(figures[(phase, largest)], figures[(phase, 1)])
                         if b[key]]
            if per_board:
                verdicts.append((f"{phase}: {key} grows linearly ({largest} boards at most 1.5x one board's per board: "
                                 f"{statistics.median(per_board):.2f}x)", statistics.median(per_board) <= 1.5))
    print("--- goals ---")
    for text, met in verdicts:
        print(f"  {'met   ' if met else 'MISSED'} {text}")


if __name__ == "__main__":
    main()
