#!/usr/bin/env bash
# The module's charts (the scope host under Wine) and the Cairo painter's (lumivector-chart) of the
# same moment of one signal put ticks, labels and markers in the same places: lines pixel for pixel
# on the cartesian charts, within 1 px on the polar ones; markers within 1 px; text centres within
# 2 px, since the two font rasterisers differ (tests/scripts/support/ChartCompare.cpp).
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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

status=0
chart=0
for name in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
    "$repo_root/build/native/lumi_chart_compare" "$work/gdi/$name.png" "$work/cairo/$name.png" $chart || status=1
    chart=$((chart + 1))
done
[ $status = 0 ] || fail "the pictures differ beyond the tolerances"
echo "PASS"
