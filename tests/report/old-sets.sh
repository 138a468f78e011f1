#!/usr/bin/env bash
# A previous set of any size is read from its JSON and replaced: a phase-report.json naming 10 to
# 1,000,000 files (a few of them there), the next run leaves none of those, its own set whole,
# no .part file, and no file the old JSON names outside the folder touched.
source "$(dirname "$0")/common.sh"
cd "$work" || fail "no folder"
make_chord take.wav 2 1
echo keep >outside.png
for count in 10 1000 100000 1000000; do
    rm -rf out && mkdir out
    python3 - out "$count" <<'PY'
import json, sys
folder, count = sys.argv[1], int(sys.argv[2])
names = ["at-%d.0s-polar-linear.png" % i for i in range(count)] + ["../outside.png"]
for name in names[:3] + names[-4:-1]:
    open(folder + "/" + name, "w").write("old")
json.dump({"file": "old.wav", "passages": [], "files": names + ["phase-report.json"]}, open(folder + "/phase-report.json", "w"))
PY
    "$report" --report out take.wav --no-charts >out.txt 2>&1 || fail "$count names: exit $?: $(cat out.txt)"
    left=$(ls out | grep -c "polar-linear")
    [ "$left" -eq 0 ] || fail "$count names: $left files of the old set left"
    ls out/*.part 2>/dev/null && fail "$count names: part files left"
    [ "$(json out/phase-report.json 'j["file"]')" = take.wav ] || fail "$count names: the new JSON is not in place"
    [ "$(json out/phase-report.json 'sorted(j["files"])')" = "['phase-report.csv', 'phase-report.json', 'phase-report.png']" ] ||
        fail "$count names: the new set's files"
    [ -f outside.png ] || fail "$count names: a file outside the folder went"
done
echo "old sets: ok"
