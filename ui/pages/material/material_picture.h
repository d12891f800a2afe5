// The explanation picture of the material and multi-track page: which bitmaps show the label
// material or the multi-track layout, where they go at the screen's resolution, and the painting.
#pragma once

#include <vector>

#include "platform.h"

// What the picture shows.
struct MaterialPictureFacts {
  DWORD group = 0;     // 1 material, 2 multi-track
  WORD editField = 0;  // the field last typed in (2, 3, 4), 0 none
  bool onlyContinuous = false;
  bool rotated = false;      // PDMFLAG_ROTATED
  bool portrait = false;     // dmOrientation 1
  INT firstComboEntry = -1;  // the entry the first combo box shows (label type, or off/on)
  DWORD labelType = 0;       // as stored
};

// The bitmaps to draw, in order: later ones over earlier ones.
std::vector<UINT> MaterialPictureIds(const MaterialPictureFacts& facts);

struct LabelPage;
// WM_PAINT: draws the picture of the shown group, except while the page rebuilds a group, for
// the label-design application, or without the sheet's state block.
void PaintMaterialPicture(const LabelPage& page, DWORD group, WORD editField);
