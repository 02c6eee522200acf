#!/usr/bin/env bash
# Takes the README's picture: Boardfeed on the sample data in a home of its own, on a private
# virtual display, a run started and the Board Preview open beside the main window.
# Usage: scripts/take-screenshots.sh [BUILD_DIR]   (writes docs/images/boardfeed.png)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
output=docs/images/boardfeed.png
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (packages xvfb, xdotool, imagemagick)"; exit 1; }
done

home=$(mktemp -d)
cleanup() {
  kill "${boardfeed_pid:-}" "${xvfb_pid:-}" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_STATE_HOME=$home/state
export XDG_RUNTIME_DIR=$home QT_QPA_PLATFORM=xcb
unset WALLBOARD_DRIVES DBUS_SESSION_BUS_ADDRESS

# A display number that no other server holds.
display=120
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x800x24 -nolisten tcp &
xvfb_pid=$!
export DISPLAY=:$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

"$build_dir/boardfeed/sampledata/boardfeed-sample-data" >/dev/null
"$build_dir/boardfeed/windows/Boardfeed" --start --interval 5 2>/dev/null &
boardfeed_pid=$!

window_named() { # waits for a window whose title holds the text, and prints its id
  for _ in $(seq 100); do
    if id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named $1 came up" >&2
  return 1
}

main_window=$(window_named "OpenProblems")
xdotool windowmove "$main_window" 10 10
sleep 2 # the first refresh
xdotool windowactivate --sync "$main_window" 2>/dev/null || xdotool windowfocus --sync "$main_window"
xdotool key --window "$main_window" alt+p
preview=$(window_named "Board Preview")
eval "$(xdotool getwindowgeometry --shell "$main_window")"
xdotool windowmove "$preview" $((10 + WIDTH + 20)) 10
sleep 1

mkdir -p "$(dirname "$output")"
import -window root "$home/screen.png"
# Cut to the two windows, with a margin.
eval "$(xdotool getwindowgeometry --shell "$main_window")"
main_bottom=$((Y + HEIGHT))
eval "$(xdotool getwindowgeometry --shell "$preview")"
right=$((X + WIDTH + 10))
bottom=$(( (Y + HEIGHT > main_bottom ? Y + HEIGHT : main_bottom) + 10 ))
convert "$home/screen.png" -crop "${right}x${bottom}+0+0" +repage "$output"
echo "Wrote $output"
