#!/bin/sh
# Three boards of one user fed at once by the real Boardfeed --board NAME --start, each from its own
# database and roster in its own drives folder: each board's flat file and packet file hold its
# own rows only, each log only its own lines, and nothing is shared. A second start of one board is
# refused without writing any file of it; a board name that could leave its folder is refused.
# --status lists the three fresh, and floor2 stale once its database breaks; then --status on
# health files written by hand, against the locks that the three hold.
program=$1
sampleData=$2
home=$(mktemp -d)
feeders=""
trap 'for f in $feeders; do kill -9 $f 2>/dev/null; done; rm -rf "$home"' EXIT
unset WALLBOARD_DRIVES
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" XDG_DATA_HOME="$home/data"
export QT_QPA_PLATFORM=offscreen
boards="lobby floor2 night"
fail() { echo "$*" >&2; for b in $boards; do tail -n 5 "$home/state/wallboard/boardfeed-$b.log" >&2; done; exit 1; }
drivesOf() { echo "$home/data/wallboard/boards/$1/drives"; }
# Each board's activities are numbered in a range of its own: 100001 and on, 200001, 300001.
digitOf() { case $1 in lobby) echo 1 ;; floor2) echo 2 ;; *) echo 3 ;; esac; }
rowsOf() { echo "; $(digitOf $1)000[0-9][0-9];"; }

# Waits up to 60 s for the file to hold the text.
waitFor() {
    tries=0
    until grep -q "$2" "$1" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 600 ] || fail "$1 never said: $2"
        sleep 0.1
    done
}

for board in $boards; do
    drives=$(drivesOf $board)
    WALLBOARD_DRIVES="$drives" "$sampleData" >/dev/null || fail "no sample data for $board"
    # A database of its own rows, and its own number of them.
    sqlite3 "$drives/c/activity.sqlite" "UPDATE activity SET activity_num = $(digitOf $board)00000 + rowid;
        DELETE FROM activity WHERE rowid NOT IN (SELECT rowid FROM activity ORDER BY rowid LIMIT $(($(digitOf $board) * 5)));" ||
        fail "cannot make the database of $board"
    printf ';The %s board\r\nC:/%s.txt\r\n' $board $board >"$drives/c/Wall.ini"
done

for board in $boards; do
    # A refresh a minute: what a board writes after its first one is the second program's.
    "$program" --board $board --start --interval 60 2>/dev/null &
    feeders="$feeders $!"
    eval "feeder_$board=$!"
done
for board in $boards; do
    waitFor "$home/state/wallboard/boardfeed-$board.log" "Refresh: "
done

for board in $boards; do
    log="$home/state/wallboard/boardfeed-$board.log"
    drives=$(drivesOf $board)
    eval "feeder=\$feeder_$board"
    grep -q "Program start: Boardfeed .* - process $feeder - settings file $home/config/wallboard/Boardfeed-$board.conf - drives folder $drives - data source engine SQLite" "$log" ||
        fail "no start line of board $board"
    [ -z "$(grep -v "^[^ ]* [a-z]* [a-z.]* \[$board\]: " "$log")" ] || fail "a line of the $board log does not name it"
    waitFor "$drives/c/Wall.pak" "$(rowsOf $board)"
    "$program" --board $board --show-packet >"$home/$board.packets" || fail "the packet file of $board is not sound"
    rows=$(grep -c "$(rowsOf $board)" "$drives/c/$board.txt")
    [ "$rows" -ge 1 ] && [ "$rows" = "$(wc -l <"$drives/c/$board.txt")" ] ||
        fail "the flat file of $board holds other rows than its own"
    [ "$rows" = "$(grep -c "$(rowsOf $board)" "$home/$board.packets")" ] &&
        [ "$rows" = "$(wc -l <"$home/$board.packets")" ] || fail "the packet file of $board holds other rows than its own"
    for other in $boards; do
        [ $other = $board ] || ! grep -q "\[$other\]" "$log" || fail "the $board log holds lines of $other"
    done
    eval "rows_$board=$rows"
done
[ "$rows_lobby" != "$rows_floor2" ] && [ "$rows_floor2" != "$rows_night" ] || fail "the boards' rows do not differ"
[ ! -e "$home/data/wallboard/drives" ] && [ ! -e "$home/state/wallboard/boardfeed.log" ] ||
    fail "a board used the files of the board without a name"

# The second feeder of a board: refused with the process of the first, before it writes anything.
sleep 1 # so that what the running ones wrote is older than the mark
touch "$home/mark"
before=$(wc -c <"$home/state/wallboard/boardfeed-lobby.log")
"$program" --board lobby --start 2>"$home/second.err"
[ $? = 1 ] || fail "the second feeder of lobby did not end with status 1"
grep -q "is already fed by Boardfeed process $feeder_lobby" "$home/second.err" || fail "the second feeder did not name the first"
[ "$(wc -c <"$home/state/wallboard/boardfeed-lobby.log")" = "$before" ] || fail "the refused feeder wrote the lobby log"
find "$home" -newer "$home/mark" -type f ! -name second.err | grep . && fail "the refused feeder wrote a file"


# Names that could leave the board's folder or split a command line.
for name in "a/b" ".." "a b" "" "../lobby" "default" "$(printf 'x%.0s' $(seq 33))"; do
    "$program" --board "$name" --start 2>"$home/name.err"
    [ $? = 2 ] || fail "--board '$name' was not refused with status 2"
    grep -q "board name" "$home/name.err" || fail "--board '$name' was refused without saying why"
