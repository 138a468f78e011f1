#!/usr/bin/env bash
# run.sh --report runs the native report program in the caller's folder and starts no Wine: with
# wine and wineserver on the PATH replaced by stand-ins that note every call, the report is
# written and nothing was called. Skips (exit 77) while the tree has no native report program.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/scripts/lib.sh"
lumi_has_target native lumivector-report || { echo "SKIP: no lumivector-report target in this tree"; exit 77; }
source "$repo_root/tests/scripts/support/wav.sh"
mkdir -p "$work/bin" "$work/here"
for tool in wine wineserver wineboot; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called.txt"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
cd "$work/here" || fail "no folder"
write_wav take.wav 2
PATH="$work/bin:$PATH" bash "$repo_root/scripts/run.sh" --report set take.wav --no-charts >out.txt 2>&1 ||
    fail "run.sh --report: $(cat out.txt)"
[ -s set/phase-report.json ] || fail "no report in the caller's folder: $(cat out.txt)"
[ ! -e "$work/called.txt" ] || fail "Wine was started: $(cat "$work/called.txt")"
echo "PASS"
