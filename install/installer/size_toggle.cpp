// The size toggle: the reduced dialog, or the full one that shows the clean-up panel below.
#include "install/installer/kestrin_dlg.h"

namespace {

// The window's sizes in pixels at a screen resolution.
struct DialogSizes {
  int dpi;
  SIZE reduced;
  SIZE full;
};
constexpr DialogSizes kSizesByDpi[] = {
    {120, {660, 590}, {660, 855}},
    {144, {850, 690}, {850, 1020}},
};
constexpr DialogSizes kDefaultSizes{96, {564, 470}, {564, 697}};

const DialogSizes& SizesFor(int dpi) {
  for (const DialogSizes& sizes : kSizesByDpi) {
    if (sizes.dpi == dpi) return sizes;
  }
  return kDefaultSizes;
}

}  // namespace

void CKestrinDlg::OnToggleSize() {
  int dpi = 0;
  {
    CClientDC dc(this);
    dpi = dc.GetDeviceCaps(LOGPIXELSX);
  }
  const DialogSizes& sizes = SizesFor(dpi);
  const bool grow = m_dialogIsReduced != 0;
  m_sizeButton.SetWindowText(LoadText(grow ? IDS_SIZE_MINIMISE : IDS_SIZE_CLEANUP));
  const SIZE size = grow ? sizes.full : sizes.reduced;
  SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
  m_dialogIsReduced = grow ? 0 : 1;
  ShowInstalledPrinterControls(false);
  m_installedList.SetCurSel(-1);
}
