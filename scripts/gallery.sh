#!/usr/bin/env bash
# Renders the gallery of every window into docs/screenshots/, or the folder given: each picture at
# 1× as NAME.png and at 2× (QT_SCALE_FACTOR=2) as NAME@2x.png, photographed with its window frame
# under a throwaway Xvfb with openbox, whose title bars are doubled too at 2×; then the main and
# results windows at 1× as metacity frames them, with a title bar thicker than the design's, as
# NAME-metacity.png.
#   scripts/gallery.sh [FOLDER]
# Needs the Debian packages xvfb, openbox and metacity. LUMIVEX_BUILD_DIR names the build tree (build),
# which is configured and built as far as the gallery program needs, unless LUMIVEX_GALLERY_PROGRAM
# names a built gallery program. LUMIVEX_GALLERY_DISPLAY is an X display number to use; otherwise
# the first free one is taken.
set -euo pipefail

out=$(realpath -m "${1:-$(dirname "$0")/../docs/screenshots}")
[[ -z ${LUMIVEX_GALLERY_PROGRAM:-} ]] || LUMIVEX_GALLERY_PROGRAM=$(realpath "$LUMIVEX_GALLERY_PROGRAM")
cd "$(dirname "$0")/.."
build=${LUMIVEX_BUILD_DIR:-build}

for tool in Xvfb openbox metacity xprop; do
    command -v "$tool" >/dev/null ||
        { echo "$0: $tool is missing (Debian: xvfb, openbox, metacity, x11-utils)" >&2; exit 1; }
done
source scripts/xserver.sh
gallery=${LUMIVEX_GALLERY_PROGRAM:-}
if [[ -z $gallery ]]; then
    [[ -f $build/CMakeCache.txt ]] || cmake --preset default -B "$build"
    cmake --build "$build" --target lumivex_gallery
    gallery=$build/tools/lumivex_gallery
fi

source scripts/common.sh
scratch=$(mktemp -d)
end_children_on_exit rm -rf "$scratch"

# shoot SCALE SUFFIX SCREEN
shoot() {
    local scale=$1 suffix=$2 screen=$3
    local run=$scratch/$scale
    mkdir -p "$run"
    chmod 700 "$run"

    local size=$((8 * scale))
    sed "/<font place=\"\(Active\|Inactive\)Window\">/,/<\/font>/ s|<size>[0-9]*</size>|<size>$size</size>|" \
        /etc/xdg/openbox/rc.xml >"$run/rc.xml"
    XDG_RUNTIME_DIR=$run xserver_start --screen "$screen" --wm-config "$run/rc.xml" \
        ${LUMIVEX_GALLERY_DISPLAY:+--displays "$LUMIVEX_GALLERY_DISPLAY-$LUMIVEX_GALLERY_DISPLAY"} \
        -- -wr 2>"$run/xserver.log"
    children+=("$xserver_pid")
    local display=$xserver_display

    env -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" XDG_RUNTIME_DIR="$run" \
        "$gallery" "$out" "$suffix"
    end_children
}

# shoot_metacity NAME...: the pictures named, at 1×, under metacity with its own default settings
# (none of the machine's dconf) and no compositor.
shoot_metacity() {
    local run=$scratch/metacity
    mkdir -p "$run/config"
    chmod 700 "$run"
    XDG_RUNTIME_DIR=$run xserver_start --screen 1024x768x24 \
        ${LUMIVEX_GALLERY_DISPLAY:+--displays "$LUMIVEX_GALLERY_DISPLAY-$LUMIVEX_GALLERY_DISPLAY"} \
        -- -wr 2>"$run/xserver.log"
    children+=("$xserver_pid")
    local display=$xserver_display
    DISPLAY=$display XDG_RUNTIME_DIR=$run XDG_CONFIG_HOME=$run/config GSETTINGS_BACKEND=memory \
        metacity --sm-disable --compositor=none 2>"$run/metacity.log" &
    children+=("$!")
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.05
    done
    env -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 XDG_RUNTIME_DIR="$run" \
        "$gallery" "$out" -metacity "$@"
    end_children
}

shoot 1 "" 1024x768x24
shoot 2 "@2x" 1600x1200x24
shoot_metacity main-window results-high
