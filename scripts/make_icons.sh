#!/usr/bin/env bash
# Renders the program's icon (data/icons/tamsel-vexo-player.svg) into the
# hicolor PNG sizes that are committed under data/icons/hicolor/. Run it after
# changing the drawing; the build only installs the committed files, so
# building needs no SVG renderer. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
SVG="$ROOT/data/icons/tamsel-vexo-player.svg"
for size in 16 22 24 32 48 64 128 256; do
    out="$ROOT/data/icons/hicolor/${size}x${size}/apps"
    mkdir -p "$out"
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio \
        --output "$out/tamsel-vexo-player.png" "$SVG"
done
