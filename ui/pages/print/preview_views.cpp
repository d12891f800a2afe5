/*
 * Helpers the quality and colour-print views call while the user edits. They judge from the
 * devmode and the model's feature bits whether colour applies, decide whether a wheel event lands
 * on a usable field and how far it moves the value, and reload the sample picture on a change.
 */
#include "ui/pages/print/preview_views.h"

#include <iterator>

#include "settings/models/doc_features.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr WORD kFirstActiveRibbon = 1;
constexpr WORD kLastActiveRibbon = 6;

}  // namespace

bool RibbonActive(const XJ_DEVMODE& devmode) {
  return devmode.wFarbband >= kFirstActiveRibbon && devmode.wFarbband <= kLastActiveRibbon;
}

bool ColourPrinting(const PrintRecords& records) {
  return (PrintDocFeatures(records) & DOC_FEATURE_COLORPRINT) != 0;
}

bool WheelOverField(HWND hDlg, int id, POINT screen, LONG width, LONG height) {
  HWND field = GetDlgItem(hDlg, id);
  if (field == nullptr || !ControlVisible(hDlg, id) || !IsWindowEnabled(field)) return false;
  POINT at = screen;
  if (!ScreenToClient(field, &at)) return false;
  return at.x >= 0 && at.x < width && at.y >= 0 && at.y < height;
}

// With step 5, highestToRise 95 and value 95, a positive delta gives 100, but value 96 stays 96.
INT WheelStep(INT value, int delta, INT step, INT highestToRise, INT lowestToFall) {
  if (delta > 0) return value <= highestToRise ? value + step : value;
  return value >= lowestToFall ? value - step : value;
}

void PreviewSettingChanged(HWND hDlg, const PrintRecords& records, bool resetFilter) {
  if ((PrintDocFeatures(records) & DOC_FEATURE_QUALITY) != 0) FreePreview(hDlg, resetFilter);
  RepaintPreview(hDlg);
}
