#!/usr/bin/env bash
# Usage: bench/live-start.sh [RUNS]   (LUMI_RUN_SH names another run.sh to time)
# How long `run.sh --live` takes until the window shows the scope, on an X display (Xvfb) and a
# live prefix that is already set up: each run's time to the "running live" line (printed once
# the first picture is on screen) and to its exit, the time until its window is viewable, and what
# the run spends in run.sh's own steps (setup check, build check, Wine's start), each timed alone.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
source "$repo_root/scripts/lib.sh"
lumi_help "$@"
runs=${1:-5}
source "$repo_root/tests/scripts/support/start.sh"

start_xvfb 1280x1024x24
case $? in
1) echo "live-start: Xvfb is not installed"; exit 1 ;;
2) echo "live-start: Xvfb does not start"; exit 1 ;;
esac
export DISPLAY=$display
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-live-bench"

now_ms() { date +%s%3N; }
# The time the effect's window is first viewable: a top-level window of the host at least the
# effect's minimum size, mapped.
window_ms() { # start-ms: prints the ms since start, or - after 30 s
    local start=$1
    while [ $(($(now_ms) - start)) -lt 30000 ]; do
        for id in $(xwininfo -root -children 2>/dev/null | grep '("lumivector-host.exe"' |
            awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, s, /[x+]/);
                   if (s[1] >= 400 && s[2] >= 380) print $1 } }'); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && { echo $(($(now_ms) - start)); return; }
        done
        sleep 0.02
    done
    echo -
}
# One run: prints "<ms to the window> <ms to the running line or -> <ms to the exit>".
one_run() {
    local start line_ms=- end
    start=$(now_ms)
    window_ms "$start" >"$work/window" &
    local poller=$!
    while IFS= read -r line; do
        case "$line" in "running live"*) [ "$line_ms" = - ] && line_ms=$(($(now_ms) - start)) ;; esac
    done < <(bash "${LUMI_RUN_SH:-$repo_root/scripts/run.sh}" --live --seconds 1 --signal wide 2>&1)
    end=$(now_ms)
    wait "$poller"
    echo "$(cat "$work/window") $line_ms $((end - start))"
}

echo "live-start: preparing the prefix $LUMI_WINE_PREFIX (not timed)"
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

printf '%-4s %15s %16s %10s %11s %11s %16s\n' run "to window (ms)" "to running (ms)" "exit (ms)" \
    "setup (ms)" "build (ms)" "wine_start (ms)"
for i in $(seq "$runs"); do
    read -r to_window to_line to_exit < <(one_run)
    read -r setup build wine < <(steps)
    printf '%-4s %15s %16s %10s %11s %11s %16s\n' "$i" "$to_window" "$to_line" "$to_exit" "$setup" "$build" "$wine"
done
echo "(each run plays 1 s live; the exit time includes it and the shut-down)"
