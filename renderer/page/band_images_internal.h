// Shared by the files of the band images: the image-part table's index and the landscape join.
#pragma once

#include <cstddef>

#include "platform.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"

// The image part after part: the table's last entry is the last index, which later bands keep.
inline WORD NextImagePart(WORD part) {
  return part < kPageObjectEntries - 1 ? static_cast<WORD>(part + 1) : part;
}

// How a band of a landscape page joins the page collected so far: beside it, each row made of s1
// bytes of the old page, s2 bytes of the band and pad white bytes. Widths are in bytes of the
// band's depth.
struct PageJoin {
  bool beside = false;
  size_t s1 = 0;
  size_t s2 = 0;
  size_t pad = 0;
  size_t bandRow = 0;  // bytes per row of the band
  size_t rows = 0;     // rows of the band
  LONG pageWidth = 0;  // the page's size in dots after the band
  LONG pageHeight = 0;
  WORD part = 0;  // the band's image part (the parts before it lie in the old page)
};

// The join of a band: beside the page when the page is landscape, the band is not its first
// image part and is narrower than the paper's length; otherwise beside is false.
PageJoin PageJoinOf(const DEVMODEW* publicDevmode, const XJ_DEVMODE* devmode,
                    const BILDANTEILE* parts, const BITMAPINFOHEADER& band);

// Puts the band beside the page in the page buffer (grown by the band already) and gives the page
// and the band header the page's new size; the band's bits are not read for a blank band. False
// when memory for the join cannot be had: the page buffer may then be gone.
[[nodiscard]] bool JoinBeside(OEM_OP& op, const PageJoin& join, const BYTE* bits,
                              BITMAPINFOHEADER& band, bool blank);
