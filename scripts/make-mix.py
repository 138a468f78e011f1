#!/usr/bin/env python3
"""Writes a two-minute 44.1 kHz 16-bit stereo WAV of known phase trouble, for the phase report's
README picture: a mono chord, the chord in a room, then mostly room, an out-of-phase stretch, a pan, a
short partly inverted moment and a mono ending that fades into silence."""
import array
import math
import random
import sys
import wave

RATE = 44100
SECONDS = 120


def chord(t):
    return sum(a * math.sin(2 * math.pi * f * t) for f, a in ((110, 0.25), (220, 0.15), (277.2, 0.1), (329.6, 0.1)))


def frame(t, noise):
    s = chord(t)
    room_l, room_r = noise.uniform(-0.3, 0.3), noise.uniform(-0.3, 0.3)
    if t < 30:
        return s, s
    if t < 45:
        return s + room_l, s + room_r
    if t < 60:
        return 0.4 * s + 1.5 * room_l, 0.4 * s + 1.5 * room_r
    if t < 68:
        return s, -s
    if t < 100:
        p = (t - 68) / 32 * math.pi / 2
        return math.cos(p) * s * 1.2, math.sin(p) * s * 1.2
    if t < 102:
        return s + room_l, -0.7 * s + room_r
    fade = max(0.0, min(1.0, (115 - t) / 13))
    return s * fade, s * fade


def main(path):
    noise = random.Random(7)
    samples = array.array("h")
    for i in range(RATE * SECONDS):
        l, r = frame(i / RATE, noise)
        samples.append(max(-32768, min(32767, round(l * 32767))))
        samples.append(max(-32768, min(32767, round(r * 32767))))
    if sys.byteorder != "little":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "mix.wav")
