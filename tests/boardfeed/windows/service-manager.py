#!/usr/bin/env python3
"""The real Boardfeed --start under a service manager of the test's own: a datagram socket named
by NOTIFY_SOCKET with a watchdog of 2 s. Boardfeed says READY=1 and its status, pings about once a
second, writes its health file beside the log (checked by promtool where it is installed), and
says STOPPING=1 at SIGTERM."""
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

program, sample_data = sys.argv[1], sys.argv[2]
home = tempfile.mkdtemp()
feeder = None


def fail(message):
    print(message, file=sys.stderr)
    log = os.path.join(home, "state/wallboard/boardfeed.log")
    if os.path.exists(log):
        sys.stderr.write(open(log, errors="replace").read())
    if feeder and feeder.poll() is None:
        feeder.kill()
    shutil.rmtree(home, ignore_errors=True)
    sys.exit(1)


environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/config", XDG_STATE_HOME=home + "/state",
                   WALLBOARD_DRIVES=home + "/drives", QT_QPA_PLATFORM="offscreen",
                   NOTIFY_SOCKET=home + "/notify", WATCHDOG_USEC="2000000")
environment.pop("WATCHDOG_PID", None)
manager = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
manager.bind(home + "/notify")
manager.settimeout(0.5)
if subprocess.run([sample_data], env=environment, stdout=subprocess.DEVNULL).returncode != 0:
    fail("no sample data")
feeder = subprocess.Popen([program, "--start", "--interval", "1"], env=environment, stderr=subprocess.DEVNULL)

heard = []  # (when, line)


def listen_until(done, seconds):
    deadline = time.monotonic() + seconds
    while not done() and time.monotonic() < deadline:
        try:
            message = manager.recv(4096).decode(errors="replace")
        except socket.timeout:
            continue
        heard.extend((time.monotonic(), line) for line in message.split("\n") if line)


def lines(prefix):
    return [(when, line) for when, line in heard if line.startswith(prefix)]


listen_until(lambda: len(lines("WATCHDOG=1")) >= 6 and lines("READY=1") and lines("STATUS=Rows of the Start"), 60)
if len(lines("READY=1")) != 1:
    fail("READY=1 was said %d times" % len(lines("READY=1")))
if not lines("STATUS=Rows of the Start"):
    fail("no status of a refresh: %s" % [line for _, line in lines("STATUS=")])
pings = [when for when, _ in lines("WATCHDOG=1")]
if len(pings) < 6:
    fail("only %d watchdog pings" % len(pings))
gaps = [later - earlier for earlier, later in zip(pings, pings[1:])]
if statistics.median(gaps) > 1.25:
    fail("the pings come every %.2f s, not every second" % statistics.median(gaps))

health = os.path.join(home, "state/wallboard/boardfeed.prom")
if not os.path.exists(health):
    fail("no health file beside the log")
if shutil.which("promtool"):
    check = subprocess.run(["promtool", "check", "metrics"], stdin=open(health), capture_output=True, text=True)
    if check.returncode != 0:
        fail("promtool: " + check.stdout + check.stderr)

feeder.send_signal(signal.SIGTERM)
listen_until(lambda: lines("STOPPING=1"), 30)
if not lines("STOPPING=1"):
    fail("no STOPPING=1 at SIGTERM")
if feeder.wait(30) != 0:
    fail("the program ended with status %d" % feeder.returncode)
if "boardfeed_running{" not in open(health).read() or 'state="stopped"' not in open(health).read():
    fail("the health file does not say the board stopped")
shutil.rmtree(home, ignore_errors=True)
