#!/usr/bin/env python3
"""Runs every benchmark of a Release build several times and prints what `make bench` shows:
each figure as the median of its repetitions with its spread, each ratio against a baseline
measured in the same run, how the figures grow with the work, and the conversion's memory.

    report.py BENCH_BUILD_DIR [REPETITIONS [PROGRAM...]]

PROGRAM names some of the benchmark programs (e.g. window_walk_bench) to run only those;
continuous-run names the measurement of Boardfeed's continuous run from outside
(bench/continuous-run.py: at rest and from a flat-file edit to the packet file, against the
notified floor), boards the cost per board of 1 to 20 boards fed at once (bench/boards.py), and
roster-process the roster's read and write as whole processes beside their floor
(bench/roster-process.py, bounded by BENCH_ROSTER_SECONDS); these three run last.

The repetitions of all benchmarks of a program run interleaved in random order, so that a
figure and its baseline meet the same load of a shared machine; a ratio pairs each repetition
of a figure with the baseline's repetition of the same round.
"""
import glob
import json
import os
import statistics
import subprocess
import sys
import tempfile

# figure, baseline, what the baseline is, sizes compared
RATIOS = [
    ("ConvertFlatFile", "RawByteCopy", "a raw byte copy of the flat file (one read, one write through the same replacement)", "lines"),
    ("ConvertFlatFile", "RawPacketSizeWrite", "a raw write of a file of the packet file's size (one write through the same replacement): the floor", "lines"),
    ("ConvertFlatFile", "ConversionWithoutEncoding", "its own reads and writes without the encoding", "lines"),
    ("ConversionWithoutEncoding", "RawByteCopy", "the raw byte copy of the flat file: the least a conversion can cost against it", "lines"),
    ("InterpretedEncoder", "ConvertFlatFile", "the conversion (how many times faster it is)", "lines"),
    ("WritePlainRoster", "PlainWriteOfRosterBytes", "a plain write of the same bytes (one write through the same synced replacement)", "entries"),
    ("ReadPlainRoster", "PlainReadOfRosterBytes", "a plain read of the same bytes (a chunk at a time into one buffer)", "entries"),
    ("ReadPlainRoster", "PlainReadOfRosterLines", "a plain read of the same lines (a C++ stream split at each CR, every line kept)", "entries"),
    ("OpenActivityQuery", "SqliteShellExport", "the sqlite3 command-line export of the same statement", "rows"),
    ("OdbcQueryAndWalk", "PsqlExport", "psql running the same statement into a file, on the same private PostgreSQL server", "rows"),
    ("WalkInWindow", "WalkWithoutWindow", "the same walk through the run control without a window", "rows"),
]
GROWTH = [("ConvertFlatFile", "lines"), ("RawByteCopy", "lines"), ("ConversionWithoutEncoding", "lines"), ("OpenActivityQuery", "rows"),
          ("SqliteShellExport", "rows"), ("OdbcQueryAndWalk", "rows"), ("PsqlExport", "rows"), ("WalkIntoFlatFile", "rows"), ("WalkWithoutWindow", "rows"),
          ("WalkInWindow", "rows")]


def run(program, repetitions, extra=()):
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    subprocess.run([program, "--benchmark_repetitions=%d" % repetitions,
                    "--benchmark_enable_random_interleaving=true",
                    "--benchmark_display_aggregates_only=true",
                    "--benchmark_out=" + path, "--benchmark_out_format=json", *extra], check=True)
    with open(path) as f:
        report = json.load(f)
    os.unlink(path)
    return report["benchmarks"]


def milliseconds(entry):
    factor = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry["time_unit"]]
    return entry["real_time"] * factor


def spread_text(values, digits=3):
    return "%s (%s to %s)" % tuple(("%%.%dg" % digits) % v for v in
                                   (statistics.median(values), min(values), max(values)))


