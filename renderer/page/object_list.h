// The output of a page's printer objects at the end of the page, in drawing order. A page printed
// in image parts (graphics or photo mode, or a colour printer) has each field definition rebuilt:
// its Y corrected by the position of its image part, barcodes drawn across two image parts joined
// into one object, and objects that end up empty or above the label left out, the later fields
// numbered without the gap.
#pragma once

#include "platform.h"

// Sends the page's object list through the send path, each object's colour flag choosing its copy
// file in a split job. S_OK when nothing failed; in the standard path the first failed send, which
// ends the output; in the image-part path the result of the last send. E_FAIL without the device
// object, PDEV, private DEVMODE, job block or master unit, or a block the image-part path needs.
// The objects left out lower the field count of their series. The list itself stays as it is.
HRESULT SendObjectList(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
