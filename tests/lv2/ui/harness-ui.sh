#!/usr/bin/env bash
# The UI binary in a small host of the test's own (UiHarness.cpp) that offers no instance
# access, on an Xvfb of its own: the pictures then come from the notify port's block messages,
# through the UI's own signal path. A test signal sent so must show the module's chart of it; the
# panel's clicks, keys and wheel must write the control ports; the host's values must show.
# Also: the binary needs no toolkit, not even through its libraries.
#   tests/lv2/ui/harness-ui.sh BUILD_DIR
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/../../.." && pwd)
# The module's pictures of the signals (module-pictures.sh makes them); the README's by default.
references=${LUMI_UI_REFERENCES:-$repo_root/docs/pictures}
build=$(cd "$1" && pwd)
ui=$build/lumivector.lv2/lumivector_ui.so
harness=$build/lv2-ui/lumivector_ui_harness
check=$build/lv2-ui/lumivector_chart_check
work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "harness-ui: FAILED: $*" >&2; failures=$((failures + 1)); }

if ldd "$ui" | grep -iE 'gtk|gdk|qt'; then fail "the UI loads a toolkit"; fi

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$work/display")

# Block messages of two signals; each chart set by the host's chart type port.
charts=(lissajous-left-right lissajous-mid-side polar-linear polar-circular)
args=()
for signal in centre antiphase; do
    for i in 0 1 2 3; do
        args+=(--set "7=$i" --play "$signal,1.5" --shot "$work/$signal-$i.png")
    done
done
"$harness" "$ui" "${args[@]}" >"$work/out.txt" || fail "the harness failed"
for signal in centre antiphase; do
    for i in 0 1 2 3; do
        echo "$signal ${charts[$i]} from block messages:"
        "$check" compare "$references/$signal/${charts[$i]}.png" "$work/$signal-$i.png" 488 429 |
            sed 's/^/  /' || fail "$signal ${charts[$i]}: the UI's chart differs from the module's"
    done
done
grep -q '^write' "$work/out.txt" && fail "the host's values were echoed back: $(grep '^write' "$work/out.txt" | head -n3)"

# The panel writes the ports: (what the user does) (the write expected). Places are the module's
# in its 488 x 459 client area; the lists open upwards, entries of 16 pixels.
cases=(
    "--click 20,445|write 5 0"
    "--click 140,445 --click 140,409|write 7 2"
    "--click 430,445 --click 430,329|write 4 128"
    "--click 365,445 --type \\r0,25\\r|write 6 0.25"
    "--click 365,445 --type \\rabc\\r|"
    "--wheel 1|write 6 0.61"
    "--wheel -3|write 6 0.59 write 6 0.58 write 6 0.57"
    "--set 6=0 --wheel -1|"
    "--type \\t\\t\\t\\t|"
    "--type \\t\\s|write 5 0"
)
for c in "${cases[@]}"; do
    actions=${c%%|*}
    want=${c#*|}
    # shellcheck disable=SC2086
    got=$("$harness" "$ui" $actions | { grep '^write' || true; } | tr '\n' ' ' | sed 's/ $//')
    [ "$got" = "$want" ] || fail "$actions: wrote '$got', expected '$want'"
done

# The host resizes the UI: the strip follows the bottom edge, the sample count list the right one
# (inside its box at (W - 90 + 5, H - 12)); below the minimum the UI keeps its minimum.
"$harness" "$ui" --resize 600,500 --shot "$work/600x500.png" --resize 300,200 --shot "$work/small.png" >/dev/null
got=$("$check" pixel "$work/600x500.png" 515 488)
[ "$got" = "600x500 ffffff" ] || fail "at 600 x 500 the list's box is not where the module has it: $got"
got=$("$check" pixel "$work/600x500.png" 515 400)
[ "$got" != "600x500 ffffff" ] || fail "at 600 x 500 the chart does not reach down to the strip"
got=$("$check" pixel "$work/small.png" 0 0)
[ "${got%% *}" = "424x390" ] || fail "the UI went below its minimum: ${got%% *}"

# A host that destroys its window before it cleans the UI up keeps running.
"$harness" "$ui" --play centre,0.5 --close-parent 1 --idle 300 >/dev/null 2>&1 ||
    fail "the UI's cleanup after its window was gone ended the host"

[ "$failures" -eq 0 ] || exit 1
echo "harness-ui: pictures from block messages as the module's; the panel writes the ports"
