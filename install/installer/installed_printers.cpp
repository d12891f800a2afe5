// The installed printers of the driver family: the controls of the selected one and the version
// of its rendering plug-in.
#include "install/installer/kestrin_dlg.h"
#include "install/installer/windows_version.h"

namespace {

constexpr WCHAR kUnknownVersion[] = u"?";

// The last dependent file of the printer's driver whose path names the rendering plug-in; empty
// when the driver cannot be read or has none.
CString RenderingPluginOf(HANDLE printer) {
  DWORD needed = 0;
  GetXJInstallW(printer, nullptr, 6, nullptr, 0, &needed);
  if (needed == 0) return CString();
  std::vector<BYTE> buffer(needed);
  if (!GetXJInstallW(printer, nullptr, 6, buffer.data(), needed, &needed)) return CString();
  const auto* driver = reinterpret_cast<const DRIVER_INFO_6W*>(buffer.data());
  CString plugin;
  for (LPCWSTR file = driver->pDependentFiles; file != nullptr && *file != 0;) {
    const CString path = file;
    if (path.Find(u"drvuni") >= 0 || path.Find(u"DRVUNI") >= 0) plugin = path;
    file += path.GetLength() + 1;
  }
  return plugin;
}

}  // namespace

void CKestrinDlg::ShowInstalledPrinterControls(bool show) {
  ShowControls({IDC_DELETE_INSTALLED, IDC_DELETE_LABEL, IDC_VERSION_TEXT, IDC_VERSION_LABEL}, show);
}

void CKestrinDlg::OnSetfocusInstalled() {
  EnableControls({IDC_DELETE_LABEL, IDC_DELETE_INSTALLED, IDC_VERSION_TEXT, IDC_VERSION_LABEL},
                 true);
  ShowControls({IDC_ICON_INSTALLED, IDC_ICON_NEW_DRIVER, IDC_STATE_TEXT}, false);
}

void CKestrinDlg::OnSelcancelInstalled() { ShowInstalledPrinterControls(true); }

void CKestrinDlg::OnSelchangeInstalled() {
  const int selected = m_installedList.GetCurSel();
  std::u16string name;
  ShowInstalledPrinterControls(selected >= 0);
  if (selected >= 0) {
    CString text;
    m_installedList.GetText(selected, text);
    name = static_cast<LPCWSTR>(text);
  }
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, &defaults)) {
    SetDlgItemTextW(m_hWnd, IDC_VERSION_TEXT, kUnknownVersion);
    return;
  }
  VS_FIXEDFILEINFO version{};
  const CString plugin = RenderingPluginOf(printer);
  if (!plugin.IsEmpty() && GetFileVersion(plugin, version))
    SetDlgItemTextW(m_hWnd, IDC_VERSION_TEXT, FileVersionText(version));
  ClosePrinter(printer);
}
