#!/usr/bin/env bash
# Every command in scripts/ and bench/ answers --help (and -h) with its usage, exit 0, at once: nothing
# run or written. run.sh adds the host's own options.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
mkdir -p "$work/here" && cd "$work/here" || fail "no folder"

checked=0
for script in "$repo_root"/scripts/*.sh "$repo_root"/scripts/*.py "$repo_root"/bench/*.sh; do
    head -n 1 "$script" | grep -q '^#!' || continue # sourced, not run
    name=$(basename "$script")
    for ask in --help -h; do
        case $name in *.py) runner=python3 ;; *) runner=bash ;; esac
        timeout 120 "$runner" "$script" $ask >"$work/out.txt" 2>&1
        status=$?
        [ $status = 0 ] || fail "$name $ask: exit $status: $(head -c 400 "$work/out.txt")"
        grep -q "^Usage: $(basename "$(dirname "$script")")/$name" "$work/out.txt" || fail "$name $ask: no usage line: $(head -c 400 "$work/out.txt")"
        [ -z "$(ls -A)" ] || fail "$name $ask wrote $(ls -A)"
    done
    checked=$((checked + 1))
done
bash "$repo_root/scripts/run.sh" --help >"$work/run.txt" 2>&1 || fail "run.sh --help: $(cat "$work/run.txt")"
grep -q -- '--wine-prefix DIR' "$work/run.txt" || fail "run.sh --help does not name its own options"
grep -q -- '^  --signal NAME' "$work/run.txt" || fail "run.sh --help does not give the host's options"
echo "PASS: $checked commands answer --help"
