// The explanation picture of the document pages: where its bitmaps are drawn and the rectangle
// repainted for it, by the screen's resolution.
#pragma once

#include "platform.h"
#include "ui/bitmaps/page_picture_ids.h"

// The picture's top left corner in the page's pixels.
POINT PagePicturePlace(int dpi);
// The rectangle repainted when the picture changes, in the page's pixels.
RECT PagePictureRepaintRect(int dpi);
