#!/usr/bin/env bash
# `run.sh --live` with other arguments, on an X display (Xvfb): the effect's window must show as a
# viewable top-level window on the caller's DISPLAY while the host runs, and the run must end well.
# Skips (exit 77) only where Xvfb itself cannot run.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
if [ ! -s "$work/display" ]; then
    echo "SKIP: Xvfb does not start: $(head -c 300 "$work/xvfb.log")"
    exit 77
fi
display=":$(head -n 1 "$work/display")"

# Its own live prefix: the host's headless tests run beside it in the shared one.
export WINEPREFIX_OVERRIDE="$repo_root/build/wineprefix-live-test"
DISPLAY=$display bash "$repo_root/scripts/run.sh" --live --seconds 6 --signal wide --set Samples=2048 \
    >"$work/out.txt" 2>&1 &
run_pid=$!
# The effect's window: a top-level window of the host at least the effect's minimum size.
effect_windows() {
    DISPLAY=$display xwininfo -root -children 2>/dev/null | grep '("lumivector-host.exe"' |
        awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, s, /[x+]/);
               if (s[1] >= 400 && s[2] >= 380) print $1 } }'
}
seen=0
while kill -0 "$run_pid" 2>/dev/null; do
    for id in $(effect_windows); do
        DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && seen=1
    done
    sleep 0.2
done
wait "$run_pid"
status=$?
cat "$work/out.txt"
[ "$status" = 0 ] || { echo "FAIL: run.sh --live exited $status"; exit 1; }
[ $seen = 1 ] || { echo "FAIL: no viewable window of the effect appeared on $display"; exit 1; }
grep -q "running live for 6 s" "$work/out.txt" || { echo "FAIL: the host did not run live"; exit 1; }
grep -q "^fed [1-9]" "$work/out.txt" || { echo "FAIL: no audio was fed"; exit 1; }
echo "PASS: the effect's window was viewable on $display"
