#!/usr/bin/env bash
# Verdicts that hold, as a user gets them: a 0.5 s flip starting 50 ms into a report window is a
# passage with its own edges (--fail-if passage fails the file); a bass inverted below 200 Hz on
# one channel names no delay (delay>0.5 passes); DC on both channels names both; a rule no file
# could both pass and fail is refused with exit 2 and the reason.
source "$(dirname "$0")/common.sh"
cd "$work" || fail "no folder"
# mix.py FILE SECONDS KIND: 44.1 kHz 16-bit stereo. flip: a chord, the right inverted from 2.05 to
# 2.55 s; bass: a 110 Hz bass line under its octave and a 220 Hz note of eight harmonics, the bass
# inverted on the right, the rest the same; crossover: much the same with some noise and a drum,
# the right's bass inverted through the report's own crossover (the left as it was); dc: a chord
# with DC on both channels.
cat >mix.py <<'PY'
import math, struct, sys, wave
path, seconds, kind = sys.argv[1], float(sys.argv[2]), sys.argv[3]
rate = 44100
def butterworth(hz, high):
    w = 2 * math.pi * hz / rate
    cosw, alpha = math.cos(w), math.sin(w) / (2 * math.sqrt(0.5))
    a0 = 1 + alpha
    b0 = ((1 + cosw) if high else (1 - cosw)) / 2 / a0
    return [b0, (-(1 + cosw) if high else (1 - cosw)) / a0, b0, -2 * cosw / a0, (1 - alpha) / a0]
def lr4(c): # two sections in a row: the report's own crossover
    state = [[0.0, 0.0], [0.0, 0.0]]
    def step(x):
        for z in state:
            y = c[0] * x + z[0]
            z[0] = c[1] * x - c[3] * y + z[1]
            z[1] = c[2] * x - c[4] * y
            x = y
        return x
    return step
low, high = lr4(butterworth(200, False)), lr4(butterworth(200, True))
seed = 5
def noise():
    global seed
    seed = (seed * 1664525 + 1013904223) % 2**32
    return (seed >> 8) * (2.0 / 16777216.0) - 1.0
hiss = 0.0
frames = bytearray()
for i in range(int(seconds * rate)):
    t = i / rate
    if kind == "bass":
        bass = 0.4 * math.sin(2 * math.pi * 110 * t)
        rest = 0.1 * math.sin(4 * math.pi * 110 * t)
        rest += sum(0.05 / h * math.sin(2 * math.pi * 220 * h * t + h) for h in range(1, 9))
        l, r = rest + bass, rest - bass
    elif kind == "crossover":
        l = 0.4 * math.sin(2 * math.pi * 110 * t) + 0.1 * math.sin(4 * math.pi * 110 * t)
        l += sum(0.05 / h * math.sin(2 * math.pi * 220 * h * t + h) for h in range(1, 9))
        hiss = 0.9 * hiss + 0.1 * noise()
        l += 0.05 * hiss
        if t % 0.5 < 0.05:
            l += 0.3 * math.exp(-(t % 0.5) * 60) * noise()
        r = high(l) - low(l)
    else:
        l = 0.4 * math.sin(2 * math.pi * 220 * t) + 0.2 * math.sin(2 * math.pi * 331 * t)
        r = -l if kind == "flip" and 2.05 <= t < 2.55 else l
        if kind == "dc":
            l, r = l + 0.01, 0.8 * r + 0.02
    frames += struct.pack("<hh", round(l * 32767), round(r * 32767))
with wave.open(path, "wb") as w:
    w.setnchannels(2)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(bytes(frames))
PY
python3 mix.py flip.wav 4 flip || fail "mix"
python3 mix.py bass.wav 4 bass || fail "mix"
python3 mix.py crossover.wav 4 crossover || fail "mix"
python3 mix.py dc.wav 2 dc || fail "mix"

"$report" --report flip flip.wav --no-charts --fail-if passage >out.txt 2>&1
code=$?
[ $code -eq 3 ] || fail "the flip 50 ms into a window: exit $code, not 3: $(cat out.txt)"
grep -q "FAIL passage (1 passage, the first at 0:02.05)" out.txt || fail "no passage from 0:02.05: $(cat out.txt)"
edges=$(json flip/phase-report.json '"%.3f %.3f" % (j["passages"][0]["start_s"], j["passages"][0]["end_s"])')
[ "$edges" = "2.050 2.550" ] || fail "the passage lies at $edges, not 2.050 2.550"

"$report" --report bass bass.wav --no-charts --fail-if "delay>0.5" >out.txt 2>&1
code=$?
[ $code -eq 0 ] || fail "the inverted bass: exit $code, not 0: $(cat out.txt)"
[ "$(json bass/phase-report.json 'j["delay"]')" = "None" ] || fail "the inverted bass names a delay: $(cat out.txt)"
[ "$(json bass/phase-report.json 'j["low_correlation"] < -0.5')" = "True" ] || fail "the bass is not inverted: $(cat out.txt)"

"$report" --report crossover crossover.wav --no-charts --fail-if "delay>0.5" >out.txt 2>&1
code=$?
[ $code -eq 0 ] || fail "the bass inverted through a crossover: exit $code, not 0: $(cat out.txt)"
[ "$(json crossover/phase-report.json 'j["delay"]')" = "None" ] || fail "the crossover names a delay: $(cat out.txt)"

"$report" --report dc dc.wav --no-charts --fail-if "dc>-60" >out.txt 2>&1
code=$?
[ $code -eq 3 ] || fail "DC: exit $code, not 3: $(cat out.txt)"
grep -q "FAIL dc>-60 (DC on both channels: left -40.0 dBFS, right -34.0 dBFS)" out.txt || fail "DC: $(cat out.txt)"
grep -q "DC on the right channel" out.txt || fail "no line for the right channel's DC: $(cat out.txt)"

for rule in "mono-loss<3:fails every file with sound" "correlation<-1:fails no file" "delay>5:fails no file" \
    "dc>-130:asks for less than is measured"; do
    "$report" --report never flip.wav --no-charts --fail-if "${rule%%:*}" >out.txt 2>&1
    code=$?
    [ $code -eq 2 ] || fail "--fail-if ${rule%%:*}: exit $code, not 2"
    grep -q -- "--fail-if ${rule%%:*} ${rule#*:}" out.txt || fail "--fail-if ${rule%%:*}: $(cat out.txt)"
    [ -e never/phase-report.json ] && fail "--fail-if ${rule%%:*} wrote a report"
done
echo "verdicts: a flip 50 ms into a window, an inverted bass, DC on both channels and unmeetable rules"
