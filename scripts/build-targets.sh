#!/usr/bin/env bash
# Builds the named targets of a configured build folder and nothing else, in a few lines of
# progress instead of one line per file: the whole output goes to <build>/last-build.log, and
# only on a failure is its end shown.
set -euo pipefail
build_dir=$1
jobs=$2
shift 2
log="$build_dir/last-build.log"
echo "Building $* in $build_dir (the whole output: $log)"
set +e
cmake --build "$build_dir" -j "$jobs" --target "$@" -- --no-print-directory 2>&1 | tee "$log" |
  awk 'match($0, /^\[ *[0-9]+%\]/) {
         percent = substr($0, RSTART + 1, RLENGTH - 3) + 0
         if (percent >= next_step) { printf "  %d %%\n", percent; next_step = percent - percent % 25 + 25 }
       }'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "The build failed; its last lines:"
  tail -n 40 "$log"
  exit "$status"
fi
echo "  built"
