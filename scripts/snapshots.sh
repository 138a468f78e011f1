#!/usr/bin/env bash
# Usage: scripts/snapshots.sh [FOLDER]
# Regenerates the README pictures: the four charts of each built-in test signal, taken by the
# scope host headless under Wine, in docs/pictures/<signal>/ (or under the folder given).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
cd "$lumi_root"
mkdir -p "${1:-docs/pictures}"
out=$(cd "${1:-docs/pictures}" && pwd)
lumi_setup
lumi_build windows Lumivector lumivector-host
lumi_wine_start
trap wine_stop EXIT
for signal in centre wide antiphase pan demo; do
    mkdir -p "$out/$signal"
    lumi_wine build/windows/bin/lumivector-host.exe --signal "$signal" --snapshot "$(winepath -w "$out/$signal")" |
        grep '^wrote'
done
echo "pictures in $out"
