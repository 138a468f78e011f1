#!/usr/bin/env python3
"""Writes a two-minute 44.1 kHz 16-bit stereo WAV of known phase trouble, for the phase report's
README picture: a mono chord, the chord in a room, then mostly room, an out-of-phase stretch, a pan, a
short partly inverted moment and a mono ending that fades into silence.

With --passages N (1 to 10) the partly inverted moments are N - 1 others instead, 2 s each every
5 s from 72 s on, over the pan and the ending: a file of N passages, for timing the charts.

With --fade it writes instead what a mastered file's near-silence looks like (100 s): opposite DC
offsets of +-0.002 under a silent intro (2 s), a mono chord, the chord with the right channel
1 ms late (30-60 s: the real mono loss), a fade into 16-bit TPDF dither, independent on each
channel, and 10 s of dither alone."""
import array
import math
import random
import sys
import wave

RATE = 44100
SECONDS = 120


def chord(t):
    return sum(a * math.sin(2 * math.pi * f * t) for f, a in ((110, 0.25), (220, 0.15), (277.2, 0.1), (329.6, 0.1)))


def frame(t, noise, passages=None):
    s = chord(t)
    room_l, room_r = noise.uniform(-0.3, 0.3), noise.uniform(-0.3, 0.3)
    if passages is not None and t >= 72 and (t - 72) % 5 < 2 and (t - 72) // 5 < passages - 1:
        return s + room_l, -0.7 * s + room_r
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
    if t < 102 and passages is None:
        return s + room_l, -0.7 * s + room_r
    fade = max(0.0, min(1.0, (115 - t) / 13))
    return s * fade, s * fade


def fade_frame(t, noise):
    if t < 2:
        return 0.002, -0.002
    s = chord(t)
    if t < 30:
        return s, s
    if t < 60:
        return s, chord(t - 0.001)
    level = max(0.0, min(1.0, (90 - t) / 30)) ** 3
    return s * level, s * level


def main(path, fade=False, passages=None):
    noise = random.Random(7)
    samples = array.array("h")
    seconds = 100 if fade else SECONDS
    for i in range(RATE * seconds):
        t = i / RATE
        l, r = fade_frame(t, noise) if fade else frame(t, noise, passages)
        # Dither: two uniform LSBs summed (TPDF), each channel its own, after the DC intro.
        dl = dr = 0.0
        if fade and t >= 2:
            dl = noise.random() - noise.random()
            dr = noise.random() - noise.random()
        samples.append(max(-32768, min(32767, round(l * 32767 + dl))))
        samples.append(max(-32768, min(32767, round(r * 32767 + dr))))
    if sys.byteorder != "little":
        samples.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


if __name__ == "__main__":
    import argparse

    class Formatter(argparse.RawDescriptionHelpFormatter):
        def add_usage(self, usage, actions, groups, prefix=None):
            super().add_usage(usage, actions, groups, "Usage: ")

    parser = argparse.ArgumentParser(
        prog="scripts/make-mix.py", description=__doc__, formatter_class=Formatter,
        epilog="Options it does not know, and a second file name, are refused.")
    parser.add_argument("path", nargs="?", default="mix.wav", help="the WAV file to write (default mix.wav)")
    parser.add_argument("--fade", action="store_true", help="the mastered file's near-silence instead (100 s)")
    parser.add_argument("--passages", type=int, metavar="N", help="a mix of N passages, 1 to 10")
    options = parser.parse_args()
    if options.passages is not None and not 1 <= options.passages <= 10:
        parser.error("--passages takes 1 to 10")
    if options.path.startswith("-"):
        parser.error("the file name '%s' looks like an option" % options.path)
    main(options.path, fade=options.fade, passages=options.passages)
