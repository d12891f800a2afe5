// The scan of the package's INF files: every printer model they name goes into the model list,
// with the index of its first file in the INF path array as item data.
#include "install/installer/kestrin_dlg.h"

namespace {

// Texts read from an INF file hold at most this many characters.
constexpr DWORD kInfTextSize = 256;
constexpr WCHAR kPrinterClass[] = u"Printer";
constexpr WCHAR kVersionSection[] = u"Version";
constexpr WCHAR kDriverVerKey[] = u"DriverVer";
constexpr WCHAR kManufacturerSection[] = u"Manufacturer";
// The models section is the manufacturer's name and this; 64-bit systems read the same one.
constexpr WCHAR kModelsSectionSuffix[] = u".NTx86.6.0";
// Models of this mark are internal ones and never offered.
constexpr WCHAR kHiddenModelMark[] = u"BD1D2EBA";
constexpr WCHAR kMissingSectionCaption[] = u"XJInstall.exe";

// How the scan goes on after a file.
enum class FileResult { kNext, kStop, kFail };

// The DriverVer text of [Version]; unchanged when the file has none.
void ReadDriverVersion(HINF inf, CString& driverVersion) {
  INFCONTEXT line{};
  WCHAR text[kInfTextSize] = {};
  if (SetupFindFirstLineW(inf, kVersionSection, kDriverVerKey, &line) &&
      SetupGetLineTextW(&line, nullptr, nullptr, nullptr, text, kInfTextSize, nullptr)) {
    driverVersion = text;
  }
}

// The models section that the first [Manufacturer] line names; false when it cannot be read.
bool ReadModelsSection(HINF inf, CString& section) {
  INFCONTEXT line{};
  WCHAR text[kInfTextSize] = {};
  if (!SetupFindFirstLineW(inf, kManufacturerSection, nullptr, &line) ||
      !SetupGetLineTextW(&line, nullptr, nullptr, nullptr, text, kInfTextSize, nullptr)) {
    return false;
  }
  section = text;
  const int comma = section.Find(u',');
  if (comma >= 0) section = section.Left(comma);
  section += kModelsSectionSuffix;
  return true;
}

// Adds the model unless it is hidden or listed already (in any case).
void AddModel(CListBox& models, LPCWSTR model, int fileIndex) {
  if (CString(model).Find(kHiddenModelMark) >= 0) return;
  if (models.FindStringExact(-1, model) >= 0) return;
  models.SetItemData(models.AddString(model), static_cast<DWORD_PTR>(fileIndex));
}

// Saves the thread's last error and reports it with the INF error text.
void ReportInfError(CKestrinDlg& dialog) {
  dialog.m_savedError = GetLastError();
  dialog.ShowSystemError(IDS_INF_ERROR + dialog.LanguageOffset());
}

// Adds the models of the section's lines; kStop when the last line's model cannot be read.
FileResult AddModelsOfSection(CKestrinDlg& dialog, HINF inf, const CString& section,
                              int fileIndex) {
  const LONG count = SetupGetLineCountW(inf, section);
  INFCONTEXT line{};
  if (count <= 0 || !SetupFindFirstLineW(inf, section, nullptr, &line)) return FileResult::kNext;
  for (LONG index = 0; index < count; ++index) {
    const bool last = index + 1 == count;
    WCHAR model[kInfTextSize] = {};
    if (SetupGetStringFieldW(&line, 0, model, kInfTextSize, nullptr)) {
      AddModel(dialog.m_modelList, model, fileIndex);
    } else {
      ReportInfError(dialog);
      if (last) return FileResult::kStop;
    }
    if (!last && !SetupFindNextLine(&line, &line)) ReportInfError(dialog);
  }
  return FileResult::kNext;
}

// The models section is missing: the path and the section in a box of the program's name.
void ReportMissingSection(CKestrinDlg& dialog, const CString& path, const CString& section) {
  dialog.m_savedError = GetLastError();
  CString text;
  text.Format(dialog.LoadText(IDS_MODELS_SECTION_MISSING), static_cast<LPCWSTR>(path),
              static_cast<LPCWSTR>(section));
  dialog.MessageBox(text, kMissingSectionCaption, MB_ICONINFORMATION);
}

// Reads one INF file of the package into the model list.
FileResult ReadInfFile(CKestrinDlg& dialog, const CString& path, int fileIndex) {
  UINT errorLine = 0;
  HINF inf = SetupOpenInfFileW(path, kPrinterClass, INF_STYLE_WIN4, &errorLine);
  if (inf == INVALID_HANDLE_VALUE) {
    ReportInfError(dialog);
    return FileResult::kStop;
  }
  ReadDriverVersion(inf, dialog.m_driverVersion);
  CString section;
  FileResult result = FileResult::kNext;
  if (!ReadModelsSection(inf, section)) {
    ReportInfError(dialog);
    result = FileResult::kStop;
  } else if (SetupGetLineCountW(inf, section) < 0) {
    ReportMissingSection(dialog, path, section);
    result = FileResult::kFail;
  } else {
    result = AddModelsOfSection(dialog, inf, section, fileIndex);
  }
  SetupCloseInfFile(inf);
  return result;
}

// The message that the folder holds no INF file, with the folder in its text.
void ReportNoInfFiles(CKestrinDlg& dialog) {
  CString text = dialog.LoadText(IDS_NO_INF_FILES);
  text.Replace(u"%1", dialog.PackageFolder());
  dialog.MessageBox(text, nullptr, MB_ICONERROR);
}

}  // namespace

bool CKestrinDlg::ReadInfFiles() {
  m_driverVersion.Empty();
  DWORD size = 0;
  SetupGetInfFileListW(m_packageFolder, INF_STYLE_WIN4, nullptr, 0, &size);
  if (size <= 1) {
    ReportNoInfFiles(*this);
    return false;
  }
  std::vector<WCHAR> names(size);
  if (!SetupGetInfFileListW(m_packageFolder, INF_STYLE_WIN4, names.data(), size, nullptr)) {
    ReportInfError(*this);
    return false;
  }
  for (const WCHAR* name = names.data(); *name != 0; name += CString(name).GetLength() + 1) {
    CString path = m_packageFolder;
    path += u"\\";
    path += name;
    m_infPaths.push_back(path);
    const FileResult result = ReadInfFile(*this, path, static_cast<int>(m_infPaths.size() - 1));
    if (result == FileResult::kFail) return false;
    if (result == FileResult::kStop) break;
  }
  return true;
}
