#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [--long SECONDS] [--no-build] [--take-in]
# Builds the libFuzzer targets of the platform-free code (the sanitize configuration: clang,
# ASan+UBSan, build/sanitize) and runs them under CTest: each replays its seed corpus
# (tests/fuzz/corpus/<target>), then fuzzes from a fixed seed for a bounded number of inputs.
# Exits non-zero when a target finds a failing input; the input is saved as
# build/sanitize/fuzz-work/<target>.crash-* (or .leak-*, .timeout-*, .oom-*).
#   scripts/fuzz.sh                   short run: 200000 inputs per target (20000 for the slow
#                                     ones), a minute at most each
#   scripts/fuzz.sh --long SECONDS    every target for SECONDS, keeping its corpus between runs
#   scripts/fuzz.sh --no-build        the short run on what is built
#   scripts/fuzz.sh --take-in         adds to the seed corpora, minimised, what the long runs
#                                     found: only inputs that reach new code, as found-<hash>
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
repo_root=$lumi_root
dir="$repo_root/build/sanitize"
build=1
seconds=60

while [ $# -gt 0 ]; do
    case "$1" in
        --long)
            [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --long needs a number of seconds" >&2; exit 2; }
            seconds=$2
            export LUMI_FUZZ_RUNS=-1 LUMI_FUZZ_SECONDS=$2 LUMI_FUZZ_KEEP=1
            shift 2 ;;
        --no-build) build=; shift ;;
        --take-in) take_in=1; shift ;;
        *) echo "fuzz.sh: unknown argument '$1' (use --long SECONDS, --no-build, --take-in or --help)" >&2; exit 2 ;;
    esac
done

if [ -n "${take_in:-}" ]; then
    for work in "$dir"/fuzz-work/*/; do
        name=$(basename "$work")
        seeds="$repo_root/tests/fuzz/corpus/$name"
        [ -x "$dir/$name" ] && [ -d "$seeds" ] || continue
        # Edges only, not hit counts: an input joins when it reaches code the corpus does not.
        "$dir/$name" -merge=1 -use_counters=0 -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$seeds" "$work" \
            >"$dir/fuzz-work/$name.merge.log" 2>&1 || { echo "fuzz.sh: merging $name failed" >&2; exit 1; }
        added=0
        for f in "$seeds"/*; do
            b=$(basename "$f")
            if [[ "$b" =~ ^[0-9a-f]{40}$ ]]; then mv "$f" "$seeds/found-${b:0:12}"; added=$((added + 1)); fi
        done
        echo "$name: $added inputs taken in"
    done
    exit 0
fi

[ -z "$build" ] || { lumi_setup; lumi_build sanitize lumi_fuzz; }
cd "$dir"
ctest -L fuzz --output-on-failure --timeout $((seconds + 120)) -j "$(nproc)"
