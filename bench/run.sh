#!/usr/bin/env bash
# Measures Lumivex beside two floors, each under its own Xvfb: a bare Qt window of the main
# window's size, and the same window with one line of text (the floor of any window that draws
# text). Start-up, CPU and instructions to painted, peak memory, idle cost, the first showing of
# the windows that lay out their text late, the response of the real windows (also with the Orca
# screen reader listening, where it is installed), and the core alone.
# Prints every figure as the median of its runs with min and max, and the ratios Lumivex / text
# floor and Lumivex / bare window.
#
#   bench/run.sh [--quick] [--no-build] [--build-dir DIR] [--runs N] [--idle SECONDS]
#                [--trials N] [--pairs N] [--shows N] [--callgrind N] [--record FILE]
#
# Builds in Release into build-bench/ (or DIR) unless --no-build. --quick uses tiny counts only to
# show that every part still runs. --pairs runs that many pairs of idle runs side by side; with the
# default 4 a full run takes about 20 minutes, 5 of them the response harnesses. --shows is the
# number of fresh programs for each window's first showing (100), --callgrind the runs of each
# program under callgrind (3; 0 leaves it out, as --quick does). --record writes the figures, with
# this command, the commit and the machine, into FILE's section "benchmark" (docs/figures.md, the
# one home of the project's measured figures). Needs Xvfb; the figures come from
# /proc, from the X server, from valgrind and from Google Benchmark.
# LUMIVEX_BENCH_DISPLAYS="FIRST-LAST" restricts the X displays used; otherwise each Xvfb takes the
# first free one. Either way the server binds its display itself (scripts/xserver.sh), so two
# copies of this script never share one. The script fails only when a part cannot run, never on
# a figure.
set -euo pipefail

cd "$(dirname "$0")/.."
build=build-bench
do_build=1
runs=20
idle=120
trials=500
pairs=4
shows=100
callgrind_runs=3
peak_at=10
core_min_time=0.2
core_trials=1000000
record=
arguments=("$@")
while (($#)); do
    case $1 in
    --quick)
        runs=3 idle=2 trials=6 pairs=2 peak_at=2 core_min_time=0.01 core_trials=20000 shows=2
        callgrind_runs=0
        ;;
    --no-build) do_build=0 ;;
    --build-dir) build=$2 && shift ;;
    --runs) runs=$2 && shift ;;
    --idle) idle=$2 && shift ;;
    --trials) trials=$2 && shift ;;
    --pairs) pairs=$2 && shift ;;
    --shows) shows=$2 && shift ;;
    --callgrind) callgrind_runs=$2 && shift ;;
    --record) record=$(realpath -m "$2") && shift ;;
    *) echo "usage: $0 [--quick] [--no-build] [--build-dir DIR] [--runs N] [--idle S]" \
        "[--trials N] [--pairs N] [--shows N] [--callgrind N] [--record FILE]" >&2 && exit 2 ;;
    esac
    shift
done
# The idle window opens two seconds after the start; the peak is read inside it.
((idle >= 2)) || idle=2
((peak_at >= 2)) || peak_at=2
((peak_at <= idle + 2)) || peak_at=$((idle + 2))

command -v Xvfb >/dev/null || { echo "$0: Xvfb is missing (Debian: xvfb)" >&2 && exit 77; }
if ((do_build)); then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVEX_TESTS=OFF >/dev/null
    cmake --build "$build" --target lumivex bench_bare_window bench_text_window bench_first_frame \
        bench_first_show bench_response bench_core
fi
lumivex=$build/lumivex
bare=$build/bench/bench_bare_window
text=$build/bench/bench_text_window
first_show=$build/bench/bench_first_show
first_frame=$build/bench/bench_first_frame
response=$build/bench/bench_response
core=$build/bench/bench_core
# A tree built without Xlib has no start-up watcher; on a tree given to it, the run is skipped.
for p in "$lumivex" "$bare" "$text" "$first_frame" "$first_show" "$response"; do
    [[ -x $p ]] || { echo "$0: $p is not built" >&2 && exit $((do_build ? 1 : 77)); }
