#!/usr/bin/env python3
"""Turns the public-domain 6 x 13 "fixed" font of Debian's xfonts-base package into the glyph table
of the stand-in's cell font (platform/src/ui_sim/cell_font_glyphs.inc), once; the table is checked
in, so builds need no font package.

    apt-get download xfonts-base && dpkg-deb -x xfonts-base_*.deb xf
    python3 scripts/make_cell_font.py xf/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz \
        > platform/src/ui_sim/cell_font_glyphs.inc

The font file says "COPYRIGHT Public domain font.  Share and enjoy." Each glyph becomes 13 rows of
one byte, the cell's leftmost pixel in bit 7, for the characters U+0020 to U+00FF (ISO 8859-1).
"""
import gzip
import struct
import sys

CELL_WIDTH = 6
CELL_HEIGHT = 13
FIRST, LAST = 0x20, 0xFF

PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_COMPRESSED_METRICS = 0x100
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3


class Table:
    def __init__(self, data, offset):
        self.data = data
        self.format = struct.unpack_from('<I', data, offset)[0]
        self.order = '>' if self.format & PCF_BYTE_MASK else '<'
        self.at = offset + 4

    def read(self, kind):
        value = struct.unpack_from(self.order + kind, self.data, self.at)[0]
        self.at += struct.calcsize(kind)
        return value


def tables(data):
    if data[:4] != b'\x01fcp':
        sys.exit('not a PCF font')
    count = struct.unpack_from('<I', data, 4)[0]
    found = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from('<IIII', data, 8 + i * 16)
        found[kind] = offset
    return found


def metrics(data, offset):
    t = Table(data, offset)
    out = []
    if t.format & PCF_COMPRESSED_METRICS:
        for _ in range(t.read('H')):
            lsb, rsb, width, ascent, descent = (struct.unpack_from('5B', data, t.at))
            t.at += 5
            out.append((lsb - 0x80, rsb - 0x80, width - 0x80, ascent - 0x80, descent - 0x80))
    else:
        for _ in range(t.read('I')):
            lsb, rsb, width, ascent, descent, _ = (t.read('h') for _ in range(6))
            out.append((lsb, rsb, width, ascent, descent))
    return out


def bitmaps(data, offset):
    t = Table(data, offset)
    count = t.read('I')
    offsets = [t.read('I') for _ in range(count)]
    sizes = [t.read('I') for _ in range(4)]
    pad = 1 << (t.format & 3)
    msb_first = bool(t.format & PCF_BIT_MASK)
    return offsets, data[t.at:t.at + sizes[t.format & 3]], pad, msb_first


def encodings(data, offset):
    t = Table(data, offset)
    min2, max2, min1, max1, _ = (t.read('h') for _ in range(5))
    index = {}
    for byte1 in range(min1, max1 + 1):
        for byte2 in range(min2, max2 + 1):
            glyph = t.read('H')
            if glyph != 0xFFFF:
                index[byte1 << 8 | byte2] = glyph
    return index


def font_ascent(data, offset):
    t = Table(data, offset)
    t.at += 8
    return t.read('i')


def glyph_rows(code, index, glyph_metrics, bits, ascent):
    offsets, data, pad, msb_first = bits
    rows = [0] * CELL_HEIGHT
    if code not in index:
        return rows
    glyph = index[code]
    lsb, rsb, _, g_ascent, g_descent = glyph_metrics[glyph]
    width = rsb - lsb
    stride = ((width + 7) // 8 + pad - 1) // pad * pad
    for r in range(g_ascent + g_descent):
        y = ascent - g_ascent + r
        if not 0 <= y < CELL_HEIGHT:
            continue
        for c in range(width):
            byte = data[offsets[glyph] + r * stride + c // 8]
            bit = (byte >> (7 - c % 8)) & 1 if msb_first else (byte >> (c % 8)) & 1
            x = lsb + c
            if bit and 0 <= x < CELL_WIDTH:
                rows[y] |= 0x80 >> x
    return rows


def main():
    data = gzip.open(sys.argv[1]).read()
    found = tables(data)
    accel = found.get(PCF_BDF_ACCELERATORS, found.get(PCF_ACCELERATORS))
    ascent = font_ascent(data, accel)
    glyph_metrics = metrics(data, found[PCF_METRICS])
    bits = bitmaps(data, found[PCF_BITMAPS])
    index = encodings(data, found[PCF_BDF_ENCODINGS])
    print('// Glyphs of the cell font, U+0020 to U+00FF: 13 rows of 6 pixels each, the leftmost pixel')
    print('// in bit 7. Made by scripts/make_cell_font.py from the public-domain 6 x 13 fixed font')
    print('// ("COPYRIGHT Public domain font.  Share and enjoy."); do not edit.')
    for code in range(FIRST, LAST + 1):
        rows = glyph_rows(code, index, glyph_metrics, bits, ascent)
        shown = chr(code) if 0x21 <= code <= 0x7E and chr(code) not in '\\' else ''
        comment = f"  // U+{code:04X} {shown}".rstrip()
        print('{' + ', '.join(f'0x{row:02X}' for row in rows) + '},' + comment)


if __name__ == '__main__':
    main()
