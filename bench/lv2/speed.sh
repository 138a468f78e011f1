#!/usr/bin/env bash
# The LV2 plug-in's run(): (1) the same block at N from 128 to 32768 (bench/lv2/RunBench.cpp, the
# median of five repetitions), and (2) lv2bench over this bundle and x42's meters in one run, the
# plug-in beside x42's stereo phase-correlation meter at the same block lengths.
# Usage: bench/lv2/speed.sh
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$repo_root/scripts/build.sh" lv2 >/dev/null || exit 1
bundle=$repo_root/build/lv2/lumivector.lv2
peer=http://gareus.org/oss/lv2/meters#COR
[ -d /usr/lib/lv2/meters.lv2 ] || { echo "x42's meters are missing (Debian: x42-plugins)"; exit 1; }

echo "run() by block and N (ns per call; N = 32768 against N = 1024):"
"$repo_root/build/lv2/lv2_run_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null | grep '_median' | tr -d '"' |
    awk -F, '{ split($1, p, "[/:_]"); t[p[3]","p[5]] = $3; blocks[p[3]] = 1; ns[p[5]] = 1 }
        END { printf "%6s %8s %8s %8s %8s %8s\n", "block", "N=128", "N=1024", "N=8192", "N=32768", "ratio";
              for (b in blocks) printf "%6d %8.0f %8.0f %8.0f %8.0f %8.2f\n", b, t[b",128"], t[b",1024"],
                  t[b",8192"], t[b",32768"], t[b",32768"] / t[b",1024"] }' | sort -n

mkdir -p "$work/lv2"
ln -s "$bundle" "$work/lv2/lumivector.lv2"
ln -s /usr/lib/lv2/meters.lv2 "$work/lv2/meters.lv2"
frames=4800000
echo
echo "lv2bench, $frames frames per plug-in, one run per block (ns per frame):"
printf "%6s %12s %12s\n" block Lumivector "x42 COR"
for block in 64 512 4096; do
    LV2_PATH="$work/lv2" lv2bench -b $block -n $frames 2>/dev/null >"$work/bench.txt"
    ours=$(awk -v u=urn:lumivector:scope '$2 == u { print $1 }' "$work/bench.txt")
    theirs=$(awk -v u="$peer" '$2 == u { print $1 }' "$work/bench.txt")
    awk -v b=$block -v o="$ours" -v t="$theirs" -v f=$frames \
        'BEGIN { printf "%6d %12.2f %12.2f\n", b, o * 1e9 / f, t * 1e9 / f }'
done