done

scratch=$(mktemp -d)
chmod 700 "$scratch"
source scripts/common.sh
end_children_on_exit rm -rf "$scratch"

# The screen each program sees: no window manager, so the bare window and the main window lie
# where their programs put them.
source scripts/xserver.sh
# xserver: starts an X server and sets $display to it.
xserver() {
    xserver_start ${LUMIVEX_BENCH_DISPLAYS:+--displays "$LUMIVEX_BENCH_DISPLAYS"} -- -wr \
        2>>"$scratch/xvfb.log" || exit 1
    children+=("$xserver_pid")
    display=$xserver_display
}

# on DISPLAY COMMAND...: becomes the program on that screen, with a runtime folder of its own.
# Only in a subshell, so that a background job's pid is the program's.
on() {
    local d=$1 && shift
    mkdir -p -m 700 "$scratch/run$d"
    exec env DISPLAY="$d" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$scratch/run$d" "$@"
}

# stats FILE: "median min max count" of the numbers in FILE, one a line.
stats() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        print m, v[1], v[NR], NR }'
}
# percentiles FILE: "p50 p99 max count", nearest rank.
percentiles() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        if (NR == 0) { print "nan nan nan 0"; exit }
        a = int(NR * 0.50 + 0.999999); b = int(NR * 0.99 + 0.999999)
        print v[a], v[b], v[NR], NR }'
}
# row TITLE FILE TARGET: one figure of the three programs and Lumivex's ratios to both floors;
# FILE names the figure's files FILE.l (Lumivex), FILE.t (text floor) and FILE.b (bare window).
row() {
    local l t b
    read -r -a l <<<"$(stats "$2.l")"
    read -r -a t <<<"$(stats "$2.t")"
    read -r -a b <<<"$(stats "$2.b")"
    awk -v title="$1" -v target="$3" -v n="${l[3]}" \
        -v lm="${l[0]}" -v ll="${l[1]}" -v lh="${l[2]}" \
        -v tm="${t[0]}" -v tl="${t[1]}" -v th="${t[2]}" \
        -v bm="${b[0]}" -v bl="${b[1]}" -v bh="${b[2]}" 'BEGIN {
        rt = tm > 0 ? sprintf("%.2f", lm / tm) : "-"
        rb = bm > 0 ? sprintf("%.2f", lm / bm) : "-"
        printf "%-34s %s  %s  %s  %5s  %5s  n=%d  %s\n", title, cell(lm, ll, lh),
            cell(tm, tl, th), cell(bm, bl, bh), rt, rb, n, target }
        # Instruction counts in millions.
        function cell(m, lo, hi) {
            if (m >= 1e6)
                return sprintf("%-25s", sprintf("%.1f M (%.1f-%.1f)", m / 1e6, lo / 1e6, hi / 1e6))
            return sprintf("%-25s", sprintf("%.1f (%.1f-%.1f)", m, lo, hi)) }'
}

echo "Lumivex beside the text floor and the bare window: $runs runs, ${idle} s idle," \
    "$trials response trials, $shows first showings, $callgrind_runs callgrind runs"
qt_dir=$(sed -n 's/^Qt6Core_DIR:PATH=//p' "$build/CMakeCache.txt")
qt=$(cat "$qt_dir"/Qt6CoreConfigVersion*.cmake 2>/dev/null |
    sed -n 's/^set(PACKAGE_VERSION "\([0-9.]*\)")/\1/p')
echo "machine: $(nproc) CPUs, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo)," \
    "Qt ${qt:-unknown}"
started=$SECONDS

