#!/usr/bin/env bash
# Usage: scripts/soak.sh [--instances N] [--speed X] [SECONDS [SEED]]
# The multi-instance soak under Wine for longer than CI runs it:
# default 600 s and 3 instances; a seed repeats an earlier run. --speed paces the audio threads at
# X times real time (0: back to back); by default up to 3 instances run at full speed, more in
# real time. Private memory is printed every 5 minutes (LUMI_SOAK_MEMORY_POINT_SECONDS).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
cd "$lumi_root"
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
lumi_setup
lumi_build windows wine_soak
lumi_wine_start
trap wine_stop EXIT
export LUMI_SOAK_SECONDS=$seconds
[ $# -ge 2 ] && export LUMI_SOAK_SEED=$2
lumi_wine build/windows/bin/wine_soak.exe
