#include "ui/pages/material/material_picture.h"

#include <iterator>

#include "settings/devmode/xj_devmode.h"
#include "settings/dialogs/printer_pictures.h"
#include "ui/pages/material/label_page.h"
#include "ui/pages/page_picture.h"
#include "ui/plugin/ui_module.h"
#include "ui/sheets/page_framework.h"

namespace {

// The off entry of the multi-track list.
constexpr INT kMultiTrackOffEntry = 0;

void MaterialGroupPicture(const MaterialPictureFacts& f, std::vector<UINT>& ids) {
  const bool rotatedPortrait = f.rotated && f.portrait;
  if (f.editField == 2) {
    ids.push_back(IDB_LABELS_WITH_GAPS);
    if (rotatedPortrait) ids.push_back(IDB_LABELS_ROTATED);
    ids.push_back(IDB_LABEL_GAP);
    return;
  }
  const bool continuous = f.onlyContinuous || f.firstComboEntry == 1 || f.firstComboEntry == 2;
  ids.push_back(continuous ? IDB_CONTINUOUS : IDB_LABELS_WITH_GAPS);
  if (rotatedPortrait) ids.push_back(IDB_LABELS_ROTATED);
}

void MultiTrackGroupPicture(const MaterialPictureFacts& f, std::vector<UINT>& ids) {
  const bool continuous = f.labelType != 0;
  ids.push_back(continuous ? IDB_MULTI_CONTINUOUS : IDB_MULTI_LABELS);
  switch (f.editField) {
    case 2:
      ids.push_back(continuous ? IDB_MULTI_CONTINUOUS_WIDTH : IDB_MULTI_LABELS_WIDTH);
      return;
    case 3:
      ids.push_back(continuous ? IDB_MULTI_CONTINUOUS_GAP : IDB_MULTI_LABELS_GAP);
      return;
    case 4:
      ids.push_back(continuous ? IDB_MULTI_CONTINUOUS_COLUMNS : IDB_MULTI_LABELS_COLUMNS);
      return;
    default:
      break;
  }
  if (f.firstComboEntry != kMultiTrackOffEntry) return;
  ids.push_back(continuous ? IDB_CONTINUOUS : IDB_LABELS_WITH_GAPS);
  if (f.rotated) ids.push_back(IDB_LABELS_ROTATED);
}

}  // namespace

std::vector<UINT> MaterialPictureIds(const MaterialPictureFacts& facts) {
  std::vector<UINT> ids;
  if (facts.group == kMaterialGroup) MaterialGroupPicture(facts, ids);
  if (facts.group == kMultiTrackGroup) MultiTrackGroupPicture(facts, ids);
  return ids;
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
    const POINT corner = PagePicturePlace(page.block->wDpi);
    for (const UINT id : MaterialPictureIds(facts))
      LoadOwnBitmap(ghInstance, hdc, id, corner.x, corner.y, TRUE);
  }
  EndPaint(page.hDlg, &paint);
}
