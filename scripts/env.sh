# Common environment of the run and test scripts; sourced, not run.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's user folders and the ALSA null device live in the build, not in the user's home.
WINE_HOME="$BUILD/home"

# Wine gets the Russian locale (code page 1251) and its own home; every other
# command the scripts run keeps the user's.
wine() { LC_ALL=ru_RU.UTF-8 HOME="$WINE_HOME" command wine "$@"; }
wineserver() { LC_ALL=ru_RU.UTF-8 HOME="$WINE_HOME" command wineserver "$@"; }
wineboot() { LC_ALL=ru_RU.UTF-8 HOME="$WINE_HOME" command wineboot "$@"; }

# Creates the Wine prefix once and starts a persistent wineserver outside any pipe.
# A server left from an earlier run is ended first: its services would keep the
# display they were started with. A script that uses the prefix now is not
# disturbed: this one stops with a message instead.
start_wine() {
    [ -n "$PREFIX_LOCK" ] || claim_prefix
    stop_wine
    mkdir -p "$WINE_HOME"
    [ -f "$WINE_HOME/.asoundrc" ] || echo 'pcm.!default { type null }' > "$WINE_HOME/.asoundrc"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine: creating the prefix in $WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
        wineserver -w
    fi
    link_caption_font
    wineserver -p {PREFIX_LOCK}>&-
    wine wineboot </dev/null >/dev/null 2>&1 {PREFIX_LOCK}>&-
}

# Holds a lock on the prefix until the script ends, or ends the script with a
# message: ./test, ./run and scripts/bench of one checkout share the prefix and
# its wineserver.
PREFIX_LOCK=""
claim_prefix() {
    local lock
    mkdir -p "$BUILD"
    exec {lock}>>"$BUILD/wineprefix.lock"
    if ! flock -n "$lock"; then
        echo "$(basename "$0"): another ./test, ./run or scripts/bench of this checkout is using $WINEPREFIX;" \
            "wait until it ends (if none runs, end the server it left: WINEPREFIX=$WINEPREFIX wineserver -k)" >&2
        exit 1
    fi
    PREFIX_LOCK=$lock
}

# Wine draws the caption buttons with the symbol font Marlett. This Wine looks
# for its own fonts in a folder that does not exist ("<data dir>\../fonts"), so
# without Marlett in the prefix the buttons show the letters "0", "1" and "r".
# Every start links it, so that prefixes made before get it too.
link_caption_font() {
    ln -sfn /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
}

# Ends this script's wineserver and its programs; a script that did not get the
# prefix leaves the server of the one that did alone.
stop_wine() {
    [ -n "$PREFIX_LOCK" ] || return 0
    wineserver -k 2>/dev/null || true
}

# Compiler jobs: CMAKE_BUILD_PARALLEL_LEVEL when set; otherwise one per core,
# but no more than the free memory holds (a test source takes up to 600 MB).
build_jobs() {
    if [ -n "${CMAKE_BUILD_PARALLEL_LEVEL:-}" ]; then
        echo "$CMAKE_BUILD_PARALLEL_LEVEL"
        return
    fi
    local free_mb by_memory cores
    free_mb=$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)
    by_memory=$((free_mb / 768))
    cores=$(nproc)
    [ "$by_memory" -lt 1 ] && by_memory=1
    echo $((by_memory < cores ? by_memory : cores))
}

# CMake's own CMAKE_BUILD_TYPE chooses the build type, Release unless set.
BUILD_TYPE="${CMAKE_BUILD_TYPE:-Release}"

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE="$BUILD_TYPE" >/dev/null
    cmake --build "$BUILD" -j"$(build_jobs)" "$@"
}

XVFB_PID=""
# Starts Xvfb on a free display unless one is given.
start_xvfb() {
    local display_file
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 50); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    DISPLAY=":$(head -1 "$display_file")"
    rm -f "$display_file"
    [ "$DISPLAY" != ":" ] || { echo "xvfb: no display came up" >&2; return 1; }
    export DISPLAY
}

stop_xvfb() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
