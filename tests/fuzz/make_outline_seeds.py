#!/usr/bin/python3
"""Writes the TrueType and OpenType (CFF) seeds of the import fuzzer: a few
kanji and kana drawn as boxes and bars, with the name table's copyright and
licence, small enough to mutate. Needs fontTools (python3-fonttools).
  make_outline_seeds.py CORPUS_FOLDER"""
import sys
from pathlib import Path

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

EM = 1000
# Code point, and the boxes (x0, y0, x1, y1) that draw it.
GLYPHS = {
    0x4E9C: [(100, 100, 900, 180), (100, 700, 900, 780), (460, 100, 540, 780)],  # 亜
    0x5516: [(80, 80, 920, 920)],  # 唖: one full box
    0x3042: [(200, 300, 800, 380), (460, 0, 540, 800)],  # あ
    0x3000: [],  # the ideographic space: no ink
}
NAMES = {
    "familyName": "Mojikit Seed",
    "styleName": "Regular",
    "copyright": "Copyright 2026 The MOJIKIT developers",
    "licenseDescription": "MIT licence",
}


def draw(pen, boxes):
    for x0, y0, x1, y1 in boxes:
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()


def build(cff):
    names = [".notdef"] + ["uni%04X" % cp for cp in GLYPHS]
    fb = FontBuilder(EM, isTTF=not cff)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: "uni%04X" % cp for cp in GLYPHS})
    shapes = {".notdef": [(50, 0, 950, 50)]}
    shapes.update({"uni%04X" % cp: boxes for cp, boxes in GLYPHS.items()})
    if cff:
        charstrings = {}
        for name, boxes in shapes.items():
            pen = T2CharStringPen(EM, None)
            draw(pen, boxes)
            charstrings[name] = pen.getCharString()
        fb.setupCFF("MojikitSeed-Regular", {"FullName": "Mojikit Seed"}, charstrings, {})
    else:
        glyphs = {}
        for name, boxes in shapes.items():
            pen = TTGlyphPen(None)
            draw(pen, boxes)
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (EM, 0) for name in names})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    fb.setupNameTable(NAMES)
    fb.setupOS2(sTypoAscender=880, sTypoDescender=-120, usWinAscent=880, usWinDescent=120)
    fb.setupPost()
    return fb.font


def main():
    folder = Path(sys.argv[1])
    for cff, name in ((False, "ttf_outline"), (True, "otf_cff")):
        font = build(cff)
        path = folder / name
        font.save(str(path))
        # The fuzz input's first byte chooses the options: 0x01 asks for
        # --size (an outline font needs it), the box then 8 * (1 + (byte >> 2)
        # % 10) dots; 0x02 the compact layout.
        data = path.read_bytes()
        path.unlink()
        (folder / (name + "16")).write_bytes(bytes([0x01 | 1 << 2]) + data)
        (folder / (name + "24_compact")).write_bytes(bytes([0x01 | 0x02 | 2 << 2]) + data)


if __name__ == "__main__":
    main()
