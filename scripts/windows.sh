#!/usr/bin/env bash
# Builds Lumivex for 64-bit Windows on Debian 12: a portable zip and an NSIS installer in
# build-windows/. Installs the Debian packages it lacks, takes the Qt source from Debian's own
# archive, and builds a static Qt for Windows once into a cache outside the clone
# (LUMIVEX_CACHE, by default ~/.cache/lumivex), keyed by the Qt version and the recipe below,
# so that later runs only build Lumivex.
#
#   bash scripts/windows.sh          everything: packages, Qt, the program, the zip, the installer
#   bash scripts/windows.sh packages only the Debian packages
#   bash scripts/windows.sh qt       only the packages and the cached Qt
#   bash scripts/windows.sh test     everything, then the tests under Wine
#
# JOBS sets the parallel jobs of the builds (all cores by default).
set -euo pipefail

step=${1:-all}
if [[ ! $step =~ ^(all|packages|qt|test)$ ]]; then
    echo "usage: $0 [packages|qt|test]" >&2
    exit 2
fi

cd "$(dirname "$0")/.."
source scripts/common.sh
root=$PWD
jobs=${JOBS:-$(nproc)}
# Relative to the clone, or absolute.
out=$(realpath -m "${LUMIVEX_WINDOWS_BUILD_DIR:-build-windows}")

packages=(
    cmake ninja-build g++ qt6-base-dev  # the host build of the icon maker
    qt6-base-dev-tools                  # moc, rcc and uic for the Windows Qt (QT_HOST_PATH)
    g++-mingw-w64-x86-64-posix          # the Windows compiler, with POSIX threads for std::thread
    gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
    dpkg-dev xz-utils                   # apt-get source: unpacking and patching the Qt source
    nsis                                # makensis, for CPack's installer
    zip                                 # the portable archive
    strip-nondeterminism                # the zip's members sorted, dated and without owner
    wine wine64 wine32:i386             # the tests; the installer is a 32-bit program
    lintian                             # the Debian package's checks
    icoutils                            # wrestool and icotool: the tests read the .exe's resources
    locales                             # the tests make a Russian locale for Wine (localedef)
    xvfb openbox metacity xdotool wmctrl x11-utils imagemagick python3  # the tests' desktop
)

install_missing "${packages[@]}"
[[ $step == packages ]] && exit 0

# --- Qt for Windows, built once per Qt version and recipe -------------------------------------

qt_deb_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools) # e.g. 6.4.2+dfsg-10
qt_version=${qt_deb_version%%[+-]*}
cache=${LUMIVEX_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lumivex}
toolchain=$root/windows/mingw-w64-x86_64.cmake

# The recipe. Static and in Release, as one .exe wants it. Tablet events need the wintab
# headers, which Debian's source leaves out; OpenGL stays on, without it 6.4's Windows platform
# plugin does not compile. The program needs nothing of networking, SQL, D-Bus, printing, XML,
# Concurrent or Qt Test; the third-party libraries are Qt's bundled ones.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_zstd=OFF
    # Where Qt was built stays out of the program, so the same source gives the same .exe on any
    # machine. Relocatable, Qt keeps no install prefix (it would be a plugin folder on the user's
    # machine too) and finds its folders beside the program; the compiler's map turns the paths
    # of the cache, which __FILE__ leaves in a few of Qt's warnings, into paths inside it.
    -DFEATURE_relocatable=ON
)
qt_flags="-ffile-prefix-map=@cache@/="
key=$( {
    echo "$qt_deb_version"
    printf '%s\n' "${qt_options[@]}" "$qt_flags"
    cat "$toolchain"
    x86_64-w64-mingw32-g++-posix --version | head -1
} | sha256sum | cut -c1-12)
qt=$cache/qt-$qt_version-windows-x64-$key
qt_source=$cache/source/qt6-base-$qt_deb_version

# The Debian archive this machine installs Qt from, for its source.
add_deb_src() {
    if apt-cache showsrc qt6-base 2>/dev/null | grep -q "^Version: $qt_deb_version\$"; then
        return
    fi
    local line uri suite component keyring=""
    line=$(apt-cache policy qt6-base-dev | grep -m1 -E '^ +[0-9]+ (https?|file):')
    read -r _ uri suite_component _ <<<"$line"
    suite=${suite_component%%/*}
    component=${suite_component#*/}
    [[ -f /usr/share/keyrings/debian-archive-keyring.gpg ]] &&
        keyring=" [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]"
    echo "Adding the source of $uri $suite $component to apt's lists"
    echo "deb-src$keyring $uri $suite $component" |
        as_root tee /etc/apt/sources.list.d/lumivex-qt-source.list >/dev/null
    apt_get update
}

