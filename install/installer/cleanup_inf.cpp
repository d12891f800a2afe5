// The clean-up of the family's OEM INF files in the system's INF folder.
#include "install/installer/family_names.h"
#include "install/installer/kestrin_dlg.h"

namespace {

constexpr int kLastOemNumber = 299;
// The walk stops after this many numbers in a row without a file.
constexpr int kMissesToStop = 50;
constexpr DWORD kManufacturerTextSize = 256;
constexpr WCHAR kInfSubfolder[] = u"inf\\";

CString OemName(int number) {
  CString name;
  name.Format(u"oem%d.inf", number);
  return name;
}

// The file's path in the system's INF folder; empty when the Windows folder is unknown.
CString InfFolderPath(const CString& name) {
  WCHAR windows[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, 0, windows))) return CString();
  CString path(windows);
  if (path.Right(1) != u"\\") path += u'\\';
  return path + kInfSubfolder + name;
}

CString PnfPathOf(const CString& infPath) {
  return infPath.Left(infPath.GetLength() - 4) + u".pnf";
}

bool IsEmptyFile(const CString& path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  const bool empty = GetFileSizeEx(file, &size) && size.QuadPart == 0;
  CloseHandle(file);
  return empty;
}

// Sets a read-only file to normal; true when it was read-only and now is not.
bool MakeWritable(const CString& path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0)
    return false;
  return SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL) != FALSE;
}

// Deletes a file; a read-only one once more after its attributes were set to normal.
bool DeleteEvenReadOnly(const CString& path) {
  if (DeleteFileW(path)) return true;
  return GetLastError() == ERROR_ACCESS_DENIED && MakeWritable(path) && DeleteFileW(path);
}

// The text of the first line of the INF file's [Manufacturer] section; empty when it has none.
CString ManufacturerLine(HINF inf) {
  INFCONTEXT context{};
  WCHAR text[kManufacturerTextSize] = {};
  if (!SetupFindFirstLineW(inf, u"Manufacturer", nullptr, &context)) return CString();
  if (!SetupGetLineTextW(&context, nullptr, nullptr, nullptr, text, kManufacturerTextSize, nullptr))
    return CString();
  return text;
}

}  // namespace

DWORD CKestrinDlg::CleanOldInfFiles(int mode) {
  CWaitCursor wait;
  const bool deleting = mode == kDeleteMode;
  const bool option = deleting && IsOptionChecked(IDC_OPTION_OLD_INF);
  const bool confirmEach = IsDlgButtonChecked(m_hWnd, IDC_CONFIRM_EACH) == BST_CHECKED;
  DWORD uninstalled = 0;
  int misses = 0;
  for (int number = 0; number <= kLastOemNumber && misses < kMissesToStop; ++number) {
    const CString name = OemName(number);
    const HINF inf = SetupOpenInfFileW(name, u"Printer", INF_STYLE_WIN4, nullptr);
    if (inf == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        ++misses;
        continue;
      }
      misses = 0;
      // An OEM INF file of 0 bytes is a leftover of a broken installation.
      if (option) {
        const CString path = InfFolderPath(name);
        if (!path.IsEmpty() && IsEmptyFile(path)) {
          DeleteEvenReadOnly(path);
          DeleteEvenReadOnly(PnfPathOf(path));
        }
      }
      continue;
    }
    misses = 0;
    const CString manufacturer = ManufacturerLine(inf);
    SetupCloseInfFile(inf);
    if (!FamilyNames::Holds(manufacturer, FamilyNames::InfWords)) continue;
    m_oldInfCombo.AddString(name);
    if (!deleting) {
      EnableControls({IDC_OPTION_OLD_INF}, true);
      continue;
    }
    if (!option) continue;
    CString question;
    question.Format(LoadText(IDS_CLEANUP_CONFIRM_INF), static_cast<LPCWSTR>(name));
    if (confirmEach && !Confirm(question)) continue;
    const DWORD flags = m_installedList.GetCount() == 0 ? SUOI_FORCEDELETE : 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (SetupUninstallOEMInfW(name, flags, nullptr)) {
        ++uninstalled;
        break;
      }
      const DWORD error = GetLastError();
      const CString path = InfFolderPath(name);
      if (error == ERROR_ACCESS_DENIED && !path.IsEmpty()) {
        const bool retry = MakeWritable(path);
        MakeWritable(PnfPathOf(path));
        if (retry) continue;
      } else if ((error == ERROR_NO_MORE_ITEMS || error == ERROR_NOT_AN_INSTALLED_OEM_INF) &&
                 !path.IsEmpty()) {
        if (DeleteEvenReadOnly(path)) ++uninstalled;
        DeleteEvenReadOnly(PnfPathOf(path));
      }
      break;
    }
  }
  if (deleting) AddResult(IDS_CLEANUP_INF_DELETED, uninstalled);
  m_oldInfCombo.SetCurSel(0);
  return uninstalled;
}
