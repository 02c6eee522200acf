#!/bin/sh
# The real Boardfeed --start on the sample data: a second one on the same board is refused with
# the process that feeds it and exit status 1, SIGTERM ends the first with a Stop line in its
# log, and after a kill -9 of a feeder the next start feeds the board.
program=$1
sampleData=$2
home=$(mktemp -d)
quiet="$home/quiet.txt" # output nobody reads goes into a file of the test's own folder
trap 'kill -9 $feeder 2>>"$quiet"; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" WALLBOARD_DRIVES="$home/drives"
export QT_QPA_PLATFORM=offscreen
# No desktop of this machine is told anything: the session bus is a socket that is not there.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$home/no-session-bus"
log="$home/state/wallboard/boardfeed.log"
fail() { echo "$*" >&2; cat "$log" >&2; exit 1; }

# Waits up to 30 s for the log to hold the text.
waitForLog() {
    tries=0
    until grep -q "$1" "$log" 2>>"$quiet"; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "the log never said: $1"
        sleep 0.1
    done
}

"$sampleData" >>"$quiet" || fail "no sample data"
"$program" --start 2>>"$quiet" &
feeder=$!
waitForLog "Refresh: "
grep -q "Program start: Boardfeed .* - process $feeder - settings file .* - drives folder $home/drives - data source engine SQLite" "$log" ||
    fail "no start line for process $feeder"

"$program" --start 2>"$home/second.err"
[ $? = 1 ] || fail "the second feeder did not end with status 1"
grep -q "is already fed by Boardfeed process $feeder" "$home/second.err" || fail "the second feeder did not name the first"

kill -TERM $feeder
wait $feeder
grep -q "Stop: the program ends, and the run with it" "$log" || fail "SIGTERM logged no Stop"

"$program" --start 2>>"$quiet" &
feeder=$!
waitForLog "process $feeder"
kill -9 $feeder
wait $feeder
"$program" --start 2>>"$quiet" &
feeder=$!
waitForLog "process $feeder"
sleep 1
grep -A100 "process $feeder" "$log" | grep -q "Refresh: " || { sleep 3; grep -A100 "process $feeder" "$log" | grep -q "Refresh: "; } ||
    fail "the start after a kill -9 did not feed the board"
kill -TERM $feeder
wait $feeder
exit 0
