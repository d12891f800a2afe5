#include "ui/pages/page_picture.h"

#include <iterator>

namespace {

// Per screen resolution: the picture's corner and its repaint area (left, top, width, height in
// 96-dpi units, scaled by dpi / 96); the last row serves every other resolution.
struct PicturePlaceRow {
  int dpi;
  POINT corner;
  int left, top, width, height;
};
constexpr PicturePlaceRow kPlaces[] = {
    {96, {359, 145}, 348, 122, 140, 180},  {120, {415, 160}, 327, 121, 130, 175},
    {144, {540, 195}, 347, 123, 140, 175}, {168, {595, 240}, 332, 125, 135, 175},
    {192, {720, 270}, 350, 125, 135, 175}, {0, {359, 145}, 340, 130, 135, 175},
};

const PicturePlaceRow& PlaceRow(int dpi) {
  for (const PicturePlaceRow& row : kPlaces) {
    if (row.dpi == dpi) return row;
  }
  return kPlaces[std::size(kPlaces) - 1];
}

}  // namespace

POINT PagePicturePlace(int dpi) { return PlaceRow(dpi).corner; }

RECT PagePictureRepaintRect(int dpi) {
  const PicturePlaceRow& row = PlaceRow(dpi);
  RECT rect;
  rect.left = row.left * dpi / 96;
  rect.top = row.top * dpi / 96;
  rect.right = rect.left + row.width * dpi / 96;
  rect.bottom = rect.top + row.height * dpi / 96;
  return rect;
}
