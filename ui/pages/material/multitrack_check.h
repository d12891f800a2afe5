// The width check of multi-track printing: do N columns of labels of width W with gaps of width G
// fit the print width P, and how far is the value being typed lowered so that they do.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"

// The three values of a multi-track layout, in tenths of a millimetre and columns.
struct MultiTrackValues {
  INT labelWidth = 0;
  INT gapWidth = 0;
  INT columns = 0;
};

// Limits of the three values (the page's fields read within them).
inline constexpr INT kMultiLabelWidthMin = 10;
inline constexpr INT kMultiLabelWidthMax = 9990;
inline constexpr INT kMultiGapWidthMin = 0;
inline constexpr INT kMultiGapWidthMax = 500;
inline constexpr INT kMultiColumnsMin = 1;
inline constexpr INT kMultiColumnsMax = 9;

// The value the user is typing; the numbers are those of the page's edit fields.
enum class MultiTrackField { None = 0, LabelWidth = 2, GapWidth = 3, Columns = 4 };

struct MultiTrackResult {
  MultiTrackValues values;   // as checked: the edited value possibly lowered
  LONGLONG totalWidth = 0;   // columns x (label width + gap width) of `values`
  BOOL fits = TRUE;          // TRUE when nothing had to be lowered
  bool lowered = false;      // the edited value was lowered
  bool unreachable = false;  // lowering the edited value to its minimum would not be enough
};

// The rule: T = N x (W + G) is compared with the print width P.
// - P 0 (the printer's width is unknown): nothing is checked; fits, nothing lowered.
// - T not above P: fits.
// - Otherwise the result does not fit (FALSE), and only the edited value may change: it is lowered
//   to the largest value not below its minimum (label width 10, gap 0, columns 1) for which T is
//   not above P. When even its minimum leaves T above P, it stays as typed (unreachable). With no
//   edited field nothing changes.
MultiTrackResult CheckMultiTrack(MultiTrackValues typed, INT printWidth, MultiTrackField edited);

// The print width P in tenths of a millimetre: the head width, else the widest printable line in
// dots converted at the master unit, else 0.
INT MultiTrackPrintWidth(const FIXED_PRINTER_DATA& fixed);
