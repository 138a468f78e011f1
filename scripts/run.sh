#!/usr/bin/env bash
# Builds the module and runs the scope host on it (under Wine on Linux). Arguments go to the host,
# and path arguments are taken from the caller's folder: `run.sh --wav take.wav --snapshot out`
# (or just `run.sh take.wav`) reads ./take.wav and writes ./out/*.png.
# Without arguments: the four pictures, headless, into snapshots/; then, where a display exists
# (DISPLAY is set), the live window on the demo signal until it is closed.
# With --live: the live window with whatever else is asked, on the caller's DISPLAY.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
host=$repo_root/build/windows/bin/lumivector-host.exe

live=0
for a in "$@"; do [ "$a" = --live ] && live=1; done
if [ $live = 1 ] && [ -z "${DISPLAY:-}" ]; then
    echo "run.sh: --live needs a display, and DISPLAY is not set (without --live the host takes pictures)" >&2
    exit 1
fi

bash "$repo_root/scripts/setup.sh" || exit 1
[ -f "$host" ] || echo "run.sh: building the module and the host (the first time takes a minute)"
build_log=$(mktemp)
# Runs from one checkout at once build one after the other: two builds of one folder would
# write the same files.
mkdir -p "$repo_root/build"
if ! flock "$repo_root/build/.windows-build.lock" bash "$repo_root/scripts/build.sh" windows Lumivector lumivector-host \
    >"$build_log" 2>&1; then
    tail -n 40 "$build_log" >&2
    rm -f "$build_log"
    echo "run.sh: the build failed" >&2
    exit 1
fi
rm -f "$build_log"

# Wine reads names from the command line and the file system in the locale's encoding; names
# are UTF-8 on any current system, also where no locale is set (the C locale would garble them).
case "$(locale charmap 2>/dev/null)" in
    UTF-8) ;;
    *) export LC_ALL=C.UTF-8 ;;
esac

run_host() ( # LIVE(0|1) host arguments...
    export LUMI_WINE_LIVE=$1
    shift
    source "$repo_root/scripts/wine-env.sh"
    wine_start
    # Wine answers 0 for a program that was ended from outside (Ctrl+C, a killed server): the
    # host notes its own exit code in this file, so that only a finished run counts as one.
    status_file=$(mktemp)
    export LUMI_HOST_STATUS="Z:$status_file" # Wine's drive Z: is the Unix root
    interrupted=0
    trap 'interrupted=1' INT TERM HUP
    # From the caller's folder: Wine gives the host that folder as its own, so relative names hold.
    # The host writes its lines with a bare LF and at once, so nothing stands between it and the
    # caller: each line arrives as it is printed, and Ctrl+C reaches the host, which ends with
    # its summary line and exit code 130.
    wine "$host" "$@"
    status=$?
    noted=$(cat "$status_file" 2>/dev/null)
    rm -f "$status_file"
    wine_stop
    if [ "$status" = 0 ] && [ "$noted" != 0 ]; then
        echo "run.sh: the host was ended before it finished" >&2
        [ $interrupted = 1 ] && exit 130
        exit 1
    fi
    exit "$status"
)

if [ $# -gt 0 ]; then
    run_host $live "$@"
    exit $?
fi
run_host 0 || exit $?
if [ -n "${DISPLAY:-}" ]; then
    echo "live window on the demo signal: close it (or press Ctrl+C) to end"
    run_host 1 --live
fi
