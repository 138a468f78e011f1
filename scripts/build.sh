#!/usr/bin/env bash
# Usage: scripts/build.sh KIND [TARGET...]   or   scripts/build.sh KIND --configure
# Configures and builds one configuration, all of it or only the targets named (--configure:
# configures it only). One build of a folder runs at a time: a second waits (the build lock).
#   windows   the module, the host, the Windows tests and benchmarks (mingw-w64, build/windows)
#   native    the platform-free code, its unit tests and benchmarks (build/native)
#   sanitize  the unit tests and the fuzz targets, clang with ASan+UBSan, one instrumented core
#             shared by both (build/sanitize)
#   thread    the tests that run threads, with ThreadSanitizer (build/thread)
#   lv2       the LV2 bundle build/lv2/lumivector.lv2 (system compiler, 64-bit), its test hosts and
#             benchmarks (build/lv2)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
lumi_help "$@"
repo_root=$lumi_root
kind=${1:-windows}
[ $# -gt 0 ] && shift
configure_only=0
[ "${1:-}" = --configure ] && { configure_only=1; shift; }
jobs=$(nproc)
case "$kind" in
    windows)  dir=build/windows;  extra=(-DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    native)   dir=build/native;   extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir=build/sanitize; extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_SANITIZE=address,undefined -DLUMI_FUZZ=ON
                                         -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang) ;;
    thread)   dir=build/thread;   extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_SANITIZE=thread -DLUMI_TESTS=threads) ;;
    lv2)      dir=build/lv2;      extra=(-DCMAKE_BUILD_TYPE=Release -DLUMI_TESTS=lv2) ;;
    *) echo "build.sh: unknown configuration '$kind'" >&2; exit 2 ;;
esac
lumi_build_lock "$kind"
# A build folder configured with another compiler (an earlier layout of the configurations) is
# set up afresh: CMake cannot switch compilers in place.
cache="$repo_root/$dir/CMakeCache.txt"
want_cxx=$(printf '%s\n' "${extra[@]}" | sed -n 's/^-DCMAKE_CXX_COMPILER=//p')
if [ -f "$cache" ]; then
    have_cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
    have_cxx=$(basename "$have_cxx")
    if { [ -n "$want_cxx" ] && [ "$have_cxx" != "$want_cxx" ]; } || { [ -z "$want_cxx" ] && [[ "$have_cxx" == clang* ]]; }; then
        echo "build.sh: $dir was configured with $have_cxx; starting it afresh" >&2
        rm -rf "${repo_root:?}/$dir"
    fi
fi
bash "$repo_root/scripts/fetch-sources.sh"
# Configured once per set of options: after that the build itself runs CMake again whenever a
# CMake file or a globbed folder changes, and a configure that changes nothing costs a third of a
# second on every run.sh.
options_stamp="$repo_root/$dir/.lumivector-options"
options=$(printf '%s\n' "${extra[@]}")
if [ ! -f "$repo_root/$dir/build.ninja" ] || [ "$(cat "$options_stamp" 2>/dev/null)" != "$options" ]; then
    cmake -S "$repo_root" -B "$repo_root/$dir" -G Ninja "${extra[@]}" >/dev/null
    printf '%s' "$options" >"$options_stamp.tmp" && mv "$options_stamp.tmp" "$options_stamp"
fi
[ $configure_only = 0 ] || exit 0
# Ninja itself, not through cmake --build: a build with nothing to do costs run.sh 20 ms, not 50.
cd "$repo_root/$dir" && ninja -j "$jobs" "$@"
