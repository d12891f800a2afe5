// The benchmarks' 4 x 6 inch label at 300 dpi: 1200 x 1800 dots, about 15 % black (a barcode,
// blocks of text and a frame), as the boxes that are printed. The band benchmark draws them into
// a one-bit page; the job benchmark hands them to xjprint as the rectangles of a job description.
#pragma once

#include <algorithm>

namespace xjbench {

inline constexpr int kLabelWidth = 1200;
inline constexpr int kLabelHeight = 1800;
// The label's paper in tenths of a millimetre: exactly 1200 x 1800 dots at 300 dpi.
inline constexpr int kLabelPaperWidth = 1016;
inline constexpr int kLabelPaperLength = 1524;

// Calls print(left, top, right, bottom) for each printed box, right and bottom exclusive.
template <typename Print>
void ForEachLabelBox(Print print) {
  for (int x = 100, i = 0; x < 1100; ++i) {  // barcode: bars and spaces of 3 to 12 dots
    const int bar = 3 + (i * 7) % 10, space = 3 + (i * 5) % 10;
    print(x, 100, std::min(x + bar, 1100), 400);
    x += bar + space;
  }
  for (int y = 1100; y < 1700; y += 50) {  // text: glyph-sized blocks
    for (int x = 100; x < 800; x += 28) print(x, y, x + 16, y + 28);
  }
  print(20, 20, 1180, 26);  // frame
  print(20, 1774, 1180, 1780);
  print(20, 20, 26, 1780);
  print(1174, 20, 1180, 1780);
}

}  // namespace xjbench
