// The font dialog: the available printer fonts, their installation and the idle close.
#include "install/fonts/typhane_dialog.h"

#include "install/dialog_texts/dialog_texts.h"
#include "install/fonts/font_install_worker.h"
#include "install/fonts/font_selection.h"
#include "install/fonts/install_status_dialog.h"
#include "install/fonts/resource_ids.h"

namespace {

constexpr DialogText kFontDialogTexts[] = {
    {0, IDS_FONTS_CAPTION},
    {IDC_FOLDER_GROUP, IDS_FONT_FOLDER_LABEL},
    {IDOK, IDS_INSTALL},
    {IDCANCEL, IDS_CLOSE},
    {IDC_SELECT_ALL, IDS_SELECT_ALL},
    {IDC_BROWSE, IDS_BROWSE},
    {IDC_NOTE_TEXT, IDS_NOTE_TEXT},
    {IDC_NOTE_GROUP, IDS_NOTE_LABEL},
    {IDC_FONTS_GROUP, IDS_AVAILABLE_FONTS},
};

constexpr int kLocaleNameSize = 30;
constexpr int kFolderTextSize = 260;
constexpr WCHAR kFontPattern[] = u"*.ttf";
constexpr WCHAR kBrowseTitle[] = u"True Type Font Directory";
constexpr UINT kBrowseFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;

// This callback for EnumFontFamiliesW adds the full name of each font in the family. Returning 1
// keeps the enumeration going. The full name, not the family name, is what OffersRow later
// compares with a row's face.
int CALLBACK CollectFullName(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  const auto* font = reinterpret_cast<const ENUMLOGFONTW*>(logFont);
  reinterpret_cast<std::vector<CString>*>(lParam)->push_back(font->elfFullName);
  return 1;
}

// A face that is not installed yields no callback, so it adds nothing. Names are appended to
// fullNames, never cleared.
void EnumerateFaces(HDC dc, const PrinterFontEntry* rows, size_t count,
                    std::vector<CString>& fullNames) {
  for (size_t i = 0; i < count; ++i)
    EnumFontFamiliesW(dc, rows[i].face, &CollectFullName, reinterpret_cast<LPARAM>(&fullNames));
}

// The names of the files that match the pattern.
std::vector<CString> MatchingFiles(LPCWSTR pattern) {
  // The result holds bare file names without their folder. It is empty when nothing matches or the
  // folder does not exist.
  std::vector<CString> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    names.push_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

CString WithBackslash(const CString& folder) {
  // An empty folder stays empty rather than becoming "\", which would send the search to the root
  // of the current drive.
  if (folder.IsEmpty() || folder.Right(1) == u"\\") return folder;
  return folder + u'\\';
}

// When the locale cannot be read, the name is emptied, and LanguageOffsetOfLocale then gives
// English.
WORD SystemLanguageOffset() {
  WCHAR isoName[kLocaleNameSize] = {};
  if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, isoName, kLocaleNameSize) == 0)
    isoName[0] = 0;
  return LanguageOffsetOfLocale(isoName);
}

}  // namespace

BEGIN_MESSAGE_MAP(CTyphaneDialog, CDialog)
ON_WM_TIMER()
ON_EN_CHANGE(IDC_FONT_FOLDER, &CTyphaneDialog::RefreshFontList)
ON_LBN_SELCHANGE(IDC_FONT_LIST, &CTyphaneDialog::OnFontListSelChange)
ON_BN_CLICKED(IDC_SELECT_ALL, &CTyphaneDialog::OnSelectAllFonts)
ON_BN_CLICKED(IDC_BROWSE, &CTyphaneDialog::OnBrowseFolder)
END_MESSAGE_MAP()

CTyphaneDialog::CTyphaneDialog(LPCWSTR commandLine, CWnd* pParent)
    : CDialog(IDD_TYPHANE, pParent), m_commandLine(commandLine), m_fontsKeyPath(FontsKeyPath()) {}

void CTyphaneDialog::DoDataExchange(CDataExchange* pDX) {
  // The controls first: setting the folder's text refreshes the list.
  DDX_Control(pDX, IDC_FONT_LIST, m_fontList);
  DDX_Control(pDX, IDC_SELECT_ALL, m_selectAll);
  DDX_Control(pDX, IDC_BROWSE, m_browse);
  DDX_Text(pDX, IDC_FONT_FOLDER, m_fontFolder);
}

