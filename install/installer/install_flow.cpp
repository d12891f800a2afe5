// The install flow of the main dialog: the printer installation through the system's printer
// user interface with the progress dialog while it runs, the font library when printer fonts are
// missing, the default printer, and the other buttons that start the system's programs.
#include <memory>
#include <vector>

#include "install/installer/install_commands.h"
#include "install/installer/install_progress.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/status_dlg.h"

namespace {

// The pause between two steps of the bar when it is filled at the end.
constexpr DWORD kFillStepMs = 10;
// How far the hidden main dialog is moved to the right and up.
constexpr int kHiddenShift = 50;

// Starts the line without waiting for it; the last error tells why when it fails.
bool StartAndForget(CommandLine& line) {
  PROCESS_INFORMATION process{};
  if (!StartCommand(line, process)) return false;
  CloseProcessHandles(process);
  return true;
}

// The folder of the running program.
CString InstallerFolder() {
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  CString folder(path);
  const int slash = folder.ReverseFind(u'\\');
  return slash < 0 ? CString() : folder.Left(slash);
}

bool PrinterExists(const CString& name) {
  CString writable(name);
  HANDLE printer = nullptr;
  const BOOL opened = OpenPrinterW(writable.GetBuffer(), &printer, nullptr);
  writable.ReleaseBuffer();
  if (!opened) return false;
  ClosePrinter(printer);
  return true;
}

void ShowErrorBox(CWnd& owner, const CString& text) {
  owner.MessageBox(text, nullptr, MB_ICONERROR);
}

// The install or default-printer command did not start: the system's reason.
void ShowStartError(CKestrinDlg& dialog) {
  dialog.m_savedError = GetLastError();
  dialog.ShowSystemError(IDS_START_ERROR + dialog.LanguageOffset());
}

// Another program did not start: its error code.
void ShowStartErrorCode(CWnd& owner) {
  CString text;
  text.Format(u"CreateProcess - Errorcode: %d ", static_cast<int>(GetLastError()));
  ShowErrorBox(owner, text);
}

// The steps of Install on the main dialog, in their order.
class InstallFlow {
 public:
  explicit InstallFlow(CKestrinDlg& dialog) : dialog_(dialog) {}
  void Run();

 private:
  void RefusePrinterName();
  bool BuildInstallLine(CommandLine& line) const;
  void HideMainDialog();
  std::unique_ptr<cStatus> ShowProgress();
  void WaitForInstall(HANDLE process, cStatus& status);
  void FillProgressBar(cStatus& status);
  void Finish(bool installStarted, bool printerWasThere);
  void SetAsDefaultPrinter();
  void OpenDocumentation();
  void ShowText(UINT stringId);

