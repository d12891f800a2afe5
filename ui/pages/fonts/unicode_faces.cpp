#include "ui/pages/fonts/unicode_faces.h"

namespace {

bool Listed(const std::u16string& name, const std::vector<std::u16string>& names) {
  if (name.find(u"XJ") != std::u16string::npos || name.find(u'@') != std::u16string::npos)
    return false;
  return names.empty() || names.back().find(name) == std::u16string::npos;
}

int CALLBACK AddFaceName(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  auto* names = reinterpret_cast<std::vector<std::u16string>*>(lParam);
  const std::u16string name = reinterpret_cast<const ENUMLOGFONTEXW*>(logFont)->elfFullName;
  if (Listed(name, *names)) names->push_back(name);
  return 1;
}

}  // namespace

std::vector<std::u16string> UnicodeFaceNames(HWND hDlg) {
  std::vector<std::u16string> names;
  LOGFONTW logFont{};
  logFont.lfCharSet = ANSI_CHARSET;
  HDC hdc = GetDC(hDlg);
  EnumFontFamiliesExW(hdc, &logFont, AddFaceName, reinterpret_cast<LPARAM>(&names), 0);
  ReleaseDC(hDlg, hdc);
  return names;
}
