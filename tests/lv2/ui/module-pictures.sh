#!/usr/bin/env bash
# The module's pictures of the signals the UI's tests play, for them to compare with: taken now by
# the scope host under Wine where the Windows build has it (build/windows/bin/lumivector-host.exe),
# else the README's pictures, which scripts/snapshots.sh takes the same way.
#   tests/lv2/ui/module-pictures.sh OUT_DIR
# Writes OUT_DIR/SIGNAL/CHART.png for the centre and antiphase signals, and OUT_DIR/source (what
# they came from).
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/../../.." && pwd)
out=$1
host=$repo_root/build/windows/bin/lumivector-host.exe
rm -rf "$out.part"
mkdir -p "$out.part"
if [ -x "$host" ] && command -v wine >/dev/null; then
    set +e # wine-env.sh is written for shells without -e
    source "$repo_root/scripts/wine-env.sh"
    wine_start || exit 1
    for signal in centre antiphase; do
        mkdir -p "$out.part/$signal"
        wine "$host" --signal "$signal" --snapshot "$(winepath -w "$out.part/$signal")" >/dev/null 2>&1
    done
    wine_stop
    set -e
    echo "the module through the scope host, under Wine" >"$out.part/source"
else
    for signal in centre antiphase; do cp -r "$repo_root/docs/pictures/$signal" "$out.part/"; done
    echo "docs/pictures (no Windows build here)" >"$out.part/source"
fi
for signal in centre antiphase; do
    for chart in lissajous-left-right lissajous-mid-side polar-linear polar-circular; do
        [ -s "$out.part/$signal/$chart.png" ] || { echo "module-pictures: no $signal $chart" >&2; exit 1; }
    done
done
rm -rf "$out"
mv "$out.part" "$out"
echo "module pictures: $(cat "$out/source")"
