#!/usr/bin/env python3
"""Draws the sample pictures of the picture libraries (data/pictures/*.bmp): one small picture per
sample model family and variant, the fall-back picture and the maker's fixed picture. 96 x 96
pixels, 8 bits with a 16-colour table, bottom-up, uncompressed. Run once; the files are checked in.

    python3 scripts/make_pictures.py data/pictures
"""
from bitmap_canvas import BASE_PALETTE, Canvas, write_pictures

SIZE = 96
PALETTE = BASE_PALETTE + [
    (0, 150, 70),     # 6 green
    (240, 190, 0),    # 7 yellow
    (0, 170, 220),    # 8 cyan
    (200, 0, 140),    # 9 magenta
    (230, 220, 190),  # 10 beige
    (90, 90, 90),     # 11 dark grey
]


class Picture(Canvas):
    def __init__(self):
        super().__init__(SIZE, SIZE, PALETTE)


def label_printer(body, accent, dual=False, unicode_mark=False):
    """A desktop label printer: body, lid stripe, a label leaving the front."""
    p = Picture()
    p.box(14, 30, 82, 78, body)
    p.frame(14, 30, 82, 78, 1)
    p.box(15, 31, 81, 40, accent)
    p.box(30, 62, 66, 66, 1)            # exit slot
    p.box(34, 66, 62, 90, 0)            # label
    p.frame(34, 66, 62, 90, 2)
    p.box(38, 72, 58, 74, 11)           # printed lines
    p.box(38, 77, 52, 79, 11)
    if dual:
        p.box(4, 46, 14, 78, body)
        p.frame(4, 46, 15, 78, 1)
    if unicode_mark:
        p.box(66, 44, 70, 56, 1)        # a "U" on the body
        p.box(74, 44, 78, 56, 1)
        p.box(66, 54, 78, 58, 1)
    return p


def print_module(body, accent, mirrored=False):
    """A print module: a flat frame with the print head and the label path."""
    p = Picture()
    p.box(8, 24, 88, 64, body)
    p.frame(8, 24, 88, 64, 1)
    head = (58, 30, 80, 50) if not mirrored else (16, 30, 38, 50)
    p.box(*head, accent)
    p.frame(*head, 1)
    p.box(10, 66, 86, 70, 2)            # label path
    p.box(20, 70, 40, 84, 0)
    p.frame(20, 70, 40, 84, 2)
    return p


def older_printer():
    p = Picture()
    p.box(18, 26, 78, 80, 10)
    p.frame(18, 26, 78, 80, 11, 2)
    p.box(26, 34, 70, 44, 2)
    p.box(30, 68, 66, 72, 1)
    p.box(34, 72, 62, 90, 0)
    p.frame(34, 72, 62, 90, 2)
    return p


def unknown_printer():
    p = Picture()
    p.frame(16, 28, 80, 78, 2, 2)
    p.box(40, 38, 56, 42, 11)           # a question mark of boxes
    p.box(52, 42, 56, 52, 11)
    p.box(44, 52, 56, 56, 11)
    p.box(44, 56, 48, 62, 11)
    p.box(44, 66, 48, 70, 11)
    return p


def maker_picture():
    p = Picture()
    for i in range(20):                 # a diamond
        p.box(48 - i * 2, 20 + i, 48 + i * 2, 21 + i, 4)
        p.box(48 - i * 2, 60 - i, 48 + i * 2, 61 - i, 4)
    p.box(40, 36, 56, 44, 1)           # a black bar
    return p


PICTURES = {
    'model_t400.bmp': label_printer(3, 4),
    'model_t400u.bmp': label_printer(3, 4, unicode_mark=True),
    'model_c600.bmp': label_printer(3, 9),
    'model_c600d.bmp': label_printer(3, 9, dual=True),
    'model_m600.bmp': print_module(3, 5),
    'model_m600v.bmp': print_module(3, 5, mirrored=True),
    'model_e200.bmp': older_printer(),
    'model_unknown.bmp': unknown_printer(),
    'maker.bmp': maker_picture(),
}


def main():
    write_pictures(PICTURES, 'data/pictures')


if __name__ == '__main__':
    main()
