#!/usr/bin/env python3
"""Draws the sample pictures of the print-quality preview (ui/bitmaps/preview_NNNN.bmp), which the
quality view and the colour-print view process as the printer would print them. 8 bits with a
colour table, bottom-up, uncompressed. Run once; the files are checked in.

    python3 scripts/make_preview_samples.py ui/bitmaps

The quality samples are one tea label at 200, 300 and 600 dpi: a photo of smooth greys (hills and a
shaded sun), text, a grey wedge and ramp, a fine grey tint, thin lines and a barcode, on white.
The colour samples are one offer label in the ribbon colours: black text and barcode, grey shading,
solid areas, gradients and a shaded ball of the ribbon colour, and patches of colours a little off
it, which the colour tolerance takes into the ribbon colour or leaves out.
"""
import math
from collections import namedtuple

from bitmap_canvas import Canvas, write_pictures

# ---------------------------------------------------------------------------------------------
# Drawing on a grid of units that every picture of a motif maps to its own pixel size.


class Sample(Canvas):
    """A canvas of width x height pixels that takes positions on a grid of units_across x
    units_down; lengths (line widths, letter cells, bar modules) scale across, at least 1 pixel."""

    def __init__(self, width, height, palette, units_across, units_down):
        super().__init__(width, height, palette)
        self.across, self.down = width / units_across, height / units_down

    def x(self, u):
        return round(u * self.across)

    def y(self, v):
        return round(v * self.down)

    def size(self, n):
        return max(1, round(n * self.across))

    def area(self, left, top, right, bottom):
        return self.x(left), self.y(top), self.x(right), self.y(bottom)

    def fill(self, left, top, right, bottom, colour):
        self.box(*self.area(left, top, right, bottom), colour)

    def rule(self, left, top, right, colour, width):
        """A line across of width units, at least a pixel whatever the scale."""
        y = self.y(top)
        self.box(self.x(left), y, self.x(right), y + self.size(width), colour)

    def outline(self, left, top, right, bottom, colour, width):
        self.frame(*self.area(left, top, right, bottom), colour, self.size(width))

    def words(self, words, left, top, cell, colour):
        self.text(words, self.x(left), self.y(top), self.size(cell), colour)

    def words_centred(self, words, centre, top, cell, colour):
        self.text_centred(words, self.x(centre), self.y(top), self.size(cell), colour)

    def shade_area(self, left, top, right, bottom, colour_at):
        """colour_at(a, b) with a and b running from 0 to 1 across and down the area."""
        x0, y0, x1, y1 = self.area(left, top, right, bottom)
        self.shade(x0, y0, x1, y1,
                   lambda x, y: colour_at((x - x0 + 0.5) / (x1 - x0), (y - y0 + 0.5) / (y1 - y0)))


# ---------------------------------------------------------------------------------------------
# The barcode: 13 digits in bars of one to four modules, as retail goods carry them.

DIGIT_BARS = ['0001101', '0011001', '0010011', '0111101', '0100011',
              '0110001', '0101111', '0111011', '0110111', '0001011']
# Which digits of the left half are written mirrored ('G'), chosen by the first digit.
LEFT_HALF_SETS = ['LLLLLL', 'LLGLGG', 'LLGGLG', 'LLGGGL', 'LGLLGG',
                  'LGGLLG', 'LGGGLL', 'LGLGLG', 'LGLGGL', 'LGGLGL']
BARCODE_MODULES = 95


def with_check_digit(twelve):
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(twelve))
    return twelve + str((10 - total % 10) % 10)


def barcode_modules(digits):
    """The 95 modules of a 13-digit code, '1' dark; guard modules marked 'g'."""
    left = ''.join(DIGIT_BARS[int(d)] if kind == 'L' else
                   ''.join('1' if m == '0' else '0' for m in DIGIT_BARS[int(d)])[::-1]
                   for d, kind in zip(digits[1:7], LEFT_HALF_SETS[int(digits[0])]))
    right = ''.join(''.join('1' if m == '0' else '0' for m in DIGIT_BARS[int(d)])
                    for d in digits[7:])
    return 'g0g' + left + '0g0g0' + right + 'g0g'


