#!/usr/bin/env bash
# Usage: scripts/report-example.sh
# Regenerates the README's phase report picture: a generated two-minute mix (scripts/make-mix.py)
# through run.sh --report; the timeline goes to docs/pictures/report/.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
repo_root=$lumi_root
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$repo_root/scripts/make-mix.py" "$work/mix.wav"
cd "$work"
bash "$repo_root/scripts/run.sh" --wav mix.wav --report report
mkdir -p "$repo_root/docs/pictures/report"
cp report/phase-report.png "$repo_root/docs/pictures/report/phase-report.png"
echo "picture in docs/pictures/report/phase-report.png"
