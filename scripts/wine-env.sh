# Sourced: a private, headless Wine prefix under build/ and a running server with Wine's
# services already started, so that test processes neither hang nor pay the start-up cost.
# Usage: source scripts/wine-env.sh; wine_start; ...; wine_stop
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

wine_start() {
    if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.lumivector-setup" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wine regedit /S "$repo_root/tools/wine-setup.reg" </dev/null >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.lumivector-setup"
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1 || true
}

wine_stop() { wineserver -k 2>/dev/null || true; }
