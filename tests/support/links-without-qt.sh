#!/bin/sh
# Fails when one of the given programs needs a Qt library at run time.
status=0
for program in "$@"; do
    if ldd "$program" | grep -i 'libQt'; then
        echo "$program links Qt" >&2
        status=1
    fi
done
exit $status
