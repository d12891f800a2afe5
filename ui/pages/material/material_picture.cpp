#include "ui/pages/material/material_picture.h"

#include <iterator>

#include "settings/devmode/xj_devmode.h"
#include "settings/dialogs/printer_pictures.h"
#include "ui/pages/material/label_page.h"
#include "ui/plugin/ui_module.h"
#include "ui/sheets/page_framework.h"

namespace {

// Bitmaps of the plug-in.
constexpr UINT kContinuous = 2108;
constexpr UINT kRotated = 2109;
constexpr UINT kAdhesive = 2113;
constexpr UINT kColumnsAdhesive = 2114;
constexpr UINT kColumnLabelWidth = 2115;
constexpr UINT kColumnGapWidth = 2116;
constexpr UINT kColumnCount = 2117;
constexpr UINT kGapMarked = 2118;
constexpr UINT kColumnsContinuous = 2123;
constexpr UINT kContinuousColumnGapWidth = 2124;
constexpr UINT kContinuousColumnCount = 2125;
constexpr UINT kContinuousColumnLabelWidth = 2126;

// The off entry of the multi-track list.
constexpr INT kMultiTrackOffEntry = 0;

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

void MaterialGroupPicture(const MaterialPictureFacts& f, std::vector<UINT>& ids) {
  const bool rotatedPortrait = f.rotated && f.portrait;
  if (f.editField == 2) {
    ids.push_back(kAdhesive);
    if (rotatedPortrait) ids.push_back(kRotated);
    ids.push_back(kGapMarked);
    return;
  }
  const bool continuous = f.onlyContinuous || f.firstComboEntry == 1 || f.firstComboEntry == 2;
  ids.push_back(continuous ? kContinuous : kAdhesive);
  if (rotatedPortrait) ids.push_back(kRotated);
}

void MultiTrackGroupPicture(const MaterialPictureFacts& f, std::vector<UINT>& ids) {
  const bool continuous = f.labelType != 0;
  ids.push_back(continuous ? kColumnsContinuous : kColumnsAdhesive);
  switch (f.editField) {
    case 2:
      ids.push_back(continuous ? kContinuousColumnLabelWidth : kColumnLabelWidth);
      return;
    case 3:
      ids.push_back(continuous ? kContinuousColumnGapWidth : kColumnGapWidth);
      return;
    case 4:
      ids.push_back(continuous ? kContinuousColumnCount : kColumnCount);
      return;
    default:
      break;
  }
  if (f.firstComboEntry != kMultiTrackOffEntry) return;
  ids.push_back(continuous ? kContinuous : kAdhesive);
  if (f.rotated) ids.push_back(kRotated);
}

}  // namespace

std::vector<UINT> MaterialPictureIds(const MaterialPictureFacts& facts) {
  std::vector<UINT> ids;
  if (facts.group == kMaterialGroup) MaterialGroupPicture(facts, ids);
  if (facts.group == kMultiTrackGroup) MultiTrackGroupPicture(facts, ids);
  return ids;
}

POINT MaterialPicturePlace(int dpi) { return PlaceRow(dpi).corner; }

RECT MaterialPictureRepaintRect(int dpi) {
  const PicturePlaceRow& row = PlaceRow(dpi);
  RECT rect;
  rect.left = row.left * dpi / 96;
  rect.top = row.top * dpi / 96;
  rect.right = rect.left + row.width * dpi / 96;
  rect.bottom = rect.top + row.height * dpi / 96;
  return rect;
}

void PaintMaterialPicture(const LabelPage& page, DWORD group, WORD editField) {
  PAINTSTRUCT paint{};
  HDC hdc = BeginPaint(page.hDlg, &paint);
  if (hdc != nullptr && page.block != nullptr && page.devmode != nullptr && !page.facts.ekOffice &&
      !PageRebuilding(page.hDlg)) {
    MaterialPictureFacts facts;
    facts.group = group;
    facts.editField = editField;
    facts.onlyContinuous = page.facts.onlyContinuous;
    facts.rotated = (page.devmode->dwFlags & PDMFLAG_ROTATED) != 0;
    facts.portrait = page.devmode->dmOrientation == DMORIENT_PORTRAIT;
    facts.firstComboEntry = ComboSelection(page.hDlg, kCombo1);
    facts.labelType = page.devmode->dwLabelType;
    const POINT corner = MaterialPicturePlace(page.block->wDpi);
    for (const UINT id : MaterialPictureIds(facts))
      LoadOwnBitmap(ghInstance, hdc, id, corner.x, corner.y, TRUE);
  }
  EndPaint(page.hDlg, &paint);
}
