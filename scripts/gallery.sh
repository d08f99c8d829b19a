#!/usr/bin/env bash
# Renders the gallery of every window into docs/screenshots/, or the folder given: each picture at
# 1× as NAME.png and at 2× (QT_SCALE_FACTOR=2) as NAME@2x.png, photographed with its window frame
# under a throwaway Xvfb with openbox, whose title bars are doubled too at 2×.
#   scripts/gallery.sh [FOLDER]
# Needs the Debian packages xvfb and openbox. LUMIVEX_BUILD_DIR names the build tree (build),
# which is configured and built as far as the gallery program needs, unless LUMIVEX_GALLERY_PROGRAM
# names a built gallery program. LUMIVEX_GALLERY_DISPLAY is an X display number to use; otherwise
# the first free one is taken.
set -euo pipefail

out=$(realpath -m "${1:-$(dirname "$0")/../docs/screenshots}")
[[ -z ${LUMIVEX_GALLERY_PROGRAM:-} ]] || LUMIVEX_GALLERY_PROGRAM=$(realpath "$LUMIVEX_GALLERY_PROGRAM")
cd "$(dirname "$0")/.."
build=${LUMIVEX_BUILD_DIR:-build}

for tool in Xvfb openbox; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (Debian: xvfb, openbox)" >&2; exit 1; }
done
gallery=${LUMIVEX_GALLERY_PROGRAM:-}
if [[ -z $gallery ]]; then
    [[ -f $build/CMakeCache.txt ]] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" --target lumivex_gallery
    gallery=$build/tools/lumivex_gallery
fi

scratch=$(mktemp -d)
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    pids=()
}
trap 'stop; rm -rf "$scratch"' EXIT

# wait_for FILE: until FILE has content, for at most ten seconds.
wait_for() {
    local tries
    for ((tries = 0; tries < 200; tries++)); do
        [[ -s $1 ]] && return 0
        sleep 0.05
    done
    echo "$0: timed out waiting for $1" >&2
    return 1
}

# shoot SCALE SUFFIX SCREEN
shoot() {
    local scale=$1 suffix=$2 screen=$3
    local run=$scratch/$scale
    mkdir -p "$run"
    chmod 700 "$run"

    # Xvfb writes its display number to the file once it takes connections.
    Xvfb ${LUMIVEX_GALLERY_DISPLAY:+":$LUMIVEX_GALLERY_DISPLAY"} -displayfd 3 -screen 0 "$screen" \
        -wr -nolisten tcp 3>"$run/display" 2>"$run/xvfb.log" &
    pids+=($!)
    wait_for "$run/display"
    local display
    display=:$(<"$run/display")

    local size=$((8 * scale))
    sed "/<font place=\"\(Active\|Inactive\)Window\">/,/<\/font>/ s|<size>[0-9]*</size>|<size>$size</size>|" \
        /etc/xdg/openbox/rc.xml >"$run/rc.xml"
    DISPLAY=$display openbox --config-file "$run/rc.xml" --startup "sh -c 'echo up >$run/wm'" \
        >"$run/openbox.log" 2>&1 &
    pids+=($!)
    wait_for "$run/wm"

    env -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR -u QT_ENABLE_HIGHDPI_SCALING \
        DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" XDG_RUNTIME_DIR="$run" \
        "$gallery" "$out" "$suffix"
    stop
}

shoot 1 "" 1024x768x24
shoot 2 "@2x" 1600x1200x24