// The language is set before the texts, and the installed faces are collected before the
// all-installed test. When every face is already installed, the dialog ends at once. Otherwise the
// no-fonts text is loaded first because RefreshFontList may show it. Setting the folder text
// already refreshes the list through EN_CHANGE. The explicit refresh covers an empty folder, where
// the pattern is just "*.ttf" in the current directory.
BOOL CTyphaneDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_languageOffset = SystemLanguageOffset();
  SetTexts();
  CollectInstalledFaces();
  if (PrinterFontTable::AllFacesAmong(m_installedFaces)) {
    EndDialog(IDCANCEL);
  } else {
    m_noFontsText = LoadTableText(IDS_NO_FONTS, m_languageOffset);
    m_fontFolder = FindFontFolder();
    if (!m_fontFolder.IsEmpty()) SetDlgItemTextW(m_hWnd, IDC_FONT_FOLDER, m_fontFolder);
    RefreshFontList();
    StartIdleTimer();
  }
  // This shows the window without moving, resizing or reordering it.
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  RedrawWindow();
  return TRUE;
}

void CTyphaneDialog::SetTexts() { SetDialogTexts(*this, kFontDialogTexts, m_languageOffset); }

void CTyphaneDialog::CollectInstalledFaces() {
  CClientDC dc(this);
  EnumerateFaces(dc.m_hDC, PrinterFontTable::TextFaces, PrinterFontTable::kTextFaceCount,
                 m_installedFaces);
  EnumerateFaces(dc.m_hDC, PrinterFontTable::BarcodeFaces, PrinterFontTable::kBarcodeFaceCount,
                 m_installedFaces);
}

