#!/usr/bin/env bash
# Usage: scripts/bench.sh [GOOGLE BENCHMARK OPTIONS...]
# Benchmarks: the native Google Benchmark suite (given the options), then the frame, live-window
# and process benchmarks under Wine, the live start and the phase report's speed beside ffmpeg.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
cd "$lumi_root"
lumi_setup
lumi_build native
lumi_build windows
echo "== native (Google Benchmark)"
build/native/lumi_bench --benchmark_min_time=0.2 "$@"
echo "== frame benchmark under Wine"
lumi_wine_start
trap wine_stop EXIT
lumi_wine build/windows/bin/frame_bench.exe
echo "== live window under Wine"
(cd build/windows/bin && lumi_wine livewindow_bench.exe)
echo "== process call durations under Wine"
(cd build/windows/bin && lumi_wine process_bench.exe)
wine_stop
trap - EXIT
echo "== live start (run.sh --live on Xvfb)"
bash bench/live-start.sh 5
echo "== the phase report beside ffmpeg"
bash bench/report-speed.sh 3
