#!/usr/bin/env bash
# A release folder of eight files in five formats (WAV, FLAC, MP3, Ogg Vorbis, AIFF, made by
# Debian's own encoders) checked in one run: each file's passage found where it is, under the
# file's name as typed; the figures of a file read in parts on many threads the same as read in one
# pass (each thread seeks the decoder to its part); the program's options as run.sh reads them,
# and the scope host's own options refused with the reason.
source "$(dirname "$0")/common.sh"
for tool in flac lame oggenc sox; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done
mkdir -p "$work/release"
cd "$work" || fail "no folder"
make_chord "release/01 intro.wav" 6 3
make_chord "release/02 verse.wav" 6 2
make_chord master3.wav 6 3
make_chord master4.wav 6 1
flac -s -o "release/03 chorus.flac" master3.wav && flac -s -o "release/04 bridge.flac" master4.wav || fail flac
lame --quiet -b 256 master3.wav "release/05 single.mp3" && lame --quiet -b 192 master4.wav "release/06 edit.mp3" || fail lame
oggenc -Q -q 8 -o "release/07 outro.ogg" master3.wav || fail oggenc
sox master4.wav "release/08 hidden.aiff" || fail sox

"$report" --report checks release --no-charts --fail-if passage >out.txt 2>&1
code=$?
[ $code -eq 3 ] || fail "exit $code, not 3 (every file has a passage): $(cat out.txt)"
s=checks/summary.json
[ "$(json $s '(j["count"], j["failed"], j["errors"])')" = "(8, 8, 0)" ] || fail "the counts: $(cat out.txt)"
for f in "01 intro:3" "02 verse:2" "03 chorus:3" "04 bridge:1" "05 single:3" "06 edit:1" "07 outro:3" "08 hidden:1"; do
    folder=${f%:*} at=${f#*:}
    start=$(json "checks/$folder/phase-report.json" 'j["passages"][0]["start_s"]')
    python3 -c "import sys; sys.exit(abs($start - $at) > 0.15)" || fail "$folder: the passage starts at $start, not $at"
    grep -q "^\[[0-9]/8\] release/$folder\.[a-z0-9]* -> $work/checks/$folder$" out.txt ||
        fail "$folder: the line does not name the file as typed: $(cat out.txt)"
done
grep -q "^report   $work/release/03 chorus.flac: FLAC 16-bit, 2 channels, 44100 Hz, 0:06.0$" <("$report" --report one "release/03 chorus.flac") ||
    fail "a single file's line: its absolute path and its format"

# One pass against parts on many threads, in each format.
for f in "03 chorus.flac" "05 single.mp3" "07 outro.ogg" "08 hidden.aiff"; do
    taskset -c 0 "$report" --report one-thread "release/$f" --no-charts >/dev/null 2>&1 || fail "$f on one core"
    "$report" --report many "release/$f" --no-charts >/dev/null 2>&1 || fail "$f"
    cmp -s one-thread/phase-report.csv many/phase-report.csv || fail "$f: parts read on threads differ from one pass"
done

"$report" --list-options >options.txt || fail "--list-options"
grep -qx -e $'--report\tvalue' options.txt && grep -qx -e $'--no-charts\tflag' options.txt && grep -qx -e $'--merge\tflag' options.txt ||
    fail "--list-options: $(cat options.txt)"
grep -q -e $'^--live\t' options.txt && fail "--list-options lists the scope host's --live"
"$report" --report x "release/01 intro.wav" --live >out.txt 2>&1
[ $? -eq 2 ] && grep -q "is the scope host's" out.txt || fail "--live is not refused: $(cat out.txt)"
echo "formats: ok"