fetch_qt_source() {
    [[ -f $qt_source/.lumivex-unpacked ]] && return
    add_deb_src
    local tmp
    tmp=$(mktemp -d "$cache/source.XXXXXX")
    echo "Fetching the source of qtbase $qt_deb_version from Debian"
    (cd "$tmp" && apt-get -o DPkg::Lock::Timeout=900 source -q "qt6-base=$qt_deb_version")
    rm -rf "$qt_source"
    mkdir -p "${qt_source%/*}"
    mv "$tmp/qt6-base-$qt_version"* "$qt_source"
    touch "$qt_source/.lumivex-unpacked"
    rm -rf "$tmp"
}

# Prints one line in every $every of Ninja's steps and everything that is not a step.
progress() {
    awk -v every="$1" '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            split(substr($0, 2, RLENGTH - 2), n, "/")
            if (n[1] % every == 0 || n[1] == n[2]) { print "  Qt: step " n[1] " of " n[2]; fflush() }
            next
        }
        { print; fflush() }'
}

# Where Debian keeps the host Qt's CMake packages: under the multiarch folder, not lib/cmake.
host_cmake_dir() {
    dirname "$(dirname "$(dpkg -L qt6-base-dev | grep -m1 '/Qt6HostInfoConfig.cmake$')")"
}

build_qt() {
    if [[ -f $qt/.lumivex-complete ]]; then
        echo "Reusing Qt $qt_version for Windows from $qt"
        return
    fi
    echo "Building Qt $qt_version for Windows into $qt, once: about 3 minutes on 15 cores" \
        "and 12 on 2. Later runs reuse it."
    local started
    started=$(date +%s)
    fetch_qt_source
    rm -rf "$qt" "$qt.build"
    mkdir -p "$qt"
    # Qt records the toolchain file's path; a copy in the cache outlives this clone.
    cp "$toolchain" "$qt/mingw-w64-x86_64.cmake"
    cmake -S "$qt_source" -B "$qt.build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$qt/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$(host_cmake_dir)" \
        -DCMAKE_INSTALL_PREFIX="$qt" \
        -DCMAKE_C_FLAGS="${qt_flags//@cache@/$cache}" -DCMAKE_CXX_FLAGS="${qt_flags//@cache@/$cache}" \
        "${qt_options[@]}" >"$qt.configure.log" 2>&1 ||
        { tail -50 "$qt.configure.log"; exit 1; }
    cmake --build "$qt.build" -j "$jobs" | progress 250
    cmake --install "$qt.build" >/dev/null
    rm -rf "$qt.build"
    mv "$qt.configure.log" "$qt/configure.log"
    touch "$qt/.lumivex-complete"
    echo "Qt for Windows built in $((($(date +%s) - started + 30) / 60)) minutes"
}

mkdir -p "$cache"
(
    # One build at a time per cache, however many runs wait for it.
    flock 9
    build_qt
) 9>"$cache/.lock"
[[ $step == qt ]] && exit 0

# --- Lumivex for Windows --------------------------------------------------------------------

# The icon maker runs on this machine, so it is built with the host's Qt.
cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_TESTS=OFF -DLUMIVEX_BENCH=OFF >/dev/null
cmake --build "$out/host" -j "$jobs" --target lumivex_icon_sizes

# One static .exe: Qt, the C++ runtime and winpthreads all linked in, so no DLL goes beside it.
"$qt/bin/qt-cmake" -S . -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DLUMIVEX_TESTS=OFF -DLUMIVEX_BENCH=OFF \
    -DLUMIVEX_ICON_TOOL="$out/host/desktop/lumivex_icon_sizes" \
    -DCMAKE_EXE_LINKER_FLAGS=-static -DCMAKE_INSTALL_BINDIR=. \
    -DLUMIVEX_WINDOWS_PACKAGES="$out" >/dev/null
cmake --build "$out/build" -j "$jobs"
(cd "$out/build" && cpack -B "$out/packages" >/dev/null)
version=$(sed -n 's/^project(Lumivex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for f in "lumivex-$version-windows-x64.zip" "lumivex-$version-setup.exe"; do
    mv "$out/packages/$f" "$out/$f"
    echo "Wrote $out/$f"
done

if [[ $step == test ]]; then
    ctest --test-dir "$out/build/tests/windows" --output-on-failure -j "$jobs"
fi
