// The installer's main dialog: construction, message map, data exchange, initialisation and the
// small handlers. The INF scan, the port list, the printer-font check, the model choice, the
// installed printers and the size toggle live in files of their own.
#include "install/installer/kestrin_dlg.h"

#include "install/installer/windows_version.h"

namespace {

// The controls whose texts the string table gives, with the German string id of each.
struct ControlText {
  // The dialog control whose text the entry sets.
  int control;
  // LoadText adds m_languageOffset to this id, so an offset of 0 keeps the listed string and
  // another offset picks the same text in another language.
  UINT text;
};
// SetControlTexts walks this table in order and sets every listed control's text. A control left
// out keeps the text of the dialog template.
constexpr ControlText kControlTexts[] = {
    {IDC_MODEL_LABEL, IDS_MODEL_LABEL},
    {IDC_INSTALLED_LABEL, IDS_INSTALLED_LABEL},
    {IDC_PORT_LABEL, IDS_PORT_LABEL},
    {IDC_SET_DEFAULT, IDS_SET_DEFAULT},
    {IDC_SHARE, IDS_SHARE},
    {IDC_PRINTER_NAME_LABEL, IDS_PRINTER_NAME_LABEL},
    {IDC_ADD_PORT, IDS_ADD_PORT},
    {IDC_FONT_SETUP, IDS_FONT_SETUP},
    {IDCANCEL, IDS_CANCEL},
    {IDOK, IDS_INSTALL},
    {IDC_INFO, IDS_INFO},
    {IDC_DOCUMENTATION, IDS_DOCUMENTATION},
    {IDC_OPTION_OLD_INF, IDS_OPTION_OLD_INF},
    {IDC_OPTION_OLD_DRIVERS, IDS_OPTION_OLD_DRIVERS},
    {IDC_OPTION_IP_PORTS, IDS_OPTION_IP_PORTS},
    {IDC_CLEANUP_GROUP, IDS_CLEANUP_GROUP},
    {IDC_CONFIRM_EACH, IDS_CONFIRM_EACH},
    {IDC_OLD_INF_LABEL, IDS_OLD_INF_LABEL},
    {IDC_OLD_DRIVER_LABEL, IDS_OLD_DRIVER_LABEL},
    {IDC_PATH_LABEL, IDS_PATH_LABEL},
    {IDC_PRINT_SERVER_PROPERTIES, IDS_PRINT_SERVER_PROPERTIES},
    {IDC_CLEANUP, IDS_CLEANUP},
    {IDC_OPTION_REGISTRY, IDS_OPTION_REGISTRY},
    {IDC_OPTIONS_LABEL, IDS_OPTIONS_LABEL},
    {IDC_STATE_TEXT, IDS_DRIVER_INSTALLED_SHORT},
    {IDC_DELETE_INSTALLED, IDS_DELETE_INSTALLED},
    {IDC_DELETE_LABEL, IDS_DELETE_LABEL},
};

// The folder of the documentation, below the current directory.
constexpr WCHAR kDocumentationFolder[] = u"\\DeviceExperience";
// FindString matches entries that begin with this text, ignoring case. So PortEntry's "LPT1:
// (description)" is found as well as a bare "LPT1:".
constexpr WCHAR kParallelPort[] = u"LPT1:";
// Joins the Windows part of the caption to the driver version in OnInitDialog.
constexpr WCHAR kCaptionSeparator[] = u" - ";
// The system's text of an error fits this many characters.
constexpr DWORD kSystemTextSize = 512;

// A check box's flag, flipped between 0 and 1 by its click.
void Flip(int& flag) { flag = flag == 0 ? 1 : 0; }

// The system's message text of an error, in the user's default language; empty when the system
// has none.
CString SystemErrorText(DWORD error) {
  WCHAR text[kSystemTextSize] = {};
  // FormatMessageW returns the number of characters written, or 0 on failure. With IGNORE_INSERTS,
  // a message holding %1 placeholders comes back unfilled rather than failing for want of
  // arguments.
  if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                     MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, kSystemTextSize,
                     nullptr) == 0) {
    // An error code the system has no text for gives an empty string, so ShowSystemError shows its
    // own string alone.
    return CString();
  }
  return text;
}

}  // namespace

