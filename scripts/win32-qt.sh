#!/usr/bin/env bash
# Builds the libraries the Windows build of the window program needs, from
# Debian's own sources, for x86_64-w64-mingw32 (mingw-w64, posix threads):
#   - Qt 6 (qtbase: Core, Gui, Widgets, Network with Schannel, Xml,
#     Concurrent, PrintSupport, Test) from the qt6-base source package,
#     against this system's Qt tools (moc, rcc, uic: QT_HOST_PATH=/usr);
#   - libxlsxwriter and minizip, static, with Debian's zlib for mingw-w64.
# Each is cached under ~/.cache/qqfriends/ (or $QQFRIENDS_CACHE), keyed by the
# Debian version of its source, the compiler's version and the build options,
# and built only when that cache entry is missing.
#
#   scripts/win32-qt.sh            builds what is missing; the last line
#                                  printed is the folder to put on
#                                  CMAKE_PREFIX_PATH
#   scripts/win32-qt.sh --prefix   only prints that folder (nothing is built;
#                                  exits 1 when something is missing)
#
# Needs root for apt-get (a deb-src line is added when none is there). Jobs:
# $QQFRIENDS_WIN32_QT_JOBS, else the number of cores.
set -euo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache_root=${QQFRIENDS_CACHE:-$HOME/.cache/qqfriends}
jobs=${QQFRIENDS_WIN32_QT_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

# --- the options; any change to them makes a new cache entry --------------
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_icu=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF
    -DFEATURE_openssl=OFF -DFEATURE_schannel=ON
    # Debian's tarball has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    # Qt's own copies: the DLLs then need nothing but the mingw runtime.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF
    -DFEATURE_zstd=OFF -DFEATURE_brotli=OFF
    -DBUILD_WITH_PCH=OFF
)
lib_options=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF)

only_prefix=0
[[ ${1-} == --prefix ]] && only_prefix=1

compiler_version() {
    "$triplet-g++-posix" -dumpfullversion 2>/dev/null || echo none
}
source_version() { # the Debian version of a source package, installed binary first
    local binary=$1 source=$2 version
    version=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)
    [[ -n $version ]] || version=$(apt-cache showsrc "$source" 2>/dev/null | sed -n 's/^Version: //p' | head -1)
    echo "${version:-unknown}"
}
key_of() { # name, Debian version, options...
    local name=$1 version=$2
    shift 2
    local hash
    hash=$(printf '%s\n' "$version" "$(compiler_version)" "$@" | sha256sum | cut -c1-12)
    echo "$name-${version//[^A-Za-z0-9.+-]/_}-$hash"
}

qt_version=$(source_version qt6-base-dev qt6-base)
xlsx_version=$(source_version libxlsxwriter-dev libxlsxwriter)
minizip_version=$(source_version libminizip-dev minizip)
zlib_version=$(source_version libz-mingw-w64-dev libz-mingw-w64)
qt_prefix=$cache_root/win32/$(key_of qt6-base "$qt_version" "${qt_options[@]}")
libs_prefix=$cache_root/win32/$(key_of libs "$xlsx_version $minizip_version $zlib_version" "${lib_options[@]}")

if ((only_prefix)); then
    [[ -f $qt_prefix/.complete && -f $libs_prefix/.complete ]] || exit 1
    echo "$qt_prefix;$libs_prefix"
    exit 0
fi

# --- what the build needs --------------------------------------------------
source "$source_dir/scripts/setup.sh"
qqfriends_install_packages cmake ninja-build dpkg-dev g++-mingw-w64-x86-64-posix \
    gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev qt6-base-dev qt6-base-dev-tools

# apt-get source needs deb-src entries: the same archives as the deb ones.
ensure_deb_src() {
    apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:' && return 0
    local list=/etc/apt/sources.list.d/qqfriends-deb-src.sources file
    : >"$list.new"
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ $file == "$list" ]] && continue
        grep -qx 'Types: deb' "$file" || continue
        # Only the Debian archives, not other vendors' repositories.
        grep -q 'debian' "$file" || continue
        sed 's/^Types: deb$/Types: deb-src/' "$file" >>"$list.new"
        echo >>"$list.new"
    done
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^deb \(.*debian.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/qqfriends-deb-src.list
    fi
    mv "$list.new" "$list"
    apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null
}

