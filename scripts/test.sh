#!/usr/bin/env bash
# Usage: scripts/test.sh
# Every test of every configuration: the formatting check, the Windows module under Wine, native
# (plain, then clang with ASan+UBSan together with the fuzz targets' short run, then the threaded
# tests with TSan), then the LV2 bundle in real hosts. Each configuration builds only what it runs
# (and the benchmarks, so that they keep compiling). Prints the time of each stage; exits non-zero on any
# failure, a formatting difference or a compiler warning included.
set -uo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
cd "$lumi_root"
jobs=$(nproc)

status=0
summary=()
stage() { # name command...: runs one stage, records its result and time
    local name=$1 start=$SECONDS; shift
    echo "== $name"
    if "$@"; then summary+=("$(printf '%-28s passed %4d s' "$name:" $((SECONDS - start)))")
    else summary+=("$(printf '%-28s FAILED %4d s' "$name:" $((SECONDS - start)))"); status=1; fi
}
run_ctest() { # dir [ctest args]
    local dir=$1; shift
    (cd "$dir" && ctest --output-on-failure --timeout 300 -j "${ctest_jobs:-$jobs}" "$@")
}
check_format() {
    local files
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        files=$(git ls-files -- '*.cpp' '*.h')
    else
        files=$(find abi effect graph report resources scopehost tests bench -name '*.cpp' -o -name '*.h')
    fi
    # shellcheck disable=SC2086
    clang-format --dry-run --Werror $files
}
wine_tests() {
    source scripts/wine-env.sh
    wine_start || return 1
    # Wine tests spend much of their time waiting on Wine's processes: two per core keep them busy.
    ctest_jobs=$((jobs < 2 ? 4 : 2 * jobs)) run_ctest build/windows -L windows
    local result=$?
    wine_stop
    return $result
}

stage "setup" bash scripts/setup.sh || exit 1
stage "format" check_format
stage "build windows" bash scripts/build.sh windows lumi_windows_tests frame_bench livewindow_bench process_bench
stage "windows (Wine)" wine_tests
stage "build native" bash scripts/build.sh native native_tests native_threads native_cairo_tests lumi_bench lumivector-chart lumi_chart_compare lumivector-report
stage "native" run_ctest build/native
stage "build sanitize" bash scripts/build.sh sanitize native_tests native_threads lumi_fuzz
UBSAN_OPTIONS=print_stacktrace=1 stage "native ASan+UBSan" run_ctest build/sanitize -LE fuzz
LUMI_FUZZ_SECONDS=10 stage "fuzz (short run)" bash scripts/fuzz.sh --no-build
stage "build thread" bash scripts/build.sh thread native_threads
TSAN_OPTIONS=halt_on_error=1 stage "native TSan" run_ctest build/thread -L threads
stage "build lv2" bash scripts/build.sh lv2
stage "lv2 hosts" run_ctest build/lv2 -L lv2

echo "== summary (total $SECONDS s)"
printf '  %s\n' "${summary[@]}"
exit $status
