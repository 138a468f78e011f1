#!/usr/bin/env bash
# Usage: scripts/validate.sh [GTEST_FILTER]      e.g. 'ValidatorTest.Eight*'
# The validator under Wine as the normal test run has it, but with every timed part in minutes
# instead of seconds (LUMI_VALIDATE_LONG=1): state round trips, rate and block length changes,
# parameter storms, eight instances in real time, odd input, control words and the audio thread's
# calls into the system. Prints each check's figures; fails on any fault.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
cd "$lumi_root"
filter=${1:-*}
lumi_setup
lumi_build windows wine_validate
lumi_wine_start
trap wine_stop EXIT
export LUMI_VALIDATE_LONG=1
cd build/windows/bin
lumi_wine wine_validate.exe --gtest_filter="$filter"
