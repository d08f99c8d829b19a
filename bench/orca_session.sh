#!/usr/bin/env bash
# Runs a command with a screen reader listening, as a blind user runs the program: in a D-Bus
# session of its own (run it under dbus-run-session), with the accessibility bus up and Orca
# started with its speech off and its debug log on, and the command with Qt's accessibility
# bridge on. Orca ends before the command's exit status is returned, so that its log is complete.
#
#   dbus-run-session -- bench/orca_session.sh DISPLAY ORCA_LOG COMMAND...
#
# The command's output is passed through; Orca's and the bus's go to stderr. Needs the Debian
# packages orca, at-spi2-core and dbus-bin.
set -euo pipefail

display=$1 log=$2 && shift 2
export DISPLAY=$display
home=$(mktemp -d)
chmod 700 "$home"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >&2 &
pids+=($!)
# Orca refuses to start beside any other process of its name owned by the same user, in
# whatever session (it asks pgrep): this one has a bus of its own, so the answer is "none".
mkdir -p "$home/bin"
printf '#!/bin/sh\nexit 1\n' >"$home/bin/pgrep"
chmod 755 "$home/bin/pgrep"
HOME=$home PATH=$home/bin:$PATH orca --debug-file="$log" --disable=speech >&2 2>&1 &
orca=$!
pids+=($orca)

# Orca listens once it has registered for the events it speaks.
listening() {
    local address
    address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' ') || return 1
    dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null |
        grep -qi 'object:statechanged:showing'
}
for ((tries = 0; tries < 600; tries++)); do
    listening && break
    sleep 0.1
done
listening || { echo "$0: Orca did not come up" >&2 && exit 1; }

status=0
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
# Before anything else goes: Orca waits long for an application that went away under it, and
# writes its log out only as it ends.
kill "$orca" 2>/dev/null || true
for ((tries = 0; tries < 150; tries++)); do
    kill -0 "$orca" 2>/dev/null || break
    sleep 0.1
done
exit $status