def barcode(p, digits, centre, top, bars_down, module, colour):
    """The bars centred at unit centre, the guards reaching a little lower, the digits below."""
    width = p.size(module)
    left = p.x(centre) - BARCODE_MODULES * width // 2
    bars_top, bars_bottom = p.y(top), p.y(top + bars_down)
    guard_bottom = bars_bottom + p.size(module * 4)
    for i, kind in enumerate(barcode_modules(digits)):
        if kind != '0':
            bottom = guard_bottom if kind == 'g' else bars_bottom
            p.box(left + i * width, bars_top, left + (i + 1) * width, bottom, colour)
    shown = f'{digits[0]} {digits[1:7]} {digits[7:]}'
    cell = max(1, BARCODE_MODULES * width * 3 // 4 // (len(shown) * 6))
    p.text_centred(shown, p.x(centre), guard_bottom + cell * 2, cell, colour)


# ---------------------------------------------------------------------------------------------
# The quality samples: greys only, the colour table a grey ramp whose index is the grey value.

GREY_RAMP = [(i, i, i) for i in range(256)]
WHITE, BLACK = 255, 0
QUALITY_UNITS = (1032, 1310)   # the 600-dpi picture's pixels
QUALITY_CODE = with_check_digit('200417260815')


def clamp(value, low, high):
    return max(low, min(high, value))


def mix(near, far, share):
    return near + (far - near) * clamp(share, 0.0, 1.0)


def shaded_ball(dx, dy, light=(-0.5, -0.6, 0.62)):
    """The lit share (0..1) of a ball's surface at (dx, dy) from its centre, radius 1."""
    dz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
    length = math.sqrt(sum(c * c for c in light))
    facing = (dx * light[0] + dy * light[1] + dz * light[2]) / length
    return clamp(0.12 + 0.88 * facing, 0.0, 1.0)


def landscape_grey(a, b, ratio, edge):
    """The photo: a sky lighter towards the horizon, a shaded sun, a far ridge and a near hill,
    their edges softened over about a pixel (ratio: height over width; edge: a pixel's share of
    the height)."""
    grey = mix(150, 238, b / 0.62) - 10 * a
    dx, dy = (a - 0.66) / 0.17, (b - 0.30) * ratio / 0.17
    inside = 1.0 - math.hypot(dx, dy)
    if inside > -0.02:
        sun = 60 + 195 * shaded_ball(dx * 0.98, dy * 0.98)
        grey = mix(grey, sun, inside / 0.02 + 0.5)
    ridge = 0.52 + 0.07 * math.sin(a * 8.2 + 0.5) + 0.035 * math.sin(a * 19.5)
    grey = mix(grey, mix(135, 95, (b - ridge) / 0.3) + 25 * a, (b - ridge) / edge)
    hill = 0.74 + 0.06 * math.sin(a * 5.0 + 2.0)
    grey = mix(grey, mix(85, 25, (b - hill) / 0.26) + 30 * (1 - a), (b - hill) / edge)
    return round(clamp(grey, 0, 255))


def quality_photo(p, left, top, right, bottom):
    x0, y0, x1, y1 = p.area(left, top, right, bottom)
    ratio, edge = (y1 - y0) / (x1 - x0), 1.5 / (y1 - y0)
    p.shade_area(left, top, right, bottom, lambda a, b: landscape_grey(a, b, ratio, edge))
    p.outline(left, top, right, bottom, BLACK, 4)


def grey_wedge_and_ramp(p, left, top, right):
    """Eight steps from a light grey to black, under them a smooth ramp from white to black."""
    steps = 8
    step = (right - left) / steps
    for i in range(steps):
        p.fill(left + i * step, top, left + (i + 1) * step, top + 70, 255 - (i + 1) * 255 // steps)
    p.shade_area(left, top + 90, right, top + 150, lambda a, b: round(255 * (1 - a)))
    p.outline(left, top + 90, right, top + 150, BLACK, 2)
    p.words('TONE 0-100%', left, top + 170, 4, BLACK)


def thin_lines(p, left, top, right, bottom):
    """A fan of thin lines on the left; lines of rising width and one of grey on the right."""
    middle = (left + right) / 2
    for i in range(11):
        turn = i * math.pi / 20
        end_x = left + (middle - 30 - left) * math.sin(turn)
        end_y = bottom - (bottom - top) * math.cos(turn)
        p.line(p.x(left), p.y(bottom), p.x(end_x), p.y(end_y), BLACK, p.size(2))
    v = top + 4
    for width in (1, 2, 3, 4, 6):
        p.rule(middle, v, right, BLACK, width)
        v += width + 16
    p.rule(middle, v, right, 140, 6)


def quality_sample(width, height):
    """The tea label, its layout on the 600-dpi picture's grid."""
    p = Sample(width, height, GREY_RAMP, *QUALITY_UNITS)
    p.fill(0, 0, *QUALITY_UNITS, WHITE)
    p.outline(24, 24, 1008, 1286, BLACK, 6)
    p.words_centred('MOUNTAIN TEA', 516, 60, 12, BLACK)
    p.rule(60, 168, 972, BLACK, 3)
    quality_photo(p, 60, 200, 600, 680)
    for row, line in enumerate(['BLACK TEA', 'HIGHLAND', 'NET 250 G']):
        p.words(line, 640, 206 + row * 62, 6, BLACK)
    grey_wedge_and_ramp(p, 640, 410, 972)
    p.words('STORE DRY', 640, 640, 4, BLACK)
    p.fill(60, 705, 972, 832, 217)                  # a fine 15 per cent tint behind the dates
    p.words('BEST BEFORE 12/2026', 84, 722, 6, BLACK)
    p.words('LOT 4711-08', 84, 778, 6, BLACK)
    p.words('PACKED 2024', 640, 790, 4, BLACK)
    thin_lines(p, 60, 856, 972, 966)
    barcode(p, QUALITY_CODE, 516, 996, 170, 6, BLACK)
    return p


# ---------------------------------------------------------------------------------------------
# The colour samples: each drawn in the ribbon colours it is shown for.

COLOUR_UNITS = 645
RED = (0xEF, 0x41, 0x36)
YELLOW = (0xFF, 0xF2, 0x00)
GREEN = (0x00, 0xB2, 0x5A)
BLUE = (0x00, 0x9F, 0xDB)
ORANGE = (0xF7, 0x94, 0x28)
RGB_WHITE, RGB_BLACK = (255, 255, 255), (0, 0, 0)
COLOUR_CODE = with_check_digit('200538190264')

# Per sample: the ribbon colour of the solid block and of the gradient from white, the colour of
# the ball and the one the second gradient runs to from the block's colour, and six patches: the
# ribbon colours and colours about 35, 65 and 100 apart from one, so that the tolerance (25 to
# 125) takes some of them in and leaves others out.
ColourSample = namedtuple('ColourSample', 'block ball gradient_end patches')
COLOUR_SAMPLES = {
    5614: ColourSample(RED, ORANGE, ORANGE,
                       [RED, (210, 50, 70), (190, 40, 90), ORANGE, (230, 125, 60), (150, 30, 30)]),
    5615: ColourSample(YELLOW, YELLOW, (255, 255, 190),
                       [YELLOW, (235, 230, 25), (230, 200, 60), ORANGE, (200, 230, 40),
                        (255, 250, 150)]),
    5616: ColourSample(GREEN, BLUE, BLUE,
                       [GREEN, (30, 160, 110), (60, 140, 60), BLUE, (30, 140, 200), (0, 170, 160)]),
}
SIZES = {5610: (525, 664), 5611: (348, 440), 5612: (1032, 1310),
         5614: (649, 649), 5615: (645, 645), 5616: (645, 645)}


class ColourTable:
    """A colour table that gains an entry for each colour drawn; blend keeps a gradient to steps
    + 1 entries."""

    def __init__(self, colours):
        self.colours = []
        self.indices = {}
        for colour in colours:
            self.index(colour)

    def index(self, rgb):
        rgb = tuple(round(c) for c in rgb)
        if rgb not in self.indices:
            assert len(self.colours) < 256, 'colour table full'
            self.indices[rgb] = len(self.colours)
            self.colours.append(rgb)
        return self.indices[rgb]

    def blend(self, near, far, share, steps=32):
        share = round(clamp(share, 0.0, 1.0) * steps) / steps
        return self.index(tuple(mix(n, f, share) for n, f in zip(near, far)))


def grey(level):
    return (level, level, level)


def colour_ball(table, colour, a, b):
    """A ball of the colour lit from the upper left: white highlight, darker shadow side."""
    dx, dy = 2 * a - 1, 2 * b - 1
    if dx * dx + dy * dy > 1:
        return None
    lit = shaded_ball(dx, dy)
    if lit > 0.75:
        return table.blend(colour, RGB_WHITE, (lit - 0.75) / 0.3, 16)
    return table.blend(tuple(c * 0.45 for c in colour), colour, lit / 0.75, 16)


def soft_shadow(table, a, b):
    """A grey ellipse fading to white at its rim: the shadow under the ball."""
    d = math.hypot(2 * a - 1, 2 * b - 1)
    return None if d > 1 else table.blend(grey(120), RGB_WHITE, d, 16)


def colour_sample(size, sample):
    """The offer label in the sample's ribbon colours, its layout on a grid of 645 x 645."""
    table = ColourTable([RGB_WHITE, RGB_BLACK])
    p = Sample(size, size, table.colours, COLOUR_UNITS, COLOUR_UNITS)
    p.outline(12, 12, 633, 633, table.index(RGB_BLACK), 3)
    p.words_centred('SPECIAL OFFER', 322, 32, 7, table.index(RGB_BLACK))

    p.fill(52, 112, 342, 262, table.index(grey(150)))         # the block's shadow
    p.fill(40, 100, 330, 250, table.index(sample.block))
    p.words_centred('NEW', 185, 140, 10, table.index(RGB_WHITE))
    p.shade_area(400, 226, 580, 262, lambda a, b: soft_shadow(table, a, b))
    p.shade_area(400, 95, 560, 255, lambda a, b: colour_ball(table, sample.ball, a, b))

    p.shade_area(40, 282, 605, 330, lambda a, b: table.blend(RGB_WHITE, sample.block, a))
    p.shade_area(40, 345, 605, 393, lambda a, b: table.blend(sample.block, sample.gradient_end, a))
    step = 565 / len(sample.patches)
    for i, patch in enumerate(sample.patches):
        p.fill(40 + i * step + 6, 410, 40 + (i + 1) * step - 6, 470, table.index(patch))

    p.fill(30, 488, 300, 618, table.index(grey(200)))          # a grey tint behind the price
    p.words('ONLY', 48, 500, 7, table.index(RGB_BLACK))
    p.words('4.99', 48, 560, 7, table.index(RGB_BLACK))
    barcode(p, COLOUR_CODE, 462, 490, 90, 3, table.index(RGB_BLACK))
    return p


def main():
    pictures = {}
    for number, (width, height) in SIZES.items():
        if number in COLOUR_SAMPLES:
            pictures[number] = colour_sample(width, COLOUR_SAMPLES[number])
        else:
            pictures[number] = quality_sample(width, height)
    write_pictures({f'preview_{number}.bmp': p for number, p in pictures.items()}, 'ui/bitmaps')


if __name__ == '__main__':
    main()
