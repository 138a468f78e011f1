#!/usr/bin/env bash
# Names as the Linux shell takes them, through run.sh: device names of Windows, wildcards, a
# trailing dot or backslash, for the WAV file and for the folders the host makes; a fifo.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/tests/scripts/support/wav.sh"
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
# file | what it goes with | the folder made
cases=(
    "con.wav|--report|aux"
    "what?.wav|--report|nul"
    "take.|--report|trail\\"
    "aux|--snapshot|end."
    "nul.wav|--snapshot|star*"
)
for i in "${!cases[@]}"; do
    IFS='|' read -r file option folder <<<"${cases[$i]}"
    mkdir -p "$work/case$i" && cd "$work/case$i" || fail "no folder case$i"
    write_wav "$file"
    bash "$repo_root/scripts/run.sh" --wav "$file" "$option" "$folder" >out.txt 2>&1 ||
        fail "$file $option $folder: $(cat out.txt)"
    [ -d "$folder" ] || fail "no folder '$folder': $(ls)"
    if [ "$option" = --report ]; then
        [ -s "$folder/phase-report.json" ] || fail "no '$folder/phase-report.json': $(cat out.txt)"
        grep -qF "$(printf '"file": "%s"' "$file")" "$folder/phase-report.json" || fail "the JSON names another file"
    else
        [ -s "$folder/polar-linear.png" ] || fail "no '$folder/polar-linear.png': $(cat out.txt)"
    fi
    grep -qF "wrote $work/case$i/$folder/" out.txt || fail "'$folder' is not printed as it is: $(cat out.txt)"
done
# A fifo is no file on a disk: named as a pipe in one line, never waited on, by the host under
# Wine and by the report program.
mkdir -p "$work/fifo" && cd "$work/fifo" || fail "no folder fifo"
mkfifo take.wav || fail "no fifo"
timeout 120 bash "$repo_root/scripts/run.sh" --wav take.wav --snapshot out >out.txt 2>&1
status=$?
[ $status = 1 ] || fail "a fifo: exit $status: $(cat out.txt)"
grep -qF "lumivector-host: take.wav: is a pipe, not a WAV file (the host reads files on a disk)" out.txt ||
    fail "a fifo is not named as a pipe: $(cat out.txt)"
timeout 120 bash "$repo_root/scripts/run.sh" --wav take.wav --report out >out.txt 2>&1
status=$?
[ $status = 1 ] || fail "a fifo, reported: exit $status: $(cat out.txt)"
[ "$(grep -c 'take.wav' out.txt)" = 1 ] || fail "a fifo, reported, is not named in one line: $(cat out.txt)"
grep -qF "lumivector-report: take.wav: is a pipe, not a recording (the report reads files on a disk)" out.txt ||
    fail "a fifo, reported, is not named as a pipe: $(cat out.txt)"
[ ! -e out ] || fail "a fifo left a report folder"
echo "PASS"
