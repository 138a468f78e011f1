#!/usr/bin/env bash
# Builds the libFuzzer targets of the platform-free code (the sanitize configuration: clang,
# ASan+UBSan, build/sanitize) and runs them under CTest: each replays its seed corpus
# (tests/fuzz/corpus/<target>), then fuzzes from a fixed seed for a bounded number of inputs.
# Exits non-zero when a target finds a failing input; the input is saved as
# build/sanitize/fuzz-work/<target>.crash-* (or .leak-*, .timeout-*, .oom-*).
#   scripts/fuzz.sh                   short run: 200000 inputs per target (20000 for the slow
#                                     ones), a minute at most each
#   scripts/fuzz.sh --long SECONDS    every target for SECONDS, keeping its corpus between runs
#   scripts/fuzz.sh --no-build        the short run on what is built
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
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
        *) echo "fuzz.sh: unknown argument '$1' (use --long SECONDS or --no-build)" >&2; exit 2 ;;
    esac
done

[ -z "$build" ] || bash "$repo_root/scripts/build.sh" sanitize lumi_fuzz
cd "$dir"
ctest -L fuzz --output-on-failure --timeout $((seconds + 120)) -j "$(nproc)"
