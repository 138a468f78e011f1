#!/usr/bin/env bash
# What the UI's five refreshes a second cost jalv: jalv.gtk3 with the UI open on a JACK server and
# an Xvfb of its own, the wide test signal playing, its CPU time read from /proc/PID/stat over a
# stretch of seconds, by sample count; beside it jalv without a UI (the console jalv) on the same
# signal, which is what the plug-in alone costs, and jalv.gtk3 with its own generic controls
# instead of the UI.
#   bench/lv2/ui/jalv-cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-20}
work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work/home
mkdir -p "$HOME"
export JACK_DEFAULT_SERVER=lumi-cpu-$$-$RANDOM JACK_NO_AUDIO_RESERVATION=1
mkdir -p "$work/lv2"
ln -s "$build/lumivector.lv2" "$work/lv2/lumivector.lv2"
export LV2_PATH=$work/lv2
export NO_AT_BRIDGE=1 GTK_A11Y=none
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")
jackd -r -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do jack_lsp >/dev/null 2>&1 && break; sleep 0.1; done

# The console jalv reads commands from its input: a pipe held open, which never ends.
mkfifo "$work/stdin"
exec 4<>"$work/stdin"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# measure LABEL COMMAND...: the share of one core the command's process takes over the stretch.
measure() {
    local label=$1; shift
    "$@" >"$work/host.log" 2>&1 <"$work/stdin" &
    local pid=$!
    pids+=("$pid")
    for _ in $(seq 200); do jack_lsp 2>/dev/null | grep -q '^lumi-cpu:' && break; sleep 0.05; done
    local ins
    ins=($(jack_lsp -p 2>/dev/null | awk '/^lumi-cpu:/{port=$0} /input/{if (port) print port; port=""}'))
    if [ ${#ins[@]} -lt 2 ]; then
        echo "jalv-cpu: $label: the host did not start" >&2
        cat "$work/host.log" >&2
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    "$build/lv2-ui/lumivector_signal_player" wide "${ins[0]}" "${ins[1]}" >/dev/null 2>&1 &
    local player=$!
    pids+=("$player")
    sleep 2 # the UI open and its first pictures drawn
    local t0 c0 t1 c1
    t0=$(date +%s.%N); c0=$(cpu_ticks "$pid")
    sleep "$seconds"
    t1=$(date +%s.%N); c1=$(cpu_ticks "$pid")
    kill "$player" "$pid" 2>/dev/null || true
    wait "$player" "$pid" 2>/dev/null || true
    awk -v l="$label" -v c=$((c1 - c0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
        'BEGIN { printf "| %-34s | %6.2f %% |\n", l, 100 * c / hz / (t1 - t0) }'
}

echo "| jalv, ${seconds} s, wide signal at 48 kHz, blocks of 512 | CPU (one core) |"
echo "|---|---|"
for n in 1024 8192 32768; do
    for chart in 0 3; do
        measure "jalv.gtk3, UI open, N=$n, chart $chart" \
            jalv.gtk3 --jack-name lumi-cpu -c samples=$n -c chart_type=$chart urn:lumivector:scope
    done
done
measure "jalv.gtk3, its generic controls, N=8192" jalv.gtk3 --jack-name lumi-cpu -g -c samples=8192 urn:lumivector:scope
measure "jalv (console, no UI), N=8192" jalv -n lumi-cpu -c samples=8192 urn:lumivector:scope