# --- Start-up: from the fork to the main window mapped and its probe pixels painted. ---------
# The probes lie on the covered card, the black target and the window's own background; the
# floors' on their background at three corners (the text floor paints its line in the same pass).
lumivex_probes=(--probe 280,250,c0c0c0 --probe 560,260,000000 --probe 210,200,fffbf0)
bare_probes=(--probe 300,200,efefef --probe 670,420,efefef --probe 200,110,efefef)
xserver
startup_display=$display
# startup WHO PROBES... -- PROGRAM: one start, appended to map.WHO, paint.WHO and cpu.WHO.
startup() {
    local who=$1 && shift
    local m
    read -r -a m <<<"$(on "$startup_display" "$first_frame" "$@")"
    echo "${m[0]}" >>"$scratch/map.$who"
    echo "${m[1]}" >>"$scratch/paint.$who"
    echo "${m[2]}" >>"$scratch/cpu.$who"
}
for ((i = 0; i <= runs; i++)); do
    startup l "${lumivex_probes[@]}" -- "$lumivex"
    startup t "${bare_probes[@]}" -- "$text"
    startup b "${bare_probes[@]}" -- "$bare"
    # The first round only warms the caches and is not counted.
    if ((i == 0)); then
        rm -f "$scratch"/map.? "$scratch"/paint.? "$scratch"/cpu.?
    fi
done

# --- Instructions to painted, under callgrind: the figure that a busy machine does not move. ---
# Each run ends when the probes show; the count is the program's own process (libdbus may fork
# a helper, whose file carries the parent's count up to the fork).
for who in l t b; do : >"$scratch/instructions.$who"; done
if ((callgrind_runs > 0)) && command -v valgrind >/dev/null &&
    ! grep -q '^LUMIVEX_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
    for ((i = 0; i < callgrind_runs; i++)); do
        for who in l t b; do
            case $who in
            l) program=$lumivex probes=("${lumivex_probes[@]}") ;;
            t) program=$text probes=("${bare_probes[@]}") ;;
            b) program=$bare probes=("${bare_probes[@]}") ;;
            esac
            out=$scratch/callgrind.$who.$i
            mkdir -p "$out"
            (on "$startup_display" "$first_frame" --timeout 120 "${probes[@]}" -- valgrind \
                --tool=callgrind --callgrind-out-file="$out/out.%p" "$program") >/dev/null \
                2>>"$scratch/callgrind.log"
            sed -n 's/^summary: //p' "$out"/out.* | sort -g | tail -1 >>"$scratch/instructions.$who"
        done
    done
fi

# --- First showing of the windows that lay out their text late: click to painted. ------------
for window in about keys results; do
    : >"$scratch/show.$window"
    for ((i = 0; i < shows; i++)); do
        on "$startup_display" "$first_show" "$window" | awk '{ print $NF }' \
            >>"$scratch/show.$window"
    done
done

