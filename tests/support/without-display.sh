#!/bin/sh
# A program of the suite started for its window where there is no display: one line that names
# the display, exit code 2, and no abort of the window system. What needs no window (--help,
# --version) still works.
program=$1
name=$(basename "$program")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" WALLBOARD_DRIVES="$home/drives"
unset DISPLAY WAYLAND_DISPLAY
status=0

expect() { # expected exit code, text the first line of standard error begins with (or nothing), environment and arguments...
    code=$1
    start=$2
    shift 2
    env "$@" >"$home/out" 2>"$home/err"
    gotCode=$?
    if [ "$gotCode" != "$code" ] || { [ -n "$start" ] && ! head -n 1 "$home/err" | grep -q "^$start"; }; then
        echo "$name $*: exit $gotCode, expected $code; standard error:" >&2
        cat "$home/err" >&2
        status=1
    fi
}

for platform in "" xcb wayland; do
    expect 2 "$name: no display: set DISPLAY" QT_QPA_PLATFORM="$platform" "$program"
    [ "$(wc -l <"$home/err")" -eq 1 ] || { echo "$name: more than one line without a display" >&2; status=1; }
done
expect 0 "" QT_QPA_PLATFORM= "$program" --help
grep -q "^Usage: $name" "$home/out" || { echo "$name --help printed no usage" >&2; status=1; }
expect 0 "" QT_QPA_PLATFORM= "$program" --version
grep -q "^$name " "$home/out" || { echo "$name --version printed no version" >&2; status=1; }
exit $status
