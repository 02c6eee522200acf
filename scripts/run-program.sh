#!/usr/bin/env bash
# Starts one of the suite's programs from the build folder, saying plainly what is missing.
set -euo pipefail
build_dir=$1
program=$2
# Each program is built with its windows.
binary="$build_dir/${program,,}/windows/$program"

if [ ! -x "$binary" ]; then
  echo "$program is not built yet: this checkout does not contain it."
  exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  case $program in
    Boardfeed) target=run ;;
    *) target=run-${program,,} ;;
  esac
  echo "There is no display to show $program on: Boardfeed and RosterManager are desktop programs,"
  echo "to be started from a desktop session."
  echo "On a machine without one, start $program on a virtual display and look at it in a screenshot:"
  echo "  Xvfb :99 &  DISPLAY=:99 make $target &"
  echo "  DISPLAY=:99 import -window root $program.png"
  exit 1
fi

if [ "$program" = Boardfeed ]; then
  # Boardfeed runs on the sample activity database and the sample roster of three streams,
  # created where they are missing; files that exist are left as they are.
  sample_data="$build_dir/boardfeed/sampledata/boardfeed-sample-data"
  if [ ! -x "$sample_data" ]; then
    echo "The sample data tool is not built yet: this checkout does not contain it."
    exit 1
  fi
  "$sample_data"
  drives="${WALLBOARD_DRIVES:-${XDG_DATA_HOME:-$HOME/.local/share}/wallboard/drives}"
  echo "Boardfeed writes the flat files and the packet file Wall.pak into $drives/c"
fi
exec "$binary"