// The package folder is bound by reference, so the caller's string must outlive the dialog. The
// icon is loaded at the size stored in its resource, because both sizes are 0 and LR_DEFAULTSIZE
// is not given.
CKestrinDlg::CKestrinDlg(CString& packageFolder, WORD languageOffset, CWnd* pParent)
    : CDialog(IDD_KESTRIN_DIALOG, pParent),
      m_hIcon(static_cast<HICON>(LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_KESTRIN),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR))),
      m_packageFolder(packageFolder),
      m_languageOffset(languageOffset) {}

// Some handlers serve two sources. Both lists' focus loss goes to OnNoAction, the delete button
// and a double click on the installed list both run OnDeleteInstalled, and the name edit and the
// port list both re-check Install.
BEGIN_MESSAGE_MAP(CKestrinDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_TIMER()
ON_LBN_SELCHANGE(IDC_MODEL_LIST, &CKestrinDlg::OnSelchangeModels)
ON_LBN_DBLCLK(IDC_MODEL_LIST, &CKestrinDlg::OnDblclkModels)
ON_LBN_SETFOCUS(IDC_MODEL_LIST, &CKestrinDlg::OnSetfocusModels)
ON_LBN_KILLFOCUS(IDC_MODEL_LIST, &CKestrinDlg::OnNoAction)
ON_LBN_KILLFOCUS(IDC_INSTALLED_LIST, &CKestrinDlg::OnNoAction)
ON_EN_CHANGE(IDC_PRINTER_NAME, &CKestrinDlg::UpdateInstallButton)
ON_LBN_SELCHANGE(IDC_PORT_LIST, &CKestrinDlg::UpdateInstallButton)
ON_BN_CLICKED(IDC_ADD_PORT, &CKestrinDlg::OnAddPort)
ON_BN_CLICKED(IDC_PRINT_SERVER_PROPERTIES, &CKestrinDlg::OnPrintServerProperties)
ON_BN_CLICKED(IDC_FONT_SETUP, &CKestrinDlg::OnTyphane)
ON_BN_CLICKED(IDC_CONFIRM_EACH, &CKestrinDlg::OnCheckConfirmEach)
ON_BN_CLICKED(IDC_DOCUMENTATION, &CKestrinDlg::OnCheckDocumentation)
ON_BN_CLICKED(IDC_SHARE, &CKestrinDlg::OnCheckShare)
ON_BN_CLICKED(IDC_SIZE_TOGGLE, &CKestrinDlg::OnToggleSize)
ON_BN_CLICKED(IDC_INFO, &CKestrinDlg::OnInfo)
ON_LBN_SELCHANGE(IDC_INSTALLED_LIST, &CKestrinDlg::OnSelchangeInstalled)
ON_LBN_SETFOCUS(IDC_INSTALLED_LIST, &CKestrinDlg::OnSetfocusInstalled)
ON_LBN_SELCANCEL(IDC_INSTALLED_LIST, &CKestrinDlg::OnSelcancelInstalled)
ON_BN_CLICKED(IDC_CLEANUP, &CKestrinDlg::OnCleanup)
ON_BN_CLICKED(IDC_OPTION_OLD_INF, &CKestrinDlg::OnCheckOldInf)
ON_BN_CLICKED(IDC_OPTION_OLD_DRIVERS, &CKestrinDlg::OnCheckOldDrivers)
ON_BN_CLICKED(IDC_OPTION_IP_PORTS, &CKestrinDlg::OnCheckIpPorts)
ON_BN_CLICKED(IDC_OPTION_REGISTRY, &CKestrinDlg::OnCheckRegistry)
ON_BN_CLICKED(IDC_DELETE_INSTALLED, &CKestrinDlg::OnDeleteInstalled)
ON_LBN_DBLCLK(IDC_INSTALLED_LIST, &CKestrinDlg::OnDeleteInstalled)
END_MESSAGE_MAP()

void CKestrinDlg::DoDataExchange(CDataExchange* pDX) {
  // Each DDX_Control attaches its member to the dialog's control. The DDX_Check, DDX_LBIndex and
  // DDX_Text lines move values in the direction UpdateData chooses, and TRUE reads the controls
  // into the members.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PORT_LIST, m_portList);
  // The index is -1 with no port selected, which UpdateInstallButton reads as no port.
  DDX_LBIndex(pDX, IDC_PORT_LIST, m_portIndex);
  DDX_Control(pDX, IDC_PRINTER_NAME, m_nameEdit);
  DDX_Text(pDX, IDC_PRINTER_NAME, m_printerName);
  DDX_Check(pDX, IDC_SET_DEFAULT, m_setAsDefault);
  DDX_Check(pDX, IDC_OPTION_OLD_INF, m_oldInfOption);
  DDX_Check(pDX, IDC_OPTION_OLD_DRIVERS, m_oldDriverOption);
  DDX_Check(pDX, IDC_CONFIRM_EACH, m_confirmEach);
  DDX_Control(pDX, IDC_MODEL_LIST, m_modelList);
  DDX_LBIndex(pDX, IDC_MODEL_LIST, m_modelIndex);
  DDX_Control(pDX, IDC_OLD_INF_COMBO, m_oldInfCombo);
  DDX_Control(pDX, IDC_OLD_DRIVER_COMBO, m_oldDriverCombo);
  DDX_Control(pDX, IDC_RESULT_LIST, m_resultList);
  DDX_Control(pDX, IDC_SIZE_TOGGLE, m_sizeButton);
  DDX_Check(pDX, IDC_DOCUMENTATION, m_documentation);
  DDX_Check(pDX, IDC_SHARE, m_share);
  DDX_Control(pDX, IDC_INSTALLED_LIST, m_installedList);
  DDX_LBString(pDX, IDC_INSTALLED_LIST, m_selectedInstalled);
  DDX_Control(pDX, IDC_SPARE_LIST, m_spareList);
  DDX_Check(pDX, IDC_OPTION_REGISTRY, m_registryOption);
  DDX_Control(pDX, IDC_WARNING_TEXT, m_warningStatic);
  DDX_Text(pDX, IDC_WARNING_TEXT, m_warningText);
  DDX_Control(pDX, IDC_STATE_TEXT, m_stateStatic);
  DDX_Text(pDX, IDC_STATE_TEXT, m_stateText);
  DDX_Control(pDX, IDC_VERSION_TEXT, m_versionStatic);
  DDX_Control(pDX, IDC_DRIVER_NAME_LIST, m_driverNameList);
  DDX_Control(pDX, IDC_OTHER_PRINTER_LIST, m_otherPrinterList);
}

BOOL CKestrinDlg::OnInitDialog() {
  // CDialog::OnInitDialog runs UpdateData(FALSE) and so DoDataExchange, which attaches the control
  // members before the lines below use them.
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  // The hidden list keeps driver names in the installed list's order; IsInstalledAs reads both by
  // the same index.
  m_driverNameList.ShowWindow(SW_HIDE);
  SetCaptionStart();
  // A failed INF scan ends the dialog before anything else is filled.
  if (!ReadInfFiles()) {
    EndDialog(IDCANCEL);
    return FALSE;
  }
  CString caption;
  GetWindowText(caption);
  caption += kCaptionSeparator;
  caption += DriverVersionText(m_driverVersion);
  SetWindowText(caption);

  // FillPortList selects each port it adds, so the last one added ends up selected.
  // SelectFirstParallelPort then moves the selection to LPT1 when the list has it.
  m_portList.ResetContent();
  FillPortList();
  SelectFirstParallelPort();
  m_ipPortOption = 0;
  // Reads the controls back into the members, so Install starts enabled only when the proposed
  // name and a port are both there.
  UpdateInstallButton();

  // RefreshCleanupState is false when no warning shows; then the size toggle and the info button
  // are hidden.
  if (!RefreshCleanupState()) ShowControls({IDC_SIZE_TOGGLE, IDC_INFO}, false);
  // The size toggle runs once after the initialisation, so that the dialog shows reduced.
  PostMessage(WM_COMMAND, MAKEWPARAM(IDC_SIZE_TOGGLE, BN_CLICKED),
              reinterpret_cast<LPARAM>(m_sizeButton.GetSafeHwnd()));
  m_resultList.AddString(LoadText(IDS_CLEANUP_SELECT_OPTION));
  m_resultList.AddString(LoadText(IDS_CLEANUP_SELECT_OPTION_2));
  // This runs before ShowNewDriverState, because the table also sets IDC_STATE_TEXT to its short
  // text. ShowNewDriverState must then replace that with the new-driver prompt.
  SetControlTexts();
  HideDocumentationWithoutIt();
  ShowNewDriverState();
  CheckPrinterFonts();
  return TRUE;
}

// The caption's start: the prefix and the name of the running Windows; a server shares the
// printer by default.
void CKestrinDlg::SetCaptionStart() {
  const WORD windows = GetWindowsVersionCode();
  CString caption = LoadText(IDS_CAPTION_PREFIX);
  caption += WindowsVersionName(windows);
  SetWindowText(caption);
  if (IsServerCode(windows)) {
    // Both the flag and the box are set, because OnCheckShare flips m_share on each click and the
    // two must agree.
    m_share = 1;
    CheckDlgButton(m_hWnd, IDC_SHARE, BST_CHECKED);
  }
}

void CKestrinDlg::SelectFirstParallelPort() {
  // A start of -1 searches the whole list. With no match, the port FillPortList selected last
  // stays selected.
  const int parallel = m_portList.FindString(-1, kParallelPort);
  if (parallel >= 0) m_portList.SetCurSel(parallel);
}

void CKestrinDlg::SetControlTexts() {
  for (const ControlText& entry : kControlTexts)
    SetDlgItemTextW(m_hWnd, entry.control, LoadText(entry.text));
}

CString CKestrinDlg::DocumentationFolder() const {
  WCHAR folder[MAX_PATH] = {};
  // The folder depends on the process's current directory, not on m_packageFolder.
  GetCurrentDirectoryW(MAX_PATH, folder);
  CString documentation = folder;
  // std::size counts the terminating zero, so the check keeps room for it. For example, 242
  // characters + 18 = 260 still gets the suffix, while 243 + 18 = 261 returns the current
  // directory alone.
  if (documentation.GetLength() + std::size(kDocumentationFolder) <= MAX_PATH)
    documentation += kDocumentationFolder;
  return documentation;
}

void CKestrinDlg::HideDocumentationWithoutIt() {
  if (!PathFileExistsW(DocumentationFolder())) ShowControls({IDC_DOCUMENTATION}, false);
}

// Until a model is chosen: the new-driver state, without the installed printer's controls and
// with the printer's controls disabled.
void CKestrinDlg::ShowNewDriverState() {
  SetDlgItemTextW(m_hWnd, IDC_STATE_TEXT, LoadText(IDS_SELECT_NEW_DRIVER));
  ShowControls({IDC_ICON_NEW_DRIVER}, true);
  ShowControls({IDC_ICON_INSTALLED}, false);
  ShowInstalledPrinterControls(false);
  EnableControls({IDC_SET_DEFAULT, IDC_SHARE, IDC_PRINTER_NAME, IDC_PRINTER_NAME_LABEL}, false);
}

void CKestrinDlg::ShowControls(std::initializer_list<int> ids, bool show) {
  for (int id : ids) ::ShowWindow(::GetDlgItem(m_hWnd, id), show ? SW_SHOW : SW_HIDE);
}

void CKestrinDlg::EnableControls(std::initializer_list<int> ids, bool enable) {
  for (int id : ids) ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

CString CKestrinDlg::LoadText(UINT id) const {
  CString text;
  // The same offset is added to every id, so each language's strings keep the German order at
  // their own distance.
  text.LoadString(id + m_languageOffset);
  return text;
}

// The id is loaded as given, without m_languageOffset, so callers add it themselves, as
// FillPortList does.
void CKestrinDlg::ShowSystemError(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  // m_savedError must hold GetLastError from the failing call, stored before anything else can
  // change it.
  text += SystemErrorText(m_savedError);
  CWinApp* app = AfxGetApp();
  // While the modal dialog runs, InitInstance has set m_pMainWnd to it, so the box is owned by
  // this dialog. Without a main window, the box has no owner.
  const HWND owner =
      app != nullptr && app->m_pMainWnd != nullptr ? app->m_pMainWnd->m_hWnd : nullptr;
  MessageBoxW(owner, text, nullptr, MB_ICONERROR);
}

void CKestrinDlg::OnPaint() { CDialog::OnPaint(); }

// The window icon doubles as the cursor shown while the minimised dialog is dragged.
HCURSOR CKestrinDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }

void CKestrinDlg::OnSysCommand(UINT nID, LPARAM lParam) { CDialog::OnSysCommand(nID, lParam); }

void CKestrinDlg::OnNoAction() {}
// The flags are flipped by hand rather than read with UpdateData, so they stay right only while
// every click on these boxes reaches their handler.
void CKestrinDlg::OnCheckConfirmEach() { Flip(m_confirmEach); }
void CKestrinDlg::OnCheckDocumentation() { Flip(m_documentation); }
void CKestrinDlg::OnCheckShare() { Flip(m_share); }

void CKestrinDlg::OnInfo() {
  // CWnd::MessageBox is used here, so the box is owned by the dialog, with both texts in the
  // dialog's language.
  MessageBox(LoadText(IDS_CLEANUP_INFO_TEXT), LoadText(IDS_CLEANUP_INFO_CAPTION),
             MB_ICONINFORMATION);
}
