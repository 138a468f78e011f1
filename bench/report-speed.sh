#!/usr/bin/env bash
# How fast lumivector-report checks recordings, beside ffmpeg on the same files in the same run: an
# hour of 44.1 kHz 16-bit stereo with every figure and no charts, the same hour with the charts of
# three passages, and ten 3-minute FLACs in one run; ffmpeg's aphasemeter alone and with ebur128
# over the hour, and aphasemeter with ebur128 over the ten FLACs one after the other. Every row on
# all the cores and again on two (taskset -c 0,1). Each row is the median of RUNS runs (the files
# in the page cache): wall time, CPU time (user and system) and peak memory as the system counts
# them.
# Usage: bench/report-speed.sh [RUNS]
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
source "$repo_root/scripts/lib.sh"
lumi_help "$@"
runs=${1:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bash "$repo_root/scripts/build.sh" native lumivector-report >/dev/null || exit 1
report=$repo_root/build/native/lumivector-report

# The example mix (2 minutes: a centre source, a room, an out-of-phase stretch, a pan, a fade),
# looped to an hour (60 passages), and ten songs of 3 minutes cut from that hour as FLACs.
python3 "$repo_root/scripts/make-mix.py" "$work/mix.wav" >/dev/null
mixes=()
for _ in $(seq 30); do mixes+=("$work/mix.wav"); done
sox "${mixes[@]}" "$work/hour.wav"
mkdir -p "$work/songs"
for i in $(seq 0 9); do sox "$work/hour.wav" "$work/songs/song$i.flac" trim $((i * 180 + i * 7)) 180; done
cat "$work/hour.wav" "$work/songs"/* >/dev/null
cat >"$work/ffmpeg-songs.sh" <<'SH'
for f in songs/*.flac; do
    ffmpeg -nostdin -v error -i "$f" -af aphasemeter=video=0,ebur128 -f null - || exit 1
done
SH

row() { # label cores command...: the median wall time of the runs, with that run's CPU time and memory
    local label=$1 cores=$2
    shift 2
    local pin=()
    [ "$cores" = all ] || pin=(taskset -c "$cores")
    : >"$work/times"
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %U %S %M" -o "$work/time" "${pin[@]}" "$@" >/dev/null 2>&1 ||
            { echo "| $label | $cores | failed | | |"; return; }
        cat "$work/time" >>"$work/times"
    done
    sort -n "$work/times" | awk -v label="$label" -v cores="$cores" -v n="$runs" '
        NR == int((n + 1) / 2) { printf "| %s | %s | %.2f s | %.2f s | %d MB |\n", label, cores, $1, $2 + $3, $4 / 1024 }'
}

cd "$work" || exit 1
echo "| run | cores | wall time | CPU time | peak memory |"
echo "|---|---|---|---|---|"
for cores in all 0,1; do
    row "report: the hour, every figure, --no-charts" $cores "$report" --report out-hour hour.wav --no-charts
    row "report: the hour, the charts of three passages" $cores "$report" --report out-charts hour.wav --passage-charts 3
    row "report: ten 3-minute FLACs in one run, --no-charts" $cores "$report" --report out-songs songs --no-charts
    row "ffmpeg aphasemeter, the hour" $cores ffmpeg -nostdin -v error -i hour.wav -af aphasemeter=video=0 -f null -
    row "ffmpeg aphasemeter + ebur128, the hour" $cores ffmpeg -nostdin -v error -i hour.wav -af aphasemeter=video=0,ebur128 -f null -
    row "ffmpeg aphasemeter + ebur128, the ten FLACs" $cores bash ffmpeg-songs.sh
done
