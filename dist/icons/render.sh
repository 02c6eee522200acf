#!/usr/bin/env bash
# Renders the committed PNG sizes of each scalable icon (needs rsvg-convert, Debian's
# librsvg2-bin). Run it after changing an SVG; the build itself only copies the PNGs.
set -euo pipefail
cd "$(dirname "$0")"
for svg in *.svg; do
  name=${svg%.svg}
  for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" -o "${size}x${size}/$name.png" "$svg"
  done
done
