#!/bin/bash
# Installs what the build and the tests need on a Debian machine (as root; a
# user may run it once all is installed), and builds libjpeg-turbo for mingw
# once into .deps/.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="$ROOT/.deps"

# wine64-preloader (only suggested by wine64) keeps the addresses that Wine maps
# at fixed places free before anything else is loaded. Without it the loader's
# heap, placed at random, now and then covers the shared user data page and the
# new process ends at once: CreateProcess then fails with ERROR_INTERNAL_ERROR.
PACKAGES=(wine wine64 wine64-preloader fonts-wine xvfb xauth g++-mingw-w64-x86-64-posix g++ cmake make
          googletest locales dpkg-dev imagemagick libjpeg62-turbo-dev strace e2fsprogs)

missing_packages() {
    local p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
    done
}

# Installing needs root; without it the script says what is missing and stops.
need_root_for() {
    [ "$(id -u)" -eq 0 ] && return 0
    echo "setup: $1 needs root: run $0 as root (e.g. sudo $0)" >&2
    exit 1
}

install_packages() {
    local missing
    missing="$(missing_packages | paste -sd ' ')"
    [ -z "$missing" ] && return 0
    need_root_for "installing the missing packages $missing"
    echo "setup: installing $missing"
    apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

ensure_russian_locale() {
    locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && return 0
    need_root_for "generating the ru_RU.UTF-8 locale"
    echo "setup: generating the ru_RU.UTF-8 locale"
    sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
}

# Source entries made from the machine's own apt configuration, so that no
# archive host is written into this repository.
write_source_entries() {
    local dir="$1" f n=0
    mkdir -p "$dir/sources.list.d"
    rm -f "$dir"/sources.list.d/*
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        n=$((n + 1))
        sed -n -E 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" > "$dir/sources.list.d/src$n.list"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        n=$((n + 1))
        sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$dir/sources.list.d/src$n.sources"
    done
}

fetch_libjpeg_source() {
    local apt="$DEPS/apt"
    write_source_entries "$apt"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$DEPS/src"
    local opts=(-o Dir::Etc::sourcelist=/dev/null -o Dir::Etc::sourceparts="$apt/sources.list.d"
                -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -qq)
    apt-get "${opts[@]}" update
    (cd "$DEPS/src" && apt-get "${opts[@]}" source libjpeg-turbo >/dev/null 2>&1)
}

build_libjpeg() {
    local prefix="$DEPS/libjpeg-mingw"
    [ -f "$prefix/lib/libjpeg.a" ] && return 0
    echo "setup: building libjpeg-turbo for mingw"
    ls -d "$DEPS"/src/libjpeg-turbo-*/ >/dev/null 2>&1 || fetch_libjpeg_source
    local src
    src="$(ls -d "$DEPS"/src/libjpeg-turbo-*/ | head -1)"
    rm -rf "$DEPS/libjpeg-build"
    cmake -S "$src" -B "$DEPS/libjpeg-build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$DEPS/libjpeg-build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" >/dev/null
    cmake --install "$DEPS/libjpeg-build" >/dev/null
}

install_packages
ensure_russian_locale
build_libjpeg
