#!/usr/bin/env bash
# lv2apply runs the plug-in over files made by sox (noise, an inverted pair, at 44.1 and 96 kHz,
# 32-bit float) and over files of the floats sox cannot make (below float's normal range, -0, NaN
# with payloads, infinities, overloads), at the default settings and at others: the output's
# samples are the input's, bit for bit.
#   apply.sh BUNDLE AUDIO_FILES_TOOL
set -uo pipefail
bundle=$1 files=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/support/lv2-path.sh"
lv2_path_for "$bundle" "$work"

make_inputs() {
    local rate
    for rate in 44100 96000; do
        sox -q -n -r $rate -e floating-point -b 32 -c 2 "$work/noise-$rate.wav" synth 2 whitenoise vol 0.7 ||
            fail "sox noise"
        sox -q -n -r $rate -e floating-point -b 32 -c 2 "$work/inverted-$rate.wav" synth 2 pinknoise remix 1 1i ||
            fail "sox inverted pair"
        "$files" edge "$work/edge-$rate.wav" $rate 1.5 || fail "edge values"
    done
}
make_inputs

settings=(
    ""
    "-c samples 32768 -c normalize 0 -c smoothing 0 -c chart_type 3"
    "-c samples 333 -c smoothing 1 -c chart_type 2"
    "-c samples 1 -c normalize 1 -c smoothing 0.25 -c chart_type 1"
)
count=0
for input in "$work"/noise-*.wav "$work"/inverted-*.wav "$work"/edge-*.wav; do
    for s in "${settings[@]}"; do
        out="$work/out.wav"
        # shellcheck disable=SC2086
        lv2apply -i "$input" -o "$out" $s urn:lumivector:scope >"$work/log" 2>&1 ||
            fail "lv2apply $s on $(basename "$input"): $(cat "$work/log")"
        "$files" same "$input" "$out" >"$work/same" 2>&1 ||
            fail "$(basename "$input") with settings '${s:-defaults}': $(cat "$work/same")"
        count=$((count + 1))
    done
    echo "$(basename "$input"): the same bits at ${#settings[@]} settings"
done
echo "PASS ($count runs)"
