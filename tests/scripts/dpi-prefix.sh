#!/usr/bin/env bash
# The panel and the charts at 120, 144 and 192 DPI, each in a Wine prefix of its own with Wine's
# LogPixels set, on an X display (Xvfb) large enough for the window at 192 DPI: the controls,
# their text and the minimum size must scale together, the panel's texts must fit their controls,
# the charts' titles, captions and tick labels must be whole, and the host must picture the four
# charts. LUMI_DPI_PICTURES=DIR keeps the pictures there, by DPI. Skips (exit 77) only where the
# Windows build or Xvfb is missing.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
bin=$repo_root/build/windows/bin

[ -f "$bin/wine_effect.exe" ] && [ -f "$bin/lumivector-host.exe" ] || { echo "SKIP: no Windows build"; exit 77; }
# Wine's headless driver has a 1024 x 768 screen, smaller than the window at 192 DPI.
start_xvfb_or_skip 2560x1600x24

check_dpi() { # dpi
    local dpi=$1 out=$work/$1
    mkdir -p "$out"
    DISPLAY=$display LUMI_WINE_LIVE=1 LUMI_WINE_PREFIX="$repo_root/build/wineprefix-dpi-$dpi-test" \
        source "$repo_root/scripts/wine-env.sh"
    export DISPLAY=$display
    wine_start || fail "$dpi DPI: Wine could not be started"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
        fail "$dpi DPI: LogPixels could not be set"
    (cd "$bin" && wine wine_effect.exe --gtest_filter='PanelDpiInside.*:SettingsPanelInside.TextsFitTheirControls' \
        >"$out/effect.txt" 2>&1) || fail "$dpi DPI: $(tr -d '\r' <"$out/effect.txt" | grep -B2 -A6 Failure | head -60)"
    tr -d '\r' <"$out/effect.txt" | grep -q "^display: $dpi DPI" ||
        fail "$dpi DPI: the prefix did not take it: $(tr -d '\r' <"$out/effect.txt" | grep '^display')"
    (cd "$out" && wine "$bin/lumivector-host.exe" --snapshot pictures >"$out/host.txt" 2>&1) ||
        fail "$dpi DPI: the host's pictures: $(cat "$out/host.txt")"
    for chart in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
        [ -s "$out/pictures/$chart.png" ] || fail "$dpi DPI: no picture of $chart"
    done
    if [ -n "${LUMI_DPI_PICTURES:-}" ]; then
        mkdir -p "$LUMI_DPI_PICTURES/$dpi"
        cp "$out"/pictures/*.png "$LUMI_DPI_PICTURES/$dpi/"
    fi
    echo "dpi-prefix: $dpi DPI: $(tr -d '\r' <"$out/effect.txt" | grep '^panel font' | head -1); $(tr -d '\r' <"$out/effect.txt" | grep '^Lissajous Left/Right:'); pictures $(sed -n 's/^wrote .*(\([0-9x]*\),.*/\1/p' "$out/host.txt" | head -1)"
}

for dpi in 120 144 192; do check_dpi "$dpi"; done
echo "PASS"
