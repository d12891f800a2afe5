#!/usr/bin/env python3
"""Draws the installer's pictures (install/installer/pictures): the banner across the top of the
main dialog (558 x 56 pixels, the dialog's client width at 96 dpi), the program icon, the marks for
a model already installed (a green tick) and for a new driver (a blue star), and the clean-up mark
(a broom); and the font-installation library's banner (install/fonts/pictures, 450 x 50 pixels,
the font dialog's client width). Bitmap: 8 bits, bottom-up, uncompressed; icons: one 32 x 32 image of 8 bits with its
mask. Run once; the files are checked in.

    python3 scripts/make_installer_pictures.py
"""
import struct

from bitmap_canvas import BASE_PALETTE, Canvas, write_pictures

PALETTE = BASE_PALETTE + [
    (0, 150, 70),     # 6 green
    (240, 190, 0),    # 7 yellow
    (160, 110, 60),   # 8 brown
    (225, 235, 245),  # 9 pale blue
]
ICON = 32


class Icon(Canvas):
    """A 32 x 32 picture whose colour None stays transparent."""

    def __init__(self):
        super().__init__(ICON, ICON, PALETTE)
        self.pixels = [[None] * ICON for _ in range(ICON)]

    def ico(self):
        colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in self.palette)
        colours += bytes(4 * (256 - len(self.palette)))
        rows = reversed(range(ICON))
        pixels = [self.pixels[y] for y in rows]
        xor = b''.join(bytes(0 if c is None else c for c in row) for row in pixels)
        mask = b''
        for row in pixels:
            bits = 0
            for x, c in enumerate(row):
                if c is None:
                    bits |= 1 << (31 - x)
            mask += struct.pack('>I', bits)
        info = struct.pack('<IiiHHIIiiII', 40, ICON, 2 * ICON, 1, 8, 0, len(xor) + len(mask),
                           0, 0, 256, 0)
        image = info + colours + xor + mask
        directory = struct.pack('<HHH', 0, 1, 1)
        entry = struct.pack('<BBBBHHII', ICON, ICON, 0, 0, 1, 8, len(image), 6 + 16)
        return directory + entry + image

    # write_pictures asks every picture for bmp(); an icon answers with its .ico bytes.
    bmp = ico


def banner():
    """Blue band with room for the program icon on the left, the program's purpose in block
    letters and a strip of labels on the right."""
    p = Canvas(558, 56, PALETTE)
    p.box(0, 0, 558, 56, 4)
    p.box(0, 50, 558, 56, 9)
    p.text('PRINTER DRIVER SETUP', 60, 17, 3, 0)
    p.box(440, 14, 558, 38, 3)          # the label liner
    for left in range(446, 558, 30):
        p.box(left, 17, left + 24, 35, 0)
        p.box(left + 4, 24, left + 20, 27, 1)
    return p


def font_banner():
    """The same blue band, naming the printer fonts, with a strip of letters on the right."""
    p = Canvas(450, 50, PALETTE)
    p.box(0, 0, 450, 50, 4)
    p.box(0, 44, 450, 50, 9)
    p.text('PRINTER FONTS', 16, 14, 3, 0)
    p.box(330, 10, 450, 34, 3)
    p.text('ABC', 340, 15, 2, 1)
    p.text('123', 392, 15, 2, 1)
    return p


def program_icon():
    p = Icon()
    p.box(3, 8, 29, 24, 4)              # printer body
    p.frame(3, 8, 29, 24, 1)
    p.box(6, 11, 26, 13, 9)
    p.box(9, 20, 23, 30, 0)             # label
    p.frame(9, 20, 23, 30, 1)
    p.box(12, 24, 20, 26, 1)
    return p


def installed_mark():
    """A thick green tick on a light disc."""
    p = Icon()
    disc(p, 0)
    p.line(7, 16, 13, 23, 6, 4)
    p.line(13, 23, 25, 9, 6, 4)
    return p


def new_driver_mark():
    """A yellow star with a blue rim: something new to install."""
    p = Icon()
    for y in range(ICON):
        for x in range(ICON):
            dx, dy = abs(x - 15.5), abs(y - 15.5)
            if dx + dy <= 15 and min(dx, dy) <= 4 or dx <= 10 and dy <= 10 and dx + dy <= 13:
                p.pixels[y][x] = 4
            if dx + dy <= 12 and min(dx, dy) <= 2.5 or dx <= 8 and dy <= 8 and dx + dy <= 10:
                p.pixels[y][x] = 7
    return p


def cleanup_mark():
    """A broom: a brown handle and yellow bristles on a light disc."""
    p = Icon()
    disc(p, 9)
    p.line(24, 4, 14, 18, 8, 3)
    for i in range(8):
        p.line(14, 18, 5 + i * 2, 28, 7, 2)
    p.line(10, 17, 19, 20, 1, 2)
    return p


def disc(p, colour):
    for y in range(ICON):
        for x in range(ICON):
            if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15.5 ** 2:
                p.pixels[y][x] = colour
    p.shade(0, 0, ICON, ICON,
            lambda x, y: 2 if 14.5 ** 2 < (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15.5 ** 2 else None)


if __name__ == '__main__':
    write_pictures({
        'banner_138.bmp': banner(),
        'program_128.ico': program_icon(),
        'installed_133.ico': installed_mark(),
        'new_driver_137.ico': new_driver_mark(),
        'cleanup_4401.ico': cleanup_mark(),
    }, 'install/installer/pictures')
    write_pictures({'banner_3004.bmp': font_banner()}, 'install/fonts/pictures')
