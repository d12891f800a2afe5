// The clean-up's temporary files: the driver directory of the installed printers and the ".tmp"
// files of its version-3 folder.
#include "install/installer/kestrin_dlg.h"

namespace {

constexpr DWORD kDriverPathSize = 256;
constexpr WCHAR kTempPattern[] = u"3\\*.tmp";
constexpr WCHAR kVersionFolder[] = u"3\\";

// The driver file's path cut at its last backslash and once more after the next backslash from
// the end: "...\W32X86\3\X.DLL" gives "...\W32X86\".
CString DriverDirectoryOf(const CString& driverPath) {
  const int last = driverPath.ReverseFind(u'\\');
  if (last < 0) return CString();
  const CString folder = driverPath.Left(last);
  const int previous = folder.ReverseFind(u'\\');
  return previous < 0 ? CString() : folder.Left(previous + 1);
}

}  // namespace

CString CKestrinDlg::GetDriverDirectory() {
  for (int i = 0; i < m_installedList.GetCount(); ++i) {
    std::u16string name(static_cast<LPCWSTR>(InstalledPrinterName(i)));
    HANDLE printer = nullptr;
    if (name.empty() || !OpenPrinterW(name.data(), &printer, nullptr)) continue;
    DWORD needed = 0;
    GetXJInstallW(printer, nullptr, 3, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    CString directory;
    if (needed > 0 && GetXJInstallW(printer, nullptr, 3, buffer.data(), needed, &needed)) {
      const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
      CString path(driver->pDriverPath);
      if (path.GetLength() >= static_cast<int>(kDriverPathSize))
        path = path.Left(kDriverPathSize - 1);
      directory = DriverDirectoryOf(path);
    }
    ClosePrinter(printer);
    return directory;
  }
  return CString();
}

bool CKestrinDlg::DeleteTempFiles() {
  CWaitCursor wait;
  const CString directory = GetDriverDirectory();
  if (directory.GetLength() < 2) return false;
  DWORD deleted = 0;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(directory + kTempPattern, &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const CString name = found.cFileName;
      if (name == u"." || name == u"..") continue;
      if (DeleteFileW(directory + kVersionFolder + name)) ++deleted;
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  if (deleted > 0) AddResult(IDS_CLEANUP_TMP_DELETED, deleted);
  return true;
}
