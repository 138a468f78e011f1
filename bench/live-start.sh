#!/usr/bin/env bash
# How long `run.sh --live` takes until the window shows the scope, on an X display (Xvfb) and a
# live prefix that is already set up: each run's time to the "running live" line (printed once
# the first picture is on screen) and to its exit, and what the run spends in run.sh's own steps
# (setup check, build check, Wine's start). Usage: bench/live-start.sh [RUNS]
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

command -v Xvfb >/dev/null || { echo "live-start: Xvfb is not installed"; exit 1; }
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "live-start: Xvfb does not start"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export WINEPREFIX_OVERRIDE="$repo_root/build/wineprefix-live-bench"

now_ms() { date +%s%3N; }
# One run: prints "<ms to the running line or -> <ms to the exit>".
one_run() {
    local start line_ms=- end
    start=$(now_ms)
    while IFS= read -r line; do
        case "$line" in "running live"*) [ "$line_ms" = - ] && line_ms=$(($(now_ms) - start)) ;; esac
    done < <(bash "$repo_root/scripts/run.sh" --live --seconds 1 --signal wide 2>&1)
    end=$(now_ms)
    echo "$line_ms $((end - start))"
}

echo "live-start: preparing the prefix $WINEPREFIX_OVERRIDE (not timed)"
one_run >/dev/null

steps() { # the steps of run.sh before the host starts, each timed alone
    local t0 t1 t2 t3
    t0=$(now_ms)
    bash "$repo_root/scripts/setup.sh" >/dev/null 2>&1
    t1=$(now_ms)
    bash "$repo_root/scripts/build.sh" windows >/dev/null 2>&1
    t2=$(now_ms)
    (export LUMI_WINE_LIVE=1; source "$repo_root/scripts/wine-env.sh"; wine_start; t=$(now_ms); wine_stop; echo "$t" >"$work/started")
    t3=$(cat "$work/started")
    echo "$((t1 - t0)) $((t2 - t1)) $((t3 - t2))"
}

printf '%-4s %16s %12s %12s %12s %14s\n' run "to running (ms)" "exit (ms)" "setup (ms)" "build (ms)" "wine_start (ms)"
for i in $(seq "$runs"); do
    read -r to_line to_exit < <(one_run)
    read -r setup build wine < <(steps)
    printf '%-4s %16s %12s %12s %12s %14s\n' "$i" "$to_line" "$to_exit" "$setup" "$build" "$wine"
done
echo "(each run plays 1 s live; the exit time includes it and the shut-down)"
