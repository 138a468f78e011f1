#!/usr/bin/env python3
"""Writes resources/Lumivector.ico: the panel's icon, a green phase trace on a dark disc,
as 16x16 and 32x32 at 16 colours and 48x48 and 32x32 at 256 colours."""
import math
import struct
import sys

PALETTE = [(0, 0, 0), (0x37, 0x37, 0x37), (0x00, 0xDC, 0x00), (0x00, 0x6E, 0x00), (0xFF, 0xFF, 0xFF)]


def pixel(x, y, size):
    c = (size - 1) / 2.0
    r = size / 2.0 - 0.5
    dx, dy = x - c, y - c
    if dx * dx + dy * dy > r * r:
        return None  # transparent outside the disc
    # A tilted ellipse: a correlated, slightly wide stereo picture.
    u = (dx + dy) / math.sqrt(2) / r
    v = (dx - dy) / math.sqrt(2) / r
    e = (u / 0.85) ** 2 + (v / 0.35) ** 2
    width = 2.5 / size + 0.12
    if abs(e - 1.0) < width:
        return 2
    if abs(u) < 0.9 and abs(v) < 1.2 / size:
        return 3
    if abs(dx) < 0.5 or abs(dy) < 0.5:
        return 4 if size >= 32 and abs(dx * dx + dy * dy - (r * 0.5) ** 2) < r else 1
    return 1


def image(size, bits):
    colours = 1 << bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, colours, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    palette += b"\0" * (4 * colours - len(palette))
    xor_rows, and_rows = [], []
    for y in range(size - 1, -1, -1):  # bottom-up
        idx = [pixel(x, y, size) for x in range(size)]
        if bits == 4:
            row = bytes((((idx[x] or 0) << 4) | (idx[x + 1] or 0)) for x in range(0, size, 2))
        else:
            row = bytes((i or 0) for i in idx)
        row += b"\0" * ((-len(row)) % 4)
        mask = bytearray((size + 7) // 8)
        for x, i in enumerate(idx):
            if i is None:
                mask[x // 8] |= 0x80 >> (x % 8)
        mask += b"\0" * ((-len(mask)) % 4)
        xor_rows.append(row)
        and_rows.append(bytes(mask))
    return header + palette + b"".join(xor_rows) + b"".join(and_rows)


def main(path):
    formats = [(16, 4), (32, 4), (48, 8), (32, 8)]
    images = [image(s, b) for s, b in formats]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (size, bits), data in zip(formats, images):
        colours = (1 << bits) if bits < 8 else 0
        out += struct.pack("<BBBBHHII", size, size, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    if any(a in ("--help", "-h") for a in sys.argv[1:]):
        print("Usage: scripts/make-icon.py [ICO-FILE]   (default resources/Lumivector.ico)")
        print(__doc__)
        sys.exit(0)
    main(sys.argv[1] if len(sys.argv) > 1 else "resources/Lumivector.ico")
