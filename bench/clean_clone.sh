#!/usr/bin/env bash
# Times the test command as CI runs it: a fresh clone of the committed tree, `bash .ci/run`, and
# by default an empty cache, so that Qt for Windows is built from source beside the Linux suite.
# One run for each CPU set, one after the other: "all" runs on every core, anything else is a
# taskset list ("0,1" is the 2-core machine the test command must also fit).
#
#   bench/clean_clone.sh [--cpus "all 0,1"] [--keep-qt] [--record FILE]
#
# --keep-qt reuses the Qt for Windows in the usual cache instead. --record writes the times, with
# this command and the commit, into FILE's section "test-command" (docs/figures.md). The Debian
# packages are installed by the first run if missing, and that install is timed with it: run the
# test command once before for times without it.
set -euo pipefail

cd "$(dirname "$0")/.."
cpus=(all 0,1)
keep_qt=0
record=
arguments=("$@")
while (($#)); do
    case $1 in
    --cpus) read -r -a cpus <<<"$2" && shift ;;
    --keep-qt) keep_qt=1 ;;
    --record) record=$(realpath -m "$2") && shift ;;
    *) echo "usage: $0 [--cpus \"all 0,1\"] [--keep-qt] [--record FILE]" >&2 && exit 2 ;;
    esac
    shift
done

scratch=$(mktemp -d)
source scripts/common.sh
end_children_on_exit rm -rf "$scratch"
commit=$(git rev-parse --short HEAD)
git diff --quiet HEAD || echo "$0: uncommitted changes are not timed; the clone is of $commit" >&2

rows=$scratch/rows
: >"$rows"
for set in "${cpus[@]}"; do
    clone=$scratch/clone-${set//,/-}
    git clone --quiet --no-hardlinks . "$clone"
    pin=()
    [[ $set == all ]] || pin=(taskset -c "$set")
    cache=${LUMIVEX_CACHE:-$HOME/.cache/lumivex}
    ((keep_qt)) || cache=$scratch/cache-${set//,/-}
    log=$scratch/run-${set//,/-}.log
    echo "test command on CPUs $set, Qt for Windows $( ((keep_qt)) && echo cached || echo built); log $log"
    started=$SECONDS
    status=0
    (cd "$clone" && LUMIVEX_CACHE=$cache "${pin[@]}" bash .ci/run </dev/null >"$log" 2>&1) || status=$?
    took=$((SECONDS - started))
    if ((status)); then
        cp "$log" "${TMPDIR:-/tmp}/clean-clone-failed.log"
        echo "$0: the test command failed ($status); its log is ${TMPDIR:-/tmp}/clean-clone-failed.log" >&2
        exit 1
    fi
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | sed 's/^[0-9]*% tests passed, //' | paste -sd ';' -)
    cores=$([[ $set == all ]] && nproc || echo "$set" | tr ',' '\n' | wc -l)
    printf '| %s (%s) | %s | %d min %02d s | %s |\n' "$cores" "$set" \
        "$( ((keep_qt)) && echo cached || echo built)" $((took / 60)) $((took % 60)) "$summary" |
        tee -a "$rows"
    rm -rf "$clone"
done

if [[ -n $record ]]; then
    # The command as typed: an argument with a space, such as a list of CPU sets, in quotes.
    shown=
    for argument in "${arguments[@]}"; do
        [[ $argument == *[[:space:]]* ]] && argument="\"$argument\""
        shown+=" $argument"
    done
    {
        echo "## The test command from a clean clone"
        echo
        echo "Written by \`bench/clean_clone.sh$shown\` on" \
            "$(date -u +%Y-%m-%d) at commit $commit, on $(nproc) CPUs of" \
            "$(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo). Each run is a fresh clone" \
            "and \`bash .ci/run\`: both Linux builds and their suites, then the Windows tests under Wine."
        echo
        echo "| Cores (CPU set) | Qt for Windows | Wall time | Tests (build, build-asan, Windows) |"
        echo "|---|---|---|---|"
        cat "$rows"
    } >"$scratch/section"
    record_section "$record" test-command "$scratch/section"
    echo "recorded in $record"
fi
