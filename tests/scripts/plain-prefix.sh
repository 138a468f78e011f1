#!/usr/bin/env bash
# The panel's and the charts' text in a Wine prefix as a user has it: without the project's font
# mappings (scripts/wine/setup.reg), so "Palatino" and "Arial" get whatever the system puts in
# their place, or nothing. The panel's texts must fit their controls, the captions and tick labels
# must be drawn, and the host must picture the four charts. Run with the fonts the system has;
# where LUMI_WINE_FONTS names a folder of Wine's own fonts (as Debian's fonts-wine installs them in
# /usr/share/wine/fonts), once more in a prefix that has them. LUMI_PLAIN_PICTURES=DIR keeps the
# pictures there. Skips (exit 77) only where the Windows build is missing.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
bin=$repo_root/build/windows/bin

[ -f "$bin/wine_effect.exe" ] && [ -f "$bin/lumivector-host.exe" ] || { echo "SKIP: no Windows build"; exit 77; }
# A prefix of its own, set up and started as every run does (scripts/wine-env.sh): headless and
# without a crash dialog, nothing more, no font mapping of any kind. Runs side by side share it.
start_prefix() { # prefix fonts-folder-or-empty
    LUMI_WINE_PLAIN=1 LUMI_WINE_PREFIX=$1 source "$repo_root/scripts/wine-env.sh"
    wine_start || fail "no prefix at $1"
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    if [ -n "$2" ]; then
        for f in "$2"/*.ttf "$2"/*.ttc "$2"/*.fon; do [ -f "$f" ] && cp "$f" "$fonts/lumivector-$(basename "$f")"; done
    fi
}

check_prefix() { # name prefix fonts-folder-or-empty
    local name=$1
    start_prefix "$2" "$3"
    local out=$work/$name
    mkdir -p "$out"
    (cd "$bin" && wine wine_effect.exe --gtest_filter='SettingsPanelInside.TextsFitTheirControls' \
        >"$out/effect.txt" 2>&1) || fail "$name: the panel's texts do not fit: $(tr -d '\r' <"$out/effect.txt" | grep -A4 Failure | head -40)"
    (cd "$bin" && wine wine_graph.exe --gtest_filter='GraphCaption.*' >"$out/graph.txt" 2>&1) ||
        fail "$name: captions: $(tr -d '\r' <"$out/graph.txt" | grep -A4 Failure | head -40)"
    (cd "$bin" && wine wine_render.exe --gtest_filter='TickLabels.*:*CustomXLabels*:*NumericXLabels*' \
        >"$out/render.txt" 2>&1) || fail "$name: tick labels: $(tr -d '\r' <"$out/render.txt" | grep -A4 Failure | head -40)"
    (cd "$out" && wine "$bin/lumivector-host.exe" --snapshot pictures >"$out/host.txt" 2>&1) ||
        fail "$name: the host's pictures: $(cat "$out/host.txt")"
    for chart in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
        [ -s "$out/pictures/$chart.png" ] || fail "$name: no picture of $chart"
    done
    if [ -n "${LUMI_PLAIN_PICTURES:-}" ]; then
        mkdir -p "$LUMI_PLAIN_PICTURES/$name"
        cp "$out"/pictures/*.png "$LUMI_PLAIN_PICTURES/$name/"
    fi
    echo "plain-prefix: $name: the panel's texts fit ($(tr -d '\r' <"$out/effect.txt" | grep -o 'asked.*' | head -1)), the charts have their text"
}

check_prefix plain "$repo_root/build/wineprefix-plain-test" ""
if [ -n "${LUMI_WINE_FONTS:-}" ]; then
    ls "$LUMI_WINE_FONTS"/*.ttf >/dev/null 2>&1 || fail "LUMI_WINE_FONTS=$LUMI_WINE_FONTS holds no fonts"
    check_prefix wine-fonts "$repo_root/build/wineprefix-plain-fonts-test" "$LUMI_WINE_FONTS"
else
    echo "plain-prefix: with Wine's own fonts: not run (LUMI_WINE_FONTS names no folder of them)"
fi
echo "PASS"
