// The status dialog of an installation run.
#include "install/fonts/install_status_dialog.h"

#include "install/dialog_texts/dialog_texts.h"
#include "install/fonts/font_install_worker.h"
#include "install/fonts/resource_ids.h"

namespace {

constexpr DialogText kStatusTexts[] = {
    {0, IDS_STATUS_CAPTION},
    {IDCANCEL, IDS_CANCEL},
    {IDC_INSTALLING_LABEL, IDS_INSTALLING_FONT},
};

// Nine progress steps a font: three before the copy, three before registering, three after.
constexpr int kStepsPerFont = 9;
constexpr COLORREF kBarColor = RGB(210, 0, 0);

}  // namespace

BEGIN_MESSAGE_MAP(CInstallStatusDialog, CDialog)
ON_MESSAGE(WM_FONTINSTALL_ABORT, &CInstallStatusDialog::OnFontInstallAbort)
ON_MESSAGE(WM_FONTINSTALL_STATUS, &CInstallStatusDialog::OnFontInstallStatus)
ON_MESSAGE(WM_FONTINSTALL_DONE, &CInstallStatusDialog::OnFontInstallDone)
END_MESSAGE_MAP()

CInstallStatusDialog::CInstallStatusDialog(CListBox& fontList, std::vector<CString>& installedFaces,
                                           CString& fontFolder, WORD languageOffset, CWnd* pParent)
    : CDialog(IDD_INSTALL_STATUS, pParent),
      m_fontList(fontList),
      m_installedFaces(installedFaces),
      m_fontFolder(fontFolder),
      m_languageOffset(languageOffset),
      m_fontsKeyPath(FontsKeyPath()) {}

CInstallStatusDialog::~CInstallStatusDialog() {
  // The dialog ends only after the worker; a handle still held is closed all the same.
  if (m_workerHandle != INVALID_HANDLE_VALUE) CloseHandle(m_workerHandle);
}

// The face and count fields are bound both as text and as controls. The handlers write them
// through SetWindowText, so a status message needs no UpdateData.
void CInstallStatusDialog::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_INSTALL_FACE, m_faceText);
  DDX_Text(pDX, IDC_INSTALL_COUNT, m_countText);
  DDX_Control(pDX, IDC_INSTALL_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_INSTALL_FACE, m_faceStatic);
  DDX_Control(pDX, IDC_INSTALL_COUNT, m_countStatic);
  DDX_Control(pDX, IDCANCEL, m_cancelButton);
}

// The bar spans nine steps per selected font, so five selected fonts give the range 0 to 45,
// stepped by one. The count message is sent before the worker starts so that the field shows zero
// installed. When the worker cannot start, the dialog ends with IDCANCEL.
BOOL CInstallStatusDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts(*this, kStatusTexts, m_languageOffset);
  m_countFormat = LoadTableText(IDS_COUNT_FORMAT, m_languageOffset);
  const int selected = m_fontList.GetSelCount();
  m_progress.SetRange32(0, kStepsPerFont * selected);
  m_progress.SetStep(1);
  m_progress.SetBarColor(kBarColor);
  SendMessage(WM_FONTINSTALL_STATUS, kStatusCount, 0);
  if (!StartWorker()) EndDialog(IDCANCEL);
  return TRUE;
}

// The job carries pointers to the font dialog's list and installed faces, and the worker frees it.
// When the thread cannot be created, the job is freed here instead. The thread starts suspended so
// that its handle can be duplicated before it can end and MFC deletes its thread object. When
// duplication fails the handle stays invalid, the waits are skipped, and the run still counts as
// started.
bool CInstallStatusDialog::StartWorker() {
  auto* job = new FontInstallJob{this,         m_cancelEvent,  &m_fontList,     &m_installedFaces,
                                 m_fontFolder, m_fontsKeyPath, m_languageOffset};
  CWinThread* worker =
      AfxBeginThread(&InstallFontsThread, job, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  if (worker == nullptr) {
    delete job;
    return false;
  }
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, worker->m_hThread, process, &m_workerHandle, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    m_workerHandle = INVALID_HANDLE_VALUE;
  }
  worker->ResumeThread();
  return true;
}

// The loop also stops as soon as GetExitCodeThread fails. The handle is then closed and marked
// invalid, so a second call, or the destructor, does nothing more.
void CInstallStatusDialog::WaitForWorker() {
  if (m_workerHandle == INVALID_HANDLE_VALUE) return;
  DWORD exitCode = STILL_ACTIVE;
  while (GetExitCodeThread(m_workerHandle, &exitCode) && exitCode == STILL_ACTIVE)
    Sleep(kWorkerPollMs);
  CloseHandle(m_workerHandle);
  m_workerHandle = INVALID_HANDLE_VALUE;
}

// The cancel request only sets the event that the worker polls before each font. The dialog stays
// open until the worker's abort or done message arrives. Disabling the button keeps the user from
// pressing it again.
void CInstallStatusDialog::OnCancel() {
  m_cancelEvent.SetEvent();
  m_cancelButton.EnableWindow(FALSE);
}

// The handler waits for the worker before ending, so the worker has stopped using the list and
// faces it points to before the dialog and its owner move on.
LRESULT CInstallStatusDialog::OnFontInstallAbort(WPARAM, LPARAM) {
  WaitForWorker();
  EndDialog(IDCANCEL);
  return 0;
}

LRESULT CInstallStatusDialog::OnFontInstallStatus(WPARAM wParam, LPARAM lParam) {
  switch (wParam) {
    case kStatusFace:
      // The face text is copied into m_faceText, so the worker's text only has to live until this
      // handler returns.
      m_faceText = reinterpret_cast<LPCWSTR>(lParam);
      m_faceStatic.SetWindowText(m_faceText);
      break;
    case kStatusStep:
      m_progress.StepIt();
      break;
    case kStatusCount:
      // The format gets the number installed and the number selected, for example 2 and 5.
      m_countText.Format(m_countFormat, static_cast<int>(lParam), m_fontList.GetSelCount());
      m_countStatic.SetWindowText(m_countText);
      break;
    default:
      break;
  }
  return 0;
}

// When the worker's handle is held, the button is relabelled and the handler waits for the worker
// to end before closing with IDOK.
LRESULT CInstallStatusDialog::OnFontInstallDone(WPARAM, LPARAM) {
  if (m_workerHandle != INVALID_HANDLE_VALUE) {
    m_cancelButton.SetWindowText(LoadTableText(IDS_CLOSE, m_languageOffset));
    WaitForWorker();
  }
  EndDialog(IDOK);
  return 0;
}
