#!/bin/sh
# Runs one fuzz target for CTest: the seed corpus, then a bounded run from a fixed seed.
# usage: run-target.sh BINARY SEED_DIR WORK_DIR RUNS SECONDS
# New inputs go to WORK_DIR (emptied first unless LUMI_FUZZ_KEEP is set), never to SEED_DIR; a
# failing input is saved as WORK_DIR.crash-*, WORK_DIR.leak-*, ... The environment may override
# the bounds: LUMI_FUZZ_RUNS, LUMI_FUZZ_SECONDS.
set -eu
binary=$1 seeds=$2 work=$3
runs=${LUMI_FUZZ_RUNS:-$4}
seconds=${LUMI_FUZZ_SECONDS:-$5}
[ -n "${LUMI_FUZZ_KEEP:-}" ] || rm -rf "$work"
mkdir -p "$work"
exec "$binary" -seed=1 -runs="$runs" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$work." "$work" "$seeds"
