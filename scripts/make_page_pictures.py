#!/usr/bin/env python3
"""Draws the explanation pictures of the layout, material and print-settings pages
(ui/bitmaps/page_NNNN.bmp): schematic label material leaving the printer, with the label's
orientation, rotation, mirroring, alignment, gap, multi-track measures and print offsets marked,
and the pages of a print job collated or not. 114 x 145 pixels, 8 bits with a small colour table,
bottom-up, uncompressed. Run once; the files are checked in.

    python3 scripts/make_page_pictures.py ui/bitmaps
"""
from bitmap_canvas import BASE_PALETTE, Canvas, write_pictures
from block_font import GLYPHS

WIDTH = 114
HEIGHT = 145
PALETTE = BASE_PALETTE + [
    (230, 220, 190),  # 6 beige
    (90, 90, 90),     # 7 dark grey
]
WHITE, BLACK, GREY, LIGHT_GREY, BLUE, RED, BEIGE, DARK_GREY = range(len(PALETTE))
LINER = BEIGE           # the backing paper of die-cut labels
MARK = RED              # what a picture points out
FEED = BLUE             # the feed arrow

class Picture(Canvas):
    def __init__(self):
        super().__init__(WIDTH, HEIGHT, PALETTE)

    def dashed_across(self, left, right, y, colour, dash=3):
        for x in range(left, right, dash * 2):
            self.box(x, y, min(x + dash, right), y + 1, colour)

    def dashed_down(self, x, top, bottom, colour, dash=3):
        for y in range(top, bottom, dash * 2):
            self.box(x, y, x + 1, min(y + dash, bottom), colour)

    def arrow_down(self, x, top, bottom, colour):
        """A vertical arrow of 9 pixels across, its point at bottom."""
        self.box(x - 1, top, x + 2, bottom - 5, colour)
        for i in range(5):
            self.box(x - 4 + i, bottom - 5 + i, x + 5 - i, bottom - 4 + i, colour)

    def arrow_up(self, x, top, bottom, colour):
        self.box(x - 1, top + 5, x + 2, bottom, colour)
        for i in range(5):
            self.box(x - i, top + i, x + 1 + i, top + 1 + i, colour)

    def arrow_left(self, left, right, y, colour):
        """A horizontal arrow of 9 pixels down, its point at left."""
        self.box(left + 5, y - 1, right, y + 2, colour)
        for i in range(5):
            self.box(left + i, y - i, left + i + 1, y + 1 + i, colour)

    def arrow_right(self, left, right, y, colour):
        self.box(left, y - 1, right - 5, y + 2, colour)
        for i in range(5):
            self.box(right - 1 - i, y - i, right - i, y + 1 + i, colour)

    def pointer_down(self, x, top, colour):
        """A small triangle pointing down at x, its point at top + 4."""
        for i in range(5):
            self.box(x - 4 + i, top + i, x + 5 - i, top + 1 + i, colour)

    def measure_across(self, left, right, y, colour):
        """A dimension line from left to right (exclusive) with its two heads, and end ticks."""
        self.box(left, y - 4, left + 1, y + 5, colour)
        self.box(right - 1, y - 4, right, y + 5, colour)
        self.box(left + 1, y, right - 1, y + 1, colour)
        for i in range(1, 4):
            self.box(left + 1 + i, y - i, left + 2 + i, y + 1 + i, colour)
            self.box(right - 2 - i, y - i, right - 1 - i, y + 1 + i, colour)

    def measure_down(self, x, top, bottom, colour):
        self.box(x - 4, top, x + 5, top + 1, colour)
        self.box(x - 4, bottom - 1, x + 5, bottom, colour)
        self.box(x, top + 1, x + 1, bottom - 1, colour)
        for i in range(1, 4):
            self.box(x - i, top + 1 + i, x + 1 + i, top + 2 + i, colour)
            self.box(x - i, bottom - 2 - i, x + 1 + i, bottom - 1 - i, colour)

    def ring_arrow(self, centre_x, centre_y, colour):
        """A turning arrow: a ring of radius 8 open at its upper right, a head at the opening."""
        for y in range(centre_y - 10, centre_y + 11):
            for x in range(centre_x - 10, centre_x + 11):
                dx, dy = x - centre_x, y - centre_y
                if 49 <= dx * dx + dy * dy <= 81 and not (dx > 0 and dy < 0):
                    self.box(x, y, x + 1, y + 1, colour)
        for i in range(5):  # the head at the top of the ring, pointing right: a clockwise turn
            self.box(centre_x + 1 + i, centre_y - 10 + i, centre_x + 2 + i, centre_y - 5 - i, colour)


# ---------------------------------------------------------------------------------------------
# The letter on the label, as the printer puts it on the material.

def rotated_180(rows):
    return [row[::-1] for row in reversed(rows)]


