#!/usr/bin/env python3
"""Boardfeed's continuous run measured from outside, against the notified floor: the program
notified_floor (bench/NotifiedFloor.cpp), which sleeps on the flat file's folder and converts the
flat file with the same conversion on every change, and does nothing else. Both run at once, each
in a temporary folder of its own: `Boardfeed --start` (QT_QPA_PLATFORM=offscreen) on the sample
data (30 s interval), the floor on the flat file of Boardfeed's first refresh.

At rest, BENCH_REST_SECONDS (60 unless given) with nothing changing, in windows of 5 s, for both
programs in the same windows: the share of one core (the run time of all its threads,
/proc/<pid>/task/*/schedstat; utime+stime of /proc/<pid>/stat over the whole rest as a check), its
wakeups (voluntary and involuntary context switches of all its threads, /proc/<pid>/task/*/status),
its system calls (`perf stat -e raw_syscalls:sys_enter`, else `strace -c -f`, attached for the
rest only) and the bytes it writes (write_bytes and wchar of /proc/<pid>/io). Windows in which
Boardfeed's timer refreshed are counted apart.

Edit to board, BENCH_EDITS rounds (120 unless given): in each round both programs' flat files are
edited the same way, half of the rounds by a rename over the flat file and half by writing it in
place, in random order; before each edit a pause drawn uniformly from 50 to 400 ms (BENCH_SEED
repeats a run; the seed is printed). The latency runs from the end of the edit (the rename done;
for a file written in place, its last write done, just before the close that tells of it) until
the packet file holds the edit's line, watched through notifications of the packet file's folder
(and looked at every 5 ms besides). An edit whose wait met a refresh of
Boardfeed's timer is left out of both programs' figures.

With BENCH_HEALTH=1 Boardfeed runs with its health reports on: the notice after an hour, an
all-clear text, the health file beside its log (the default), and a service manager's socket of
the benchmark's own (NOTIFY_SOCKET, read and dropped) with a watchdog of 2 s, so pings every second.

Usage: bench/continuous-run.py [build folder, default build-bench]"""

import ctypes
import math
import os
import random
import select
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from thread_counters import context_switches, run_time_ns

REST_S = float(os.environ.get("BENCH_REST_SECONDS", "60"))
HEALTH = os.environ.get("BENCH_HEALTH") == "1"
EDITS = int(os.environ.get("BENCH_EDITS", "120"))
SEED = int(os.environ.get("BENCH_SEED") or random.SystemRandom().randrange(1, 1_000_000))
WINDOW_S = 5.0
PAUSE_S = (0.050, 0.400)
EDIT_TIMEOUT_S = 3.0
START_TIMEOUT_S = 30.0
TICK = os.sysconf("SC_CLK_TCK")
IN_CLOSE_WRITE, IN_MOVED_TO = 0x8, 0x80


def fail(message):
    raise SystemExit("continuous-run: " + message)


