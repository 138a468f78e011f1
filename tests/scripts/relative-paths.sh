#!/usr/bin/env bash
# run.sh as a user runs it from a folder of their own, whose name is not ASCII: relative --wav and
# --snapshot names, a lone file argument, and --live without a display.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/tests/scripts/support/wav.sh"

folder="$work/mixes ♪ café"
mkdir -p "$folder/takes"
write_wav "$folder/takes/take é.wav"
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$folder" || fail "no folder"

bash "$repo_root/scripts/run.sh" --wav "takes/take é.wav" --snapshot "pictures ☆" >"$work/out.txt" 2>&1 ||
    fail "run.sh --wav with relative names: $(cat "$work/out.txt")"
for chart in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
    [ -s "pictures ☆/$chart.png" ] || fail "no pictures ☆/$chart.png: $(cat "$work/out.txt")"
    grep -qF "wrote $folder/pictures ☆/$chart.png" "$work/out.txt" || fail "the path of $chart is not printed as it is"
done
grep -qF "source   $folder/takes/take é.wav: 16-bit PCM" "$work/out.txt" || fail "the source is not named right"

bash "$repo_root/scripts/run.sh" "takes/take é.wav" --name first >"$work/out.txt" 2>&1 ||
    fail "run.sh FILE: $(cat "$work/out.txt")"
[ -s "snapshots/first-polar-linear.png" ] || fail "a lone file argument did not picture it: $(cat "$work/out.txt")"

env -u DISPLAY bash "$repo_root/scripts/run.sh" --live --wav "takes/take é.wav" >"$work/out.txt" 2>&1
status=$?
[ $status = 1 ] || fail "--live without a display exited $status"
[ "$(wc -l <"$work/out.txt")" = 1 ] || fail "--live without a display: $(cat "$work/out.txt")"
grep -q "DISPLAY" "$work/out.txt" || fail "--live without a display does not say why"

bash "$repo_root/scripts/run.sh" --wav "takes/absent.wav" >"$work/out.txt" 2>&1
[ $? = 1 ] || fail "a missing file did not fail"
grep -qF "lumivector-host: takes/absent.wav: no such file" "$work/out.txt" || fail "missing file: $(cat "$work/out.txt")"
echo "PASS"
