#!/usr/bin/env bash
# The bundle's binaries export their LV2 descriptor and nothing else, and load no toolkit (GTK, Qt):
# a host of either toolkit can load them beside its own.
#   exports.sh BUNDLE
set -uo pipefail
bundle=$1
fail() { echo "FAIL: $*"; exit 1; }
check() { # binary descriptor
    local binary=$1 want=$2 exported needed
    [ -f "$binary" ] || fail "no $binary"
    exported=$(nm -D --defined-only "$binary" | awk '{ print $3 }' | sort -u | tr '\n' ' ')
    [ "$exported" = "$want " ] || fail "$(basename "$binary") exports: $exported"
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
    if printf '%s' "$needed" | grep -qiE 'gtk|gdk|qt|glib'; then fail "$(basename "$binary") needs $needed"; fi
    echo "$(basename "$binary"): exports $want; needs $needed"
}
check "$bundle/lumivector.so" lv2_descriptor
if [ -f "$bundle/lumivector_ui.so" ]; then check "$bundle/lumivector_ui.so" lv2ui_descriptor; fi
echo PASS
