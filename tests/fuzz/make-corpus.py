#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into tests/fuzz/corpus/<target>/.

The seeds are the cases the unit tests name, in each target's input layout (see the comment at
the top of each *Fuzz.cpp), so a fuzz run starts from the interesting corners. Run it after
changing a layout; the files are committed.
"""

import math
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def u8(v):
    return struct.pack("<B", v & 0xFF)


def u16(v):
    return struct.pack("<H", v & 0xFFFF)


def i16(v):
    return struct.pack("<h", v)


def i8(v):
    return struct.pack("<b", v)


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


def f64(v):
    return struct.pack("<d", v)


def write(target, seeds):
    folder = os.path.join(here, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if not old.startswith("found-"):  # what long fuzz runs found stays (scripts/fuzz.sh --take-in)
            os.remove(os.path.join(folder, old))
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


# --- SignalPathFuzz -------------------------------------------------------------------------

TABLE = {128: 0, 256: 1, 512: 2, 1024: 3, 2048: 4, 4096: 5, 8192: 6, 16384: 7, 32768: 8}


def table_count(n):
    return 0xF000 | TABLE[n]


def small_count(n):  # 1..300
    return n - 1


def header(count_code, normalize=1, smoothing=0.6, raw=False, scale=0):
    return u16(count_code) + i32(normalize) + f64(smoothing) + u8((1 if raw else 0) | (scale << 1))


def block(length, left, right, pins=0, entries=0):
    """One process command; left and right are lists of 1..16 values repeated over the block."""
    def channel(values):
        return u8(len(values) - 1) + b"".join(f64(v) for v in values)
    return u8(0) + i32(length) + u8(pins) + u8(entries) + channel(left) + channel(right)


def smoothing(v):
    return u8(3) + f64(v)


def normalize(v):
    return u8(4) + i32(v)


def sample_count(code):
    return u8(5) + u16(code)


RELEASE = u8(6)
PROCESS_BLOCK = u8(7) + u8(0)
CLEAR_HISTORY = u8(7) + u8(1)
LONG = 0xF0  # entries byte

sine = [16384 * math.sin(2 * math.pi * i / 16) for i in range(16)]
cosine = [16384 * math.cos(2 * math.pi * i / 16) for i in range(16)]

write("SignalPathFuzz", {
    "two-blocks-per-picture": header(table_count(1024)) + block(512, [16384.0], [16384.0]) * 4,
    "four-pictures-per-block": header(table_count(128), 0, 0.0) + block(512, sine, cosine) * 2,
    "pictures-carry-over": header(small_count(300)) + block(512, sine, [-v for v in sine]) * 4,
    "missing-pins": header(small_count(64))
        + block(100, [1000.0], [-2000.0], pins=0x04)      # left input missing
        + block(100, [1000.0], [-2000.0], pins=0x20)      # right output missing
        + block(100, [1000.0], [-2000.0], pins=0x01)      # no inputs array
        + block(100, [1000.0], [-2000.0], pins=0x02)      # no outputs array
        + block(100, [1000.0], [-2000.0], entries=0x05),  # null entries
    "in-place": header(small_count(50)) + block(120, sine, cosine, pins=0x40)
        + block(120, sine, cosine, pins=0x44),
    "odd-lengths": header(small_count(7)) + block(0, [1.0], [1.0]) + block(-1, [1.0], [1.0])
        + block(-2147483648, [1.0], [2.0]) + block(1, [3.0], [4.0]) + block(13, [5.0], [6.0]),
    "non-finite-samples": header(small_count(32), 0, 0.0)
        + block(64, [float("nan"), float("inf"), -float("inf"), 1e308, -1e-310, 0.0, -0.0, 100.0],
                [1e300, float("nan"), 5.0]),
    "raw-smoothing": header(small_count(16), 1, float("inf"), raw=True) + block(64, [300.0], [200.0])
        + smoothing(float("nan")) + block(64, [300.0], [200.0]) + smoothing(1.5) + block(64, [1.0], [2.0]),
    "rules-smoothing": header(small_count(16), 1, -0.0) + block(32, [300.0], [200.0]) + smoothing(2.0)
        + block(32, [300.0], [200.0]) + smoothing(float("nan")) + smoothing(0.0) + block(32, [1.0], [1.0]),
    "normalize-values": header(small_count(8), 2) + block(8, [8192.0], [-16384.0]) + normalize(1)
        + block(8, [8192.0], [-16384.0]) + normalize(-1) + block(8, [1.0], [2.0]),
    "silence-threshold": header(small_count(8), 1, 0.0) + block(8, [0.5e-6 * 32768], [0.0])
        + block(8, [1e-6 * 32768], [0.0]) + block(8, [1e-6 * 32768 * 0.999], [0.0]),
    "long-block": header(small_count(1), 1, 0.0) + block(69999, [1.0, -1.0], [2.0], entries=LONG),
    "reallocate-release": header(small_count(10)) + block(25, [100.0], [50.0]) + sample_count(small_count(3))
        + block(25, [100.0], [50.0]) + RELEASE + block(25, [100.0], [50.0])
        + sample_count(0xE000 | 5) + block(25, [1.0], [1.0]) + sample_count(table_count(256))
        + block(300, sine, cosine) + PROCESS_BLOCK + CLEAR_HISTORY + PROCESS_BLOCK,
    "int32-host": header(table_count(256), 1, 0.3, scale=1) + block(256, [2147483392.0, -1e9], [5e8]) * 3,
})

# --- NumberFormatFuzz -----------------------------------------------------------------------


def number(fmt, decimals, value):
    return i32(fmt) + i32(decimals) + f64(value)


write("NumberFormatFuzz", {
    "fixed-labels": b"".join(number(0, 2, v) for v in (-1.0, -0.5, 0.0, 0.5, 1.0, -0.0)),
    "engineering-labels": b"".join(number(2, 2, v) for v in (0.0, 0.5, 1.0, 999.999, 1500.0, 2.2e-6)),
    "prefix-ends": b"".join(number(2, 3, v) for v in (1e-24, 1e-27, 9.99e-25, 1e24, 1e27, -3e21)),
    "long-texts": number(0, 99, 1.7976931348623157e308) + number(2, 99, -1e300) + number(0, 99, 5e-324),
    "odd-arguments": number(7, -5, 1.25) + number(-1, 1000, 2.5) + number(2, 2147483647, 3.0)
        + number(2, 2, float("nan")) + number(2, 2, float("inf")) + number(0, 1, -float("inf")),
})

# --- TickGenerationFuzz ---------------------------------------------------------------------


def decimal_range(length, lo, lo_power, hi, hi_power):
    return i32(length) + u8(1) + i16(lo) + i8(lo_power) + i16(hi) + i8(hi_power)


def raw_range(length, lo, hi):
    return i32(length) + u8(0) + f64(lo) + f64(hi)


def centred_range(length, centre, half, half_power):
    return i32(length) + u8(2) + f64(centre) + i16(half) + i8(half_power)


write("TickGenerationFuzz", {
    "effect-ranges": raw_range(300, -1.0, 1.0) + raw_range(300, -math.pi / 4, math.pi / 4)
        + raw_range(300, 0.0, 1.0) + raw_range(300, -3 * math.pi / 8, 3 * math.pi / 8),
    "round-decimal-ranges": decimal_range(300, 0, 0, 9, 0) + decimal_range(150, 0, 0, 9, 0)
        + decimal_range(300, 0, 0, 1, 2) + decimal_range(30, -1, 0, 1, 0) + raw_range(300, 0.5, 0.5)
        + decimal_range(300, 0, 0, 1, 1) + decimal_range(300, 0, 0, 3, 1) + decimal_range(70, 0, 0, 3, 1)
        + decimal_range(300, -2, -2, -1, -2),
    "reuse-growing": decimal_range(300, 0, 0, 1, 0) + decimal_range(3000, 0, 0, 9, 0)
        + decimal_range(300, 0, 0, 1, 0) + decimal_range(300, 0, 0, 9, 0),
    "odd-lengths": raw_range(0, -1.0, 1.0) + raw_range(-1, 0.0, 9.0) + raw_range(-2147483648, 0.0, 9.0)
        + raw_range(2147483647, 0.0, 9.0),
    "odd-ranges": raw_range(300, 1.0, -1.0) + raw_range(300, float("nan"), 1.0)
        + raw_range(300, -float("inf"), float("inf")) + raw_range(300, 0.0, 5e-324)
        + raw_range(300, -1.7e308, 1.7e308) + raw_range(300, 1e-300, 1e-300),
    "far-from-zero": centred_range(300, 1e16, 1, 0) + centred_range(300, -123456.789, 5, -3)
        + raw_range(300, 1e300, 1.01e300) + raw_range(300, 0.0, 1.7e308),
})

# --- PointSortFuzz --------------------------------------------------------------------------

NAN, NEG_NAN, SNAN, INF, NEG_INF, ZERO, NEG_ZERO, ONE, NEG_ONE, HALF = range(10)


def table_points(codes):
    return u8(1) + bytes(codes)


def raw_points(points):
    return u8(0) + b"".join(f32(x) + f32(y) for x, y in points)


write("PointSortFuzz", {
    "equal-x-keep-order": raw_points([(0.5, 0.0), (-0.5, 1.0), (0.5, -1.0)]),
    "awkward-values": table_points([NAN, ONE, ZERO, NEG_ZERO, NEG_ONE, INF, NEG_INF, SNAN, HALF, NEG_NAN]
                                   + list(range(10, 16)) + list(range(16, 40))),
    "zeros-of-both-signs": table_points([NEG_ZERO, ZERO, NEG_ZERO, ONE, ZERO, NEG_ONE, NEG_ZERO]),
    "nan-walls": table_points([200, 190, NAN, 180, 170, 160, NAN, NAN, 150, 16, NEG_NAN, 40, 30]),
    "reversed-256": table_points([16 + (255 - i) % 24 for i in range(255)]),
    "sorted": raw_points([(float(i), float(-i)) for i in range(64)]),
})

# --- SeriesThinningFuzz ---------------------------------------------------------------------


def thinning(x_min, x_max, start, points=None, grid=None):
    head = f64(x_min) + f64(x_max) + f32(start[0]) + f32(start[1])
    if grid is not None:
        return head + u8(1) + bytes(grid)
    return head + u8(0) + b"".join(f32(x) + f32(y) for x, y in points)


write("SeriesThinningFuzz", {
    "effect-range": thinning(-1.0, 1.0, (40.0, 10.0), [(-1.5, 0.0), (-1.0, 0.2), (0.0, 0.0), (1.0, 1.0), (1.01, 0.0)]),
    "grid-ties": thinning(-4.0, 4.0, (0.0, 0.0), grid=[16, 16, 17, 17, 18, 16, 16, 18, 20, 20, 0, 31, 31, 0]),
    "sqrt2-apart": thinning(-10.0, 10.0, (0.0, 0.0), [(1.0, 1.0), (2.0, 2.0), (2.5, 2.5), (4.0, 4.0)]),
    "odd-values": thinning(float("nan"), float("inf"), (float("nan"), 0.0),
                           [(float("nan"), 0.0), (float("-inf"), 1.0), (0.0, float("inf")), (-0.0, 0.0)]),
    "reversed-range": thinning(1.0, -1.0, (0.0, 0.0), [(0.0, 0.0), (0.5, 0.5)]),
    "far-off-plot": thinning(-1.0, 1.0, (0.0, 0.0), [(0.1, -3e38), (0.2, 3e38), (0.3, float("inf"))]),
})

# --- WavDecodeFuzz --------------------------------------------------------------------------


def fmt_chunk(tag, channels, rate, bits, block_align=None, extensible_tag=None, valid_bits=None):
    if block_align is None:
        block_align = channels * bits // 8
    body = u16(tag) + u16(channels) + struct.pack("<I", rate) + struct.pack("<I", rate * block_align) \
        + u16(block_align) + u16(bits)
    if extensible_tag is not None:
        tail = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])
        body += u16(22) + u16(bits if valid_bits is None else valid_bits) + struct.pack("<I", 3) + u16(extensible_tag) + tail
    return body


def wav(chunk, data):
    return u8(len(chunk)) + chunk + data


pcm16 = b"".join(struct.pack("<hh", int(20000 * math.sin(i / 3)), -32768 + i) for i in range(32))
write("WavDecodeFuzz", {
    "pcm16-stereo": wav(fmt_chunk(1, 2, 44100, 16), pcm16),
    "pcm8-mono": wav(fmt_chunk(1, 1, 8000, 8), bytes(range(0, 256, 7))),
    "pcm24-stereo-part-frame": wav(fmt_chunk(1, 2, 48000, 24), bytes(range(40))),
    "pcm32-six-channels": wav(fmt_chunk(1, 6, 96000, 32), bytes(range(200))),
    "float32-stereo": wav(fmt_chunk(3, 2, 44100, 32),
                          b"".join(f32(v) for v in (0.5, -1.0, float("nan"), float("inf"), 2.5, -0.0))),
    "float64-mono": wav(fmt_chunk(3, 1, 44100, 64),
                        b"".join(f64(v) for v in (0.25, float("nan"), -float("inf"), 1e-300, -3.0))),
    "extensible-pcm": wav(fmt_chunk(0xFFFE, 2, 44100, 16, extensible_tag=1), pcm16),
    "extensible-float": wav(fmt_chunk(0xFFFE, 1, 44100, 32, extensible_tag=3), f32(0.5) * 8),
    "refused": wav(fmt_chunk(2, 2, 44100, 4), b"\0" * 16),
    "no-data": wav(fmt_chunk(1, 2, 44100, 16), b"\1\2\3"),
    "short-chunk": wav(fmt_chunk(1, 2, 44100, 16)[:14], b""),
    "extensible-20-of-24": wav(fmt_chunk(0xFFFE, 2, 48000, 24, extensible_tag=1, valid_bits=20), bytes(range(60))),
    "extensible-40-of-16": wav(fmt_chunk(0xFFFE, 2, 44100, 16, extensible_tag=1, valid_bits=40), pcm16),
})

# --- WavStreamFuzz -------------------------------------------------------------------------


def chunk(cid, body, claimed=None):
    size = len(body) if claimed is None else claimed
    return cid + struct.pack("<I", size) + body + (b"\0" if len(body) % 2 else b"")


def wav_file(chunks, claimed=None, container=b"RIFF"):
    size = len(chunks) + 4 if claimed is None else claimed
    return container + struct.pack("<I", size) + b"WAVE" + chunks


def ds64(riff_size, data_size, table=()):
    out = struct.pack("<QQQI", riff_size, data_size, data_size // 4, len(table))
    return out + b"".join(cid + struct.pack("<Q", size) for cid, size in table)


def stream(per_read, seek_share, image):
    return u16(per_read - 1) + u8(seek_share) + image


fmt16 = chunk(b"fmt ", fmt_chunk(1, 2, 44100, 16))
write("WavStreamFuzz", {
    "riff": stream(7, 128, wav_file(fmt16 + chunk(b"data", pcm16))),
    "riff-size-zero": stream(1, 255, wav_file(fmt16 + chunk(b"data", pcm16, 0), 0)),
    "riff-size-all-ones": stream(64, 3, wav_file(fmt16 + chunk(b"data", pcm16, 0xFFFFFFFF), 0xFFFFFFFF)),
    "rf64": stream(5, 200, wav_file(chunk(b"ds64", ds64(0, len(pcm16))) + fmt16 +
                                    chunk(b"data", pcm16, 0xFFFFFFFF) + chunk(b"LIST", b"INFOx"),
                                    0xFFFFFFFF, b"RF64")),
    "bw64-table": stream(3, 17, wav_file(chunk(b"ds64", ds64(0, 64, [(b"JUNK", 6)])) +
                                         chunk(b"JUNK", b"123456", 0xFFFFFFFF) + fmt16 +
                                         chunk(b"data", pcm16, 0xFFFFFFFF), 0xFFFFFFFF, b"BW64")),
    "data-first": stream(2, 64, wav_file(chunk(b"data", pcm16) + chunk(b"LIST", b"INFOx") + fmt16)),
    "float64": stream(2, 10, wav_file(chunk(b"fmt ", fmt_chunk(3, 2, 48000, 64)) + chunk(
        b"data", b"".join(f64(v) for v in (1e300, -1e39, 0.5, float("nan"), float("inf"), 3.4e38))))),
    "truncated": stream(9, 0, wav_file(fmt16 + chunk(b"data", pcm16, 100000))),
    "one-hertz": stream(9, 0, wav_file(chunk(b"fmt ", fmt_chunk(1, 2, 1, 16)) + chunk(b"data", pcm16))),
    "unpadded-odd": stream(4, 30, wav_file(fmt16 + b"LIST" + struct.pack("<I", 5) + b"INFOx" +
                                           chunk(b"data", pcm16))),
    "rf64-riff-size-all-ones": stream(6, 90, wav_file(chunk(b"ds64", ds64(2**64 - 1, len(pcm16))) + fmt16 +
                                                      chunk(b"data", pcm16, 0xFFFFFFFF), 0xFFFFFFFF, b"RF64")),
    "overrun-before-data": stream(3, 0, wav_file(fmt16 + chunk(b"LIST", b"INFO", 70000) + chunk(b"data", pcm16))),
    "two-formats": stream(5, 40, wav_file(fmt16 + chunk(b"data", pcm16) + chunk(b"fmt ", fmt_chunk(1, 1, 8000, 8)))),
    "cut-in-data-header": stream(3, 0, wav_file(fmt16 + b"data\x10\x00", 1000)),
})

# --- PropertyListFuzz -----------------------------------------------------------------------


def text_field(s, size=280):
    raw = s.encode()[:size - 1]
    return raw + b"\0" + b"\xCD" * (size - len(raw) - 1)


def property_info(name, type_code, value_size, index, constraint=0x1000):
    return text_field(name) + u8(1) + b"\0\0\0" + i32(type_code) + i32(value_size) + i32(index) \
        + struct.pack("<I", constraint)


def range_record(upper, lower):
    return i32(1) + i32(32) + u8(1) + b"\0\0\0" + i32(0) + f64(upper) + f64(lower)


def switch_record(on, off):
    return i32(4) + i32(572) + text_field(on) + text_field(off) + i32(0)


def choice_records(entries):
    out = i32(2) + i32(16) + i32(len(entries)) + struct.pack("<I", 0x3000)
    out += b"".join(text_field(t) + struct.pack("<I", 0x2000) + b"\xCD" * 4 for t, _ in entries)
    return out + b"".join(i32(v) for _, v in entries)


def prop(payload, assignment):
    return u16(len(payload)) + payload + assignment.encode()


smooth = property_info("Smooth", 7, 8, 2) + range_record(1.0, 0.0)
normalize_ = property_info("Normalize", 9, 4, 1) + switch_record("ON", "OFF")
samples = property_info("Samples", 4, 4, 0) + choice_records([(str(v), v) for v in (8192, 4096, 2048, 1024)])
write("PropertyListFuzz", {
    "smooth": prop(smooth, "Smooth=0.3"),
    "normalize": prop(normalize_, "normalize = off"),
    "samples-by-index": prop(samples, "0=2048"),
    "chart-type-by-text": prop(b"", "Chart Type=Polar Circular"),
    "no-constraint": prop(property_info("Gain", 7, 8, 9, 0), "Gain=-1e308"),
    "wide-integer-range": prop(property_info("Wide", 4, 4, 5) + range_record(1e300, -1e300), "Wide=3e9"),
    "choice-count-lies": prop(property_info("Lies", 4, 4, 6) + i32(2) + i32(16) + i32(64) + i32(0), "Lies=1"),
    "short-record": prop(b"\1" * 299, "=1"),
    "odd-text": prop(samples, " +0 = 00512 "),
})


# --- PhaseReportFuzz ------------------------------------------------------------------------

def phase_header(rate_code=3918, threshold_code=89, min_code=25):  # 44098 Hz, -0.30, 0.5 s
    return u16(rate_code) + u8(threshold_code) + u8(min_code)


def phase_block(pairs, doubles=False):
    pack = f64 if doubles else f32
    return u8(1 if doubles else 0) + u16(len(pairs) - 1) + b"".join(pack(l) + pack(r) for l, r in pairs)


def phase_tone(n, right_sign=1.0, start=0):
    return [(0.5 * math.sin(0.07 * (start + i)), right_sign * 0.5 * math.sin(0.07 * (start + i))) for i in range(n)]


write("PhaseReportFuzz", {
    "mono": phase_header() + b"".join(phase_block(phase_tone(1000, 1.0, k * 1000)) for k in range(8)),
    "out-of-phase-passage": phase_header(0, 89, 5) + b"".join(
        phase_block(phase_tone(400, -1.0, k * 400)) for k in range(4)),
    "silence-dc-and-one-side": phase_header(0) + phase_block([(0.0, 0.0)] * 300) +
    phase_block([(0.25, 0.25)] * 300) + phase_block([(0.5 * math.sin(0.1 * i), 0.0) for i in range(300)]),
    "non-finite-and-huge": phase_header(0) + phase_block(
        [(float("nan"), float("inf")), (-float("inf"), 3.0e38), (1e-45, -1e-45)] * 100) +
    phase_block([(1e300, -1e300), (float("nan"), 0.5)] * 100, doubles=True),
    "odd-rate-short-blocks": phase_header(25, 200, 0) + b"".join(
        phase_block(phase_tone(7, -1.0 if k % 3 else 1.0, k * 7)) for k in range(60)),
})
