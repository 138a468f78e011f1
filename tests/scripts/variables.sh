#!/usr/bin/env bash
# Every LUMI_* variable that the commands, tests and benchmarks read from the environment, and
# every LUMI_* option of the CMake build, has its row in the README's table of variables.
set -uo pipefail
repo_root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$repo_root" || exit 1
fail() { echo "FAIL: $*"; exit 1; }

read_names() {
    # Shell: read with a dollar sign.
    grep -rhoE '\$\{?LUMI_[A-Z0-9_]+' --include='*.sh' scripts tests bench | sed 's/^\${\{0,1\}//'
    # C++: the environment as the programs read it.
    grep -rhoE '(getenv|envInt)\("LUMI_[A-Z0-9_]+"|GetEnvironmentVariableW\(L"LUMI_[A-Z0-9_]+"' \
        --include='*.cpp' --include='*.h' --exclude-dir=build . | grep -oE 'LUMI_[A-Z0-9_]+'
    # CMake: the options a configure takes.
    grep -rhoE '(option\(LUMI_[A-Z0-9_]+ "|set\(LUMI_[A-Z0-9_]+ [^)]* CACHE)' --include='*.cmake' --include='CMakeLists.txt' --exclude-dir=build . |
        grep -oE 'LUMI_[A-Z0-9_]+' | head -n 100
}
names=$(read_names | sort -u)
[ -n "$names" ] || fail "no variables found"
documented=$(grep -oE '^\| `LUMI_[A-Z0-9_]+`' README.md | grep -oE 'LUMI_[A-Z0-9_]+' | sort -u)
missing=$(comm -23 <(echo "$names") <(echo "$documented"))
[ -z "$missing" ] || fail "not in the README's table of variables: $(echo $missing)"
stale=$(comm -13 <(echo "$names") <(echo "$documented"))
[ -z "$stale" ] || fail "in the README's table but read nowhere: $(echo $stale)"
echo "PASS: $(echo "$names" | wc -l) variables, each in the README's table"
