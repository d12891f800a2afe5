"""A small drawing surface of palette indices, written as an uncompressed bottom-up 8-bit bitmap
file: what the picture scripts draw on."""
import struct
import sys

from block_font import GLYPH_WIDTH, GLYPH_HEIGHT, GLYPHS

# The colours both picture sets start their colour tables with.
BASE_PALETTE = [
    (255, 255, 255),  # 0 white
    (0, 0, 0),        # 1 black
    (128, 128, 128),  # 2 grey
    (200, 200, 200),  # 3 light grey
    (0, 84, 166),     # 4 blue
    (210, 30, 40),    # 5 red
]


class Canvas:
    def __init__(self, width, height, palette):
        self.width, self.height, self.palette = width, height, palette
        self.pixels = [[0] * width for _ in range(height)]

    def box(self, left, top, right, bottom, colour):
        left, right = max(left, 0), min(right, self.width)
        if left >= right:
            return
        run = [colour] * (right - left)
        for y in range(max(top, 0), min(bottom, self.height)):
            self.pixels[y][left:right] = run

    def frame(self, left, top, right, bottom, colour, width=1):
        self.box(left, top, right, top + width, colour)
        self.box(left, bottom - width, right, bottom, colour)
        self.box(left, top, left + width, bottom, colour)
        self.box(right - width, top, right, bottom, colour)

    def shade(self, left, top, right, bottom, colour_at):
        """Colours each pixel of the box with colour_at(x, y); None leaves the pixel as it is."""
        for y in range(max(top, 0), min(bottom, self.height)):
            row = self.pixels[y]
            for x in range(max(left, 0), min(right, self.width)):
                colour = colour_at(x, y)
                if colour is not None:
                    row[x] = colour

    def line(self, x0, y0, x1, y1, colour, width=1):
        """A straight line of square dots of the given width from (x0, y0) to (x1, y1)."""
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps - width // 2
            y = y0 + (y1 - y0) * i // steps - width // 2
            self.box(x, y, x + width, y + width, colour)

    def glyph(self, rows, left, top, scale, colour):
        for r, row in enumerate(rows):
            for c, cell in enumerate(row):
                if cell == '#':
                    x, y = left + c * scale, top + r * scale
                    self.box(x, y, x + scale, y + scale, colour)

    def glyph_centred(self, rows, centre_x, centre_y, scale, colour):
        width, height = len(rows[0]) * scale, len(rows) * scale
        self.glyph(rows, centre_x - width // 2, centre_y - height // 2, scale, colour)

    def text(self, words, left, top, scale, colour):
        """Block letters of 5 x 7 cells of scale pixels, one blank cell column between them."""
        for i, letter in enumerate(words):
            self.glyph(GLYPHS[letter], left + i * text_advance(scale), top, scale, colour)

    def text_centred(self, words, centre_x, top, scale, colour):
        self.text(words, centre_x - text_width(words, scale) // 2, top, scale, colour)

    def bmp(self):
        stride = (self.width + 3) // 4 * 4
        padding = bytes(stride - self.width)
        rows = b''.join(bytes(self.pixels[y]) + padding for y in reversed(range(self.height)))
        colours = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in self.palette)
        info = struct.pack('<IiiHHIIiiII', 40, self.width, self.height, 1, 8, 0,
                           stride * self.height, 3780, 3780, len(self.palette), 0)
        offset = 14 + len(info) + len(colours)
        header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
        return header + info + colours + rows


def text_advance(scale):
    return (GLYPH_WIDTH + 1) * scale


def text_width(words, scale):
    return len(words) * text_advance(scale) - scale


def text_height(scale):
    return GLYPH_HEIGHT * scale


def write_pictures(pictures, default_folder):
    """Writes each picture of {file name: canvas} into the folder of the command line."""
    folder = sys.argv[1] if len(sys.argv) > 1 else default_folder
    for name, picture in pictures.items():
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(picture.bmp())
