"""What the kernel counts for every thread of a process: its run time and its context switches,
as the benchmarks that measure whole programs from outside read them."""
import glob


def thread_files(pid, name):
    for path in glob.glob(f"/proc/{pid}/task/*/{name}"):
        try:
            with open(path) as f:
                yield f.read()
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile


def run_time_ns(pid):
    """The run time of all threads, from schedstat."""
    return sum(int(text.split()[0]) for text in thread_files(pid, "schedstat"))


def context_switches(pid):
    """Voluntary and involuntary context switches of all threads: the process's wakeups."""
    total = 0
    for text in thread_files(pid, "status"):
        for line in text.splitlines():
            if line.startswith(("voluntary_ctxt_switches:", "nonvoluntary_ctxt_switches:")):
                total += int(line.split()[1])
    return total
