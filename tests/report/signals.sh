#!/usr/bin/env bash
# Stopped means stopped: INT, TERM and HUP to a run in the middle of a file end it with 130, 143
# and 129, leave no part file and the previous set as it was.
source "$(dirname "$0")/common.sh"
command -v sox >/dev/null || fail "sox is missing (scripts/setup.sh installs it)"
cd "$work" || fail "no folder"
sox -n -r 44100 -c 2 -b 16 long.wav synth 600 pinknoise pinknoise 2>/dev/null || fail "sox"
make_chord short.wav 2 1
"$report" --report set short.wav --no-charts >/dev/null 2>&1 || fail "the first set"
sha256sum set/* >before.sums
for case in INT:130 TERM:143 HUP:129; do
    signal=${case%:*} code=${case#*:}
    # One core, so that the ten minutes take a second or so: the signal comes in the middle.
    taskset -c 0 "$report" --report set long.wav --no-charts >out.txt 2>&1 &
    pid=$!
    for _ in $(seq 500); do grep -q "^report " out.txt && break; sleep 0.01; done
    sleep 0.1
    kill -"$signal" $pid
    wait $pid
    status=$?
    [ $status = "$code" ] || fail "$signal: exit $status, not $code: $(cat out.txt)"
    ls set | grep -q '\.part$' && fail "$signal: part files left: $(ls set)"
    sha256sum -c --quiet before.sums || fail "$signal: the previous set changed"
done
echo "signals: ok"
