#!/bin/sh
# Boardfeed --show-packet on a machine without a display: the window system is never reached
# (xcb without DISPLAY would abort the program), and the exit code tells whether the packets of
# the packet file are sound (0), one is not or the file cannot be read (1), or the command line is
# wrong (2).
program=$1
drives=$(mktemp -d)
trap 'rm -rf "$drives"' EXIT
mkdir "$drives/c"
export WALLBOARD_DRIVES="$drives" QT_QPA_PLATFORM=xcb
unset DISPLAY WAYLAND_DISPLAY
status=0

expect() { # expected exit code, expected standard output, arguments...
    code=$1
    output=$2
    shift 2
    got=$("$program" "$@" 2>"$drives/err")
    gotCode=$?
    if [ "$gotCode" != "$code" ] || [ "$got" != "$output" ]; then
        echo "Boardfeed $*: exit $gotCode, expected $code; output '$got', expected '$output'" >&2
        cat "$drives/err" >&2
        status=1
    fi
}

printf '"\000\002\000\003\102\033\000\002\0041;2;3\004 17"\r\n' >"$drives/c/Wall.pak"
expect 0 '1 "1;2;3" 17 ok' --show-packet
printf '"\000\002\000\003\102\033\000\002\0041;2;3\004 18"\r\n"\000\002' >"$drives/c/other.pak"
expect 1 '1 "1;2;3" 18 checksum mismatch: the bytes give 17
2 "\x00\x02" none cut off: the file ends inside the packet' --show-packet C:/other.pak
expect 1 '' --show-packet C:/missing.pak
grep -q "C:/missing.pak cannot be read" "$drives/err" || { echo "no message for a missing file" >&2; status=1; }
expect 2 '' --show-packet a.pak b.pak
exit $status
