#!/usr/bin/env python3
"""Boardfeed at rest, measured from outside: `Boardfeed --start` on the sample data (30 s interval,
no display), in a fresh folder of its own.

For the loop that waits (PassIntervalMs 20, the default) and for the baseline that never waits
(PassIntervalMs 0), over windows of 10 s: the share of one core (utime+stime of /proc/<pid>/stat),
the main thread's waits per second (its voluntary context switches; one per resting pass), the
bytes written (write_bytes: what reaches the disk; wchar: what the program hands to write()).
Then, for the loop that waits, the time from a change of the flat file (as an editor saves it)
to the packet file holding it.

Usage: bench/resting-run.py [build folder, default build-bench]"""

import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

WINDOW_S = 10
WINDOWS = 5
BASELINE_WINDOWS = 2
CHANGES = 20
TICK = os.sysconf("SC_CLK_TCK")


def proc_cpu_s(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def proc_io(pid):
    values = dict(line.split(": ") for line in open(f"/proc/{pid}/io").read().splitlines())
    return int(values["write_bytes"]), int(values["wchar"])


def waits(pid):
    for line in open(f"/proc/{pid}/task/{pid}/status"):
        if line.startswith("voluntary_ctxt_switches:"):
            return int(line.split()[1])
    return 0


def spread(values, unit):
    return f"median {statistics.median(values):.3g} {unit} (min {min(values):.3g}, max {max(values):.3g}, n={len(values)})"


class Run:
    def __init__(self, build, folder, pass_interval_ms):
        self.folder = folder
        self.env = dict(os.environ, HOME=f"{folder}/home", WALLBOARD_DRIVES=f"{folder}/drives",
                        XDG_CONFIG_HOME=f"{folder}/config", XDG_STATE_HOME=f"{folder}/state",
                        QT_QPA_PLATFORM="offscreen")
        os.makedirs(f"{folder}/config/wallboard", exist_ok=True)
        with open(f"{folder}/config/wallboard/Boardfeed.conf", "w") as conf:
            conf.write(f"[General]\nPassIntervalMs={pass_interval_ms}\n")
        subprocess.run([f"{build}/boardfeed/sampledata/boardfeed-sample-data"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL)
        self.log = f"{folder}/state/wallboard/boardfeed.log"
        self.process = subprocess.Popen([f"{build}/boardfeed/windows/Boardfeed", "--start"], env=self.env,
                                        stderr=subprocess.DEVNULL)
        self.wait_for_log("Refresh:", 1)
        time.sleep(1)  # the conversions right after the refresh are over

    def refreshes(self):
        return open(self.log).read().count("Refresh:") if os.path.exists(self.log) else 0

    def wait_for_log(self, text, count, timeout_s=20):
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            if os.path.exists(self.log) and open(self.log).read().count(text) >= count:
                return
            time.sleep(0.01)
        sys.exit(f"Boardfeed wrote no '{text}' into {self.log}")

    def windows(self, count):
        pid = self.process.pid
        rows = []
        for _ in range(count):
            cpu0, io0, waits0, refreshes0, t0 = proc_cpu_s(pid), proc_io(pid), waits(pid), self.refreshes(), time.monotonic()
            time.sleep(WINDOW_S)
            cpu1, io1, waits1, refreshes1, t1 = proc_cpu_s(pid), proc_io(pid), waits(pid), self.refreshes(), time.monotonic()
            rows.append({"cpu_pct": 100 * (cpu1 - cpu0) / (t1 - t0), "waits_per_s": (waits1 - waits0) / (t1 - t0),
                         "write_bytes": io1[0] - io0[0], "wchar": io1[1] - io0[1],
                         "refreshes": refreshes1 - refreshes0})
        return rows

    def change_latencies(self):
        flat = f"{self.folder}/drives/c/OpenProblems.txt"
        packet = f"{self.folder}/drives/c/Wall.pak"
        latencies = []
        for n in range(CHANGES):
            line = f" 1; {990000 + n};1: 2:3".encode()
            content = open(flat, "rb").read() + line + b"\r\n"
            if n % 2:  # an editor that writes beside the file and renames it over
                with open(flat + ".new", "wb") as out:
                    out.write(content)
                os.replace(flat + ".new", flat)
            else:  # one that rewrites the file in place
                with open(flat, "wb") as out:
                    out.write(content)
            changed = time.monotonic()
            while line not in open(packet, "rb").read():
                if time.monotonic() - changed > 5:
                    sys.exit("the packet file never held the change")
                time.sleep(0.0005)
            latencies.append(1000 * (time.monotonic() - changed))
            time.sleep(0.2)
        return latencies

    def end(self):
        self.process.send_signal(signal.SIGTERM)
        self.process.wait()


def report(name, rows):
    print(f"{name}:")
    print("  CPU share of one core:", spread([r["cpu_pct"] for r in rows], "%"))
    print("  main thread waits per second:", spread([r["waits_per_s"] for r in rows], "/s"))
    for r in rows:
        print(f"  window: {r['cpu_pct']:.2f} % CPU, {r['waits_per_s']:.1f} waits/s, write_bytes {r['write_bytes']}, "
              f"wchar {r['wchar']}, refreshes {r['refreshes']}")


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    with tempfile.TemporaryDirectory() as folder:
        baseline = Run(build, f"{folder}/never-waits", 0)
        baseline_rows = baseline.windows(BASELINE_WINDOWS)
        baseline.end()
        resting = Run(build, f"{folder}/waits", 20)
        rows = resting.windows(WINDOWS)
        latencies = resting.change_latencies()
        resting.end()

    print(f"Boardfeed --start on the sample data, 30 s interval, windows of {WINDOW_S} s")
    report("Baseline, PassIntervalMs=0 (never waits)", baseline_rows)
    report("PassIntervalMs=20 (default)", rows)
    ratio = statistics.median(r["cpu_pct"] for r in rows) / statistics.median(r["cpu_pct"] for r in baseline_rows)
    print(f"  CPU against the baseline: {ratio:.4f}")
    quiet = [r for r in rows if r["refreshes"] == 0]
    print(f"  windows without a refresh: {len(quiet)}, write_bytes {sum(r['write_bytes'] for r in quiet)}, "
          f"wchar {sum(r['wchar'] for r in quiet)}")
    print("  flat file changed -> packet file holds it:", spread(latencies, "ms"))


if __name__ == "__main__":
    main()
