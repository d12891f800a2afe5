// PreviewBitmap: the user-interface plug-in's build of the image class, with which the
// print-quality preview processes its picture the way the renderer will process page images. It is
// the renderer's Bitmap (headers, pixels, the dithering kernels) with four operations of its own:
// the preview has no rendering context, so these take every setting from the XJ_DEVMODE handed in
// and use the preview's own palettes. Its own name keeps it apart from the renderer's class, which
// the plug-in links too.
#pragma once

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "settings/devmode/xj_devmode.h"

// The preview's palettes (256 entries): the grey ramp (entry i = grey i); the colour palette (paper
// white-ish, black, the five ribbon colours, black, light grey or the own colour in entry 8, then
// greys i - 8 and white). The colour part shows dark pixels in entry 1 as grey 208.
void FillPreviewGreyRamp(RGBQUAD* palette);
void FillPreviewColourPalette(RGBQUAD* palette);
inline constexpr BYTE kColourPartDarkGrey = 208;

class PreviewBitmap : public Bitmap {
 public:
  // A white bitmap (pixels and palette 0xFF) that takes up to sourceBytes bytes of source one to
  // one; format has no effect (the preview's pixels are always in BMP row order). Empty (DataSize
  // 0) for a width or height below 1.
  PreviewBitmap(DWORD sourceBytes, LONG width, LONG height, LONG bpp, const BYTE* source,
                INT format);

  // The class (palette index) of colour, red in the low byte: 0, 1 or 255 for a colour whose
  // channel sum is that of the palette entry; with colour printing the ribbon's index within the
  // tolerance (kept within 25 to 125); else the thresholded or grey level of its brightness.
  static LONG GetColorIndex(COLORREF colour, const RGBQUAD* palette, BOOL thresholdOnly,
                            DWORD tolerance, WORD wFarbband, BOOL colourPrinting, WORD wDruckmodus,
                            WORD filter, WORD wEmpfindlichkeit, WORD wBrightnessContrast);

  // Classifies the picture in place into 8 bits: the black part (quality view), or with
  // colourChannel the ribbon-colour part (colour view; without an active ribbon colour the picture
  // stays as it is). Returns 1 when the picture already had 8 bits (left alone), else 0. The target
  // depth is always 8; newBpp and sourceBytes are taken for the caller's sake only.
  INT ConvertToXBit(LONG newBpp, BOOL colourChannel, const XJ_DEVMODE& devmode, DWORD sourceBytes);

  // Dithers the picture in place into grey levels 0 and 255 by the print mode's matrix or kernel;
  // 1 when it had content and was dithered, else 0.
  INT Dithering(const XJ_DEVMODE& devmode, DWORD sourceBytes);
};
