#include "ui/pages/material/multitrack_check.h"

#include "settings/library/text_helpers.h"

namespace {

LONGLONG TotalWidth(const MultiTrackValues& v) {
  return static_cast<LONGLONG>(v.columns) *
         (static_cast<LONGLONG>(v.labelWidth) + static_cast<LONGLONG>(v.gapWidth));
}

// The largest value of the edited field for which the total is not above P (the other two values
// as they are); the field's minimum less one when even the minimum is too wide.
LONGLONG LargestFitting(const MultiTrackValues& v, INT printWidth, MultiTrackField edited) {
  switch (edited) {
    case MultiTrackField::LabelWidth:
      return v.columns > 0 ? printWidth / v.columns - static_cast<LONGLONG>(v.gapWidth)
                           : kMultiLabelWidthMin - 1;
    case MultiTrackField::GapWidth:
      return v.columns > 0 ? printWidth / v.columns - static_cast<LONGLONG>(v.labelWidth)
                           : kMultiGapWidthMin - 1;
    case MultiTrackField::Columns: {
      const LONGLONG column = static_cast<LONGLONG>(v.labelWidth) + v.gapWidth;
      return column > 0 ? printWidth / column : kMultiColumnsMin - 1;
    }
    case MultiTrackField::None:
      break;
  }
  return 0;
}

INT& EditedValue(MultiTrackValues& v, MultiTrackField edited) {
  if (edited == MultiTrackField::LabelWidth) return v.labelWidth;
  if (edited == MultiTrackField::GapWidth) return v.gapWidth;
  return v.columns;
}

INT MinimumOf(MultiTrackField edited) {
  if (edited == MultiTrackField::LabelWidth) return kMultiLabelWidthMin;
  if (edited == MultiTrackField::GapWidth) return kMultiGapWidthMin;
  return kMultiColumnsMin;
}

}  // namespace

MultiTrackResult CheckMultiTrack(MultiTrackValues typed, INT printWidth, MultiTrackField edited) {
  MultiTrackResult result;
  result.values = typed;
  result.totalWidth = TotalWidth(typed);
  if (printWidth == 0 || result.totalWidth <= printWidth) return result;
  result.fits = FALSE;
  if (edited == MultiTrackField::None) return result;
  const LONGLONG largest = LargestFitting(typed, printWidth, edited);
  if (largest < MinimumOf(edited)) {
    result.unreachable = true;
    return result;
  }
  EditedValue(result.values, edited) = static_cast<INT>(largest);
  result.lowered = true;
  result.totalWidth = TotalWidth(result.values);
  return result;
}

INT MultiTrackPrintWidth(const FIXED_PRINTER_DATA& fixed) {
  if (fixed.wPrintHeadWidth != 0) return fixed.wPrintHeadWidth;
  if (fixed.wMasterUnit == 0) return 0;
  return RoundToInt(fixed.wMaxPrintableWidth * 254.0 / fixed.wMasterUnit);
}
