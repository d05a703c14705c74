#!/usr/bin/env bash
# Regenerates every icon file from emblem.svg. Needs rsvg-convert
# (librsvg2-bin), png2icns (icnsutils) and ImageMagick's convert.
set -euo pipefail
cd "$(dirname "$0")"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() {  # render <size> <output>
    rsvg-convert --width "$1" --height "$1" --keep-aspect-ratio emblem.svg --output "$2"
}

# The files the packaging settings name.
render 32 32x32.png
render 128 128x128.png
render 256 128x128@2x.png

# macOS icon set: png2icns picks each image's slot by its size.
for size in 16 32 128 256 512 1024; do render "$size" "$work/icns-$size.png"; done
png2icns icon.icns "$work"/icns-{16,32,128,256,512,1024}.png >/dev/null

# Windows icon: the usual sizes in one file, without time stamps so that
# a rerun gives the same bytes.
for size in 16 24 32 48 64 256; do render "$size" "$work/ico-$size.png"; done
convert "$work"/ico-{16,24,32,48,64,256}.png -define png:exclude-chunks=date,time icon.ico

echo "icons regenerated in $(pwd)"
