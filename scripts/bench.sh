#!/usr/bin/env bash
# Benchmarks: the native Google Benchmark suite, then the frame, live-window and process
# benchmarks under Wine, the live start and the phase report's speed beside ffmpeg.
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
bash scripts/setup.sh
bash scripts/build.sh native >/dev/null
bash scripts/build.sh windows >/dev/null
echo "== native (Google Benchmark)"
build/native/lumi_bench --benchmark_min_time=0.2 "$@"
echo "== frame benchmark under Wine"
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
wine build/windows/bin/frame_bench.exe | tr -d "\r"
echo "== live window under Wine"
(cd build/windows/bin && wine livewindow_bench.exe | tr -d "\r")
echo "== process call durations under Wine"
(cd build/windows/bin && wine process_bench.exe | tr -d "\r")
wine_stop
trap - EXIT
echo "== live start (run.sh --live on Xvfb)"
bash bench/live-start.sh 5
echo "== the phase report beside ffmpeg"
bash bench/report-speed.sh 3
