#!/usr/bin/env sh
# Renders the program's icon (resources/Art/Icon/stonedelver.svg, made by icon.py) into the
# sizes desktops look for, as OUT/<n>x<n>/apps/NAME.png, with rsvg-convert (librsvg2-bin).
# Usage: tools/art/render-icons.sh ICON.svg OUT NAME
set -eu
svg=$1 out=$2 name=$3
for n in 16 22 24 32 48 64 128 256 512; do
  mkdir -p "$out/${n}x${n}/apps"
  rsvg-convert -w "$n" -h "$n" -o "$out/${n}x${n}/apps/$name.png" "$svg"
done
