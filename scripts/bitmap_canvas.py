"""A small drawing surface of palette indices, written as an uncompressed bottom-up 8-bit bitmap
file: what the picture scripts draw on."""
import struct
import sys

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
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                self.pixels[y][x] = colour

    def frame(self, left, top, right, bottom, colour, width=1):
        self.box(left, top, right, top + width, colour)
        self.box(left, bottom - width, right, bottom, colour)
        self.box(left, top, left + width, bottom, colour)
        self.box(right - width, top, right, bottom, colour)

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


def write_pictures(pictures, default_folder):
    """Writes each picture of {file name: canvas} into the folder of the command line."""
    folder = sys.argv[1] if len(sys.argv) > 1 else default_folder
    for name, picture in pictures.items():
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(picture.bmp())
