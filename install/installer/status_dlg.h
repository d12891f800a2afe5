// The progress dialog that the install flow shows while it waits for the system's printer
// installation: a bar that a 400 ms timer steps, a heading and a note below it.
#pragma once

#include "platform/class_library.h"

class cStatus : public CDialog {
 public:
  explicit cStatus(WORD languageOffset);

  // Makes the dialog modeless with `owner` as its owner; FALSE when it cannot be made.
  BOOL Create(CWnd* owner);

  // State, in the order of the dialog's description. The install flow reads and rewrites the
  // tick counter and drives the bar directly.
  CProgressCtrl m_progress;
  CStatic m_heading;
  CStatic m_note;
  WORD m_languageOffset;
  UINT_PTR m_timerId = 0;
  int m_ticks = 0;

  // The timer that steps the bar.
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerMs = 400;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnTimer(UINT_PTR nIDEvent);

  DECLARE_MESSAGE_MAP()
};
