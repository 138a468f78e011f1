#!/usr/bin/env bash
# The module's charts (the scope host under Wine) and the Cairo painter's (lumivector-chart) of the
# same moment of one signal put ticks, labels and markers in the same places: lines pixel for pixel
# on the cartesian charts, within 1 px on the polar ones; markers within 1 px; text centres within
# 2 px, since the two font rasterisers differ (tests/scripts/support/ChartCompare.cpp).
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

host=$repo_root/build/windows/bin/lumivector-host.exe
[ -f "$host" ] || { echo "SKIP: no $host"; exit 77; }
pkg-config --exists cairo || { echo "SKIP: no Cairo"; exit 77; }
bash "$repo_root/scripts/build.sh" native lumivector-chart lumi_chart_compare >"$work/build.txt" 2>&1 ||
    fail "native build: $(tail -20 "$work/build.txt")"

export WINEPREFIX_OVERRIDE="$repo_root/build/wineprefix-script-test"
source "$repo_root/scripts/wine-env.sh"
wine_start
# The module's chart is the client above the panel's 30-pixel strip of controls.
wine "$host" --signal wide --at 3 --size 488x459 --snapshot "$(winepath -w "$work/gdi")" >"$work/host.txt" 2>&1 ||
    fail "scope host: $(cat "$work/host.txt")"
"$repo_root/build/native/lumivector-chart" --signal wide --at 3 --size 488x429 --out "$work/cairo" >"$work/chart.txt" 2>&1 ||
    fail "lumivector-chart: $(cat "$work/chart.txt")"

# The same for a file: a tone on the left, another on the right (sox writes it, the same bytes every time).
sox -n -r 44100 -c 2 -b 16 "$work/tones.wav" synth 3 sine 220 sine 330 remix 1 2 2>"$work/sox.txt" ||
    fail "sox: $(cat "$work/sox.txt")"
wine "$host" --wav "$(winepath -w "$work/tones.wav")" --at 1.5 --size 640x530 --snapshot "$(winepath -w "$work/gdi-wav")" \
    >"$work/host.txt" 2>&1 || fail "scope host with a file: $(cat "$work/host.txt")"
"$repo_root/build/native/lumivector-chart" --wav "$work/tones.wav" --at 1.5 --size 640x500 --out "$work/cairo-wav" \
    >"$work/chart.txt" 2>&1 || fail "lumivector-chart with a file: $(cat "$work/chart.txt")"

status=0
for pair in gdi:cairo gdi-wav:cairo-wav; do
    chart=0
    for name in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
        "$repo_root/build/native/lumi_chart_compare" "$work/${pair%%:*}/$name.png" "$work/${pair##*:}/$name.png" $chart ||
            status=1
        chart=$((chart + 1))
    done
done
[ $status = 0 ] || fail "the pictures differ beyond the tolerances"

# Bad input: a usage error exits 2, a file that cannot be read 1, each with one line saying why.
chart_tool=$repo_root/build/native/lumivector-chart
for args in "--signal nope --out $work/x" "--size 0x5 --out $work/x" "--smooth nan --out $work/x" "--signal wide"; do
    # shellcheck disable=SC2086
    $chart_tool $args >"$work/out.txt" 2>&1
    [ $? = 2 ] || fail "lumivector-chart $args did not exit 2: $(cat "$work/out.txt")"
    [ "$(wc -l <"$work/out.txt")" = 1 ] || fail "lumivector-chart $args: $(cat "$work/out.txt")"
done
$chart_tool --wav "$work/absent.wav" --out "$work/x" >"$work/out.txt" 2>&1
[ $? = 1 ] || fail "a missing file did not exit 1"
grep -q "cannot open" "$work/out.txt" || fail "a missing file: $(cat "$work/out.txt")"
head -c 100 /dev/zero >"$work/zeros.wav"
$chart_tool --wav "$work/zeros.wav" --out "$work/x" >"$work/out.txt" 2>&1
[ $? = 1 ] || fail "a file that is no WAV did not exit 1: $(cat "$work/out.txt")"
[ ! -e "$work/x/lissajous-left-right.png" ] || fail "pictures of a file that is no WAV"
echo "PASS"
