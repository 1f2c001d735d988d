#!/usr/bin/env bash
# Writes the small drawings the skins use for arrows and check marks,
# data/skins/marks/SHAPE-RRGGBB.svg, one for every such name the style sheets
# in data/skins/ mention, and removes those no sheet mentions any more. Run it
# after giving a skin a mark in a new colour; the files are committed.
#
# Shapes (drawn on a 12x12 grid, scaled to the size the sheet gives):
#   up, down, left, right   a filled arrowhead
#   check                   a check mark
#   partial                 the bar of a partly checked box
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$ROOT/data/skins/marks"
mkdir -p "$OUT"

shape() {
    local fill="#$2"
    case "$1" in
    down) echo "<path d=\"M1 4h10L6 9.5z\" fill=\"$fill\"/>" ;;
    up) echo "<path d=\"M1 8h10L6 2.5z\" fill=\"$fill\"/>" ;;
    left) echo "<path d=\"M8 1v10L2.5 6z\" fill=\"$fill\"/>" ;;
    right) echo "<path d=\"M4 1v10L9.5 6z\" fill=\"$fill\"/>" ;;
    check) echo "<path d=\"M2.2 6.4l2.6 2.7 5-6.2\" fill=\"none\" stroke=\"$fill\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>" ;;
    partial) echo "<rect x=\"2.5\" y=\"5\" width=\"7\" height=\"2\" rx=\"1\" fill=\"$fill\"/>" ;;
    *)
        echo "unknown mark shape: $1" >&2
        exit 1
        ;;
    esac
}

wanted=$(grep -ohE 'marks/[a-z]+-[0-9a-f]{6}\.svg' "$ROOT"/data/skins/*.qss | sort -u)
for name in $wanted; do
    base=${name#marks/}
    base=${base%.svg}
    printf '<svg xmlns="http://www.w3.org/2000/svg" width="12" height="12" viewBox="0 0 12 12">%s</svg>\n' \
        "$(shape "${base%-*}" "${base##*-}")" >"$OUT/$base.svg"
done
for file in "$OUT"/*.svg; do
    [ -e "$file" ] || continue
    grep -qx "marks/$(basename "$file")" <<<"$wanted" || rm "$file"
done
