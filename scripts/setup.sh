#!/usr/bin/env bash
# Sets up a Debian 12 machine for Lumivex, builds it, then starts it (run) or runs every test
# headless (test), in a normal build and again with the sanitizers. Installs only the Debian
# packages that are missing.
set -euo pipefail

mode=${1:-}
if [[ $mode != run && $mode != test ]]; then
    echo "usage: $0 run|test" >&2
    exit 2
fi

cd "$(dirname "$0")/.."
source scripts/common.sh

packages=(
    cmake ninja-build g++          # build tools
    qt6-base-dev                   # Qt 6 Widgets and Qt Test, with the xcb and offscreen platforms
    libgtest-dev                   # GoogleTest for the toolkit-free core
    fonts-dejavu-core              # DejaVu Sans stands in for Verdana and MS Sans Serif
    valgrind                       # memcheck of the whole program from start to quit
    desktop-file-utils             # desktop-file-validate: the menu entry
    appstream                      # appstreamcli validate: the AppStream metadata
    dpkg-dev                       # dpkg-shlibdeps, which CPack's Debian package needs
    file                           # tells CPack which installed files are shared objects
    lintian                        # Debian's checks of the package
    # An X server with a window manager, for the gallery and the end-to-end tests.
    xvfb                           # Xvfb, a headless X server
    openbox                        # a light window manager: frames, titles, placement, focus
    metacity                       # a second one, which keeps new windows from taking the keyboard
    # The window managers of the desktops users run, each with what it needs to run as there.
    kwin-x11                       # KDE's window manager, run as kwin_x11
    kwin-style-breeze              # KDE's Breeze decoration, without which kwin draws no frame
    mutter                         # GNOME's window manager, run in its X11 mode
    xfwm4                          # Xfce's window manager
    fluxbox                        # a light one that offers the keyboard to every new dialog
    feh                            # fluxbox sets its background through it, else it shows an error
    i3-wm                          # a tiling window manager that lays out the main windows itself
    sway                           # a Wayland compositor, headless, with its programs on XWayland
    xwayland                       # the X server that sway starts for X programs
    grim                           # screenshots of sway's output
    dbus-daemon                    # a session bus of their own for kwin, mutter and xfwm4
    xdotool                        # real key presses and mouse clicks
    wmctrl                         # closing a window as its title bar's button does
    x11-utils                      # xprop and xwininfo: titles, positions, the active window
    imagemagick                    # screenshots of the X screen, read pixel by pixel
    python3                        # runs the end-to-end tests (standard library only)
    # A headless Wayland compositor and Qt's Wayland platform, for the choice of platform.
    weston                         # weston's headless back end: a Wayland display with no screen
    qt6-wayland                    # Qt's Wayland platform plugin, as a Wayland desktop has it
    dbus-x11                       # dbus-launch, which a start with no session bus must not autolaunch
    # The program played by ear: Orca listening on the accessibility bus, in a D-Bus session of
    # the test's own; the benchmark's response with Orca listening uses them too.
    orca                           # the screen reader, whose debug log records what it says
    at-spi2-core                   # the accessibility bus (at-spi-bus-launcher) and its registry
    dbus-daemon dbus-bin           # dbus-run-session for a session of its own; dbus-send
    libbenchmark-dev               # Google Benchmark for the core's benchmark
    clang-format                   # the layout check of the C++ files
    libx11-dev libxcb1-dev         # the benchmark's harnesses; libxcb asks if an X server answers
    git                            # the packages' date, that of the last commit
    diffoscope-minimal             # where two builds of the packages differ, member by member
)

install_missing "${packages[@]}"

if [[ $mode == test ]]; then
    # The Windows build, whose first run builds Qt for Windows, goes on beside the Linux suite
    # at the lowest priority; its tests under Wine run once the Linux suite is done.
    windows=${LUMIVEX_WINDOWS_BUILD_DIR:-build-windows}
    bash scripts/windows.sh packages
    mkdir -p "$windows"
    setsid nice -n 19 bash scripts/windows.sh >"$windows/windows.log" 2>&1 &
    windows_pid=$!
    # The downloads, built twice from copies of the source in two other folders and compared
    # byte for byte, go on beside everything else; their Windows half takes the Qt built above.
    packages_dir=${LUMIVEX_PACKAGES_DIR:-build-packages}
    mkdir -p "$packages_dir"
    setsid nice -n 19 bash scripts/packages.sh check >"$packages_dir/check.log" 2>&1 &
    check_pid=$!
    trap 'kill -- -$windows_pid 2>/dev/null; kill -- -$check_pid 2>/dev/null || true' EXIT
    echo "Building for Windows in the background; its log is $windows/windows.log"
    echo "Comparing two builds of the packages in the background; the log is $packages_dir/check.log"
fi

# The builds are the CMake presets; LUMIVEX_BUILD_DIR and LUMIVEX_ASAN_BUILD_DIR put them
# elsewhere than build/ and build-asan/.
build=${LUMIVEX_BUILD_DIR:-build}
cmake --preset default -B "$build"
cmake --build "$build"

if [[ $mode == run ]]; then
    exec "$build/lumivex"
fi
# Each test runs once. The end-to-end tests drive real window managers on a machine busy with
# the other builds, and judge only once what they judge has settled: load slows them down.
ctest=(ctest --output-on-failure -j "$(nproc)")
"${ctest[@]}" --test-dir "$build"

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan=${LUMIVEX_ASAN_BUILD_DIR:-build-asan}
cmake --preset asan -B "$asan"
cmake --build "$asan"
"${ctest[@]}" --test-dir "$asan"

# Lumivex for Windows under Wine.
windows_built=0
wait "$windows_pid" || windows_built=$?
cat "$windows/windows.log"
if ((windows_built)); then
    echo "The Windows build failed" >&2
    exit "$windows_built"
fi
windows_tested=0
"${ctest[@]}" --test-dir "$windows/build/tests/windows" ||
    windows_tested=$?

# The packages of two folders, the same or where they differ.
checked=0
wait "$check_pid" || checked=$?
trap - EXIT
cat "$packages_dir/check.log"
if ((checked)); then
    echo "The packages differ between two builds of the same source, or failed to build" >&2
fi
exit $((windows_tested || checked))
