#!/usr/bin/env bash
# Four runs of run.sh from one checkout at once, sharing its Wine prefix: a report of an hour,
# a report of a short mix, pictures and --version. Each must finish with all of its output,
# whatever the others do; and a run that is interrupted or killed exits non-zero, leaving no
# report, and the next run of that set clears what a killed one left.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/tests/scripts/support/wav.sh"
write_wav "$work/hour.wav" 3600 sparse
write_wav "$work/short.wav" 3 noise
write_wav "$work/long.wav" 10800 sparse # seconds of work also for the native report program
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
run="$repo_root/scripts/run.sh"

bash "$run" --version >/dev/null 2>&1 # the prefix and the build once, before the runs race
bash "$run" --wav hour.wav --report hour >hour.txt 2>&1 & hour=$!
sleep 1
bash "$run" --version >version.txt 2>&1 & version=$!
bash "$run" --wav short.wav --report short >short.txt 2>&1 & short=$!
bash "$run" --signal wide --snapshot pictures >pictures.txt 2>&1 & pictures=$!
for job in hour version short pictures; do
    wait "${!job}" || fail "the $job run exited $?: $(cat $job.txt)"
done
[ "$(wc -l <hour/phase-report.csv)" = 36001 ] || fail "the hour's CSV has $(wc -l <hour/phase-report.csv) lines"
[ "$(wc -l <short/phase-report.csv)" = 31 ] || fail "the short CSV has $(wc -l <short/phase-report.csv) lines"
for set in hour short; do
    for f in phase-report.json phase-report.png; do [ -s "$set/$f" ] || fail "no $set/$f: $(cat $set.txt)"; done
    [ "$(ls "$set" | grep -c 'polar-linear.png')" = 1 ] || fail "$set: not one set of charts: $(ls "$set")"
    ! ls "$set" | grep -q '\.part$' || fail "$set: parts left: $(ls "$set")"
done
[ "$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["length_s"])' hour/phase-report.json)" = 3600.0 ] ||
    fail "the hour's length: $(head -5 hour/phase-report.json)"
grep -q "^Lumivector 1.0.0.0" version.txt || fail "--version: $(cat version.txt)"
[ "$(ls pictures/*.png | wc -l)" = 4 ] || fail "pictures: $(cat pictures.txt)"

# Interrupted as Ctrl+C does it, the whole run's process group: a failing exit, no report. (A
# background command, and a test under CTest, starts with INT ignored: the run gets it back.)
setsid python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])' \
    bash "$run" --wav long.wav --report stopped >stopped.txt 2>&1 & stopped=$!
for _ in $(seq 100); do [ -e stopped ] && break; sleep 0.1; done
sleep 0.5
kill -INT -- -"$stopped"
wait "$stopped"
status=$?
[ $status != 0 ] || fail "an interrupted run exited 0: $(cat stopped.txt)"
[ ! -e stopped/phase-report.csv ] && [ ! -e stopped/phase-report.json ] || fail "an interrupted run left a report: $(ls stopped)"
# Killed outright (SIGKILL to the host's or the report program's own process, no chance to clean up): a failing exit, and
# the parts it left go with the next run of the same set, which leaves one whole set.
descendants() { local c; for c in $(ps -o pid= --ppid "$1"); do echo "$c"; descendants "$c"; done; }
bash "$run" --wav long.wav --report killed >killed.txt 2>&1 & killed=$!
for _ in $(seq 500); do ls killed 2>/dev/null | grep -q '\.part$' && break; sleep 0.02; done
for p in $(descendants "$killed"); do
    grep -qa 'lumivector-host.exe\|lumivector-report' "/proc/$p/cmdline" 2>/dev/null && kill -KILL "$p"
done
wait "$killed"
status=$?
[ $status != 0 ] || fail "a killed run exited 0: $(cat killed.txt)"
left=$(ls killed | grep -c '\.part$')
echo "a killed run left $left part file(s)"
bash "$run" --wav short.wav --report killed >again.txt 2>&1 || fail "the run after a killed one: $(cat again.txt)"
! ls killed | grep -q '\.part$' || fail "the parts of a killed run stay: $(ls killed)"
[ "$(ls killed | wc -l)" = 7 ] || fail "not one whole set after a killed run: $(ls killed)"
echo "PASS"