# --- Peak memory and idle cost: pairs of runs side by side, each on its own X server. --------
# counters PID: "nanoseconds on the CPU, voluntary context switches" summed over its threads.
counters() {
    local ns=0 switches=0 t a v
    for t in /proc/"$1"/task/*; do
        read -r a _ <"$t/schedstat"
        v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status")
        ns=$((ns + a)) switches=$((switches + v))
    done
    echo "$ns $switches"
}
# idle_run DISPLAY PROGRAM OUT: peak resident memory (KiB) over start-up and peak_at seconds,
# then CPU milliseconds and wake-ups over `idle` seconds from two seconds after the start.
idle_run() {
    on "$1" "$2" >/dev/null 2>&1 &
    local pid=$! c0 c1 hwm
    sleep 2
    read -r -a c0 <<<"$(counters $pid)"
    sleep $((peak_at - 2))
    hwm=$(awk '/^VmHWM/ { print $2 }' /proc/$pid/status)
    sleep $((idle - (peak_at - 2)))
    read -r -a c1 <<<"$(counters $pid)"
    kill $pid && wait $pid 2>/dev/null || true
    echo "$hwm $(((c1[0] - c0[0]) / 1000))e-3 $((c1[1] - c0[1]))" >"$3"
}
# Each "pair" is the three programs side by side.
slots=()
for ((p = 0; p < pairs && p < runs; p++)); do
    for who in l t b; do
        xserver && slots+=("$display")
    done
done
for ((i = 0; i < runs; i += pairs)); do
    round=()
    for ((p = 0; p < pairs && i + p < runs; p++)); do
        idle_run "${slots[3 * p]}" "$lumivex" "$scratch/idle.l.$((i + p))" &
        round+=($!)
        idle_run "${slots[3 * p + 1]}" "$text" "$scratch/idle.t.$((i + p))" &
        round+=($!)
        idle_run "${slots[3 * p + 2]}" "$bare" "$scratch/idle.b.$((i + p))" &
        round+=($!)
    done
    children+=("${round[@]}")
    wait "${round[@]}"
done
for who in l t b; do
    for ((k = 1; k <= 3; k++)); do
        cat "$scratch"/idle.$who.* | awk -v k=$k '{ print $k }' >"$scratch/idle$k.$who"
    done
done

# --- Response: one harness per delay setting, side by side, after the idle runs: their
# start-ups would otherwise show in the harnesses' slowest trials. -----------------------------
response_pids=()
for delay in on off; do
    xserver
    on "$display" "$response" --trials "$trials" --delay "$delay" >"$scratch/response.$delay" \
        2>"$scratch/response.$delay.err" &
    response_pids+=($!)
    children+=($!)
done
# The same with a screen reader listening: the accessibility bus up, Orca taking in every word
# the program says, on a desktop with a window manager so that the window is active as for a
# user. Left out where Orca or the bus is not installed.
orca_response=0
if command -v orca >/dev/null && command -v dbus-run-session >/dev/null &&
    [[ -x /usr/libexec/at-spi-bus-launcher ]]; then
    orca_response=1
    xserver_start ${LUMIVEX_BENCH_DISPLAYS:+--displays "$LUMIVEX_BENCH_DISPLAYS"} \
        --window-manager -- -wr 2>>"$scratch/xvfb.log" || exit 1
    children+=("$xserver_pid")
    mkdir -p -m 700 "$scratch/run-orca"
    env XDG_RUNTIME_DIR="$scratch/run-orca" QT_QPA_PLATFORM=xcb dbus-run-session -- \
        bench/orca_session.sh "$xserver_display" "$scratch/orca.log" \
        "$response" --trials "$trials" --delay on >"$scratch/response.orca" \
        2>"$scratch/response.orca.err" &
    response_pids+=($!)
    children+=($!)
fi
for pid in "${response_pids[@]}"; do
    if ! wait "$pid"; then
        cat "$scratch"/response.*.err >&2
        echo "$0: the response harness failed" >&2
        exit 1
    fi
done

# report: every figure, as printed and as recorded.
report() {
printf '%-34s %-25s  %-25s  %-25s  %5s  %5s\n' "figure: median (min-max)" "Lumivex" "text floor" \
    "bare window" "/text" "/bare"
row "start-up to mapped, ms" "$scratch/map" "-"
row "start-up to painted, ms" "$scratch/paint" "<= 1.15 x text"
row "CPU to painted, ms" "$scratch/cpu" "<= 1.15 x text"
if [[ -s $scratch/instructions.l ]]; then
    row "instructions to painted" "$scratch/instructions" "(callgrind)"
fi
row "peak RSS, start-up + ${peak_at} s, KiB" "$scratch/idle1" "<= 1.10 x text"
row "idle CPU time over ${idle} s, ms" "$scratch/idle2" "bare + the quote timer's ticks"
row "idle wake-ups over ${idle} s" "$scratch/idle3" "bare + the quote timer's ticks"

# Neither floor has windows to open, cards to show or a core: these figures are Lumivex's alone,
# against fixed targets.
echo
printf '%-36s %9s %9s %9s %6s\n' "first showing, click to painted, ms" p50 p99 max n
for window in about keys results; do
    read -r -a p <<<"$(percentiles "$scratch/show.$window")"
    printf '%-36s %9.2f %9.2f %9.2f %6d  p99 < 16.7\n' "$window window" "${p[0]}" "${p[1]}" \
        "${p[2]}" "${p[3]}"
done

echo
printf '%-36s %9s %9s %9s %6s\n' "response, ms" p50 p99 max n
runs_of_response=(on off)
((orca_response)) && runs_of_response+=(orca)
for delay in "${runs_of_response[@]}"; do
    out=$scratch/response.$delay
    label="delay $delay"
    [[ $delay == orca ]] && label="delay on, Orca listening"
    for what in "response key" "response click" "response" "cover" "cover-second"; do
        grep "^$what " "$out" | awk '{ print $NF }' >"$scratch/samples" || true
        [[ -s $scratch/samples ]] || continue
        read -r -a p <<<"$(percentiles "$scratch/samples")"
        case $what in
        "response key") title="key to card painted" target="" ;;
        "response click") title="click to card painted" target="" ;;
        response) title="input to card painted" target="p99 <= 5" ;;
        cover) title="reveal to cover" target="p99 within 500 +- 10" ;;
        cover-second) title="second card's reveal to cover" target="" ;;
        esac
        printf '%-36s %9.2f %9.2f %9.2f %6d  %s\n' "$label: $title" \
            "${p[0]}" "${p[1]}" "${p[2]}" "${p[3]}" "$target"
    done
done

if ((orca_response)); then
    # What Orca took in and would have spoken: one line for each card, or the run measured
    # nothing of what listening costs.
    spoken=$(grep -cE "SPEECH OUTPUT: '(Белая|Чёрная)\. (Не у|У)гадали\." "$scratch/orca.log" ||
        true)
    printf '%-36s %s of %s cards\n' "Orca spoke the card's words for" "$spoken" "$trials"
fi

echo
if [[ -x $core ]]; then
    # One core, pinned where taskset is at hand; each repetition is one run.
    pin=()
    command -v taskset >/dev/null && pin=(taskset -c "$(($(nproc) - 1))")
    # Two runs: Google Benchmark's CSV needs the same counters in every row.
    "${pin[@]}" "$core" --benchmark_filter='Trials|Tests100' --benchmark_repetitions="$runs" \
        --benchmark_min_time="$core_min_time" --benchmark_format=csv \
        >"$scratch/core.csv" 2>/dev/null
    "${pin[@]}" "$core" --core-trials="$core_trials" --benchmark_filter=Memory \
        --benchmark_repetitions="$runs" --benchmark_format=csv >>"$scratch/core.csv" 2>/dev/null
    printf '%-36s %s\n' "core, Google Benchmark" "median (min-max) over $runs repetitions"
    for bench in Trials/delay:1 Trials/delay:0 Tests100; do
        grep "^\"$bench\"," "$scratch/core.csv" | awk -F, '{ print $7 / 1e6 }' >"$scratch/samples"
        read -r -a s <<<"$(stats "$scratch/samples")"
        printf '%-36s %.2f (%.2f-%.2f) M/s  target >= 10 M/s\n' "trials/s, $bench" \
            "${s[0]}" "${s[1]}" "${s[2]}"
    done
    # The counters follow the standard columns: heap growth, resident growth, resident, trials.
    memory() {
        grep '^"Memory/iterations:1",' "$scratch/core.csv" | awk -F, -v k="$1" '{ print $k }'
    }
    memory 11 >"$scratch/heap"
    memory 12 >"$scratch/rss"
    memory 13 >"$scratch/resident"
    read -r -a h <<<"$(stats "$scratch/heap")"
    read -r -a r <<<"$(stats "$scratch/rss")"
    read -r -a m <<<"$(stats "$scratch/resident")"
    printf '%-36s %s KiB resident; growth %s KiB (max %s), heap %s B (max %s)  target flat\n' \
        "memory after $core_trials trials" "${m[0]}" "${r[0]}" "${r[2]}" "${h[0]}" "${h[2]}"
else
    echo "core: bench_core is not built (Google Benchmark missing: Debian libbenchmark-dev)"
fi
echo
echo "took $((SECONDS - started)) s"
}

echo
report | tee "$scratch/report"
if [[ -n $record ]]; then
    machine="Machine: $(nproc) CPUs, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo),"
    machine+=" $(awk '/MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo),"
    machine+=" Qt ${qt:-unknown}, $(c++ --version 2>/dev/null | head -1)."
    record_figures "$record" benchmark Benchmark "bench/run.sh${arguments[*]:+ ${arguments[*]}}" \
        "$machine" "$scratch/report"
fi
