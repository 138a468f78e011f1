#!/usr/bin/env bash
# The validator under Wine as the normal test run has it, but with every timed part in minutes
# instead of seconds (LUMI_VALIDATE_LONG=1): state round trips, rate and block length changes,
# parameter storms, eight instances in real time, odd input, control words and the audio thread's
# calls into the system. Prints each check's figures; fails on any fault.
#   scripts/validate.sh [GTEST_FILTER]      e.g. 'ValidatorTest.Eight*'
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
filter=${1:-*}
bash scripts/setup.sh
bash scripts/build.sh windows wine_validate >/dev/null
source scripts/wine-env.sh
wine_start
trap wine_stop EXIT
export LUMI_VALIDATE_LONG=1 WINEDEBUG=-all
cd build/windows/bin
wine wine_validate.exe --gtest_filter="$filter" | tr -d '\r'