fetch_source() { # source package, version, into folder
    local package=$1 version=$2 into=$3
    rm -rf "$into"
    mkdir -p "$into"
    ensure_deb_src
    (cd "$into" && apt-get source -q "$package=$version" >fetch.log 2>&1) || {
        cat "$into/fetch.log" >&2
        return 1
    }
    find "$into" -mindepth 1 -maxdepth 1 -type d | head -1
}

toolchain_file() { # file [folder]: the plain mingw-w64 cross compiler, also finding
    # what is installed in the folder
    cat >"$1" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_CXX_COMPILER $triplet-g++-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet ${2-})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# --- Qt ----------------------------------------------------------------------
build_qt() {
    local work=$qt_prefix.work
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    local started
    started=$(date +%s)
    echo "Qt for Windows: building qt6-base $qt_version into $qt_prefix ($jobs jobs)"
    local src
    src=$(fetch_source qt6-base "$qt_version" "$work/src")
    toolchain_file "$work/toolchain.cmake"
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
        tail -50 "$work/configure.log" >&2
        return 1
    }
    cmake --build "$work/build" -j "$jobs" >"$work/build.log" 2>&1 || {
        grep -m 20 -B 2 -A 10 'error' "$work/build.log" >&2 || tail -50 "$work/build.log" >&2
        return 1
    }
    cmake --install "$work/build" >"$work/install.log" 2>&1
    echo "qt6-base $qt_version, $(compiler_version), built in $(($(date +%s) - started)) s" >"$qt_prefix/.complete"
    rm -rf "$work"
    echo "Qt for Windows: done in $(($(date +%s) - started)) s"
}

# --- libxlsxwriter and minizip, static --------------------------------------
build_libs() {
    local work=$libs_prefix.work
    rm -rf "$work" "$libs_prefix"
    mkdir -p "$work"
    toolchain_file "$work/toolchain.cmake" "$libs_prefix"
    local started src
    started=$(date +%s)
    echo "libxlsxwriter and minizip for Windows: building into $libs_prefix"

    # minizip: Debian builds it with autotools; its few files are compiled
    # here directly, as Debian's libminizip does (ioapi, zip, unzip, mztools).
    src=$(fetch_source minizip "$minizip_version" "$work/minizip")
    mkdir -p "$libs_prefix/include/minizip" "$libs_prefix/lib/pkgconfig"
    local object objects=()
    for object in ioapi zip unzip mztools; do
        "$triplet-gcc-posix" -O2 -c "$src/$object.c" -o "$work/$object.o" -I"$src" 2>>"$work/minizip.log"
        objects+=("$work/$object.o")
    done
    "$triplet-ar" rcs "$libs_prefix/lib/libminizip.a" "${objects[@]}"
    cp "$src"/{ioapi,zip,unzip,mztools,crypt}.h "$libs_prefix/include/minizip/"

    # Its minizip is the one above (its headers through -I; the version check
    # reads zlib.h, which lies with the compiler's headers).
    src=$(fetch_source libxlsxwriter "$xlsx_version" "$work/xlsx")
    cmake -S "$src" -B "$work/xlsx-build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$libs_prefix" -DUSE_SYSTEM_MINIZIP=ON \
        -DMINIZIP_INCLUDE_DIR="/usr/$triplet/include" \
        -DCMAKE_PREFIX_PATH="$libs_prefix" -DCMAKE_C_FLAGS="-I$libs_prefix/include" \
        "${lib_options[@]}" >"$work/xlsx-configure.log" 2>&1 || {
        tail -30 "$work/xlsx-configure.log" >&2
        return 1
    }
    cmake --build "$work/xlsx-build" -j "$jobs" >"$work/xlsx-build.log" 2>&1 || {
        tail -30 "$work/xlsx-build.log" >&2
        return 1
    }
    cmake --install "$work/xlsx-build" >"$work/xlsx-install.log" 2>&1
    echo "libxlsxwriter $xlsx_version, minizip $minizip_version, built in $(($(date +%s) - started)) s" \
        >"$libs_prefix/.complete"
    rm -rf "$work"
}

mkdir -p "$cache_root/win32"
if [[ -f $qt_prefix/.complete ]]; then
    echo "Qt for Windows: from the cache ($qt_prefix)"
else
    build_qt
fi
if [[ -f $libs_prefix/.complete ]]; then
    echo "libxlsxwriter and minizip for Windows: from the cache ($libs_prefix)"
else
    build_libs
fi
echo "$qt_prefix;$libs_prefix"
