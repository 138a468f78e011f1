# Sourced: a private, headless Wine prefix under build/ and a running server with Wine's
# services already started, so that test processes neither hang nor pay the start-up cost.
# Usage: source scripts/wine-env.sh; wine_start; ...; wine_stop
# With LUMI_WINE_LIVE=1 the prefix is another one (build/wineprefix-live) that keeps Wine's own
# graphics driver and the caller's DISPLAY, for a window a user can see. With LUMI_WINE_PLAIN=1 it
# is a headless one without the project's font mappings (build/wineprefix-plain), as a user has it.
#
# Runs from one checkout share a prefix and its server, so no run ever ends or restarts it: the
# first run starts it to stay LUMI_WINE_LINGER seconds (default 30) after its last process ends,
# and it then ends by itself. Setting a prefix up happens once, under a lock beside the prefix,
# while later runs wait for it.
repo_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${LUMI_WINE_LIVE:-0}" = 1 ]; then
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix-live}"
    wine_setup_files=("$repo_root/scripts/wine/setup.reg")
elif [ "${LUMI_WINE_PLAIN:-0}" = 1 ]; then
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix-plain}"
    wine_setup_files=("$repo_root/scripts/wine/plain.reg" "$repo_root/scripts/wine/headless.reg")
    unset DISPLAY
else
    export WINEPREFIX="${WINEPREFIX_OVERRIDE:-$repo_root/build/wineprefix}"
    wine_setup_files=("$repo_root/scripts/wine/setup.reg" "$repo_root/scripts/wine/headless.reg")
    unset DISPLAY
fi
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# The marker holds a digest of the .reg files, so a prefix kept in build/ picks up a changed one.
wine_setup_stamp() { cat "${wine_setup_files[@]}" | sha256sum | cut -d' ' -f1; }

wine_start() {
    local stamp lock_fd started=0
    stamp=$(wine_setup_stamp)
    mkdir -p "$(dirname "$WINEPREFIX")"
    exec {lock_fd}>>"${WINEPREFIX%/}.lock"
    flock "$lock_fd"
    # The lock's descriptor stays out of every process started here, or the server would hold it.
    if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(cat "$WINEPREFIX/.lumivector-setup" 2>/dev/null)" != "$stamp" ]; then
        echo "wine: setting up the prefix $WINEPREFIX (once, about ten seconds)" >&2
        mkdir -p "$WINEPREFIX"
        # Settings are read when Wine's services start: a server still running (another run's,
        # lingering) would keep the old ones. Wait for it to end by itself; never end it.
        wineserver -w </dev/null >/dev/null 2>&1 {lock_fd}>&- || true
        if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/.lumivector-setup" ]; then
            wineboot -i </dev/null >/dev/null 2>&1 {lock_fd}>&- || true
        fi
        for reg in "${wine_setup_files[@]}"; do
            wine regedit /S "$reg" </dev/null >/dev/null 2>&1 {lock_fd}>&-
        done
        # The set-up's own short-lived server ends and writes the registry; the next one starts
        # with the settings in place.
        wineserver -w </dev/null >/dev/null 2>&1 {lock_fd}>&- || true
        echo "$stamp" >"$WINEPREFIX/.lumivector-setup.new" && mv -f "$WINEPREFIX/.lumivector-setup.new" "$WINEPREFIX/.lumivector-setup"
    fi
    # Answers 2 when a server of this prefix runs already: this run then shares it.
    wineserver -p"${LUMI_WINE_LINGER:-30}" </dev/null >/dev/null 2>&1 {lock_fd}>&- && started=1
    if [ $started = 1 ]; then
        # A new server: Wine starts its services with the first process; this one does it once.
        wine cmd /c exit </dev/null >/dev/null 2>&1 {lock_fd}>&- || true
    fi
    flock -u "$lock_fd"
    exec {lock_fd}>&-
}

# Nothing to end: the server ends by itself once no run uses it, and another run may.
wine_stop() { :; }
