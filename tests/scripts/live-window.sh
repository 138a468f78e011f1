#!/usr/bin/env bash
# `run.sh --live` with other arguments, on an X display (Xvfb): the effect's window must show as a
# viewable top-level window on the caller's DISPLAY, titled with what it plays, while the host
# runs; its lines must arrive while it runs, not at its exit; and the run must end well, also when
# ended by Ctrl+C (the summary line, exit code 130). Skips (exit 77) only where Xvfb itself cannot
# run.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
wm_pid=
before_cleanup() { [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null; }

start_xvfb_or_skip 1280x1024x24

# Its own live prefix: the host's headless tests run beside it in the shared one.
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-live-test"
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
titled=0
streamed=0
while kill -0 "$run_pid" 2>/dev/null; do
    for id in $(effect_windows); do
        DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && seen=1
        DISPLAY=$display xwininfo -id "$id" 2>/dev/null | grep -qF '"wide — Lumivector"' && titled=1
    done
    grep -q "^running live" "$work/out.txt" && streamed=1
    sleep 0.2
done
wait "$run_pid"
status=$?
cat "$work/out.txt"
[ "$status" = 0 ] || { echo "FAIL: run.sh --live exited $status"; exit 1; }
[ $seen = 1 ] || { echo "FAIL: no viewable window of the effect appeared on $display"; exit 1; }
[ $titled = 1 ] || { echo "FAIL: the window is not titled \"wide — Lumivector\""; exit 1; }
[ $streamed = 1 ] || { echo "FAIL: the host's lines arrived only at its exit"; exit 1; }
if grep -q $'\r' "$work/out.txt"; then echo "FAIL: the host's lines end in CR LF"; exit 1; fi
grep -q "running live for 6 s" "$work/out.txt" || { echo "FAIL: the host did not run live"; exit 1; }
grep -q "^fed [1-9]" "$work/out.txt" || { echo "FAIL: no audio was fed"; exit 1; }

# Ctrl+C as a terminal sends it: SIGINT to the whole foreground process group.
DISPLAY=$display setsid -w bash -c 'echo $$ >"$1"; exec bash "$0" --live --signal centre' \
    "$repo_root/scripts/run.sh" "$work/group" >"$work/break.txt" 2>&1 &
break_pid=$!
for _ in $(seq 300); do grep -q "^running live" "$work/break.txt" && break; sleep 0.1; done
grep -q "^running live" "$work/break.txt" || { cat "$work/break.txt"; echo "FAIL: the second live run did not start"; exit 1; }
kill -INT -- -"$(cat "$work/group")"
wait "$break_pid"
status=$?
cat "$work/break.txt"
[ "$status" = 130 ] || { echo "FAIL: Ctrl+C ended the live run with exit code $status, not 130"; exit 1; }
grep -q "^fed [1-9]" "$work/break.txt" || { echo "FAIL: Ctrl+C lost the summary line"; exit 1; }

# Under a window manager, which Wine gives no minimum size: shrunk by the manager, the window
# comes back to its minimum (436 x 421 with the frame; the manager's frame is outside it).
command -v openbox >/dev/null && command -v xdotool >/dev/null || { echo "FAIL: openbox and xdotool are missing (scripts/setup.sh installs them)"; exit 1; }
DISPLAY=$display openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
sleep 0.5
DISPLAY=$display bash "$repo_root/scripts/run.sh" --live --seconds 6 --signal pan >"$work/wm.txt" 2>&1 &
wm_run=$!
for _ in $(seq 300); do grep -q "^running live" "$work/wm.txt" && break; sleep 0.1; done
id=$(DISPLAY=$display xdotool search --name "pan — Lumivector" | head -n 1)
[ -n "$id" ] || { cat "$work/wm.txt"; echo "FAIL: no window titled \"pan — Lumivector\" under the window manager"; exit 1; }
size() { DISPLAY=$display xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
before=$(size)
DISPLAY=$display xdotool windowsize "$id" 98 75
held=
for _ in $(seq 30); do
    sleep 0.1
    held=$(size)
    [ "${held%x*}" -ge 400 ] && [ "${held#*x}" -ge 380 ] && break
done
DISPLAY=$display xdotool windowsize "$id" 700 560
sleep 0.5
grown=$(size)
wait "$wm_run"
echo "under the window manager: $before, shrunk to 98x75: $held, grown to 700x560: $grown"
[ "${held%x*}" -ge 400 ] && [ "${held#*x}" -ge 380 ] || { echo "FAIL: the window manager shrank the window to $held"; exit 1; }
[ "$grown" = 700x560 ] || { echo "FAIL: the window did not grow to 700x560 ($grown)"; exit 1; }

# A person's corner drag inwards under the window manager, fast and slow: it ends at the minimum,
# never below, whatever the pace.
frame_box() { # window-id: x y width height of the manager's frame around it
    local ext x y w h l r t b
    ext=$(DISPLAY=$display xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"$ext"
    read -r x y w h < <(DISPLAY=$display xwininfo -id "$1" |
        awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} /Width:/ {w = $2} /Height:/ {h = $2}
             END {print x, y, w, h}')
    echo "$((x - ${l:-0})) $((y - ${t:-0})) $((w + ${l:-0} + ${r:-0})) $((h + ${t:-0} + ${b:-0}))"
}
drag_corner() { # window-id steps pause: the frame's bottom-right corner towards 150 x 100
    local fx fy fw fh cx cy tx ty i
    read -r fx fy fw fh < <(frame_box "$1")
    cx=$((fx + fw - 2)) cy=$((fy + fh - 2)) tx=$((fx + 150)) ty=$((fy + 100))
    DISPLAY=$display xdotool mousemove "$cx" "$cy"
    sleep 0.2
    DISPLAY=$display xdotool mousedown 1
    for i in $(seq 1 "$2"); do
        DISPLAY=$display xdotool mousemove $((cx + (tx - cx) * i / $2)) $((cy + (ty - cy) * i / $2))
        sleep "$3"
    done
    DISPLAY=$display xdotool mouseup 1
    sleep 1
}
check_drags() {
    local run id minimum size_now pace dragged
    DISPLAY=$display bash "$repo_root/scripts/run.sh" --live --seconds 14 --signal pan >"$work/drag.txt" 2>&1 &
    run=$!
    for _ in $(seq 300); do grep -q "^running live" "$work/drag.txt" && break; sleep 0.1; done
    id=$(DISPLAY=$display xdotool search --name "pan — Lumivector" | head -n 1)
    [ -n "$id" ] || { cat "$work/drag.txt"; echo "FAIL: no window for the drags"; return 1; }
    # The minimum as the window holds it against the manager's shrink.
    DISPLAY=$display xdotool windowsize "$id" 98 75
    sleep 1.5
    minimum=$(size)
    for pace in 0.08 0.4; do
        DISPLAY=$display xdotool windowsize "$id" 700 560
        sleep 0.5
        drag_corner "$id" 10 "$pace"
        dragged=$(size)
        echo "a corner drag inwards, 10 steps ${pace} s apart: $dragged (the minimum held: $minimum)"
        if [ "${dragged%x*}" -lt "${minimum%x*}" ] || [ "${dragged#*x}" -lt "${minimum#*x}" ]; then
            echo "FAIL: the drag ${pace} s a step left the window at $dragged, below its minimum $minimum"
            kill "$run" 2>/dev/null
            return 1
        fi
    done
    wait "$run"
}
check_drags || exit 1
echo "PASS: the effect's window was viewable on $display, titled, streamed its lines, ended on Ctrl+C and kept its minimum under a window manager"
