#!/usr/bin/env bash
# Stopped means stopped: INT, TERM and HUP sent to run.sh alone (as a service manager, CI or a
# closed terminal sends them) end the host as well. The report set that was there stays as it
# was, no program of the run is left, and the exit code is 128 + the signal's number.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

source "$repo_root/tests/scripts/support/wav.sh"
write_wav "$work/short.wav" 2
write_wav "$work/hour.wav" 3600 sparse
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
cd "$work" || fail "no folder"
run="$repo_root/scripts/run.sh"

bash "$run" --wav short.wav --report set >first.txt 2>&1 || fail "the first report: $(cat first.txt)"
(cd set && sha256sum -- * >"$work/before.sums") || fail "no set"

# The programs the run started: a Wine process or the report program working in this folder.
left_programs() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/cwd" 2>/dev/null)" = "$work" ] || continue
        case $(readlink "$p/exe" 2>/dev/null) in */wine | */wine-preloader | */lumivector-report) echo "${p#/proc/}" ;; esac
    done
}
for case in "TERM 143" "HUP 129" "INT 130"; do
    read -r signal code <<<"$case"
    # A background command of a script starts with INT ignored; run.sh gets it as a terminal's is.
    (trap - INT; exec bash "$run" --wav hour.wav --report set) >"$signal.txt" 2>&1 &
    pid=$!
    # The host is at work once its first part file is there.
    for _ in $(seq 600); do ls set | grep -q '\.part$' && break; kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    ls set | grep -q '\.part$' || fail "$signal: the host did not start: $(cat "$signal.txt")"
    kill -"$signal" "$pid"
    wait "$pid"
    status=$?
    [ "$status" = "$code" ] || fail "$signal: exit $status, not $code: $(cat "$signal.txt")"
    [ -z "$(left_programs)" ] || fail "$signal: the host runs on after run.sh ended: $(left_programs)"
    (cd set && sha256sum -c --quiet "$work/before.sums") || fail "$signal: the previous set changed"
    echo "$signal: exit $status, the host ended, the previous set as it was"
done
echo "PASS"
