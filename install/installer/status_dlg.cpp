// The progress dialog of the install flow.
#include "install/installer/status_dlg.h"

#include "install/dialog_texts/dialog_texts.h"
#include "install/installer/resource_ids.h"

namespace {

// The texts set at initialisation; id 0 is the caption.
constexpr DialogText kStatusTexts[] = {
    {0, IDS_STATUS_CAPTION},
    {IDC_STATUS_HEADING, IDS_STATUS_HEADING},
    {IDC_STATUS_RUNNING, IDS_STATUS_RUNNING},
    {IDC_STATUS_NOTE, IDS_STATUS_NOTE},
};

// The bar's range until the install flow sets its own.
constexpr short kInitialRange = 150;

}  // namespace

cStatus::cStatus(WORD languageOffset) : CDialog(IDD_STATUS), m_languageOffset(languageOffset) {}

BEGIN_MESSAGE_MAP(cStatus, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL cStatus::Create(CWnd* owner) { return CDialog::Create(IDD_STATUS, owner); }

void cStatus::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, IDC_STATUS_PROGRESS, m_progress);
  DDX_Control(pDX, IDC_STATUS_HEADING, m_heading);
  DDX_Control(pDX, IDC_STATUS_NOTE, m_note);
}

BOOL cStatus::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDialogTexts(*this, kStatusTexts, m_languageOffset);
  m_progress.SetRange(0, kInitialRange);
  m_progress.SetStep(1);
  m_progress.SendMessage(WM_KILLFOCUS);
  m_ticks = 0;
  m_timerId = SetTimer(kTimerId, kTimerMs);
  return TRUE;
}

void cStatus::OnTimer(UINT_PTR) {
  m_progress.StepIt();
  RedrawWindow();
  ++m_ticks;
}
