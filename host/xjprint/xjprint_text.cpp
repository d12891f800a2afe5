// Text runs as the engine hands them to DrvTextOut: glyph positions from a fixed advance, the
// string object's layout flags and background rectangle, and the font object.
//
// Every glyph advances by height * 6 / 10 along the run's direction (the advance of the face that
// draws the texts handed back); the cell of a glyph reaches 8/10 of the height above the baseline
// and 2/10 below it. TrueType faces exist in their regular style only, so bold (weight 600 and
// above) and italic are simulated (FO_SIM_BOLD, FO_SIM_ITALIC); the printer's fonts come in every
// style.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

constexpr LONG kLongMin = std::numeric_limits<LONG>::min();
constexpr LONG kLongMax = std::numeric_limits<LONG>::max();
constexpr USHORT kRegularWeight = 400;
constexpr USHORT kBoldWeight = 600;

// The run's direction in device coordinates (y grows downwards): cosine and minus sine of the
// angle. Quarter turns are exact.
struct Direction {
  double x;
  double y;
};

Direction DirectionOf(LONG rotation) {
  switch (rotation) {
    case 0:
      return {1, 0};
    case 900:
      return {0, -1};
    case 1800:
      return {-1, 0};
    case 2700:
      return {0, 1};
    default: {
      const double radians = rotation / 10.0 * std::acos(-1.0) / 180.0;
      return {std::cos(radians), -std::sin(radians)};
    }
  }
}

FLONG AccelOf(LONG rotation) {
  switch (rotation) {
    case 0:
      return SO_HORIZONTAL;
    case 900:
      return SO_VERTICAL | SO_REVERSED;
    case 1800:
      return SO_HORIZONTAL | SO_REVERSED;
    case 2700:
      return SO_VERTICAL;
    default:
      return 0;
  }
}

LONG Round(double value) { return static_cast<LONG>(std::lround(value)); }

LONG AdvanceOf(const TextRun& run) { return run.height * 6 / 10; }

// The four corners of the box around all glyph cells, as offsets from the run's origin: along
// the run from 0 to its advance, across from the ascent above the baseline to the descent below
// it ("below" is the direction turned clockwise). Every glyph origin lies inside the box.
std::array<Direction, 4> CornerOffsets(const TextRun& run, Direction along) {
  const double length = static_cast<double>(AdvanceOf(run)) * static_cast<double>(run.text.size());
  const LONG ascent = run.height * 8 / 10;
  const double across[] = {-static_cast<double>(ascent), static_cast<double>(run.height - ascent)};
  const Direction below{-along.y, along.x};
  std::array<Direction, 4> corners{};
  size_t i = 0;
  for (double s : {0.0, length}) {
    for (double t : across) corners[i++] = {s * along.x + t * below.x, s * along.y + t * below.y};
  }
  return corners;
}

RECTL BackgroundOf(const TextRun& run, Direction along) {
  RECTL box{kLongMax, kLongMax, kLongMin, kLongMin};
  for (const Direction& corner : CornerOffsets(run, along)) {
    const LONG x = run.position.x + Round(corner.x);
    const LONG y = run.position.y + Round(corner.y);
    box.left = std::min(box.left, x);
    box.top = std::min(box.top, y);
    box.right = std::max(box.right, x);
    box.bottom = std::max(box.bottom, y);
  }
  return box;
}

// True when origin + offset, rounded as the layout rounds it, is a 32-bit coordinate.
bool Fits(LONG origin, double offset) {
  const double rounded = static_cast<double>(origin) + std::round(offset);
  return rounded >= static_cast<double>(kLongMin) && rounded <= static_cast<double>(kLongMax);
}

void SetFont(const TextRun& run, LONG dpi, xjsim::TextObjectFields& fields) {
  const bool bold = run.weight >= kBoldWeight;
  fields.faceName = run.face;
  fields.dpi = dpi;
  if (run.deviceFont != 0) {
    fields.fontType = FO_TYPE_DEVICE;
    fields.faceIndex = run.deviceFont;
    fields.weight = run.weight;
    fields.selection =
        static_cast<USHORT>((bold ? FM_SEL_BOLD : 0) | (run.italic ? FM_SEL_ITALIC : 0));
  } else {
    fields.fontType =
        FO_TYPE_TRUETYPE | (bold ? FO_SIM_BOLD : 0) | (run.italic ? FO_SIM_ITALIC : 0);
    fields.weight = kRegularWeight;
    fields.selection = 0;
  }
}

}  // namespace

bool RunFits(const TextRun& run) {
  for (const Direction& corner : CornerOffsets(run, DirectionOf(run.rotation))) {
    if (!Fits(run.position.x, corner.x) || !Fits(run.position.y, corner.y)) return false;
  }
  return true;
}

std::vector<POINTL> GlyphOrigins(const TextRun& run) {
  const Direction along = DirectionOf(run.rotation);
  const LONG advance = AdvanceOf(run);
  std::vector<POINTL> origins;
  for (size_t i = 0; i < run.text.size(); ++i) {
    const double step = static_cast<double>(advance) * static_cast<double>(i);
    origins.push_back(
        POINTL{run.position.x + Round(step * along.x), run.position.y + Round(step * along.y)});
  }
  return origins;
}

std::unique_ptr<xjsim::TextObject> MakeTextObject(const TextRun& run, LONG dpi) {
  const Direction along = DirectionOf(run.rotation);
  xjsim::TextObjectFields fields;
  fields.text = run.text;
  fields.positions = GlyphOrigins(run);
  fields.accel = AccelOf(run.rotation);
  fields.background = BackgroundOf(run, along);
  SetFont(run, dpi, fields);
  return std::make_unique<xjsim::TextObject>(fields);
}

ULONG DeviceColor(COLORREF color, bool colorDevice) {
  const ULONG red = GetRValue(color), green = GetGValue(color), blue = GetBValue(color);
  if (colorDevice) return red << 16 | green << 8 | blue;
  // Light colours stay white; every other colour prints black.
  return (red * 299 + green * 587 + blue * 114) / 1000 >= 128 ? 1 : 0;
}

}  // namespace xjprint
