#!/usr/bin/env bash
# Usage: bench/report-speed.sh [RUNS]
# How fast the phase report checks recordings, end to end through run.sh's host under Wine, beside
# ffmpeg on the same file in the same run: an hour of 44.1 kHz 16-bit stereo with every figure and
# no charts, the same hour with the charts of one passage, and ten 3-minute files in one run,
# without and with their charts.
# Each row is the best of RUNS runs (the files in the page cache), with the run's peak memory as
# the system counts the Wine process.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
source "$repo_root/scripts/lib.sh"
lumi_help "$@"
runs=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$repo_root/scripts/setup.sh" || exit 1
bash "$repo_root/scripts/build.sh" windows Lumivector lumivector-host >/dev/null || exit 1
host=$repo_root/build/windows/bin/lumivector-host.exe

# The example mix (2 minutes: a centre source, a room, an out-of-phase stretch, a pan, a fade),
# looped to an hour, and ten songs of 3 minutes cut from that hour at different places.
python3 "$repo_root/scripts/make-mix.py" "$work/mix.wav" >/dev/null
mixes=()
for _ in $(seq 30); do mixes+=("$work/mix.wav"); done
sox "${mixes[@]}" "$work/hour.wav"
mkdir -p "$work/songs"
for i in $(seq 0 9); do sox "$work/hour.wav" "$work/songs/song$i.wav" trim $((i * 180 + i * 7)) 180; done
cat "$work/hour.wav" "$work/songs"/*.wav >/dev/null

source "$repo_root/scripts/wine-env.sh"
wine_start
trap 'wine_stop; rm -rf "$work"' EXIT

best() { # label audio-seconds command...: the best wall time of the runs, and its peak memory
    local label=$1 audio=$2 best_s="" best_kb=""
    shift 2
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>&1 || { echo "| $label | failed | | |"; return; }
        read -r s kb <"$work/time"
        if [ -z "$best_s" ] || awk "BEGIN { exit !($s < $best_s) }"; then best_s=$s best_kb=$kb; fi
    done
    local speed
    speed=$(awk "BEGIN { printf \"%.0fx\", $audio / $best_s }")
    printf '| %s | %.2f s | %s | %s |\n' "$label" "$best_s" "$speed" "$([ "$best_kb" -gt 0 ] && echo "$((best_kb / 1024)) MB")"
}

cd "$work"
echo "| run | wall time | real time | peak memory |"
echo "|---|---|---|---|"
best "report: one hour, every figure, --no-charts" 3600 wine "$host" --report out-hour hour.wav --no-charts
best "report: one hour, the charts of one passage" 3600 wine "$host" --report out-charts hour.wav --passage-charts 1
best "report: ten 3-minute files in one run, --no-charts" 1800 wine "$host" --report out-songs songs --no-charts
best "report: ten 3-minute files in one run, the charts of their 8 worst passages" 1800 wine "$host" --report out-songs-charts songs
best "ffmpeg aphasemeter (video=0), one hour" 3600 ffmpeg -nostdin -hide_banner -i hour.wav -af aphasemeter=video=0 -f null -
best "ffmpeg ebur128, one hour" 3600 ffmpeg -nostdin -hide_banner -i hour.wav -af ebur128 -f null -