done
[ ! -e "$home/data/wallboard/boards/a" ] && [ ! -e "$home/data/wallboard/boards/a b" ] || fail "a refused name made a folder"

# --status from the health files that the three running boards write themselves: all fresh.
liveStatus() {
    QT_QPA_PLATFORM= DISPLAY= WAYLAND_DISPLAY= "$program" --status >"$home/live.out" 2>"$home/live.err"
}
liveStatus || fail "--status on three fresh boards: exit $?: $(cat "$home/live.out" "$home/live.err")"
for board in $boards; do
    grep -Eq "^$board +fresh " "$home/live.out" || fail "$board is not listed fresh: $(cat "$home/live.out")"
done

# floor2 asks its database at every refresh, once a second; once that database is broken, its
# refreshes fail, and --status says so and names it.
kill -TERM $feeder_floor2
wait $feeder_floor2 2>/dev/null
mkdir -p "$home/config/wallboard"
printf '[General]\nRequeryEachRefresh=true\n' >"$home/config/wallboard/Boardfeed-floor2.conf"
"$program" --board floor2 --start --interval 1 2>/dev/null &
feeder_floor2=$!
feeders="$feeders $feeder_floor2"
tries=0
until liveStatus; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "floor2 did not come back fresh: $(cat "$home/live.out")"
    sleep 0.2
done
echo "no database" >"$(drivesOf floor2)/c/activity.sqlite"
tries=0
while liveStatus; do
    tries=$((tries + 1))
    [ $tries -le 300 ] || fail "--status kept saying every board is fresh with floor2's database broken"
    sleep 0.2
done
grep -Eq '^floor2 +stale ' "$home/live.out" || fail "floor2 is not stale: $(cat "$home/live.out")"
[ "$(cat "$home/live.err")" = "Board floor2 is stale." ] || fail "--status did not name floor2: $(cat "$home/live.err")"
for board in lobby night; do
    grep -Eq "^$board +fresh " "$home/live.out" || fail "$board is not fresh beside the broken floor2"
done

# --status from health files written by hand, against the locks of the running boards.
status="$home/status"
mkdir -p "$status/wallboard"
health() { # file board packet-file state running reason
    labels="board=\"$2\",packet_file=\"$3\""
    {
        echo "# TYPE boardfeed_running gauge"
        echo "boardfeed_running{$labels} $5"
        echo "boardfeed_rows{$labels} 42"
        echo "boardfeed_last_success_timestamp_seconds{$labels} $(($(date +%s) - 5))"
        for s in fresh stale stopped; do echo "boardfeed_state{$labels,state=\"$s\"} $([ $s = $4 ] && echo 1 || echo 0)"; done
        [ -z "$6" ] || printf '%s\n' "boardfeed_last_failure_info{$labels,reason=\"$6\"} 1"
    } >"$status/wallboard/$1"
}
health boardfeed.prom default "$(drivesOf lobby)/c/Wall.pak" fresh 1
health boardfeed-floor2.prom floor2 "$(drivesOf floor2)/c/Wall.pak" stale 1 'login \"wall\" failed:\nno route'
health boardfeed-night.prom night "$home/nobody/c/Wall.pak" fresh 1
health boardfeed-x.y.prom x.y "$(drivesOf lobby)/c/Wall.pak" stale 1 # no board's file name
runStatus() { # expected exit code, arguments...
    code=$1
    shift
    XDG_STATE_HOME="$status" QT_QPA_PLATFORM=xcb DISPLAY= WAYLAND_DISPLAY= "$program" --status "$@" \
        >"$home/status.out" 2>"$home/status.err"
    got=$?
    [ $got = "$code" ] || fail "--status $*: exit $got, expected $code: $(cat "$home/status.out" "$home/status.err")"
}
runStatus 1
[ "$(cut -d' ' -f1 "$home/status.out" | tr '\n' ' ')" = "BOARD default floor2 night " ] ||
    fail "--status did not list the three boards in order: $(cat "$home/status.out")"
grep -Eq '^default +fresh +[0-9-]+ [0-9:]+ +[0-9]+ s +42 +-$' "$home/status.out" || fail "default is not fresh: $(cat "$home/status.out")"
grep -Eq '^floor2 +stale .* login "wall" failed: no route$' "$home/status.out" || fail "floor2 is not stale: $(cat "$home/status.out")"
grep -Eq '^night +stopped ' "$home/status.out" || fail "night, whose lock nobody holds, is not stopped"
[ "$(cat "$home/status.err")" = "Board floor2 is stale.
Board night is stopped." ] || fail "--status did not name the boards that are not fresh: $(cat "$home/status.err")"
runStatus 2 --board default
health boardfeed-floor2.prom floor2 "$(drivesOf floor2)/c/Wall.pak" fresh 1
runStatus 0 --board floor2
[ "$(wc -l <"$home/status.out")" = 2 ] || fail "--status --board floor2 showed more than floor2"
health boardfeed-floor2.prom floor2 "$(drivesOf floor2)/c/Wall.pak" fresh 0
runStatus 1 --board floor2
grep -Eq '^floor2 +stopped ' "$home/status.out" || fail "a board whose file says it stopped is not stopped"
runStatus 1 --board lobby
grep -Eq '^lobby +stopped +never ' "$home/status.out" || fail "a board without a health file is not stopped"
runStatus 2 --board "a b"
runStatus 2 --start
rm "$status"/wallboard/*
runStatus 1
grep -q "No board has a health file" "$home/status.err" || fail "--status without boards said nothing"

for board in $boards; do
    eval "kill -TERM \$feeder_$board; wait \$feeder_$board"
done
feeders=""
exit 0
