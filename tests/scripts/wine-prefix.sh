#!/usr/bin/env bash
# scripts/wine-env.sh on a copy of the scripts with .reg files of the test's own, in prefixes of
# the test's own: the caller's shell stays as it was (DISPLAY included); a set-up that fails
# leaves no stamp; a changed .reg file makes the prefix anew, without the keys taken out of it;
# and a prefix that must be set up again while a program runs in it says so, naming the program,
# instead of waiting for it.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
notepad=
before_cleanup() {
    [ -n "$notepad" ] && kill "$notepad" 2>/dev/null
    # The servers of the test's own prefixes, ended before their folders go.
    local p
    for p in "$work"/repo/build/wineprefix*/; do [ -f "$p/system.reg" ] && end_prefix_server "${p%/}"; done
}

copy=$work/repo
mkdir -p "$copy" && cp -r "$repo_root/scripts" "$copy/" || fail "no copy of the scripts"
reg=$copy/scripts/wine/setup.reg
printf '\n[HKEY_CURRENT_USER\\Software\\Lumivector-Test]\n"Taken out"="soon"\n' >>"$reg"
export LUMI_WINE_LINGER=1
start() { # [env...]: wine_start in a shell of its own; its output in start.txt
    timeout 120 env "$@" bash -c 'source "$0/scripts/wine-env.sh" && wine_start' "$copy" >"$work/start.txt" 2>&1
}

# The caller's shell: every variable, option and trap as before, DISPLAY also while Wine runs.
DISPLAY=:lumivector-test timeout 120 bash -c '
    source "$0/scripts/wine-env.sh"
    before=$(declare -p | grep -v "^declare -[a-z-]* \(BASH_\|FUNCNAME\|_=\|wine_\|before=\|PIPESTATUS\)"; set -o; trap -p)
    wine_start || exit 3
    [ "$DISPLAY" = :lumivector-test ] || exit 4
    wine_stop
    after=$(declare -p | grep -v "^declare -[a-z-]* \(BASH_\|FUNCNAME\|_=\|wine_\|before=\|PIPESTATUS\)"; set -o; trap -p)
    diff <(echo "$before") <(echo "$after") >&2 || exit 5' "$copy" >"$work/shell.txt" 2>&1
status=$?
[ $status = 0 ] || fail "the caller's shell changed (exit $status): $(cat "$work/shell.txt")"
prefix=$copy/build/wineprefix
grep -q 'Lumivector-Test' "$prefix/user.reg" || fail "the .reg file's key is not in the prefix"

# A key taken out of the .reg file leaves the prefix.
sed -i '/Lumivector-Test/,$d' "$reg"
start || fail "the set-up after a changed .reg file: $(cat "$work/start.txt")"
grep -q 'setting up the prefix' "$work/start.txt" || fail "a changed .reg file did not set the prefix up again"
! grep -q 'Lumivector-Test' "$prefix/user.reg" || fail "the key taken out of the .reg file stays in the prefix"

# A program open in the prefix when it must be set up again: named, and no wait for it.
WINEPREFIX=$prefix WINEARCH=win32 WINEDEBUG=-all wine notepad </dev/null >/dev/null 2>&1 &
notepad=$!
for _ in $(seq 100); do grep -qs notepad "/proc/$notepad/cmdline" && break; sleep 0.1; done
sleep 1
echo '; changed' >>"$reg"
start
status=$?
[ $status != 124 ] || fail "the set-up waited for the program open in the prefix"
[ $status != 0 ] || fail "the set-up went on with a program open in the prefix: $(cat "$work/start.txt")"
grep -q "in use by notepad.exe (process" "$work/start.txt" || fail "the program is not named: $(cat "$work/start.txt")"
kill "$notepad"
wait "$notepad" 2>/dev/null
notepad=

# A set-up that fails (a .reg file regedit refuses) leaves no stamp, and the next run tries again.
sed -i '1s/.*/REGEDIT9/' "$copy/scripts/wine/plain.reg"
printf '[HKEY_CURRENT_USER\\Software\\Lumivector-Broken]\n"a"="b"\n' >>"$copy/scripts/wine/plain.reg"
start LUMI_WINE_PLAIN=1 && fail "a set-up whose import failed succeeded: $(cat "$work/start.txt")"
[ ! -e "$copy/build/wineprefix-plain/.lumivector-setup" ] || fail "a failed set-up left its stamp"
grep -q 'plain.reg' "$work/start.txt" || fail "the failed step is not named: $(cat "$work/start.txt")"
echo "PASS"
