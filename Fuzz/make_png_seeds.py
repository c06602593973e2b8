#!/usr/bin/env python3
"""Writes the tiny PNG files that seed the PNG loader fuzzer into seeds-png/: one of each colour
type and bit depth the loader handles, with and without transparency, plain and interlaced."""

import os
import struct
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, color, rows, extra=b"", interlace=0):
    header = struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace)
    raw = b"".join(b"\x00" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


SEEDS = {
    "grey1.png": png(8, 2, 1, 0, [b"\xa5", b"\x5a"]),
    "grey8.png": png(2, 2, 8, 0, [b"\x00\xff", b"\x80\x40"]),
    "grey-key.png": png(2, 1, 8, 0, [b"\x00\xff"], chunk(b"tRNS", b"\x00\x00")),
    "grey-alpha.png": png(2, 1, 8, 4, [b"\xc8\x80\x10\xff"]),
    "palette.png": png(2, 1, 8, 3, [b"\x00\x01"], chunk(b"PLTE", b"\xff\x00\x00\x00\x00\xff")),
    "palette-alpha.png": png(2, 1, 8, 3, [b"\x00\x01"],
                             chunk(b"PLTE", b"\xff\x00\x00\x00\x00\xff") + chunk(b"tRNS", b"\x00\x80")),
    "rgb16.png": png(1, 1, 16, 2, [b"\xff\xff\x80\x00\x00\x00"]),
    "rgba.png": png(2, 1, 8, 6, [b"\xff\x00\xff\x80\x0a\x14\x1e\xff"]),
    "rgb-interlaced.png": png(3, 3, 8, 2, [bytes(range(i * 9, i * 9 + 9)) for i in range(3)], interlace=1),
}

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds-png")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
