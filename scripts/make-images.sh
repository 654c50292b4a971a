#!/usr/bin/env bash
# Renders the committed PNGs from their SVG sources. Run it after editing an
# SVG under resources/images and commit the results; the build only uses the
# PNGs (and the SVG icon for the scalable theme entry).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  scripts/install-deps.sh images
fi

src=resources/images
render() { rsvg-convert --width "$2" --height "$3" "$src/$1" --output "$4"; }

render calculate.svg 113 25 "$src/calculate.png"
render calculate.svg 226 50 "$src/calculate@2x.png"
render bmicalc.svg 32 32 "$src/bmicalc.png"
render bmicalc.svg 64 64 "$src/bmicalc@2x.png"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "resources/icons/$size"
  render bmicalc.svg "$size" "$size" "resources/icons/$size/bmicalc.png"
done
echo "Rendered the PNGs under $src and resources/icons."