// A length of MAX_PATH means the path was cut short, so it is rejected. For "C:\Drv\x.dll",
// "C:\Drv\TTF\" is returned only when it holds at least one "*.ttf" file.
CString CTyphaneDialog::FindFontFolder() const {
  WCHAR libraryPath[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(AfxGetInstanceHandle(), libraryPath, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return CString();
  const CString folder = PackageFontFolder(libraryPath);
  if (folder.IsEmpty() || MatchingFiles(folder + kFontPattern).empty()) return CString();
  return folder;
}

// The folder is read from the field, not from m_fontFolder, because this runs on EN_CHANGE before
// any data exchange. Text longer than 259 characters is cut. Emptying the list also clears the
// selection, which the final call turns into a disabled install button. When files are found but
// no row is offered, the list stays enabled and empty.
void CTyphaneDialog::RefreshFontList() {
  WCHAR folder[kFolderTextSize] = {};
  GetDlgItemTextW(m_hWnd, IDC_FONT_FOLDER, folder, kFolderTextSize);
  m_searchPattern = CString(folder) + kFontPattern;
  m_fontList.ResetContent();
  std::vector<CString> fileNames;
  {
    CWaitCursor wait;
    fileNames = MatchingFiles(m_searchPattern);
  }
  if (fileNames.empty()) {
    ShowOnlyText(m_noFontsText);
  } else {
    AddAvailableFonts(fileNames, PrinterFontTable::TextFaces, PrinterFontTable::kTextFaceCount);
    AddAvailableFonts(fileNames, PrinterFontTable::BarcodeFaces,
                      PrinterFontTable::kBarcodeFaceCount);
    m_fontList.EnableWindow(TRUE);
    m_selectAll.EnableWindow(TRUE);
  }
  EnableInstallBySelection();
}

void CTyphaneDialog::AddAvailableFonts(const std::vector<CString>& fileNames,
                                       const PrinterFontEntry* rows, size_t rowCount) {
  for (size_t i = 0; i < rowCount; ++i) {
    const PrinterFontEntry& row = rows[i];
    if (!OffersRow(row, fileNames, m_installedFaces)) continue;
    // The check skips a face that is already listed, such as one that appears in both tables. The
    // list box matches the string without regard to case.
    if (m_fontList.FindStringExact(-1, row.face) != LB_ERR) continue;
    const int index = m_fontList.AddString(row.face);
    // The item data is the row's address in the static table, and the install run reads the rows
    // back from it. The index returned by AddString is used, so this stays correct whether or not
    // the list sorts.
    m_fontList.SetItemData(index, reinterpret_cast<DWORD_PTR>(&row));
  }
}

// Disabling the list and the select-all button keeps the message itself from being selected and
// installed.
void CTyphaneDialog::ShowOnlyText(const CString& text) {
  m_fontList.ResetContent();
  m_fontList.AddString(text);
  m_fontList.EnableWindow(FALSE);
  m_selectAll.EnableWindow(FALSE);
}

void CTyphaneDialog::EnableInstallBySelection() {
  // A negative count, which a list box without multiple selection returns, also disables the
  // button.
  const int selected = m_fontList.GetSelCount();
  ::EnableWindow(::GetDlgItem(m_hWnd, IDOK), selected > 0 ? TRUE : FALSE);
}

// Setting a timer with the same id replaces it, so each restart gives a fresh 30 seconds. Only
// browsing and installing restart it; selecting in the list does not.
void CTyphaneDialog::StartIdleTimer() { m_timerId = SetTimer(kTimerId, kIdleCloseMs); }

void CTyphaneDialog::StopIdleTimer() { KillTimer(kTimerId); }

void CTyphaneDialog::OnFontListSelChange() { EnableInstallBySelection(); }

void CTyphaneDialog::OnSelectAllFonts() {
  if (::IsWindowEnabled(m_fontList.m_hWnd)) {
    m_fontList.SelItemRange(TRUE, 0, m_fontList.GetCount() - 1);
  }
  EnableInstallBySelection();
}

// The idle timer is stopped so it cannot end the dialog while the folder browser is open. When the
// browser is cancelled, the field's current text is read instead. When the chosen item has no
// file-system path, m_fontFolder is left unchanged. Writing the field refreshes the list through
// EN_CHANGE; for example, "D:\Fonts" becomes "D:\Fonts\" and is searched as "D:\Fonts\*.ttf".
void CTyphaneDialog::OnBrowseFolder() {
  StopIdleTimer();
  WCHAR displayName[MAX_PATH] = {};
  BROWSEINFOW browse{};
  browse.hwndOwner = m_hWnd;
  browse.pszDisplayName = displayName;
  browse.lpszTitle = kBrowseTitle;
  browse.ulFlags = kBrowseFlags;
  if (const PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse)) {
    WCHAR path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(chosen, path)) m_fontFolder = path;
    CoTaskMemFree(chosen);
  } else {
    UpdateData(TRUE);
  }
  m_fontFolder = WithBackslash(m_fontFolder);
  SetDlgItemTextW(m_hWnd, IDC_FONT_FOLDER, m_fontFolder);
  EnableInstallBySelection();
  StartIdleTimer();
}

// The timer is stopped so the dialog cannot close during the run. The status dialog works on this
// dialog's list and installed faces, and the worker appends each face it installs. The refresh
// then drops those faces from the list. WM_FONTCHANGE is posted, not sent, so a window that does
// not answer cannot block this one. It is posted after every run with a selection, including an
// aborted one.
void CTyphaneDialog::OnOK() {
  StopIdleTimer();
  UpdateData(TRUE);
  if (m_fontList.GetSelCount() > 0) {
    m_fontFolder = WithBackslash(m_fontFolder);
    CInstallStatusDialog status(m_fontList, m_installedFaces, m_fontFolder, m_languageOffset, this);
    status.DoModal();
    if (PrinterFontTable::AllFacesAmong(m_installedFaces)) {
      ShowOnlyText(LoadTableText(IDS_ALL_FONTS_INSTALLED, m_languageOffset));
    } else {
      RefreshFontList();
      m_fontList.SetFocus();
    }
    PostMessageW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
  }
  EnableInstallBySelection();
  StartIdleTimer();
}

void CTyphaneDialog::OnCancel() {
  StopIdleTimer();
  EndDialog(IDCANCEL);
}

// Only the idle timer's id closes the dialog.
void CTyphaneDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerId) OnCancel();
}
