#!/usr/bin/env bash
# Renders the program icon's PNG sizes from its SVG (needs rsvg-convert,
# Debian librsvg2-bin). Run after changing the SVG and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")/../data/icons"

id=org.quillmere.Quillmere
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$size"
  rsvg-convert -w "$size" -h "$size" "$id.svg" -o "$size/$id.png"
done
