#!/usr/bin/env python3
"""Writes the printer fonts of the driver package (data/fonts/): one TrueType file per row of the
printer font table, under the row's file name, its family and full name the row's face. The glyphs
are the block letters of the picture scripts, each inked run of a row a rectangle; lower case shows
the capitals. Run once; the files are checked in.

    python3 scripts/make_printer_fonts.py data/fonts
"""
import datetime
import os
import re
import struct
import sys

from block_font import GLYPH_HEIGHT, GLYPH_WIDTH, GLYPHS

TABLE_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'install',
                            'printer_fonts', 'printer_font_table.cpp')
ROW = re.compile(r'\{TEXT\("([^"]+)"\),\s*TEXT\("([^"]+)"\),\s*(\d+)\}')
ROW_COUNT = 47

UNITS_PER_EM = 1000
CELL = 100                      # font units per block cell
MARGIN = 50                     # left and right of the cells
ADVANCE = GLYPH_WIDTH * CELL + 2 * MARGIN
ASCENT = 800
DESCENT = 200
CAP_HEIGHT = GLYPH_HEIGHT * CELL
# Fixed dates keep the bytes of each run the same.
DATE = datetime.datetime(2024, 1, 1)
EPOCH = datetime.datetime(1904, 1, 1)
COPYRIGHT = 'Fonts of the XJ driver package'
VERSION = 'Version 1.000'

ON_CURVE, X_SHORT, Y_SHORT, X_SAME_OR_POSITIVE, Y_SAME_OR_POSITIVE = 0x01, 0x02, 0x04, 0x10, 0x20


def table_rows():
    """The rows (face, file) of the printer font table, in its order."""
    with open(TABLE_SOURCE, encoding='utf-8') as source:
        rows = [(face, name) for face, name, _ in ROW.findall(source.read())]
    if len(rows) != ROW_COUNT:
        sys.exit(f'{TABLE_SOURCE}: {len(rows)} rows, expected {ROW_COUNT}')
    return rows


# ---------------------------------------------------------------------------------------------
# Outlines: each a list of contours, each contour a list of on-curve points (x, y), y upwards.

def rectangle(x0, y0, x1, y1, clockwise=True):
    points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    return points if clockwise else [points[0]] + points[:0:-1]


def block_outline(rows):
    """One clockwise rectangle for each run of inked cells in each row of a block glyph."""
    contours = []
    for index, row in enumerate(rows):
        top = (GLYPH_HEIGHT - index) * CELL
        for run in re.finditer('#+', row):
            left = MARGIN + run.start() * CELL
            contours.append(rectangle(left, top - CELL, MARGIN + run.end() * CELL, top))
    return contours


def notdef_outline():
    """A hollow box: outer contour clockwise, the hole counter-clockwise."""
    right = ADVANCE - MARGIN
    return [rectangle(MARGIN, 0, right, CAP_HEIGHT),
            rectangle(MARGIN + CELL // 2, CELL // 2, right - CELL // 2, CAP_HEIGHT - CELL // 2,
                      clockwise=False)]


def bounds(contours):
    xs = [x for contour in contours for x, _ in contour]
    ys = [y for contour in contours for _, y in contour]
    return (min(xs), min(ys), max(xs), max(ys)) if xs else (0, 0, 0, 0)


def coordinate(delta, short_flag, same_flag):
    """The flag bits and bytes of one coordinate delta."""
    if delta == 0:
        return same_flag, b''
    if -256 < delta < 256:
        return short_flag | (same_flag if delta > 0 else 0), bytes([abs(delta)])
    return 0, struct.pack('>h', delta)


def glyph_data(contours):
    """A simple glyph without instructions; empty for a glyph without contours."""
    if not contours:
        return b''
    ends, flags, xs, ys = [], bytearray(), bytearray(), bytearray()
    last_x = last_y = count = 0
    for contour in contours:
        for x, y in contour:
            x_flag, x_bytes = coordinate(x - last_x, X_SHORT, X_SAME_OR_POSITIVE)
            y_flag, y_bytes = coordinate(y - last_y, Y_SHORT, Y_SAME_OR_POSITIVE)
            flags.append(ON_CURVE | x_flag | y_flag)
            xs += x_bytes
            ys += y_bytes
            last_x, last_y = x, y
        count += len(contour)
        ends.append(count - 1)
    data = struct.pack('>h4h', len(contours), *bounds(contours))
    data += struct.pack(f'>{len(ends)}H', *ends) + struct.pack('>H', 0)
    return data + bytes(flags) + bytes(xs) + bytes(ys)


def glyph_set():
    """The glyphs (.notdef first, then the block characters by code) and the character map."""
    characters = sorted(GLYPHS, key=ord)
    outlines = [notdef_outline()] + [block_outline(GLYPHS[c]) for c in characters]
    cmap = {ord(c): index + 1 for index, c in enumerate(characters)}
    for c in characters:
        if c.isalpha():
            cmap[ord(c.lower())] = cmap[ord(c)]
    return outlines, cmap


# ---------------------------------------------------------------------------------------------
# Tables

def long_date(when):
    return int((when - EPOCH).total_seconds())


def head_table(box):
    return struct.pack('>IIIIHHqq4hHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x0003,
                       UNITS_PER_EM, long_date(DATE), long_date(DATE), *box, 0, 8, 2, 1, 0)


def hhea_table(outlines):
    inked = [bounds(c) for c in outlines if c]
    return struct.pack('>I3hH3h3h4hhH', 0x00010000, ASCENT, -DESCENT, 0, ADVANCE,
                       min(b[0] for b in inked), min(ADVANCE - b[2] for b in inked),
                       max(b[2] for b in inked), 1, 0, 0, 0, 0, 0, 0, 0, len(outlines))


