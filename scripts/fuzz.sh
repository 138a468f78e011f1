#!/usr/bin/env bash
# Builds the libFuzzer targets of the platform-free code with clang in build/fuzz and runs them
# under CTest: each replays its seed corpus (tests/fuzz/corpus/<target>), then fuzzes from a fixed
# seed for a bounded number of inputs. Exits non-zero when a target finds a failing input; the
# input is saved as build/fuzz/fuzz-work/<target>.crash-* (or .leak-*, .timeout-*, .oom-*).
#   scripts/fuzz.sh                   short run: 200000 inputs per target (20000 for the slow
#                                     ones), a minute at most each
#   scripts/fuzz.sh --long SECONDS    every target for SECONDS, keeping its corpus between runs
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
dir="$repo_root/build/fuzz"
runs=200000
seconds=60
keep=

while [ $# -gt 0 ]; do
    case "$1" in
        --long)
            [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || { echo "fuzz.sh: --long needs a number of seconds" >&2; exit 2; }
            runs=-1 seconds=$2 keep=1
            shift 2 ;;
        *) echo "fuzz.sh: unknown argument '$1' (use --long SECONDS)" >&2; exit 2 ;;
    esac
done

cmake -S "$repo_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DLUMI_FUZZ_RUNS="$runs" -DLUMI_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$dir" --target lumi_fuzz -j "$(nproc)"
cd "$dir"
LUMI_FUZZ_KEEP=$keep ctest -L fuzz --output-on-failure -j "$(nproc)"
