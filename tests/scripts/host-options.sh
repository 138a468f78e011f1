#!/usr/bin/env bash
# run.sh tells an option's value from a recording by the program's own list of its options: the
# value of every option that takes one goes to the host as it is, even where a file of that
# name is there, and a file after a flag is still the recording.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/tests/scripts/support/wav.sh"
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
write_wav short.wav 1
echo "not audio" >3 # a file named like the value
bash "$repo_root/scripts/run.sh" --report set --passage-charts 3 short.wav >out.txt 2>&1 ||
    fail "--passage-charts 3 beside a file named 3: $(cat out.txt)"
[ -s set/phase-report.json ] || fail "no report: $(cat out.txt)"
grep -q '"file": "short.wav"' set/phase-report.json || fail "the report is not of short.wav: $(head -5 set/phase-report.json)"
# Through the host under Wine, whose list run.sh reads from its --list-options.
bash "$repo_root/scripts/run.sh" --wav short.wav --name 3 --snapshot pictures >pictures.txt 2>&1 ||
    fail "--name 3 beside a file named 3: $(cat pictures.txt)"
[ -s pictures/3-polar-linear.png ] || fail "no pictures named 3-...: $(cat pictures.txt)"
echo "PASS"