def cpu_ticks_s(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def written(pid):
    values = dict(line.split(": ") for line in open(f"/proc/{pid}/io").read().splitlines())
    return int(values["write_bytes"]), int(values["wchar"])


class SystemCalls:
    """Counts a process's system calls over one window with whichever tracer this machine has."""

    def __init__(self):
        probe = subprocess.run(["perf", "stat", "-x,", "-e", "raw_syscalls:sys_enter", "--", "true"],
                               capture_output=True, text=True) if shutil.which("perf") else None
        if probe and probe.returncode == 0 and "raw_syscalls:sys_enter" in probe.stderr:
            self.tool, self.command = "perf stat", "perf stat -e raw_syscalls:sys_enter -p <pid>"
        elif shutil.which("strace"):
            self.tool, self.command = "strace", "strace -c -f -p <pid>"
        else:
            self.tool, self.command = None, "nothing: neither perf nor strace works here"

    def start(self, pid, seconds, out):
        if self.tool is None:
            return None
        if self.tool == "perf stat":
            command = ["perf", "stat", "-x,", "-o", out, "-e", "raw_syscalls:sys_enter", "-p", str(pid),
                       "--", "sleep", str(seconds)]
        else:
            command = ["timeout", "-s", "INT", str(seconds), "strace", "-c", "-f", "-o", out, "-p", str(pid)]
        return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def finish(self, tracer, out, seconds):
        if tracer is None:
            return None
        try:
            tracer.wait(timeout=seconds + 10)
        except subprocess.TimeoutExpired:
            tracer.kill()
            tracer.wait()
            return None
        if not os.path.exists(out):
            return None
        for line in open(out):
            fields = line.replace(",", " ").split()
            if self.tool == "perf stat" and "raw_syscalls:sys_enter" in line:
                return 0 if line.startswith("<not counted>") else int(line.split(",")[0])
            if self.tool == "strace" and fields and fields[-1] == "total":
                return int(fields[3])
        return 0  # strace prints no table for a process that made no call


class FolderWatch:
    """Wakes on every file closed after writing or renamed into a folder."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0:
            fail(f"cannot watch {folder}: {os.strerror(ctypes.get_errno())}")

    def drain(self):
        try:
            while os.read(self.fd, 65536):
                pass
        except BlockingIOError:
            pass

    def wait(self, timeout_s):
        if select.select([self.fd], [], [], timeout_s)[0]:
            self.drain()

    def close(self):
        os.close(self.fd)


class Program:
    """One measured program in its folder: its flat file, its packet file, its process."""

    def __init__(self, name, folder, programs):
        self.name = name
        self.folder = folder
        self.drive_c = f"{folder}/drives/c"
        self.flat = f"{self.drive_c}/OpenProblems.txt"
        self.packet = f"{self.drive_c}/Wall.pak"
        self.env = dict(os.environ, HOME=f"{folder}/home", WALLBOARD_DRIVES=f"{folder}/drives",
                        XDG_CONFIG_HOME=f"{folder}/config", XDG_STATE_HOME=f"{folder}/state",
                        XDG_DATA_HOME=f"{folder}/data", QT_QPA_PLATFORM="offscreen")
        for sub in ("home", "config", "state", "data", "drives/c"):
            os.makedirs(f"{folder}/{sub}", exist_ok=True)
        self.stderr = open(f"{folder}/stderr.txt", "wb")
        self.process = None
        self.watch = None
        programs.append(self)  # ended by the caller whatever happens from here on

    def start(self, command, ready, stdout=subprocess.DEVNULL):
        self.process = subprocess.Popen(command, env=self.env, stdout=stdout, stderr=self.stderr)
        deadline = time.monotonic() + START_TIMEOUT_S
        while not ready():
            self.check_running("before it was ready")
            if time.monotonic() > deadline:
                fail(f"{self.name} did not get ready within {START_TIMEOUT_S:.0f} s:\n{self.stderr_tail()}")
            time.sleep(0.01)
        self.watch = FolderWatch(self.drive_c)

    def stderr_tail(self):
        self.stderr.flush()
        with open(self.stderr.name, "rb") as f:
            return f.read()[-2000:].decode(errors="replace")

    def check_running(self, when):
        code = self.process.poll()
        if code is not None:
            fail(f"{self.name} ended {when}, exit code {code}; its standard error ends:\n{self.stderr_tail()}")

    def refreshes(self):
        return 0

    def packet_holds(self, line):
        try:
            with open(self.packet, "rb") as f:
                return line in f.read()
        except FileNotFoundError:
            return False

    def edit(self, content, by_rename):
        """Changes the flat file as an editor saves it; returns the moment the edit is done."""
        if by_rename:
            with open(self.flat + ".edit", "wb") as f:
                f.write(content)
            os.replace(self.flat + ".edit", self.flat)
            return time.monotonic()
        with open(self.flat, "wb") as f:
            f.write(content)
            f.flush()
            # The bytes are all in the file and the close that tells of them comes next. The
            # close itself is not waited for: it sends its notification first and then, on ext4,
            # has the emptied file's new blocks allocated, which takes longer when a conversion
            # runs meanwhile; counted from its end, a conversion done during it would count as 0.
            return time.monotonic()

    def edit_to_packet_ms(self, content, line, by_rename):
        """The latency of one edit in ms; None when no packet file held it in time."""
        self.watch.drain()
        done = self.edit(content, by_rename)
        deadline = done + EDIT_TIMEOUT_S
        while not self.packet_holds(line):
            now = time.monotonic()
            if now > deadline:
                self.check_running("while an edit waited for the packet file")
                return None
            self.watch.wait(min(0.005, deadline - now))
        return 1000 * (time.monotonic() - done)

    def end(self):
        if self.watch:
            self.watch.close()
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.stderr.close()


class Boardfeed(Program):
    def __init__(self, build, folder, programs):
        super().__init__("Boardfeed --start", folder, programs)
        self.log = f"{folder}/state/wallboard/boardfeed.log"
        subprocess.run([f"{build}/boardfeed/sampledata/boardfeed-sample-data"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, timeout=START_TIMEOUT_S)
        if HEALTH:
            self.health_reports_on(folder)
        self.start([f"{build}/boardfeed/windows/Boardfeed", "--start"],
                   lambda: self.refreshes() >= 1 and os.path.exists(self.packet))

    def health_reports_on(self, folder):
        os.makedirs(f"{folder}/config/wallboard", exist_ok=True)
        with open(f"{folder}/config/wallboard/Boardfeed.conf", "a") as f:
            f.write("[General]\nStaleNoticeAfterSeconds=3600\nAllClearText=ALL CLEAR\n")
        self.manager = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.manager.bind(f"{folder}/notify")
        threading.Thread(target=lambda: [self.manager.recv(4096) for _ in iter(int, 1)], daemon=True).start()
        self.env.update(NOTIFY_SOCKET=f"{folder}/notify", WATCHDOG_USEC="2000000")

    def refreshes(self):
        try:
            with open(self.log) as f:
                return f.read().count("Refresh:")
        except FileNotFoundError:
            return 0


class Floor(Program):
    def __init__(self, build, folder, content, programs):
        super().__init__("notified floor", folder, programs)
        with open(self.flat, "wb") as f:
            f.write(content)
        self.start([f"{build}/bench/notified_floor"], self.said_ready, subprocess.PIPE)

    def said_ready(self):
        return bool(select.select([self.process.stdout], [], [], 0)[0]) and self.process.stdout.readline() == b"ready\n"


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def spread(values, digits=3):
    if not values:
        return "none"
    return "%s (%s to %s)" % tuple(("%%.%dg" % digits) % v for v in (statistics.median(values), min(values), max(values)))


def rest(programs, tracer, folder):
    """Per program: one dict per window of the rest, and its share of a core over the whole rest."""
    windows = {p.name: [] for p in programs}
    totals = {p.name: (cpu_ticks_s(p.process.pid), time.monotonic()) for p in programs}
    for n in range(max(1, round(REST_S / WINDOW_S))):
        outs = {p.name: f"{folder}/calls-{n}-{id(p)}.txt" for p in programs}
        tracers = {p.name: tracer.start(p.process.pid, WINDOW_S, outs[p.name]) for p in programs}
        time.sleep(0.2)  # the tracers are attached
        before = {p.name: (run_time_ns(p.process.pid), context_switches(p.process.pid), written(p.process.pid),
                           p.refreshes(), time.monotonic()) for p in programs}
        time.sleep(WINDOW_S - 0.4)
        for p in programs:
            cpu0, switches0, io0, refreshes0, t0 = before[p.name]
            seconds = time.monotonic() - t0
            io1 = written(p.process.pid)
            windows[p.name].append({
                "cpu_pct": 100 * (run_time_ns(p.process.pid) - cpu0) / 1e9 / seconds,
                "wakeups_per_s": (context_switches(p.process.pid) - switches0) / seconds,
                "write_bytes": io1[0] - io0[0], "wchar": io1[1] - io0[1],
                "refreshed": p.refreshes() != refreshes0})
        for p in programs:
            calls = tracer.finish(tracers[p.name], outs[p.name], WINDOW_S)
            windows[p.name][-1]["calls_per_s"] = None if calls is None else calls / WINDOW_S
            p.check_running("at rest")
    whole = {p.name: 100 * (cpu_ticks_s(p.process.pid) - totals[p.name][0]) / (time.monotonic() - totals[p.name][1])
             for p in programs}
    return windows, whole


def print_rest(programs, windows, whole, tracer):
    print(f"\n--- At rest: {REST_S:g} s with nothing changing, windows of {WINDOW_S:g} s, median (lowest to highest) "
          "of the windows without a refresh ---")
    quiet = {p.name: [w for w in windows[p.name] if not w["refreshed"]] for p in programs}
    print(f"  (system calls counted by {tracer.command}, attached for the rest only)")
    print("  %-46s %-30s %s" % ("", *[p.name for p in programs]))
    rows = [("CPU, % of one core (schedstat run time)", "cpu_pct"), ("wakeups per second (context switches)", "wakeups_per_s"),
            ("system calls per second", "calls_per_s"),
            ("write_bytes per window", "write_bytes"), ("wchar per window", "wchar")]
    for title, key in rows:
        print("  %-46s %-30s %s" % (title, *[spread([w[key] for w in quiet[p.name] if w[key] is not None])
                                              for p in programs]))
    print("  %-46s %-30s %s" % ("CPU, % of one core (utime+stime, whole rest)", *["%.3g" % whole[p.name]
                                                                                  for p in programs]))
    print("  %-46s %-30s %s" % ("windows without a refresh / all", *["%d / %d" % (len(quiet[p.name]),
                                                                                  len(windows[p.name]))
                                                                     for p in programs]))


def latencies(boardfeed, floor, base, rng):
    """Rounds of one edit of each program: (method, Boardfeed ms, floor ms); None where left out."""
    methods = ["rename", "in place"] * math.ceil(EDITS / 2)
    rng.shuffle(methods)
    rounds, met_refresh, missed = [], 0, {boardfeed.name: 0, floor.name: 0}
    for n, method in enumerate(methods[:EDITS]):
        line = b" 1; %d;1: 2:3" % (900000 + n)
        content = base + line + b"\r\n"
        refreshes = boardfeed.refreshes()
        result = {}
        for program in rng.sample([boardfeed, floor], 2):
            time.sleep(rng.uniform(*PAUSE_S))
            result[program.name] = program.edit_to_packet_ms(content, line, method == "rename")
        if boardfeed.refreshes() != refreshes:
            met_refresh += 1
            continue
        for name, ms in result.items():
            if ms is None:
                missed[name] += 1
        if None not in result.values():
            rounds.append((method, result[boardfeed.name], result[floor.name]))
    return rounds, met_refresh, missed


def ratio_interval(pairs, statistic, rng, resamples=2000):
    """The ratio Boardfeed/floor of a statistic, with the 2.5 and 97.5 percentiles of the same ratio
    over rounds drawn again with replacement (each round keeps its two edits together)."""
    ratio = statistic([b for b, _ in pairs]) / statistic([f for _, f in pairs])
    drawn = []
    for _ in range(resamples):
        sample = [pairs[rng.randrange(len(pairs))] for _ in pairs]
        drawn.append(statistic([b for b, _ in sample]) / statistic([f for _, f in sample]))
    return ratio, percentile(drawn, 0.025), percentile(drawn, 0.975)


def print_latencies(rounds, met_refresh, missed, rng):
    print(f"\n--- Edit to packet file: {EDITS} rounds, a pause of {PAUSE_S[0] * 1000:.0f} to {PAUSE_S[1] * 1000:.0f} ms "
          "(uniform) before each edit, ms ---")
    print(f"  left out: {met_refresh} rounds that met a refresh of Boardfeed's timer; no packet within "
          f"{EDIT_TIMEOUT_S:g} s: " + ", ".join(f"{name} {count}" for name, count in missed.items()))
    if not rounds:
        fail("no round had both edits reach the packet file")
    for method in ("rename", "in place", None):
        chosen = [r for r in rounds if method is None or r[0] == method]
        for column, name in ((1, "Boardfeed --start"), (2, "notified floor")):
            values = [r[column] for r in chosen]
            print("  %-18s %-9s n=%-3d median %7.3f   p95 %7.3f   (lowest %.3f to highest %.3f)" % (
                name, method or "both", len(values), statistics.median(values), percentile(values, 0.95),
                min(values), max(values)))
    # Each way of editing apart as well: the floor's two ways differ, so a median of both lands
    # anywhere between them.
    for method in ("rename", "in place", None):
        pairs = [(b, f) for m, b, f in rounds if method is None or m == method]
        for title, statistic in (("median", statistics.median), ("p95", lambda v: percentile(v, 0.95))):
            ratio, low, high = ratio_interval(pairs, statistic, rng)
            print("  Boardfeed / notified floor, %-8s %-6s %6.2f (%.2f to %.2f: 95 %% of %d rounds drawn again)" % (
                method or "both", title, ratio, low, high, len(pairs)))
    if any(missed.values()):
        fail("edits that never reached the packet file: " + ", ".join(f"{name} {count}" for name, count in missed.items()))


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    for program in ("boardfeed/windows/Boardfeed", "boardfeed/sampledata/boardfeed-sample-data", "bench/notified_floor"):
        if not os.access(f"{build}/{program}", os.X_OK):
            fail(f"{build}/{program} is not built (make bench builds it)")
    print(f"=== continuous run: Boardfeed --start against the notified floor (seed {SEED}: BENCH_SEED={SEED} "
          "repeats the spacing) ===", flush=True)
    rng = random.Random(SEED)
    tracer = SystemCalls()
    programs = []
    signal.signal(signal.SIGTERM, lambda *_: fail("ended by SIGTERM"))  # the programs are ended all the same
    with tempfile.TemporaryDirectory(prefix="continuous-run.") as folder:
        try:
            boardfeed = Boardfeed(build, f"{folder}/boardfeed", programs)
            time.sleep(1)  # the conversions right after the first refresh are over
            with open(boardfeed.flat, "rb") as f:
                base = f.read()
            floor = Floor(build, f"{folder}/floor", base, programs)
            windows, whole = rest(programs, tracer, folder)
            print_rest(programs, windows, whole, tracer)
            rounds, met_refresh, missed = latencies(boardfeed, floor, base, rng)
            print_latencies(rounds, met_refresh, missed, rng)
        finally:
            for program in programs:
                program.end()


if __name__ == "__main__":
    main()
