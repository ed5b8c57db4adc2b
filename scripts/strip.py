#!/usr/bin/env python3
"""Lays screenshots side by side, at half size, into one film-strip PNG.

usage: scripts/strip.py OUT.png FRAME.png [FRAME.png ...]

The frames are the game's own 8-bit RGBA screenshots, all of one size. Only the standard
library is used (zlib for the PNG data), so the strip needs nothing beyond Python.
"""
import struct
import sys
import zlib

GAP = 6                      # dark pixels between frames, like a film strip's frame line
GAP_COLOUR = (43, 35, 64, 255)


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace:
        sys.exit(f"{path}: expected 8-bit RGBA, not interlaced")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = prev[i]
            corner = prev[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        prev = line
    return width, height, rows


def half(width, height, rows):
    """Each output pixel is the mean of a 2x2 block."""
    out = []
    for y in range(0, height - 1, 2):
        a, b = rows[y], rows[y + 1]
        line = bytearray()
        for x in range(0, (width // 2) * 8, 8):
            for c in range(4):
                line.append((a[x + c] + a[x + 4 + c] + b[x + c] + b[x + 4 + c] + 2) // 4)
        out.append(line)
    return width // 2, height // 2, out


def write_png(path, width, height, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    frames = [half(*read_png(p)) for p in sys.argv[2:]]
    w, h = frames[0][0], frames[0][1]
    if any(f[0] != w or f[1] != h for f in frames):
        sys.exit("every frame must have the same size")
    gap = bytearray(GAP_COLOUR) * GAP
    rows = []
    for y in range(h):
        line = bytearray(gap)
        for f in frames:
            line += f[2][y] + gap
        rows.append(line)
    edge = bytearray(GAP_COLOUR) * (len(rows[0]) // 4)
    write_png(sys.argv[1], len(rows[0]) // 4, h + 2 * GAP, [edge] * GAP + rows + [edge] * GAP)


if __name__ == "__main__":
    main()
