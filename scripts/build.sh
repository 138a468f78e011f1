#!/usr/bin/env bash
# Configures and builds one configuration: windows, native or sanitize (ASan+UBSan).
set -euo pipefail
repo_root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-windows}
jobs=$(nproc)
case "$kind" in
    windows)  dir=build/windows;  extra=(-DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release) ;;
    native)   dir=build/native;   extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
    sanitize) dir=build/sanitize; extra=(-DCMAKE_BUILD_TYPE=Debug -DLUMI_SANITIZE=address,undefined) ;;
    thread)   dir=build/thread;   extra=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMI_SANITIZE=thread) ;;
    *) echo "build.sh: unknown configuration '$kind'" >&2; exit 2 ;;
esac
cmake -S "$repo_root" -B "$repo_root/$dir" -G Ninja "${extra[@]}" >/dev/null
cmake --build "$repo_root/$dir" -j "$jobs"
