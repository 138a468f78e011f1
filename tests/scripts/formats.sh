#!/usr/bin/env bash
# run.sh reads the common formats (the report through the native program's decoders, pictures
# through ffmpeg): a chord whose second half is out of phase,
# encoded by Debian's own encoders (flac, lame, oggenc, opusenc, sox), gives the same passage in
# every format, under the file's own name, in one run over all of them; a file that cannot be
# read is named; the decoded copies are gone afterwards.
set -uo pipefail
source "$(dirname "$0")/support/start.sh"
for tool in ffmpeg flac lame oggenc opusenc sox; do
    command -v $tool >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

mkdir -p "$work/masters" "$work/tmp"
python3 - "$work/masters/chord.wav" <<'PY'
import math, struct, sys, wave
rate = 44100
with wave.open(sys.argv[1], "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    frames = bytearray()
    for i in range(3 * rate):
        t = i / rate
        s = 0.4 * math.sin(2 * math.pi * 220 * t) + 0.2 * math.sin(2 * math.pi * 331 * t)
        r = -s if t >= 1.5 else s
        frames += struct.pack("<hh", round(s * 32767), round(r * 32767))
    w.writeframes(bytes(frames))
PY
cd "$work/masters" || fail "no folder"
flac -s -o chord.flac chord.wav || fail "flac"
lame --quiet -b 192 chord.wav chord.mp3 || fail "lame"
oggenc -Q -o chord.ogg chord.wav || fail "oggenc"
opusenc --quiet chord.wav chord.opus || fail "opusenc"
sox chord.wav chord.aiff || fail "sox"
export LUMI_WINE_PREFIX="$repo_root/build/wineprefix-script-test"
export TMPDIR="$work/tmp"

# One file of another format, by itself: its own name in the lines and the JSON.
bash "$repo_root/scripts/run.sh" --wav chord.flac --report one --no-charts >"$work/one.txt" 2>&1 ||
    fail "run.sh on a FLAC file: $(cat "$work/one.txt")"
grep -q '"file": "chord.flac"' one/phase-report.json || fail "the JSON names $(grep '"file"' one/phase-report.json)"
grep -q '^chord.flac: 0:03.0, correlation' "$work/one.txt" || fail "the summary names: $(cat "$work/one.txt")"
grep -q '"start_s": 1.5' one/phase-report.json || fail "no passage at 1.5 s: $(cat one/phase-report.json)"

# The folder, every format in one run: a passage in each, so each fails the rule.
bash "$repo_root/scripts/run.sh" --report "$work/all" . --no-charts --fail-if passage >"$work/all.txt" 2>&1
status=$?
[ $status = 3 ] || fail "exit $status, not 3: $(cat "$work/all.txt")"
for f in chord.aiff chord.flac chord.mp3 chord.ogg chord.opus chord.wav; do
    grep -q "^verdict  .*$f: FAIL passage (1 passage, the first at 0:01.[45]" "$work/all.txt" ||
        fail "no verdict for $f: $(cat "$work/all.txt")"
done
[ "$(wc -l <"$work/all/summary.csv")" = 7 ] || fail "summary.csv: $(cat "$work/all/summary.csv")"
grep -q '"count": 6' "$work/all/summary.json" || fail "summary.json: $(cat "$work/all/summary.json")"
grep -q '"sample_rate": 48000' "$work/all/chord.opus/phase-report.json" ||
    fail "the Opus file is not read at its own rate"

# What cannot be read is named, and the run fails.
echo "not audio" >broken.mp3
bash "$repo_root/scripts/run.sh" --wav broken.mp3 --report bad --no-charts >"$work/bad.txt" 2>&1 && fail "a broken file passed"
grep -qE "^(run.sh: cannot decode broken.mp3|lumivector-report: broken.mp3: not a recording)" "$work/bad.txt" ||
    fail "the broken file is not named: $(cat "$work/bad.txt")"
! grep -qi "pipe" "$work/bad.txt" || fail "a file on the disk is called a pipe: $(cat "$work/bad.txt")"

[ -z "$(ls -A "$work/tmp" | grep lumivector-decoded)" ] || fail "decoded copies left: $(ls "$work/tmp")"
echo "PASS: FLAC, MP3, Ogg, Opus, AIFF and WAV read, under their own names"
