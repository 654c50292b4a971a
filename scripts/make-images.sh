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
sizes=$(sed -n 's/^set(BMI_ICON_SIZES \(.*\))$/\1/p' resources/icons/sizes.cmake)
for size in $sizes; do
  mkdir -p "resources/icons/$size"
  render bmicalc.svg "$size" "$size" "resources/icons/$size/bmicalc.png"
done
echo "Rendered the PNGs under $src and resources/icons."