def mirrored(rows):
    return [row[::-1] for row in rows]


def quarter_turn(rows):
    """A quarter turn to the left: the letter of a landscape label."""
    return [''.join(row[len(rows[0]) - 1 - c] for row in rows) for c in range(len(rows[0]))]


def label_letter(landscape=False, rotated=False, flipped=False):
    rows = GLYPHS['F']
    if landscape:
        rows = quarter_turn(rows)
    if rotated:
        rows = rotated_180(rows)
    if flipped:
        rows = mirrored(rows)
    return rows


# ---------------------------------------------------------------------------------------------
# The material. The print head spans the top; the material leaves it downwards (the feed arrow on
# the right); the left margin holds the marks of rotation and mirroring.

HEAD_TOP, HEAD_BOTTOM = 6, 14
MATERIAL_TOP = 14
STRIP_LEFT, STRIP_RIGHT = 34, 86
LABEL_HEIGHT, LABEL_GAP = 34, 8
FEED_X = 102


def print_head(p, left=STRIP_LEFT - 6, right=STRIP_RIGHT + 6):
    p.box(left, HEAD_TOP, right, HEAD_BOTTOM, DARK_GREY)
    p.box(left + 2, HEAD_BOTTOM - 2, right - 2, HEAD_BOTTOM, BLACK)


def feed_arrow(p, x=FEED_X):
    p.arrow_down(x, 40, 110, FEED)


def label_tops(gap=LABEL_GAP):
    return range(MATERIAL_TOP + 6, HEIGHT, LABEL_HEIGHT + gap)