  CKestrinDlg& dialog_;
};

void InstallFlow::Run() {
  dialog_.UpdateData(TRUE);
  // Blanks around the name would make a second printer beside the one without them.
  dialog_.m_printerName = TrimmedPrinterName(dialog_.m_printerName);
  if (!IsValidPrinterName(dialog_.m_printerName)) {
    RefusePrinterName();
    return;
  }
  CommandLine line;
  if (!BuildInstallLine(line)) {
    ShowText(IDS_COMMAND_REFUSED);
    return;
  }
  // A printer of that name that is there already was not installed by this run.
  const bool printerWasThere = PrinterExists(dialog_.m_printerName);
  PROCESS_INFORMATION process{};
  const bool started = StartCommand(line, process) != FALSE;
  std::unique_ptr<cStatus> status;
  if (started) {
    HideMainDialog();
    status = ShowProgress();
    if (status) WaitForInstall(process.hProcess, *status);
    CloseProcessHandles(process);
  } else {
    ShowStartError(dialog_);
  }
  if (status) {
    if (dialog_.m_fontsMissing == 1) {
      status->m_note.SetWindowText(dialog_.LoadText(IDS_FONT_SETUP_RUNNING));
      dialog_.RunTyphane();
    }
    FillProgressBar(*status);
  }
  Finish(started, printerWasThere);
  dialog_.EndDialog(IDOK);
  if (status) {
    status->KillTimer(status->m_timerId);
    DestroyWindow(status->m_hWnd);
  }
}

void InstallFlow::RefusePrinterName() {
  ShowText(IDS_BAD_PRINTER_NAME);
  dialog_.m_nameEdit.SetFocus();
  dialog_.m_nameEdit.SetSel(0, -1);
  dialog_.m_nameEdit.SendMessage(EM_SCROLLCARET);
}

bool InstallFlow::BuildInstallLine(CommandLine& line) const {
  const int model = dialog_.m_modelIndex;
  const int port = dialog_.m_portIndex;
  CString modelName;
  CString portEntry;
  if (model >= 0) dialog_.m_modelList.GetText(model, modelName);
  if (port >= 0) dialog_.m_portList.GetText(port, portEntry);
  // The model's item data indexes its INF file; an item-data error counts as the first file.
  const std::vector<CString>& infPaths = dialog_.m_infPaths;
  size_t infIndex = 0;
  if (model >= 0) {
    const DWORD_PTR data = dialog_.m_modelList.GetItemData(model);
    if (data < infPaths.size()) infIndex = data;
  }
  const CString infPath = infIndex < infPaths.size() ? infPaths[infIndex] : CString();
  return BuildInstallCommand(infPath, modelName, dialog_.m_printerName, PortNameOfEntry(portEntry),
                             dialog_.m_share == 1, line);
}

void InstallFlow::HideMainDialog() {
  dialog_.RedrawWindow();
  dialog_.ShowWindow(SW_HIDE);
  RECT rect{};
  dialog_.GetWindowRect(&rect);
  dialog_.SetWindowPos(nullptr, rect.left + kHiddenShift, rect.top - kHiddenShift, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
  dialog_.RedrawWindow();
}

// The progress dialog over the hidden main dialog; null when it cannot be made.
std::unique_ptr<cStatus> InstallFlow::ShowProgress() {
  auto status = std::make_unique<cStatus>(dialog_.LanguageOffset());
  if (!status->Create(&dialog_)) return nullptr;
  status->ShowWindow(SW_SHOW);
  status->RedrawWindow();
  status->m_progress.SetRange(0, kProgressTicks);
  CString heading;
  heading.Format(dialog_.LoadText(IDS_INSTALLING_PRINTER),
                 static_cast<LPCWSTR>(dialog_.m_printerName));
  status->m_heading.SetWindowText(heading);
  return status;
}

// Waits for the installation while the progress dialog's timer ticks; each full bar starts a
// shorter pass, until the installer gives up and lets the installation run on.
void InstallFlow::WaitForInstall(HANDLE process, cStatus& status) {
  int overrun = kFirstOverrun;
  while (!DispatchAndWait(process)) {
    if (status.m_ticks < kProgressTicks) continue;
    const bool waitOn = StartNextPass(status.m_ticks, overrun);
    status.m_progress.SetPos(status.m_ticks);
    status.m_note.SetWindowText(dialog_.LoadText(IDS_TAKES_LONGER));
    if (!waitOn) return;
  }
}

void InstallFlow::FillProgressBar(cStatus& status) {
  const int position = status.m_progress.GetPos();
  if (position >= kProgressTicks) return;
  for (status.m_ticks = position; status.m_ticks < kProgressTicks; ++status.m_ticks) {
    status.m_progress.StepIt();
    status.RedrawWindow();
    Sleep(kFillStepMs);
  }
}

// The system's installation reports its own errors and removes a printer whose set-up failed; a
// printer that this run did not add is never made the default, the user is told unless the start
// itself failed and said so, and the program's exit code says that the installation failed.
void InstallFlow::Finish(bool installStarted, bool printerWasThere) {
  if (printerWasThere || !PrinterExists(dialog_.m_printerName)) {
    dialog_.m_installFailed = true;
    if (installStarted) {
      CString text;
      text.Format(dialog_.LoadText(IDS_PRINTER_NOT_INSTALLED),
                  static_cast<LPCWSTR>(dialog_.m_printerName));
      ShowErrorBox(dialog_, text);
    }
  } else if (dialog_.m_setAsDefault) {
    SetAsDefaultPrinter();
  }
  if (dialog_.m_documentation) OpenDocumentation();
}

void InstallFlow::SetAsDefaultPrinter() {
  CommandLine line;
  if (!BuildSetDefaultCommand(dialog_.m_printerName, line)) {
    ShowText(IDS_COMMAND_REFUSED);
    return;
  }
  if (!StartAndForget(line)) ShowStartError(dialog_);
}

void InstallFlow::OpenDocumentation() {
  const CString folder = dialog_.DocumentationFolder();
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.hwnd = dialog_.m_hWnd;
  info.lpVerb = u"open";
  info.lpFile = folder;
  info.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&info);
}

void InstallFlow::ShowText(UINT stringId) { ShowErrorBox(dialog_, dialog_.LoadText(stringId)); }

// The font library beside the installer, else in the package's root folder.
CString FontLibraryFolder(const CString& packageFolder) {
  const CString besideInstaller = InstallerFolder();
  if (PathFileExistsW(besideInstaller + u"\\" + kFontLibraryFile)) return besideInstaller;
  return PackageRootOf(packageFolder);
}

}  // namespace

void CKestrinDlg::OnOK() { InstallFlow(*this).Run(); }

void CKestrinDlg::OnDblclkModels() { OnOK(); }

void CKestrinDlg::RunTyphane() {
  CommandLine line;
  if (!BuildFontSetupCommand(FontLibraryFolder(m_packageFolder), line)) {
    ShowErrorBox(*this, LoadText(IDS_COMMAND_REFUSED));
    return;
  }
  PROCESS_INFORMATION process{};
  if (!StartCommand(line, process)) {
    ShowStartErrorCode(*this);
    return;
  }
  while (!DispatchAndWait(process.hProcess) && !m_stopWaiting) {
  }
  CloseProcessHandles(process);
}

void CKestrinDlg::OnTyphane() {
  RunTyphane();
  CheckPrinterFonts();
}

void CKestrinDlg::OnPrintServerProperties() {
  CommandLine line;
  if (!BuildPrintServerCommand(line)) {
    ShowErrorBox(*this, LoadText(IDS_COMMAND_REFUSED));
    return;
  }
  if (!StartAndForget(line)) ShowStartErrorCode(*this);
}

void CKestrinDlg::OnTimer(UINT_PTR) { m_stopWaiting = 1; }