def main():
    build = sys.argv[1]
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    chosen = sys.argv[3:]
    repetitions_of = {}  # "Name/size" -> [ms per repetition, by repetition index]
    for program in sorted(glob.glob(os.path.join(build, "bench", "*_bench"))):
        if chosen and os.path.basename(program) not in chosen:
            continue
        print("\n=== %s (%d repetitions; median, stddev and cv of the real time) ===" % (
            os.path.basename(program), repetitions), flush=True)
        for entry in run(program, repetitions):
            if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
                continue
            # "Name/size" alone, whatever the benchmark's own options add to its name.
            name = "/".join(part for part in entry["run_name"].split("/")
                            if part not in ("manual_time", "real_time") and ":" not in part)
            runs = repetitions_of.setdefault(name, {})
            runs[entry.get("repetition_index", 0)] = milliseconds(entry)

    print("\n=== Ratios against baselines measured in the same run ===")
    print("(each repetition against the baseline's repetition of the same round: median, min to max)")
    for figure, baseline, meaning, unit in RATIOS:
        for name in sorted((n for n in repetitions_of if n.startswith(figure + "/")),
                           key=lambda n: int(n.split("/")[1])):
            size = name.split("/")[1]
            other = repetitions_of.get(baseline + "/" + size)
            if not other:
                continue
            ratios = [repetitions_of[name][i] / other[i] for i in repetitions_of[name] if i in other]
            print("  %-25s / %-25s %9s %s: %s   [baseline: %s]" % (figure, baseline, size, unit,
                                                                   spread_text(ratios), meaning))

    print("\n=== Growth with the work (median ms, and per 1,000 %s) ===" % "lines or rows")
    for figure, unit in GROWTH:
        names = sorted((n for n in repetitions_of if n.startswith(figure + "/")), key=lambda n: int(n.split("/")[1]))
        for name in names:
            size = int(name.split("/")[1])
            median = statistics.median(repetitions_of[name].values())
            print("  %-25s %9d %-5s %10.3f ms   %8.4f ms per 1,000 %s" % (figure, size, unit, median,
                                                                        median * 1000 / size, unit))
    for name in ("SqliteShellStart",):
        if name in repetitions_of:
            print("  %-25s %9s %-5s %10.3f ms   (the shell's start and open, no rows)" % (
                name, "", "", statistics.median(repetitions_of[name].values())))

    if not chosen or "packet_encoder_bench" in chosen:
        memory_of_a_conversion(build)
    if not chosen or "odbc_query_bench" in chosen:
        memory_of_the_odbc_query(build)
    if not chosen or "continuous-run" in chosen:
        print(flush=True)
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "continuous-run.py"),
                        build], check=True)
    if not chosen or "roster-process" in chosen:
        print(flush=True)
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "roster-process.py"),
                        build], check=True)
    if not chosen or "boards" in chosen:
        print(flush=True)
        subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "boards.py"), build],
                       check=True)


def memory_of_a_conversion(build):
    print("\n=== Memory of a conversion (peak resident memory of a process that converts only) ===")
    for lines in (100, 1000000):
        entries = run(os.path.join(build, "bench", "packet_encoder_bench"), 1,
                      ["--benchmark_filter=^ConvertFlatFile/%d$" % lines])
        peak = [e["peak_rss_kB"] for e in entries if e.get("run_type") == "iteration"]
        print("  ConvertFlatFile %9d lines: peak %.0f kB" % (lines, peak[0]))



def memory_of_the_odbc_query(build):
    """Peak resident memory of a process that runs the ODBC query of one size (its private
    server is a process of its own), beside psql's for the same statement."""
    print("\n=== Memory of the ODBC query (peak resident memory of a process that runs one size) ===")
    program = os.path.join(build, "bench", "odbc_query_bench")
    if not os.path.exists(program):
        return
    kept = {}
    for rows in (1000, 8000, 80000):
        entries = run(program, 1, ["--benchmark_filter=^(OdbcQueryAndWalk|PsqlExport)/%d/" % rows])
        peaks = {e["run_name"].split("/")[0]: e["peak_rss_kB"] for e in entries
                 if e.get("run_type") == "iteration" and not e.get("error_occurred")}
        if not peaks:
            print("  skipped: no private PostgreSQL server (see the benchmark's message above)")
            return
        kept[rows] = peaks["OdbcQueryAndWalk"]
        print("  %6d rows: ODBC query and walk peak %.0f kB, psql peak %.0f kB" % (
            rows, peaks["OdbcQueryAndWalk"], peaks["PsqlExport"]))
    print("  growth from 1,000 to 80,000 rows: %.0f bytes a row" % ((kept[80000] - kept[1000]) * 1024 / 79000))


if __name__ == "__main__":
    main()
