#!/usr/bin/env bash
# Regenerates the README's phase report picture: a generated two-minute mix (scripts/make-mix.py)
# through the scope host's --report under Wine; the timeline goes to docs/pictures/report/.
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
bash scripts/setup.sh
bash scripts/build.sh windows >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 scripts/make-mix.py "$work/mix.wav"
source scripts/wine-env.sh
wine_start
cd "$work"
wine "$repo_root/build/windows/bin/lumivector-host.exe" --wav mix.wav --report report | tr -d '\r'
wine_stop
mkdir -p "$repo_root/docs/pictures/report"
cp report/phase-report.png "$repo_root/docs/pictures/report/phase-report.png"
echo "picture in docs/pictures/report/phase-report.png"
