#!/bin/sh
# The include check finds a cycle of units that no single file shows: a.cpp includes b.h, and
# b.cpp includes a.h. Without it, and for a tree without cycles, it passes.
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "$*" >&2; exit 1; }

printf '#pragma once\n' >"$tree/a.h"
printf '#pragma once\n' >"$tree/b.h"
printf '#include "a.h"\n' >"$tree/b.cpp"
printf '#include "a.h"\n#include "b.h"\n' >"$tree/a.cpp"
"$script" "$tree" >"$tree/out.txt" && fail "the unit cycle a <-> b was not found"
grep -qx 'unit include cycle: a\.\* -> b\.\* -> a\.\*' "$tree/out.txt" || fail "not named as such: $(cat "$tree/out.txt")"
grep -q '^include cycle' "$tree/out.txt" && fail "a cycle of single files was reported: $(cat "$tree/out.txt")"

printf '' >"$tree/b.cpp"
"$script" "$tree" >"$tree/out.txt" || fail "a tree without cycles failed: $(cat "$tree/out.txt")"

printf '#pragma once\n#include "b.h"\n' >"$tree/a.h"
printf '#pragma once\n#include "a.h"\n' >"$tree/b.h"
"$script" "$tree" >"$tree/out.txt" && fail "the file cycle a.h <-> b.h was not found"
grep -qx 'include cycle: a\.h -> b\.h -> a\.h' "$tree/out.txt" || fail "not named as such: $(cat "$tree/out.txt")"
exit 0
