#!/usr/bin/env bash
# Every file accounted for: a folder of good files beside a corrupt FLAC (noise written inside), a
# truncated FLAC (both failed by flac -t), an empty .flac and random bytes named .wav gets an
# error row for each bad one, naming the reason (and, for a decoder's error, where), every good
# file's report, and the summary; exit 1. Without the bad ones exit 3 for a broken rule and 0 with
# none; "checked without rules" is counted apart.
source "$(dirname "$0")/common.sh"
mkdir -p "$work/release" "$work/bare"
cd "$work" || fail "no folder"
make_chord clean.wav 30 99
make_chord release/flipped.wav 30 10
flac -s -o release/clean.flac clean.wav || fail "flac"
python3 - release/clean.flac release/corrupt.flac release/truncated.flac <<'PY'
import random, sys
data = open(sys.argv[1], "rb").read()
noise = random.Random(3)
corrupt = bytearray(data)
for i in range(len(data) // 3, len(data) // 3 + 200000):
    corrupt[i] = noise.randrange(256)
open(sys.argv[2], "wb").write(bytes(corrupt))
open(sys.argv[3], "wb").write(data[: len(data) // 2])
PY
flac -s -t release/corrupt.flac 2>/dev/null && fail "flac -t passes the corrupt FLAC"
flac -s -t release/truncated.flac 2>/dev/null && fail "flac -t passes the truncated FLAC"
: >release/empty.flac
head -c 50000 /dev/urandom >release/noise.wav

"$report" --report checks release --no-charts --fail-if passage >out.txt 2>err.txt
code=$?
[ $code -eq 1 ] || fail "exit $code with bad files, not 1: $(cat out.txt err.txt)"
s=checks/summary.json
[ "$(json $s 'j["count"]')" = 6 ] || fail "not six files in the summary: $(cat $s)"
[ "$(json $s 'j["errors"]')" = 4 ] || fail "not four errors: $(cat $s)"
[ "$(json $s 'j["passed"]')" = 1 ] || fail "not one passed: $(cat $s)"
[ "$(json $s 'j["failed"]')" = 1 ] || fail "not one failed: $(cat $s)"
for name in corrupt truncated; do
    row=$(json $s "[f['error'] for f in j['files'] if f['folder'] == '$name'][0]")
    [[ $row == *"decoder stopped at "*"(frame "* ]] || fail "$name's error names no position: $row"
done
[[ $(json $s "[f['error'] for f in j['files'] if f['folder'] == 'empty'][0]") == *"empty file"* ]] ||
    fail "the empty file's reason: $(cat $s)"
[[ $(json $s "[f['error'] for f in j['files'] if f['folder'] == 'noise'][0]") == *"FLAC, Ogg Vorbis, Opus, MP3"* ]] ||
    fail "the random file's reason does not name the formats read: $(cat $s)"
for name in clean flipped; do
    [ -f "checks/$name/phase-report.json" ] || fail "no report for the good file $name"
done
[ "$(json checks/flipped/phase-report.json 'len(j["passages"])')" = 1 ] || fail "the flip is no passage"
grep -q "^release/corrupt.flac,corrupt,error," checks/summary.csv || fail "no error row in the CSV"
grep -q "summary  6 files: 1 passed, 1 failed a rule, 4 errors, 0 checked without rules" out.txt ||
    fail "the summary line: $(cat out.txt)"
ls checks/*.part checks/*/*.part 2>/dev/null && fail "part files left"

rm release/corrupt.flac release/truncated.flac release/empty.flac release/noise.wav
"$report" --report checks release --no-charts --fail-if passage >out.txt 2>&1
[ $? -eq 3 ] || fail "a broken rule without errors does not exit 3: $(cat out.txt)"
"$report" --report checks release --no-charts >out.txt 2>&1
[ $? -eq 0 ] || fail "no rules does not exit 0: $(cat out.txt)"
[ "$(json checks/summary.json 'j["checked_without_rules"]')" = 2 ] || fail "not two checked without rules"
[ "$(json checks/summary.json 'j["passed"]')" = 0 ] || fail "a file without rules counted as passed"

# One bad file alone: its reason, exit 1; a folder without recordings names every format read.
"$report" --report one release/nothing.flac >out.txt 2>&1
[ $? -eq 1 ] || fail "a missing file does not exit 1"
"$report" --report none bare >out.txt 2>&1
[ $? -eq 1 ] || fail "a folder without recordings does not exit 1"
grep -q "no recordings (WAV, RF64, BW64, FLAC, Ogg Vorbis, Opus, MP3, AIFF, CAF and W64) in bare" out.txt ||
    fail "the empty folder's message: $(cat out.txt)"
echo "bad files: ok"
