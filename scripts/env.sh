# Common environment of the run and test scripts; sourced, not run.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=ru_RU.UTF-8
# Wine's user folders and the ALSA null device live in the build, not in the user's home.
export HOME="$BUILD/home"

# Creates the Wine prefix once and starts a persistent wineserver outside any pipe.
# A server left from an earlier run is ended first: its services would keep the
# display they were started with.
start_wine() {
    stop_wine
    mkdir -p "$HOME"
    [ -f "$HOME/.asoundrc" ] || echo 'pcm.!default { type null }' > "$HOME/.asoundrc"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine: creating the prefix in $WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
        wineserver -w
    fi
    link_caption_font
    wineserver -p
    wine wineboot </dev/null >/dev/null 2>&1
}

# Wine draws the caption buttons with the symbol font Marlett. This Wine looks
# for its own fonts in a folder that does not exist ("<data dir>\../fonts"), so
# without Marlett in the prefix the buttons show the letters "0", "1" and "r".
# Every start links it, so that prefixes made before get it too.
link_caption_font() {
    ln -sfn /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
}

stop_wine() {
    wineserver -k 2>/dev/null || true
}

configure_and_build() {
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j"$(nproc)" "$@"
}

XVFB_PID=""
# Starts Xvfb on a free display unless one is given.
start_xvfb() {
    local fd_file="$BUILD/xvfb.display"
    mkdir -p "$BUILD"
    rm -f "$fd_file"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
    XVFB_PID=$!
    local i
    for i in $(seq 50); do
        [ -s "$fd_file" ] && break
        sleep 0.1
    done
    [ -s "$fd_file" ] || { echo "xvfb: no display came up" >&2; return 1; }
    export DISPLAY=":$(head -1 "$fd_file")"
}

stop_xvfb() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}
