// The worker's body: copy, load and register each selected font.
#include "install/fonts/font_install_worker.h"

#include "install/dialog_texts/dialog_texts.h"
#include "install/fonts/resource_ids.h"

namespace {

constexpr int kStepsPerStage = 3;
// The pauses between steps spread a run's progress over about this many milliseconds a stage.
constexpr DWORD kStagePauseMs = 145;
constexpr WCHAR kFontsSubfolder[] = u"\\Fonts\\";
constexpr WCHAR kValueSuffix[] = u" (TrueType)";
constexpr UINT kErrorBox = MB_OKCANCEL | MB_ICONERROR;
// The largest font file the system reads; a larger one is damaged, and copying it would only fill
// the disk. Font files, the large collections of East Asian fonts among them, hold some tens of
// megabytes at most.
constexpr ULONGLONG kLargestFontFile = ULONGLONG{64} << 20;

// An open registry key, closed when it goes.
class OpenKey {
 public:
  OpenKey() = default;
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  HKEY* Receive() { return &key_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

void Steps(FontInstallUi& ui, DWORD pauseMs) {
  for (int i = 0; i < kStepsPerStage; ++i) {
    ui.Step();
    Sleep(pauseMs);
  }
}

CString CopyErrorText(DWORD error, WORD languageOffset) {
  if (error == ERROR_ACCESS_DENIED) return LoadTableText(IDS_COPY_ACCESS_DENIED, languageOffset);
  CString text;
  text.Format(u"File Error - Errorcode: %d ", error);
  return text;
}

CString RegistryErrorText(LSTATUS status, WORD languageOffset) {
  if (status == ERROR_ACCESS_DENIED) return LoadTableText(IDS_ACCESS_DENIED, languageOffset);
  CString text;
  text.Format(u"Registry Error - Errorcode: 0x%x", status);
  return text;
}

// The Windows folder followed by "\Fonts\"; empty when it cannot be read.
CString FontsFolder() {
  WCHAR windows[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return CString();
  return CString(windows) + kFontsSubfolder;
}

// Whether the file is larger than any font file the system reads.
bool LargerThanAFont(const CString& file) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(file, GetFileExInfoStandard, &data)) return false;
  return ((ULONGLONG{data.nFileSizeHigh} << 32) | data.nFileSizeLow) > kLargestFontFile;
}

// Copies the font's file into the Fonts folder unless it is there; 0 or the copy's error,
// ERROR_FILE_TOO_LARGE for a file larger than a font, of which nothing is copied.
DWORD CopyFontFile(const PrinterFontEntry& row, const CString& fontFolder,
                   const CString& fontsFolder) {
  const CString target = fontsFolder + row.file;
  if (GetFileAttributesW(target) != INVALID_FILE_ATTRIBUTES) return ERROR_SUCCESS;
  const CString source = fontFolder + row.file;
  if (LargerThanAFont(source)) return ERROR_FILE_TOO_LARGE;
  return CopyFileW(source, target, FALSE) ? ERROR_SUCCESS : GetLastError();
}

// Loads the font for this session and registers it for all users: the face with " (TrueType)"
// names the file, without its folder.
LSTATUS LoadAndRegister(const PrinterFontEntry& row, HKEY fontsKey) {
  AddFontResourceW(row.file);
  const CString valueName = CString(row.face) + kValueSuffix;
  const DWORD bytes = static_cast<DWORD>((lstrlenW(row.file) + 1) * sizeof(WCHAR));
  return RegSetValueExW(fontsKey, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(row.file),
                        bytes);
}

}  // namespace

CString FontsKeyPath() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  const bool win9x = GetVersionExW(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  return CString(u"Software\\Microsoft\\") + (win9x ? u"Windows" : u"Windows NT") +
         u"\\CurrentVersion\\Fonts";
}

FontInstallEnd InstallFonts(FontInstallUi& ui, const FontInstallRequest& request,
                            std::vector<CString>& installedFaces) {
  const size_t count = request.rows.size();
  if (count == 0) return FontInstallEnd::Done;
  const WORD language = request.languageOffset;
  OpenKey fontsKey;
  const LSTATUS opened =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, request.fontsKeyPath, 0, KEY_WRITE, fontsKey.Receive());
  if (opened != ERROR_SUCCESS) {
    ui.Ask(RegistryErrorText(opened, language), MB_OK | MB_ICONERROR);
    return FontInstallEnd::Done;
  }
  const CString fontsFolder = FontsFolder();
  if (fontsFolder.IsEmpty()) {
    ui.Ask(LoadTableText(IDS_ACCESS_DENIED, language), MB_OK | MB_ICONERROR);
    return FontInstallEnd::Done;
  }
  const DWORD pauseMs = kStagePauseMs / static_cast<DWORD>(count);
  int installed = 0;
  for (const PrinterFontEntry* row : request.rows) {
    if (ui.CancelRequested()) return FontInstallEnd::Aborted;
    if (row == nullptr) continue;
    ui.ShowFace(row->face);
    Steps(ui, pauseMs);
    if (const DWORD error = CopyFontFile(*row, request.fontFolder, fontsFolder);
        error != ERROR_SUCCESS) {
      if (ui.Ask(CopyErrorText(error, language), kErrorBox) == IDOK) return FontInstallEnd::Aborted;
      continue;
    }
    Steps(ui, pauseMs);
    if (const LSTATUS status = LoadAndRegister(*row, fontsKey.Get()); status != ERROR_SUCCESS) {
      if (ui.Ask(RegistryErrorText(status, language), kErrorBox) == IDOK)
        return FontInstallEnd::Aborted;
    }
    Steps(ui, pauseMs);
    ui.ShowCount(++installed);
    installedFaces.push_back(row->face);
  }
  return FontInstallEnd::Done;
}
