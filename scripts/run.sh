#!/usr/bin/env bash
# Builds the module and runs the scope host on it (under Wine on Linux). Arguments go to the host.
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
bash scripts/setup.sh
bash scripts/build.sh windows >/dev/null
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
wine build/windows/bin/lumivector-host.exe "$@" | tr -d '\r'
exit "${PIPESTATUS[0]}"