def maxp_table(outlines):
    return struct.pack('>IHHHHHHHHHHHHHH', 0x00010000, len(outlines),
                       max(sum(len(c) for c in o) for o in outlines),
                       max(len(o) for o in outlines), 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)


def os2_table(cmap):
    subscript = (650, 600, 0, 75)
    superscript = (650, 600, 0, 350)
    return (struct.pack('>HhHHH', 4, ADVANCE, 400, 5, 0) +
            struct.pack('>4h4h', *subscript, *superscript) +
            struct.pack('>hhh', CELL, CAP_HEIGHT // 2, 0) + bytes(10) +
            struct.pack('>4I', 1, 0, 0, 0) + b'XJ  ' +
            struct.pack('>HHH', 0x0040, min(cmap), max(cmap)) +
            struct.pack('>hhhHH', ASCENT, -DESCENT, 0, ASCENT, DESCENT) +
            struct.pack('>II', 1, 0) +               # code page range: bit 0, Latin 1
            struct.pack('>hhHHH', CAP_HEIGHT, CAP_HEIGHT, 0, 0x20, 1))


def hmtx_table(outlines):
    return b''.join(struct.pack('>Hh', ADVANCE, bounds(o)[0]) for o in outlines)


def cmap_subtable(cmap):
    """Format 4: one segment per run of codes whose glyph indexes run along with them."""
    segments = []
    for code in sorted(cmap):
        if segments and code == segments[-1][1] + 1 and \
                cmap[code] - code == cmap[segments[-1][0]] - segments[-1][0]:
            segments[-1][1] = code
        else:
            segments.append([code, code])
    segments.append([0xFFFF, 0xFFFF])
    count = len(segments)
    selector = count.bit_length() - 1
    search = 2 * (1 << selector)
    ends = [end for _, end in segments]
    starts = [start for start, _ in segments]
    deltas = [(cmap[start] - start) & 0xFFFF for start, _ in segments[:-1]] + [1]
    body = (struct.pack(f'>{count}H', *ends) + struct.pack('>H', 0) +
            struct.pack(f'>{count}H', *starts) + struct.pack(f'>{count}H', *deltas) +
            struct.pack(f'>{count}H', *[0] * count))
    header = struct.pack('>HHHHHHH', 4, 14 + len(body), 0, 2 * count, search, selector,
                         2 * count - search)
    return header + body


def cmap_table(cmap):
    """The one format 4 subtable, for Unicode (BMP) and for the Windows Unicode encoding."""
    return struct.pack('>HHHHIHHI', 0, 2, 0, 3, 20, 3, 1, 20) + cmap_subtable(cmap)


def postscript_name(face):
    return re.sub('[^A-Za-z0-9-]', '', face.replace(':', '-'))[:63]


def name_table(face):
    names = [(0, COPYRIGHT), (1, face), (2, 'Regular'), (4, face), (5, VERSION),
             (6, postscript_name(face))]
    records, strings = b'', b''
    for name_id, text in names:
        encoded = text.encode('utf-16-be')
        records += struct.pack('>6H', 3, 1, 0x0409, name_id, len(encoded), len(strings))
        strings += encoded
    return struct.pack('>HHH', 0, len(names), 6 + len(records)) + records + strings


def post_table():
    return struct.pack('>IIhhIIIII', 0x00030000, 0, -100, 50, 1, 0, 0, 0, 0)


def checksum(data):
    data += bytes(-len(data) % 4)
    return sum(struct.unpack(f'>{len(data) // 4}I', data)) & 0xFFFFFFFF


def font_file(face, outlines, cmap):
    glyphs = [glyph_data(o) for o in outlines]
    glyf, offsets = b'', []
    for data in glyphs:
        offsets.append(len(glyf))
        glyf += data + bytes(-len(data) % 4)
    offsets.append(len(glyf))
    inked = [bounds(o) for o in outlines if o]
    box = (min(b[0] for b in inked), min(b[1] for b in inked), max(b[2] for b in inked),
           max(b[3] for b in inked))
    tables = {
        b'OS/2': os2_table(cmap),
        b'cmap': cmap_table(cmap),
        b'glyf': glyf,
        b'head': head_table(box),
        b'hhea': hhea_table(outlines),
        b'hmtx': hmtx_table(outlines),
        b'loca': struct.pack(f'>{len(offsets)}I', *offsets),
        b'maxp': maxp_table(outlines),
        b'name': name_table(face),
        b'post': post_table(),
    }
    count = len(tables)
    selector = count.bit_length() - 1
    search = 16 * (1 << selector)
    directory = struct.pack('>IHHHH', 0x00010000, count, search, selector, 16 * count - search)
    offset = len(directory) + 16 * count
    body = b''
    for tag in sorted(tables):
        data = tables[tag]
        directory += struct.pack('>4sIII', tag, checksum(data), offset + len(body), len(data))
        body += data + bytes(-len(data) % 4)
    font = bytearray(directory + body)
    # head.checkSumAdjustment, at offset 8 of the head table, makes the whole file sum to a magic.
    head_offset = offset + sum(len(tables[t]) + (-len(tables[t]) % 4)
                               for t in sorted(tables) if t < b'head')
    adjustment = (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF
    struct.pack_into('>I', font, head_offset + 8, adjustment)
    return bytes(font)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_printer_fonts.py OUTPUT_FOLDER')
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    rows = table_rows()
    if len({postscript_name(face) for face, _ in rows}) != len(rows):
        sys.exit('two faces make the same PostScript name')
    outlines, cmap = glyph_set()
    for face, name in rows:
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(font_file(face, outlines, cmap))


if __name__ == '__main__':
    main()
