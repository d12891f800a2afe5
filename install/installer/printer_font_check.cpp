// The printer-font check: which of the package's printer fonts the system has installed.
#include "install/installer/kestrin_dlg.h"
#include "install/printer_fonts/printer_font_table.h"

namespace {

// Enumerates the faces of the table, collecting each reported font's full name.
void CollectFaces(HDC dc, const PrinterFontEntry* faces, size_t count, CKestrinDlg& dialog) {
  for (size_t i = 0; i < count; ++i) {
    EnumFontFamiliesW(dc, faces[i].face, &CKestrinDlg::FontEnumProc,
                      reinterpret_cast<LPARAM>(&dialog));
  }
}

}  // namespace

void CKestrinDlg::CheckPrinterFonts() {
  m_installedFontNames.clear();
  m_fontsMissing = 0;
  {
    CClientDC dc(this);
    CollectFaces(dc.m_hDC, PrinterFontTable::TextFaces, PrinterFontTable::kTextFaceCount, *this);
    CollectFaces(dc.m_hDC, PrinterFontTable::BarcodeFaces, PrinterFontTable::kBarcodeFaceCount,
                 *this);
  }
  if (PrinterFontTable::AllFacesAmong(m_installedFontNames)) {
    ::EnableWindow(::GetDlgItem(m_hWnd, IDC_FONT_SETUP), FALSE);
  } else {
    m_fontsMissing = 1;
  }
}

int CALLBACK CKestrinDlg::FontEnumProc(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD,
                                       LPARAM lParam) {
  const auto* font = reinterpret_cast<const ENUMLOGFONTW*>(logFont);
  reinterpret_cast<CKestrinDlg*>(lParam)->m_installedFontNames.push_back(font->elfFullName);
  return 1;
}
