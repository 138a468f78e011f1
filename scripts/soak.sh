#!/usr/bin/env bash
# The multi-instance soak under Wine for longer than CI runs it.
#   scripts/soak.sh [--instances N] [--speed X] [SECONDS [SEED]]
# default 600 s and 3 instances; a seed repeats an earlier run. --speed paces the audio threads at
# X times real time (0: back to back); by default up to 3 instances run at full speed, more in
# real time. Private memory is printed every 5 minutes (LUMI_SOAK_MEMORY_POINT_SECONDS).
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
positional=()
while [ $# -gt 0 ]; do
    case $1 in
    --instances) export LUMI_SOAK_INSTANCES=${2:?--instances needs a number}; shift 2 ;;
    --speed) export LUMI_SOAK_SPEED=${2:?--speed needs a number}; shift 2 ;;
    *) positional+=("$1"); shift ;;
    esac
done
set -- "${positional[@]+"${positional[@]}"}"
seconds=${1:-600}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "soak.sh: SECONDS must be a number" >&2; exit 2; }
[[ "${LUMI_SOAK_INSTANCES:-3}" =~ ^[1-9][0-9]*$ ]] || { echo "soak.sh: --instances must be a number" >&2; exit 2; }
bash scripts/setup.sh
bash scripts/build.sh windows wine_soak >/dev/null
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
export LUMI_SOAK_SECONDS=$seconds
[ $# -ge 2 ] && export LUMI_SOAK_SEED=$2
export WINEDEBUG=-all
wine build/windows/bin/wine_soak.exe | tr -d '\r'
