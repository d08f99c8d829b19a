#!/usr/bin/env bash
# Start-up of Lumivex.exe under Wine beside the benchmark's bare window built the same way
# (static, Release, the same Qt for Windows): the time from starting `wine` until its window,
# found by its title, is shown on an X server without a window manager. The Wine server
# of a prefix made for the run stays up between runs, as it does on a desktop where a Wine
# program already ran, so the figures are the program's own start-up, not Wine's boot.
#
#   bench/wine_startup.sh [RUNS] [--record FILE]        after scripts/windows.sh
#
# --record writes the figures, with this command and the commit, into FILE's section
# "wine-startup" (docs/figures.md).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
arguments=("$@")
runs=20
record=
while (($#)); do
    case $1 in
    --record) record=$(realpath -m "$2") && shift ;;
    [0-9]*) runs=$1 ;;
    *) echo "usage: $0 [RUNS] [--record FILE]" >&2 && exit 2 ;;
    esac
    shift
done
windows=${LUMIVEX_WINDOWS_BUILD_DIR:-build-windows}/build
cmake --build "$windows" --target lumivex lumivex_bare_window >/dev/null
# The main window's title carries the version the build gave it.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
end_children_on_exit cleanup
# The X server, without a window manager; LUMIVEX_BENCH_DISPLAYS="FIRST-LAST" restricts its
# display as in bench/run.sh.
source scripts/xserver.sh
xserver_start ${LUMIVEX_BENCH_DISPLAYS:+--displays "$LUMIVEX_BENCH_DISPLAYS"} 2>"$work/xserver.log" ||
    { cat "$work/xserver.log" >&2 && exit 1; }
children+=("$xserver_pid")
export DISPLAY=$xserver_display
mkdir -p "$WINEPREFIX"
wineserver -p # persistent
wine wineboot --init >/dev/null 2>&1

# As shipped: stripped.
size() {
    x86_64-w64-mingw32-strip -o "$work/stripped.exe" "$1"
    stat -c %s "$work/stripped.exe"
}

# Each run starts the program and polls the X server for its window by title; the first pair
# of runs only warms the caches.
python3 - "$runs" "$windows/Lumivex.exe" "$windows/lumivex_bare_window.exe" \
    "$(size "$windows/Lumivex.exe")" "$(size "$windows/lumivex_bare_window.exe")" \
    "$version" <<'PY' | tee "$work/figures"
import statistics, subprocess, sys, time
runs, lumivex, bare, lsize, bsize, version = sys.argv[1:]
titles = {lumivex: f"Lumivex {version}", bare: "Bare window"}

def start_up(exe):
    begun = time.monotonic()
    program = subprocess.Popen(["wine", exe], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{titles[exe]}$"],
                         capture_output=True).returncode != 0:
        if time.monotonic() - begun > 60:
            sys.exit(f"{exe} showed no window in 60 s")
    ms = (time.monotonic() - begun) * 1e3
    program.kill()
    program.wait()
    time.sleep(0.5)  # Wine's server lets the program go
    return ms

times = {lumivex: [], bare: []}
for i in range(int(runs) + 1):
    for exe in (lumivex, bare):
        t = start_up(exe)
        if i:
            times[exe].append(t)
def show(v): return f"{statistics.median(v):6.0f} ({min(v):.0f}-{max(v):.0f})"
l, b = times[lumivex], times[bare]
print(f"start-up to shown under Wine, ms   Lumivex {show(l)}   bare {show(b)}   "
      f"ratio {statistics.median(l) / statistics.median(b):.2f}  n={runs}")
print(f"stripped .exe, MB                  Lumivex {int(lsize) / 1e6:.1f}   bare {int(bsize) / 1e6:.1f}")
PY
if [[ -n $record ]]; then
    record_figures "$record" wine-startup "Start-up under Wine" \
        "bench/wine_startup.sh${arguments[*]:+ ${arguments[*]}}" \
        "$(wine --version), on $(nproc) CPUs." "$work/figures"
fi
