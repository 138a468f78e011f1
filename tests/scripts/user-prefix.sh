#!/usr/bin/env bash
# A Wine prefix of the user's own (here a scratch one of the test's) gets no writes from run.sh:
# named by WINEPREFIX, by --wine-prefix or by LUMI_WINE_PREFIX, for the live window and for
# pictures, its registry files are byte for byte as before, nothing in it is newer, and a
# headless run takes the project's own prefix. A program open in it changes nothing. Skips
# (exit 77) only where Xvfb itself cannot run.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
notepad=
before_cleanup() {
    [ -n "$notepad" ] && kill "$notepad" 2>/dev/null
    # The scratch prefix's server is the test's own: ended before its folder goes.
    [ -d "$work/user-prefix" ] && end_prefix_server "$work/user-prefix"
    # So is the copy run.sh made of it, which no later run will use.
    local copy
    copy=$(sed -n 's/.* (in \(.*\)); nothing is written into .*/\1/p' "$work/live1.txt" 2>/dev/null | head -n 1)
    [ -n "$copy" ] && [ -d "$copy" ] && { end_prefix_server "$copy"; rm -rf "$copy" "$copy.lock"; }
}

start_xvfb_or_skip 1280x1024x24
export DISPLAY=$display

# The user's prefix, as Wine makes it, with a setting of the user's own.
user=$work/user-prefix
(
    export WINEPREFIX=$user WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    timeout 180 wineboot -i && printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mine]\n"kept"="yes"\n' >"$work/mine.reg" &&
        timeout 60 wine regedit /S "$work/mine.reg" && timeout 60 wineserver -w
) </dev/null >"$work/boot.txt" 2>&1 || fail "no prefix of the user's: $(cat "$work/boot.txt")"
touch "$work/before"
sums() { (cd "$user" && sha256sum -- *.reg); }
sums >"$work/before.sums"
unchanged() { # what
    sums | diff "$work/before.sums" - >/dev/null || fail "$1: the registry of the user's prefix changed"
    [ -z "$(find "$user" -newer "$work/before" | head -n 3)" ] || fail "$1: written into the user's prefix: $(find "$user" -newer "$work/before" | head -n 3)"
    ! grep -q '"Graphics"' "$user/user.reg" || fail "$1: a graphics driver was set"
}
# The copy the run went in, once its server has ended: Wine writes its registry then.
settle() { # output
    local copy
    copy=$(sed -n 's/.* (in \(.*\)); nothing is written into .*/\1/p' "$1" | head -n 1)
    [ -z "$copy" ] || WINEPREFIX=$copy timeout 60 wineserver -w
}
cd "$work" || fail "no folder"
export LUMI_WINE_LINGER=2
run="$repo_root/scripts/run.sh"

WINEPREFIX=$user bash "$run" --live --seconds 1 --signal wide >live1.txt 2>&1 || fail "WINEPREFIX --live: $(cat live1.txt)"
grep -q '^running live' live1.txt || fail "WINEPREFIX --live did not run: $(cat live1.txt)"
grep -qF "nothing is written into $user" live1.txt || fail "the run does not say where it runs: $(cat live1.txt)"
settle live1.txt
unchanged "WINEPREFIX=... --live"

bash "$run" --wine-prefix "$user" --live --seconds 1 --signal centre >live2.txt 2>&1 || fail "--wine-prefix --live: $(cat live2.txt)"
WINEPREFIX_OVERRIDE=$user bash "$run" --live --seconds 1 --signal pan >live3.txt 2>&1 || fail "WINEPREFIX_OVERRIDE --live: $(cat live3.txt)"
settle live2.txt
unchanged "--wine-prefix ... --live, WINEPREFIX_OVERRIDE=... --live"

# Headless: the project's own prefix; the user's is named as left alone.
LUMI_WINE_PREFIX=$user bash "$run" --signal wide --snapshot pictures >headless.txt 2>&1 || fail "headless: $(cat headless.txt)"
[ -s pictures/polar-linear.png ] || fail "no pictures: $(cat headless.txt)"
grep -qF "$user is not a prefix these scripts made; it is left alone" headless.txt || fail "headless: $(cat headless.txt)"
unchanged "a headless run"

# With a program open in the user's prefix: the run goes on, at once.
WINEPREFIX=$user WINEARCH=win32 WINEDEBUG=-all wine notepad </dev/null >/dev/null 2>&1 &
notepad=$!
sleep 1
timeout 120 bash "$run" --wine-prefix "$user" --live --seconds 1 --signal wide >busy.txt 2>&1
status=$?
[ $status = 0 ] || fail "with a program open in the user's prefix: exit $status: $(cat busy.txt)"
echo "PASS: the user's prefix has the same registry files, and nothing in it is newer"
