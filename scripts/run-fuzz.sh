#!/usr/bin/env bash
# Runs every fuzz target of the build folder for the given number of seconds, each from its seed
# corpus in fuzz/corpus/<name>; the inputs it finds go to a corpus of the build folder, and an
# input that makes a target fail is kept there and ends the run with a failure.
# Usage: run-fuzz.sh <build folder> <seconds per target>
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
source=$(cd "$(dirname "$0")/.." && pwd)

targets=("$build"/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in $build/fuzz" >&2; exit 1; }

for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  found="$build/fuzz-corpus/$name"
  failures="$build/fuzz-failures/$name"
  mkdir -p "$found" "$failures"
  echo "Fuzzing $name for $seconds s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$failures/" "$found" "$source/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1; then
    tail -n 60 "$build/fuzz-$name.log" >&2
    echo "fuzz target $name failed; the input is in $failures" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "$build/fuzz-$name.log" || true
done
