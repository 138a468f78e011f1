#!/usr/bin/env bash
# A folder split across two jobs of GNU parallel, each writing its own summary, and one summary
# merged from them: every file once, the counts of both, each entry's folder as seen from the
# merged summary, the exit code of the worst file; the README's command as it stands.
source "$(dirname "$0")/common.sh"
command -v parallel >/dev/null || fail "GNU parallel is missing (scripts/setup.sh installs it)"
mkdir -p "$work/release"
cd "$work" || fail "no folder"
for i in 1 2 3 4 5; do make_chord "release/song$i.wav" 2 $((i == 3 ? 1 : 99)); done
: >release/song6.flac
ls release/* | parallel --will-cite --jobs 2 --xargs --max-args 3 \
    "$report" --report checks/part-{#} {} --no-charts --fail-if passage >jobs.txt 2>&1
[ -f checks/part-1/summary.json ] && [ -f checks/part-2/summary.json ] || fail "not two summaries: $(cat jobs.txt)"
"$report" --merge checks/part-* --report checks >merge.txt 2>&1
code=$?
[ $code -eq 1 ] || fail "the merged exit code is $code, not 1 (an error among the files): $(cat merge.txt)"
s=checks/summary.json
[ "$(json $s 'j["count"]')" = 6 ] || fail "not six files: $(cat $s)"
[ "$(json $s 'sorted(f["file"] for f in j["files"])')" = "$(python3 -c 'print(sorted("release/song%d.%s" % (i, "flac" if i == 6 else "wav") for i in range(1, 7)))')" ] ||
    fail "not each file once: $(cat $s)"
[ "$(json $s '(j["passed"], j["failed"], j["errors"])')" = "(4, 1, 1)" ] || fail "the counts: $(cat $s)"
for folder in $(json $s '" ".join(f["folder"] for f in j["files"] if f["verdict"] != "error")'); do
    [ -f "checks/$folder/phase-report.json" ] || fail "the entry's folder $folder is not where the summary says"
done
[ "$(grep -c . checks/summary.csv)" -eq 7 ] || fail "the CSV has not one row per file: $(cat checks/summary.csv)"
grep -q "summary  6 files: 4 passed, 1 failed a rule, 1 errors, 0 checked without rules, from 2 summaries" merge.txt ||
    fail "the merge's line: $(cat merge.txt)"
"$report" --merge checks/nowhere >out.txt 2>&1
[ $? -eq 1 ] || fail "a folder without a summary does not exit 1"
echo "parallel merge: ok"
