#!/usr/bin/env bash
# The multi-instance soak under Wine for longer than CI runs it.
#   scripts/soak.sh [SECONDS [SEED]]   default 600 s; a seed repeats an earlier run
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
seconds=${1:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "soak.sh: SECONDS must be a number" >&2; exit 2; }
bash scripts/setup.sh
bash scripts/build.sh windows >/dev/null
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
export LUMI_SOAK_SECONDS=$seconds
[ $# -ge 2 ] && export LUMI_SOAK_SEED=$2
export WINEDEBUG=-all
wine build/windows/bin/wine_soak.exe | tr -d '\r'
