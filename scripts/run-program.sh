#!/usr/bin/env bash
# Starts one of the suite's programs from the build folder, saying plainly what is missing.
set -euo pipefail
build_dir=$1
program=$2
binary="$build_dir/$program/$program"
[ -x "$binary" ] || binary="$build_dir/${program,,}/$program"

if [ ! -x "$binary" ]; then
  echo "$program is not built yet: this checkout does not contain it."
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display to show $program on."
  echo "Run it under a virtual display instead:  xvfb-run -a make ${3:-run}"
  exit 1
fi
exec "$binary"