def die_cut_strip(p, left, right, letter, scale=3):
    """Labels on their liner, a gap apart, each with the letter."""
    p.box(left, MATERIAL_TOP, right, HEIGHT, LINER)
    p.dashed_down(left, MATERIAL_TOP, HEIGHT, GREY)
    p.dashed_down(right - 1, MATERIAL_TOP, HEIGHT, GREY)
    for top in label_tops():
        p.box(left + 3, top, right - 3, top + LABEL_HEIGHT, WHITE)
        p.frame(left + 3, top, right - 3, top + LABEL_HEIGHT, BLACK)
        p.glyph_centred(letter, (left + right) // 2, top + LABEL_HEIGHT // 2, scale, BLACK)


def continuous_strip(p, left, right, letter, scale=3):
    """Material without gaps: the lengths of the printed labels dashed across it."""
    p.box(left, MATERIAL_TOP, right, HEIGHT, WHITE)
    p.frame(left, MATERIAL_TOP - 1, right, HEIGHT + 1, BLACK)
    for top in label_tops(0):
        if top > MATERIAL_TOP + 6:
            p.dashed_across(left + 2, right - 2, top, GREY)
        p.glyph_centred(letter, (left + right) // 2, top + LABEL_HEIGHT // 2, scale, BLACK)


def strip(p, continuous, letter, left=STRIP_LEFT, right=STRIP_RIGHT):
    if continuous:
        continuous_strip(p, left, right, letter)
    else:
        die_cut_strip(p, left, right, letter)


def rotation_mark(p):
    p.ring_arrow(17, 40, MARK)


def mirror_mark(p):
    p.dashed_down(17, 62, 88, MARK, dash=2)
    p.arrow_left(5, 17, 75, MARK)
    p.arrow_right(18, 30, 75, MARK)


def page_mark(p, landscape):
    """A small upright or lying sheet with the letter: the orientation of the label."""
    width, height = (26, 18) if landscape else (18, 24)
    left, top = 17 - width // 2, 124 - height // 2
    p.box(left, top, left + width, top + height, WHITE)
    p.frame(left, top, left + width, top + height, BLACK)
    p.glyph_centred(label_letter(landscape), 17, 124, 2, BLACK)


def material(continuous=False, letter=None):
    """The material leaving the printer: labels with gaps, or continuous material."""
    p = Picture()
    print_head(p)
    strip(p, continuous, letter or label_letter())
    feed_arrow(p)
    return p


def orientation(continuous=False, landscape=False, rotated=False, flipped=False):
    """The material with the letter as printed, and the marks of orientation (labels only),
    rotation and mirroring."""
    p = material(continuous, label_letter(landscape, rotated, flipped))
    if not continuous:
        page_mark(p, landscape)
    if rotated:
        rotation_mark(p)
    if flipped:
        mirror_mark(p)
    return p


def alignment(continuous, side):
    """A narrow strip under a wide print head, placed left (0), centre (1) or right (2): a pointer
    marks the head's edge or middle, arrows beside the strip push it there."""
    p = Picture()
    head_left, head_right, width = 6, 96, 44
    print_head(p, head_left, head_right)
    left = head_left + (head_right - head_left - width) * side // 2
    right = left + width
    strip(p, continuous, label_letter(), left, right)
    feed_arrow(p, 106)
    p.pointer_down([head_left + 2, (head_left + head_right) // 2, head_right - 3][side], 0, MARK)
    if side > 0:
        p.arrow_right(head_left + 2, left - 3, 75, MARK)
    if side < 2:
        p.arrow_left(right + 3, head_right - 2, 75, MARK)
    return p


def form_size():
    """One paper form with its width across and its length along the feed marked."""
    p = Picture()
    left, top, right, bottom = 30, 34, 80, 126
    print_head(p, left - 6, right + 6)
    p.box(left, MATERIAL_TOP, right, HEIGHT, LINER)
    p.box(left + 3, top, right - 3, bottom, WHITE)
    p.frame(left + 3, top, right - 3, bottom, BLACK)
    p.glyph_centred(label_letter(), (left + right) // 2, (top + bottom) // 2, 3, BLACK)
    p.measure_across(left + 3, right - 3, 24, MARK)
    p.measure_down(92, top, bottom, MARK)
    p.arrow_down(14, 50, 110, FEED)
    return p


def gap_marked():
    """Die-cut labels with the gap between two labels marked along the feed."""
    p = Picture()
    print_head(p)
    die_cut_strip(p, STRIP_LEFT, STRIP_RIGHT, label_letter())
    gap_top = label_tops()[0] + LABEL_HEIGHT
    gap_bottom = gap_top + LABEL_GAP
    p.box(STRIP_LEFT - 14, gap_top - 1, STRIP_RIGHT + 2, gap_top, MARK)
    p.box(STRIP_LEFT - 14, gap_bottom, STRIP_RIGHT + 2, gap_bottom + 1, MARK)
    p.arrow_down(STRIP_LEFT - 10, gap_top - 22, gap_top - 1, MARK)
    p.arrow_up(STRIP_LEFT - 10, gap_bottom + 1, gap_bottom + 22, MARK)
    feed_arrow(p)
    return p


# ---------------------------------------------------------------------------------------------
# Multi-track: three labels side by side across the print head, the material cut short above a
# band that holds the measures.

COLUMNS = 3
COLUMN_WIDTH, COLUMN_GAP = 26, 6
COLUMNS_LEFT = 4
MULTI_LABEL_HEIGHT, MULTI_LABEL_GAP = 28, 6
BAND_TOP = 120
MEASURE_Y = 131


def column_lefts():
    return [COLUMNS_LEFT + 3 + i * (COLUMN_WIDTH + COLUMN_GAP) for i in range(COLUMNS)]


def multi_labels(p, lefts):
    p.box(COLUMNS_LEFT, MATERIAL_TOP, lefts[-1] + COLUMN_WIDTH + 3, BAND_TOP, LINER)
    for top in range(MATERIAL_TOP + 6, BAND_TOP, MULTI_LABEL_HEIGHT + MULTI_LABEL_GAP):
        for left in lefts:
            p.box(left, top, left + COLUMN_WIDTH, top + MULTI_LABEL_HEIGHT, WHITE)
            p.frame(left, top, left + COLUMN_WIDTH, top + MULTI_LABEL_HEIGHT, BLACK)
            p.glyph_centred(label_letter(), left + COLUMN_WIDTH // 2,
                            top + MULTI_LABEL_HEIGHT // 2, 2, BLACK)


def mark_edges(p, *xs):
    for x in xs:
        p.dashed_down(x, MATERIAL_TOP, MEASURE_Y + 5, MARK, dash=2)


def multi_track(continuous, marked=None):
    """Three columns of labels; marked is None, 'width', 'gap' or 'columns'."""
    p = Picture()
    lefts = column_lefts()
    print_head(p, COLUMNS_LEFT - 3, lefts[-1] + COLUMN_WIDTH + 6)
    if continuous:
        for left in lefts:
            continuous_strip(p, left, left + COLUMN_WIDTH, label_letter(), 2)
        p.box(0, BAND_TOP, WIDTH, HEIGHT, WHITE)
    else:
        multi_labels(p, lefts)
    feed_arrow(p, 106)
    first_right = lefts[0] + COLUMN_WIDTH
    if marked == 'width':
        mark_edges(p, lefts[0], first_right - 1)
        p.measure_across(lefts[0], first_right, MEASURE_Y, MARK)
    elif marked == 'gap':
        mark_edges(p, first_right, lefts[1] - 1)
        p.arrow_right(first_right - 16, first_right, MEASURE_Y, MARK)
        p.arrow_left(lefts[1], lefts[1] + 16, MEASURE_Y, MARK)
    elif marked == 'columns':
        for number, left in enumerate(lefts, 1):
            p.glyph_centred(GLYPHS[str(number)], left + COLUMN_WIDTH // 2, MEASURE_Y, 2, MARK)
    return p


# ---------------------------------------------------------------------------------------------
# Print offsets: the printed letter moved away from where it would be printed (dashed), the
# distance marked from the label's edge, and the axis named.

def x_offset(continuous):
    """The print moved across the feed: where it would be in grey, a measure from the edge."""
    p = material(continuous, [' ' * 5] * 7)
    edge = STRIP_LEFT + 3
    for top in label_tops(0 if continuous else LABEL_GAP):
        centre_y = top + LABEL_HEIGHT // 2
        p.glyph_centred(label_letter(), edge + 12, centre_y, 3, LIGHT_GREY)
        p.glyph_centred(label_letter(), edge + 32, centre_y, 3, BLACK)
    first = label_tops(0 if continuous else LABEL_GAP)[0] + LABEL_HEIGHT // 2
    p.dashed_down(edge, MATERIAL_TOP, HEIGHT, MARK, dash=2)
    p.measure_across(edge, edge + 26, first + 14, MARK)
    p.glyph(GLYPHS['X'], 8, 20, 2, MARK)
    return p


def y_offset():
    """The print moved along the feed: a measure from the label's top edge to the letter."""
    p = material(False, [' ' * 5] * 7)
    left = STRIP_LEFT + 3
    for top in label_tops():
        p.glyph_centred(label_letter(), (STRIP_LEFT + STRIP_RIGHT) // 2, top + 22, 3, BLACK)
    top = label_tops()[0]
    p.box(STRIP_LEFT - 14, top, left, top + 1, MARK)
    p.dashed_across(STRIP_LEFT - 14, STRIP_RIGHT, top + 12, MARK, dash=2)
    p.measure_down(STRIP_LEFT - 10, top, top + 13, MARK)
    p.glyph(GLYPHS['Y'], 8, 60, 2, MARK)
    return p


# ---------------------------------------------------------------------------------------------
# The print job: the pages as they leave the printer, first at the top, a sheet each.

PAGE_WIDTH, PAGE_HEIGHT = 22, 28


def job_page(p, left, top, number):
    p.box(left + 2, top + 2, left + PAGE_WIDTH + 2, top + PAGE_HEIGHT + 2, GREY)
    p.box(left, top, left + PAGE_WIDTH, top + PAGE_HEIGHT, WHITE)
    p.frame(left, top, left + PAGE_WIDTH, top + PAGE_HEIGHT, BLACK)
    p.glyph_centred(GLYPHS[str(number)], left + PAGE_WIDTH // 2, top + PAGE_HEIGHT // 2, 2, BLACK)


def print_job(rows):
    """Each row of page numbers is one run of the job, printed left to right; a bracket in red
    joins each row."""
    p = Picture()
    top = 10
    for row in rows:
        left = (WIDTH - len(row) * (PAGE_WIDTH + 8) + 8) // 2
        for number in row:
            job_page(p, left, top, number)
            left += PAGE_WIDTH + 8
        p.box(8, top + PAGE_HEIGHT + 6, WIDTH - 8, top + PAGE_HEIGHT + 7, MARK)
        top += PAGE_HEIGHT + 14
    return p


PICTURES = {
    2100: alignment(False, 0),
    2101: alignment(False, 1),
    2102: alignment(False, 2),
    2103: alignment(True, 0),
    2104: alignment(True, 1),
    2105: alignment(True, 2),
    2106: orientation(),
    2107: orientation(landscape=True),
    2108: material(continuous=True),
    2109: orientation(rotated=True),
    2110: orientation(flipped=True),
    2111: orientation(rotated=True, flipped=True),
    2112: form_size(),
    2113: material(),
    2114: multi_track(False),
    2115: multi_track(False, 'width'),
    2116: multi_track(False, 'gap'),
    2117: multi_track(False, 'columns'),
    2118: gap_marked(),
    2119: x_offset(False),
    2120: y_offset(),
    2121: print_job([[1, 2, 3], [1, 2, 3]]),
    2122: print_job([[1, 1], [2, 2], [3, 3]]),
    2123: multi_track(True),
    2124: multi_track(True, 'gap'),
    2125: multi_track(True, 'columns'),
    2126: multi_track(True, 'width'),
    2127: orientation(continuous=True, rotated=True),
    2128: orientation(continuous=True, flipped=True),
    2129: orientation(continuous=True, rotated=True, flipped=True),
    2130: orientation(landscape=True, rotated=True),
    2131: orientation(landscape=True, rotated=True, flipped=True),
    2132: orientation(landscape=True, flipped=True),
    2133: x_offset(True),
}


def main():
    write_pictures({f'page_{number}.bmp': picture for number, picture in PICTURES.items()},
                   'ui/bitmaps')


if __name__ == '__main__':
    main()
