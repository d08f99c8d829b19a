#!/usr/bin/env bash
# Starts a headless X server (Xvfb), and a window manager on it if asked, for the scripts and tests
# that draw on a screen of their own; stays in the foreground until it is stopped by a signal, and
# then ends both.
#
#   scripts/xserver.sh [--screen WxHxD] [--displays FIRST-LAST] [--window-manager]
#                      [--wm-config FILE] [--displayfd FD] [-- XVFB-ARGS...]
#
# Once the server takes clients (and the window manager is up), prints the display number, a
# line alone, on stdout or on the descriptor FD. The server picks its display number itself by
# binding its sockets, so two copies started at the same moment never share one: a lock file
# cannot tell them apart, since Xvfb leaves none when it picks. --displays restricts the choice
# to a range the machine sets aside; each number is tried in turn, and one that is in use only
# makes its server fail. The output of the server and the window manager goes to stderr.
#
# Sourced, it gives shell scripts `xserver_start [OPTIONS]`, which starts this script in the
# background and sets $xserver_display (":N") and $xserver_pid, the process to kill at the end.
# Needs the Debian packages xvfb, and openbox for --window-manager.

if [[ ${BASH_SOURCE[0]} != "$0" ]]; then
    _xserver_script=$(realpath "${BASH_SOURCE[0]}")
    # xserver_start [OPTIONS]: see above; fails when no server comes up.
    xserver_start() {
        local report
        report=$(mktemp)
        "$_xserver_script" "$@" >"$report" &
        xserver_pid=$!
        local tries
        for ((tries = 0; tries < 600; tries++)); do
            if [[ -s $report ]]; then
                xserver_display=:$(<"$report")
                rm -f "$report"
                return 0
            fi
            kill -0 "$xserver_pid" 2>/dev/null || break
            sleep 0.05
        done
        rm -f "$report"
        kill "$xserver_pid" 2>/dev/null || true
        echo "xserver_start: no X server came up" >&2
        return 1
    }
    return 0
fi

set -euo pipefail

screen=1024x768x24
displays=
window_manager=0
wm_config=
report_fd=1
while (($#)); do
    case $1 in
    --screen) screen=$2 && shift ;;
    --displays) displays=$2 && shift ;;
    --window-manager) window_manager=1 ;;
    --wm-config) window_manager=1 wm_config=$2 && shift ;;
    --displayfd) report_fd=$2 && shift ;;
    --) shift && break ;;
    *) echo "usage: $0 [--screen WxHxD] [--displays FIRST-LAST] [--window-manager]" \
        "[--wm-config FILE] [--displayfd FD] [-- XVFB-ARGS...]" >&2 && exit 2 ;;
    esac
    shift
done

# The report goes out on descriptor 4, which nothing started here inherits.
exec 4>&"$report_fd"
((report_fd == 1 || report_fd == 4)) || eval "exec $report_fd>&-"

command -v Xvfb >/dev/null || { echo "$0: Xvfb is missing (Debian: xvfb)" >&2 && exit 77; }
if ((window_manager)); then
    command -v openbox >/dev/null ||
        { echo "$0: openbox is missing (Debian: openbox)" >&2 && exit 77; }
fi

source "$(dirname "$0")/common.sh"
scratch=$(mktemp -d)
end_children_on_exit rm -rf "$scratch"

# If this script is killed outright, the kernel ends what it started.
orphan_guard=()
command -v setpriv >/dev/null && orphan_guard=(setpriv --pdeathsig KILL)

# serve [NUMBER]: starts Xvfb on display NUMBER, or on the first free one, and sets $number to
# the number it took; leaves it empty when that display is in use. Not in a subshell: the server
# must stay this script's child.
serve() {
    local fifo=$scratch/displayfd
    rm -f "$fifo" && mkfifo "$fifo"
    "${orphan_guard[@]}" Xvfb ${1:+":$1"} -displayfd 3 -screen 0 "$screen" -nolisten tcp \
        "${xvfb_args[@]}" 3>"$fifo" >&2 4>&- &
    server=$!
    children+=("$server")
    # Xvfb writes the number once it takes clients, and closes the pipe unwritten when it fails.
    number=
    read -r number <"$fifo" || true
    if [[ -z $number ]]; then
        wait "$server" 2>/dev/null || true
    fi
}

xvfb_args=("$@")
if [[ -n $displays ]]; then
    for ((n = ${displays%-*}; n <= ${displays#*-}; n++)); do
        serve "$n"
        [[ -z $number ]] || break
    done
    [[ -n $number ]] || { echo "$0: every display in $displays is in use" >&2 && exit 1; }
else
    serve
    [[ -n $number ]] || { echo "$0: Xvfb did not start" >&2 && exit 1; }
fi
export DISPLAY=:$number

if ((window_manager)); then
    # openbox runs its start-up command once it manages the screen.
    ready=$scratch/wm-ready
    mkfifo "$ready"
    config=()
    [[ -z $wm_config ]] || config=(--config-file "$wm_config")
    "${orphan_guard[@]}" openbox --sm-disable "${config[@]}" \
        --startup "sh -c 'echo up >$ready'" >&2 4>&- &
    children+=($!)
    read -r _ <"$ready" || { echo "$0: the window manager did not start" >&2 && exit 1; }
fi

echo "$number" >&4
exec 4>&-
# Until a signal ends this script, or the server ends by itself.
wait "$server" || true
