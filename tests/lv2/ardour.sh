#!/usr/bin/env bash
# Ardour 7 headless (ardour7-lua, its dummy backend turned on in a config of a private HOME, never
# the user's): a session with a stereo track and the plug-in, the four controls set away from their
# defaults, saved and closed; reopened in a new run, the controls read back equal, and the dummy
# backend's noise comes out of the track at the level it goes in.
#   ardour.sh BUNDLE
set -uo pipefail
bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v ardour7-lua >/dev/null || fail "ardour7-lua is missing (Debian: ardour)"
source "$here/support/lv2-path.sh"
lv2_path_for "$bundle" "$work"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ardour7"
cat >"$XDG_CONFIG_HOME/ardour7/config" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
</Ardour>
XML
# The Lua scripts read where they are and the session's folder from these.
session="$work/sessions/scope"
export LUMI_ARDOUR_SCRIPTS="$here/ardour" LUMI_ARDOUR_SESSION="$session"
mkdir -p "$work/sessions"

timeout 120 ardour7-lua "$here/ardour/create.lua" </dev/null >"$work/create.log" 2>&1
grep -q '^created$' "$work/create.log" || fail "the first run did not save the session: $(tail -20 "$work/create.log")"
[ -f "$session/scope.ardour" ] || fail "no session file"
timeout 120 ardour7-lua "$here/ardour/reopen.lua" </dev/null >"$work/reopen.log" 2>&1
grep -q '^reopened$' "$work/reopen.log" || fail "the second run did not reopen the session: $(tail -20 "$work/reopen.log")"

value() { sed -n "s/^$2 $3 //p" "$1" | head -1; }
expected_defaults=(1024 1 0.600000024 0)
expected=(3000 0 0.25 3)
for k in 0 1 2 3; do
    [ "$(value "$work/create.log" default $k)" = "${expected_defaults[$k]}" ] ||
        fail "control $k starts at $(value "$work/create.log" default $k), not ${expected_defaults[$k]}"
    [ "$(value "$work/create.log" set $k)" = "${expected[$k]}" ] || fail "control $k was not set"
    [ "$(value "$work/reopen.log" restored $k)" = "${expected[$k]}" ] ||
        fail "control $k came back as $(value "$work/reopen.log" restored $k), not ${expected[$k]}"
done
grep -q '^track Scope 2 2$' "$work/reopen.log" || fail "the track is not stereo: $(grep '^track' "$work/reopen.log")"
grep -q '^active true$' "$work/reopen.log" || fail "the plug-in is not active"
grep -q '^connect 0 0$' "$work/reopen.log" && grep -q '^connect 1 0$' "$work/reopen.log" ||
    fail "the backend's capture ports did not connect to the track: $(grep '^capture\|^connect' "$work/reopen.log")"
for ch in 0 1; do
    in=$(value "$work/reopen.log" "peak input" $ch)
    out=$(value "$work/reopen.log" "peak output" $ch)
    awk -v i="$in" -v o="$out" 'BEGIN { d = i - o; exit !(i > -40 && d < 1 && d > -1) }' ||
        fail "channel $ch: $in dBFS in, $out dBFS out: $(grep -v "^restored\|^default\|^set" "$work/reopen.log" | tail -15)"
    echo "channel $ch: $in dBFS in, $out dBFS out"
done
echo "restored: $(sed -n 's/^restored //p' "$work/reopen.log" | tr '\n' ' ')"
echo PASS
