#!/usr/bin/env bash
# Regenerates the README pictures: the four charts of each built-in test signal, taken by the
# scope host headless under Wine, in docs/pictures/<signal>/ (or under the folder given).
#   scripts/snapshots.sh [FOLDER]
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
mkdir -p "${1:-docs/pictures}"
out=$(cd "${1:-docs/pictures}" && pwd)
bash scripts/setup.sh
bash scripts/build.sh windows >/dev/null
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
for signal in centre wide antiphase pan demo; do
    mkdir -p "$out/$signal"
    wine build/windows/bin/lumivector-host.exe --signal "$signal" --snapshot "$(winepath -w "$out/$signal")" |
        tr -d '\r' | grep '^wrote'
done
echo "pictures in $out"
