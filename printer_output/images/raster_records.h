// The raster-line path of a one-bit page: every row with a printed dot becomes one D record
// holding the bytes from its first to its last printed byte, 1 bits for printed dots.
#pragma once

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_records.h"

// Sends the page as D records into the first print-data copy; 1 when it was sent, kPageLeftOut
// (with a job-log line) for a page it cannot send: no pixels, not one bit deep, master unit 0, more
// rows than a line number holds or a row reaching past byte 999, no memory. A label wider than
// the print head is sent with a left margin of 0 and a job-log line.
LONG SendDSatz(const Bitmap& bitmap, const ImageOutputJob& job, BOOL colourPass);
