# Sourced: a private, headless Wine prefix under build/ and a running server with Wine's
# services already started, so that test processes neither hang nor pay the start-up cost.
# Usage: source scripts/wine-env.sh; wine_start; ...; wine_stop
# With LUMI_WINE_LIVE=1 the prefix is another one (build/wineprefix-live) that keeps Wine's own
# graphics driver and the caller's DISPLAY, for a window a user can see.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${LUMI_WINE_LIVE:-0}" = 1 ]; then
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix-live}"
    wine_setup_files=("$repo_root/scripts/wine/setup.reg")
else
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix}"
    wine_setup_files=("$repo_root/scripts/wine/setup.reg" "$repo_root/scripts/wine/headless.reg")
    unset DISPLAY
fi
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The marker holds a digest of the .reg files, so a prefix kept in build/ picks up a changed one.
wine_setup_stamp() { cat "${wine_setup_files[@]}" | sha256sum | cut -d' ' -f1; }

wine_start() {
    local stamp
    stamp=$(wine_setup_stamp)
    if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(cat "$WINEPREFIX/.lumivector-setup" 2>/dev/null)" != "$stamp" ]; then
        echo "wine: setting up the prefix $WINEPREFIX (once, about ten seconds)" >&2
        mkdir -p "$WINEPREFIX"
        wineserver -k 2>/dev/null || true # a persistent server would keep the wait below from ending
        if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.lumivector-setup" ]; then
            wineboot -i </dev/null >/dev/null 2>&1 || true
        fi
        for reg in "${wine_setup_files[@]}"; do
            wine regedit /S "$reg" </dev/null >/dev/null 2>&1
        done
        wineserver -w
        echo "$stamp" >"$WINEPREFIX/.lumivector-setup"
    fi
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1 || true
}

wine_stop() { wineserver -k 2>/dev/null || true; }
