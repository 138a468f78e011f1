#!/usr/bin/env bash
# Builds the module and runs the scope host on it (under Wine on Linux). Arguments go to the host.
# Without arguments: the four pictures, headless, into snapshots/; then, where a display exists
# (DISPLAY is set), the live window on the demo signal until it is closed.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
bash scripts/setup.sh || exit 1
bash scripts/build.sh windows >/dev/null || exit 1
host=build/windows/bin/lumivector-host.exe

run_host() ( # LIVE(0|1) host arguments...
    export LUMI_WINE_LIVE=$1
    shift
    source scripts/wine-env.sh
    wine_start
    wine "$host" "$@" | tr -d '\r'
    status=${PIPESTATUS[0]}
    wine_stop
    exit "$status"
)

if [ $# -gt 0 ]; then
    run_host 0 "$@"
    exit $?
fi
run_host 0 || exit $?
if [ -n "${DISPLAY:-}" ]; then
    echo "live window on the demo signal: close it (or press Ctrl+C) to end"
    run_host 1 --live
fi
