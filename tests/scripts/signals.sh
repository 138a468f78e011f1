#!/usr/bin/env bash
# Stopped means stopped: INT, TERM and HUP sent to run.sh alone (as a service manager, CI or a
# closed terminal sends them) end the host as well. The report set that was there stays as it
# was, no program of the run is left, and the exit code is 128 + the signal's number.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"

source "$repo_root/tests/scripts/support/wav.sh"
write_wav "$work/short.wav" 2
write_wav "$work/long.wav" 10800 sparse # three hours: seconds of work for the native program
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
run="$repo_root/scripts/run.sh"

bash "$run" --wav short.wav --report set >first.txt 2>&1 || fail "the first report: $(cat first.txt)"
(cd set && sha256sum -- * >"$work/before.sums") || fail "no set"

# The programs the run started: a Wine process or the report program working in this folder.
left_programs() {
    local p
    for p in $(find /proc -mindepth 2 -maxdepth 2 -name cwd -lname "$work" 2>/dev/null | cut -d/ -f3); do
        case $(readlink "/proc/$p/exe" 2>/dev/null) in */wine | */wine-preloader | */lumivector-report) echo "$p" ;; esac
    done
}
for case in "TERM 143" "HUP 129" "INT 130"; do
    read -r signal code <<<"$case"
    # A background command of a script (and a test under CTest) starts with INT ignored, which a
    # shell cannot undo: run.sh gets it back as it has it from a terminal.
    python3 -c 'import os, signal, sys; signal.signal(signal.SIGINT, signal.SIG_DFL); os.execvp(sys.argv[1], sys.argv[1:])' \
        bash "$run" --wav long.wav --report set >"$signal.txt" 2>&1 &
    pid=$!
    # The host is at work once its process is there (the part files of a stopped run may stay,
    # beside the set, until the next whole run).
    for _ in $(seq 600); do [ -n "$(left_programs)" ] && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    [ -n "$(left_programs)" ] || fail "$signal: the host did not start: $(cat "$signal.txt")"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" = "$code" ] || fail "$signal: exit $status, not $code: $(cat "$signal.txt")"
    [ -z "$(left_programs)" ] || fail "$signal: the host runs on after run.sh ended: $(left_programs)"
    (cd set && sha256sum -c --quiet "$work/before.sums") || fail "$signal: the previous set changed"
    echo "$signal: exit $status, the host ended, the previous set as it was"
done
echo "PASS"
