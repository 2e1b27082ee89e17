#!/usr/bin/env python3
"""Writes the seeds of the glyph image and terminal decoder fuzzers.
  make_decoder_seeds.py CORPUS_FOLDER"""
import struct
import sys
import zlib
from pathlib import Path

THRESHOLD = 128  # the byte before each image
W = H = 8
CROSS = [[x == y or x + y == 7 for x in range(W)] for y in range(H)]  # ink


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png(width, height, depth, colour, rows, extra=b"", interlace=0):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bits(row):
    value = 0
    for ink in row:
        value = value << 1 | ink
    return value


def images():
    each = lambda ink_bytes, paper_bytes: [
        b"".join(ink_bytes if ink else paper_bytes for ink in row) for row in CROSS]
    plte = chunk(b"PLTE", b"\xff\xff\xff\x00\x00\x00\x00\xff\x00")
    trns = chunk(b"tRNS", b"\xff\xff\x00")
    palette_rows = [bytes(sum((1 if ink else 0) << (6 - 2 * i) for i, ink in enumerate(row[j:j + 4]))
                          for j in (0, 4)) for row in CROSS]
    return {
        "png_grey1": png(W, H, 1, 0, [bytes([~bits(row) & 0xFF]) for row in CROSS]),
        "png_grey8": png(W, H, 8, 0, each(b"\x00", b"\xff")),
        "png_grey16": png(W, H, 16, 0, each(b"\x00\x00", b"\xff\xff")),
        "png_rgb8": png(W, H, 8, 2, each(b"\x00" * 3, b"\xff" * 3)),
        # Paper is transparent black, which must read as paper.
        "png_rgba8": png(W, H, 8, 6, each(b"\x00\x00\x00\xff", b"\x00" * 4)),
        "png_grey_alpha8": png(W, H, 8, 4, each(b"\x00\xff", b"\xff\xff")),
        "png_palette2": png(W, H, 2, 3, palette_rows, plte + trns),
        # 1 x 1 interlaced: Adam7's first pass holds the one pixel.
        "png_interlaced": png(1, 1, 8, 0, [b"\x00"], interlace=1),
        "pbm_plain": b"P1\n# a comment\n8 8\n" + b"\n".join(
            b" ".join(b"1" if ink else b"0" for ink in row) for row in CROSS) + b"\n",
        "pbm_raw": b"P4\n8 8\n" + bytes(bits(row) for row in CROSS),
        "pgm_plain": b"P2\n8 8\n255\n" + b"\n".join(
            b" ".join(b"0" if ink else b"255" for ink in row) for row in CROSS) + b"\n",
        "pgm_raw": b"P5\n8 8\n255\n" + b"".join(each(b"\x00", b"\xff")),
        "pgm_raw16": b"P5 8 8 65535\n" + b"".join(each(b"\x00\x00", b"\xff\xff")),
    }


def terminal(split, data):
    """Two bytes say where the bytes split in two reads."""
    return struct.pack("<H", split) + data


TERMINAL = {
    "plain_keys": terminal(2, b"abc\r\t\x7f\x00 z"),
    "cursor_keys": terminal(5, b"\x1b[A\x1b[B\x1b[1;5C\x1b[1;2D\x1bOP\x1b[15~\x1b[5;5~\x1b[H\x1b[F"),
    "sgr_mouse": terminal(7, b"\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<64;3;3M\x1b[<65;3;3M"
                             b"\x1b[<32;4;4M\x1b[<16;1;1M"),
    "kitty_keys": terminal(9, b"\x1b[97;5u\x1b[97;1:3u\x1b[57441;2u\x1b[57441;2:3u\x1b[13u"
                              b"\x1b[97;65u\x1b[1;129A\x1b[65;2;65u"),
    "replies": terminal(4, b"\x1b[12;40R\x1b[?1u\x1b[?62;22c\x1b[?31u"),
    "ctrl_prefix": terminal(3, b"\x1d1\x1ds5\x1dc0\x1du\x1dd\x1dh\x1d<\x1d>\x1d\x1dq\x1dS9"),
    "lock_keys": terminal(6, b"\x1b[15~\x1b[17~\x1b[18~\x1bOS\x1b[1;2S"),
    "utf8_and_alt": terminal(3, "é漢▓".encode() + b"\x1bx\x1b\x1b\xc3\x28\xf0\x9f\x98\x80"),
    "lone_escape": terminal(1, b"\x1b"),
    "open_sequence": terminal(3, b"\x1b[1;5"),
}


def main():
    corpus = Path(sys.argv[1])
    for name, data in images().items():
        (corpus / "fuzz_glyph_image" / name).write_bytes(bytes([THRESHOLD]) + data)
    for name, data in TERMINAL.items():
        (corpus / "fuzz_terminal_keys" / name).write_bytes(data)


if __name__ == "__main__":
    main()
