#!/usr/bin/env bash
# lv2_validate over the bundle's Turtle: 0 errors, read from its "Found N errors" line (its exit
# code says nothing of what it found).
#   validate.sh BUNDLE
set -uo pipefail
bundle=$1
fail() { echo "FAIL: $*"; exit 1; }
command -v sord_validate >/dev/null || fail "sord_validate is missing (Debian: sordi)"
out=$(lv2_validate "$bundle"/*.ttl 2>&1)
found=$(printf '%s\n' "$out" | sed -n 's/^Found \([0-9][0-9]*\) errors.*/\1/p' | tail -1)
[ -n "$found" ] || fail "no \"Found N errors\" line: $out"
[ "$found" = 0 ] || fail "$found errors: $(printf '%s\n' "$out" | grep -v '^Skipping')"
printf '%s\n' "$out" | grep '^Found'
echo PASS
