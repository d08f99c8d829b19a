#!/usr/bin/env bash
# Builds the downloads of Lumivex so that one commit gives the same bytes in any folder and on any
# day: the Debian package, built in Release, and through scripts/windows.sh the portable zip, the
# Lumivex.exe in it and the installer. They go into build-packages/ (LUMIVEX_PACKAGES_DIR for
# elsewhere), with their SHA-256 sums in SHA256SUMS. docs/reproducible.md says what keeps them
# the same.
#
#   bash scripts/packages.sh          all four, then the commit and the sums
#   bash scripts/packages.sh linux    only the Debian package
#   bash scripts/packages.sh windows  only the zip, Lumivex.exe and the installer
#   bash scripts/packages.sh check    all four twice, from copies of the source in two folders of
#                                     their own, one after the other, compared byte for byte
#
# The files carry the time of the last commit (SOURCE_DATE_EPOCH, when it is not set already).
# JOBS sets the parallel jobs of the builds (all cores by default).
set -euo pipefail

step=${1:-all}
if [[ ! $step =~ ^(all|linux|windows|check)$ ]]; then
    echo "usage: $0 [linux|windows|check]" >&2
    exit 2
fi

cd "$(dirname "$0")/.."
source scripts/common.sh
root=$PWD
out=${LUMIVEX_PACKAGES_DIR:-build-packages}
mkdir -p "$out"
out=$(cd "$out" && pwd)
jobs=${JOBS:-$(nproc)}

# What the Debian package and the comparison need; scripts/windows.sh installs the rest.
packages=(cmake ninja-build g++ qt6-base-dev dpkg-dev file git python3)
[[ $step == check ]] && packages+=(diffoscope-minimal)
install_missing "${packages[@]}"

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
    if ! SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null); then
        echo "No git history in $root: set SOURCE_DATE_EPOCH to the commit's time" \
            "(seconds since 1970)" >&2
        exit 1
    fi
fi
export SOURCE_DATE_EPOCH

# CPack gives the staged folders and the .deb's own members the modes the umask leaves.
umask 022

linux() {
    local build=$out/linux
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DLUMIVEX_TESTS=OFF -DLUMIVEX_BENCH=OFF >/dev/null
    cmake --build "$build" -j "$jobs"
    rm -rf "$build/packages" "$out"/*.deb
    (cd "$build" && cpack -G DEB -B "$build/packages" >/dev/null)
    cp "$build"/packages/*.deb "$out/"
}

windows() {
    local build=$out/windows
    rm -f "$build"/*.zip "$build"/*-setup.exe "$out"/*.zip "$out"/*.exe
    LUMIVEX_WINDOWS_BUILD_DIR=$build JOBS=$jobs \
        bash scripts/windows.sh
    cp "$build"/*-windows-x64.zip "$build"/*-setup.exe "$out/"
    # The program alone, as the zip holds it: stripped.
    python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read("Lumivex.exe"))' \
        "$out"/*-windows-x64.zip >"$out/Lumivex.exe"
}

sums() {
    local commit changes=""
    commit=$(git -C "$root" rev-parse HEAD 2>/dev/null || echo "(no git history)")
    [[ -n $(git -C "$root" status --porcelain 2>/dev/null) ]] && changes=", with changes not committed"
    (cd "$out" && sha256sum -- *.deb *.zip Lumivex.exe *-setup.exe >SHA256SUMS)
    echo "Lumivex from commit $commit$changes, dated $(date -u -d "@$SOURCE_DATE_EPOCH" '+%F %T UTC'):"
    echo "(in $out)"
    cat "$out/SHA256SUMS"
}

# Where two builds differ: the files, the first differing bytes of each, and diffoscope's account.
compare() {
    local a=$1 b=$2 report=$3 name offset start differ=0
    for name in $( (cd "$a" && ls -- *.deb *.zip *.exe; cd "$b" && ls -- *.deb *.zip *.exe) 2>/dev/null | sort -u); do
        if [[ ! -f $a/$name || ! -f $b/$name ]]; then
            echo "$name: made in one folder only"
            differ=1
            continue
        fi
        if cmp -s "$a/$name" "$b/$name"; then
            echo "same: $name"
            continue
        fi
        differ=1
        echo "DIFFERENT: $name ($(stat -c %s "$a/$name") and $(stat -c %s "$b/$name") bytes," \
            "$(cmp -l "$a/$name" "$b/$name" 2>/dev/null | wc -l) bytes differ)"
        offset=$(cmp "$a/$name" "$b/$name" 2>&1 |
            sed -n 's/.* differ: byte \([0-9]*\),.*/\1/p; s/.*EOF on .* after byte \([0-9]*\).*/\1/p')
        offset=${offset:-1}
        start=$(((offset - 1) / 16 * 16))
        echo "  first difference at byte $offset, counting from 1; the bytes from offset $start:"
        echo "  first folder:"
        od -A d -t x1z -j "$start" -N 48 "$a/$name" | sed 's/^/    /'
        echo "  second folder:"
        od -A d -t x1z -j "$start" -N 48 "$b/$name" | sed 's/^/    /'
        if command -v diffoscope >/dev/null; then
            timeout 180 diffoscope --no-progress --text "$report/$name.diffoscope.txt" \
                --max-report-size 2000000 "$a/$name" "$b/$name" >/dev/null 2>&1 || true
            if [[ -s $report/$name.diffoscope.txt ]]; then
                echo "  diffoscope (all of it in $report/$name.diffoscope.txt):"
                head -60 "$report/$name.diffoscope.txt" | sed 's/^/    /'
            fi
        fi
    done
    return "$differ"
}

check() {
    local work=$out/check a b part side
    rm -rf "$work"
    # Two copies of what a clone of this commit holds (with any changes not yet committed), in
    # folders of different names and lengths; the second builds in another time zone and umask.
    a=$work/a/lumivex
    b=$work/second-copy-of-lumivex/source
    for side in "$a" "$b"; do
        mkdir -p "$side"
        git -C "$root" ls-files -z --cached --others --exclude-standard |
            tar -C "$root" --null --no-recursion --ignore-failed-read -T - -cf - 2>/dev/null |
            tar -C "$side" -xf -
    done
    # One after the other, so that the same package is made at different times.
    for part in linux windows; do
        for side in "$a" "$b"; do
            echo "Building the $part packages in $side"
            if ! (cd "$side" && if [[ $side == "$b" ]]; then umask 077; export TZ=IST-5:30; fi &&
                LUMIVEX_PACKAGES_DIR=build-packages bash scripts/packages.sh "$part") \
                >"$side.$part.log" 2>&1; then
                tail -40 "$side.$part.log"
                echo "The $part packages failed to build in $side; the log is $side.$part.log" >&2
                return 1
            fi
        done
    done
    if compare "$a/build-packages" "$b/build-packages" "$work"; then
        echo "The packages built in two folders are the same, byte for byte:"
        (cd "$a/build-packages" && sha256sum -- *.deb *.zip Lumivex.exe *-setup.exe)
        rm -rf "$work"
    else
        echo "The packages built in two folders differ; both builds are in $work" >&2
        return 1
    fi
}

case $step in
    all) linux && windows && sums ;;
    linux) linux ;;
    windows) windows ;;
    check) check ;;
esac
