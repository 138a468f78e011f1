#!/usr/bin/env bash
# The UI in a real host: jalv.gtk3 on a JACK server of its own (the dummy backend) under an Xvfb of
# its own, with a private HOME, so that parallel runs never meet. A JACK client plays the scope
# host's test signals into jalv's inputs; for each signal and chart, the chart is chosen by
# clicking the UI's own list, the UI window is grabbed, and its chart is compared with the
# module's picture of the same signal (LUMI_UI_REFERENCES/SIGNAL/, see module-pictures.sh):
# ink (frame, grid, ticks, labels, captions) within 2 pixels, dots within 3 (see ChartCheck.cpp).
# Also: a chart type given to jalv at start reaches the UI (port_event), and the console jalv
# shows the UI in a window of its own.
#   tests/lv2/ui/jalv-ui.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR holds lumivector.lv2/ (with both binaries) and the test tools; OUT_DIR keeps the
# screenshots (a temporary folder by default).
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/../../.." && pwd)
# The module's pictures of the signals (module-pictures.sh makes them); the README's by default.
references=${LUMI_UI_REFERENCES:-$repo_root/docs/pictures}
build=$(cd "$1" && pwd)
work=$(mktemp -d)
out=${2:-$work/shots}
mkdir -p "$out"
bundle_dir=$build
player=$build/lv2-ui/lumivector_signal_player
check=$build/lv2-ui/lumivector_chart_check
uri=urn:lumivector:scope
for f in "$bundle_dir/lumivector.lv2/lumivector_ui.so" "$player" "$check"; do
    [ -e "$f" ] || { echo "jalv-ui: $f is missing" >&2; exit 2; }
done

pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work/home" "$work/display"
    [ -n "${2:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home
mkdir -p "$HOME"
export JACK_DEFAULT_SERVER=lumi-ui-$$-$RANDOM
export JACK_NO_AUDIO_RESERVATION=1
# A folder of the bundle alone: LV2_PATH is searched for bundles, and the build folder has more.
mkdir -p "$work/lv2"
ln -s "$bundle_dir/lumivector.lv2" "$work/lv2/lumivector.lv2"
export LV2_PATH=$work/lv2
export NO_AT_BRIDGE=1 GTK_A11Y=none

# Xvfb picks a free display and says which.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

jackd -r -n "$JACK_DEFAULT_SERVER" -d dummy -r 44100 -p 512 >"$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done
jack_lsp >/dev/null 2>&1 || { echo "jalv-ui: JACK's dummy server did not start" >&2; cat "$work/jackd.log" >&2; exit 1; }

failures=0
fail() { echo "jalv-ui: FAILED: $*" >&2; failures=$((failures + 1)); }

# Starts jalv with the arguments given (jalv.gtk3 unless the first is "console": the console jalv,
# which shows the UI in a window of its own through its show interface); sets jalv_pid and
# ui_window.
start_jalv() {
    if [ "${1:-}" = console ]; then
        shift
        jalv -s -n lumi-jalv "$@" "$uri" >"$work/jalv.log" 2>&1 <"$work/stdin" &
    else
        jalv.gtk3 --jack-name lumi-jalv "$@" "$uri" >"$work/jalv.log" 2>&1 &
    fi
    jalv_pid=$!
    pids+=("$jalv_pid")
    ui_window=
    for _ in $(seq 200); do
        ui_window=$(xdotool search --classname '^lumivector-ui$' 2>/dev/null | head -n1 || true)
        [ -n "$ui_window" ] && jack_lsp 2>/dev/null | grep -q '^lumi-jalv:' && break
        sleep 0.05
    done
    [ -n "$ui_window" ] || { cat "$work/jalv.log" >&2; return 1; }
}

# Ends a process of the test's own: the console jalv may miss its first SIGTERM, so once more, and
# then for good.
stop() {
    local i
    for i in 1 2 3; do
        kill "$([ "$i" -lt 3 ] && echo -TERM || echo -KILL)" "$1" 2>/dev/null || break
        for _ in $(seq 20); do kill -0 "$1" 2>/dev/null || break 2; sleep 0.1; done
    done
    wait "$1" 2>/dev/null || true
}

# The UI's chart list: its box and, opened upwards, the entry of a chart type.
click() { xdotool mousemove --window "$ui_window" "$1" "$2" click 1; }
choose_chart() {
    local h
    h=$(xdotool getwindowgeometry "$ui_window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    click 140 $((h - 14))
    sleep 0.1
    # Four entries of 16 pixels above the box, whose top is 25 pixels above the bottom.
    click 140 $((h - 25 - 4 * 16 - 1 + 16 * $1 + 8))
}

charts=(lissajous-left-right lissajous-mid-side polar-linear polar-circular)
# The console jalv reads commands from its input: a pipe held open, which never ends.
mkfifo "$work/stdin"
exec 4<>"$work/stdin"

# Without embedding: the console jalv shows the UI's own window, with the chart type it was given.
if start_jalv console -c chart_type=1; then
    sleep 1
    "$check" grab "$ui_window" "$out/console-chart-type-1.png"
    "$check" compare "$references/centre/lissajous-mid-side.png" "$out/console-chart-type-1.png" \
        488 429 >"$work/compare.txt" 2>&1 || true
    grep -q '^ink: 9[7-9]\|^ink: 100' "$work/compare.txt" || fail "the console jalv's UI window is not the chart set"
    stop "$jalv_pid"
else
    fail "the UI did not open in the console jalv"
fi

# The chart type jalv is given at start reaches the UI's list and chart.
start_jalv -c chart_type=2 || { echo "jalv-ui: the UI did not open in jalv" >&2; exit 1; }
sleep 1
"$check" grab "$ui_window" "$out/start-chart-type-2.png"
"$check" compare "$references/centre/polar-linear.png" "$out/start-chart-type-2.png" 488 429 \
    >"$work/compare.txt" 2>&1 || true
grep -q '^ink: 9[7-9]\|^ink: 100' "$work/compare.txt" || fail "a chart type set at start did not reach the UI"
stop "$jalv_pid"

for signal in centre antiphase; do
    start_jalv || { fail "the UI did not open in jalv"; continue; }
    ins=($(jack_lsp -p 2>/dev/null | awk '/^lumi-jalv:/{port=$0} /input/{if (port) print port; port=""}'))
    [ ${#ins[@]} -ge 2 ] || { fail "jalv has no audio inputs"; stop "$jalv_pid"; continue; }
    "$player" "$signal" "${ins[0]}" "${ins[1]}" >"$work/player.log" 2>&1 &
    player_pid=$!
    pids+=("$player_pid")
    for i in 0 1 2 3; do
        choose_chart "$i"
        sleep 1.2 # six refreshes: the picture smoothed in
        shot=$out/jalv-$signal-${charts[$i]}.png
        "$check" grab "$ui_window" "$shot" || { fail "no screenshot of $signal ${charts[$i]}"; continue; }
        echo "$signal ${charts[$i]}:"
        if ! "$check" compare "$references/$signal/${charts[$i]}.png" "$shot" 488 429 | sed 's/^/  /'; then
            fail "$signal ${charts[$i]}: the UI's chart differs from the module's"
        fi
    done
    stop "$player_pid"
    stop "$jalv_pid"
done

# The comparison tells charts and signals apart: the centre's Left/Right chart is neither the
# antiphase's nor the centre's Polar Linear.
for ref in antiphase/lissajous-left-right centre/polar-linear; do
    if "$check" compare "$references/$ref.png" "$out/jalv-centre-lissajous-left-right.png" 488 429 \
        >/dev/null 2>&1; then
        fail "the centre's Left/Right chart passed for $ref"
    fi
done

# With OUT_DIR, jalv's whole window as a user sees it: a pan on the Polar Circular chart.
if [ -n "${2:-}" ] && start_jalv -c chart_type=3 -c samples=2048; then
    ins=($(jack_lsp -p 2>/dev/null | awk '/^lumi-jalv:/{port=$0} /input/{if (port) print port; port=""}'))
    "$player" pan "${ins[0]}" "${ins[1]}" >/dev/null 2>&1 &
    player_pid=$!
    pids+=("$player_pid")
    sleep 2.5
    top=$(xdotool search --pid "$jalv_pid" 2>/dev/null | while read -r w; do
        xdotool getwindowgeometry "$w" | awk -v id="$w" '/Geometry/ { split($2, a, "x"); print a[1] * a[2], id }'
    done | sort -n | tail -n1 | cut -d' ' -f2)
    [ -n "$top" ] && "$check" grab "$top" "$out/jalv-window.png"
    stop "$player_pid"
    stop "$jalv_pid"
fi

[ "$failures" -eq 0 ] || exit 1
echo "jalv-ui: the UI opened in jalv and showed the module's charts of both signals"
