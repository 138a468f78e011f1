#!/usr/bin/env bash
# Every test of every configuration: native (plain, ASan+UBSan, TSan), the fuzz targets in their
# short run, and the Windows module under Wine.
# Exits non-zero on any failure.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
cd "$repo_root"
bash scripts/setup.sh || exit 1

status=0
summary=()
run_ctest() { # name dir [ctest args]
    local name=$1 dir=$2; shift 2
    echo "== $name"
    if (cd "$dir" && ctest --output-on-failure --timeout 300 "$@"); then summary+=("$name: passed")
    else summary+=("$name: FAILED"); status=1; fi
}

for kind in native sanitize thread windows; do
    echo "== build $kind"
    if ! bash scripts/build.sh "$kind"; then summary+=("build $kind: FAILED"); status=1; fi
done

run_ctest "native" build/native -j "$(nproc)"
UBSAN_OPTIONS=print_stacktrace=1 run_ctest "native ASan+UBSan" build/sanitize -j "$(nproc)"
TSAN_OPTIONS=halt_on_error=1 run_ctest "native TSan" build/thread -j "$(nproc)" -R 'Stress|Concurren|Thread'

echo "== fuzz"
if bash scripts/fuzz.sh; then summary+=("fuzz (libFuzzer, ASan+UBSan): passed")
else summary+=("fuzz (libFuzzer, ASan+UBSan): FAILED"); status=1; fi

source scripts/wine-env.sh
wine_start
run_ctest "windows (Wine)" build/windows -j "$(nproc)"
wine_stop

echo "== summary"
printf '  %s\n' "${summary[@]}"
exit $status
