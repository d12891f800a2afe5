// The port dialog: lists the print server's port monitors and hands the chosen one to the
// system, whose monitor then asks for the new port in a dialog of its own.
#pragma once

#include "platform/class_library.h"

class CAddPortDlg : public CDialog {
 public:
  explicit CAddPortDlg(CWnd* pParent = nullptr);

  // Fills the monitor list with the local print server's monitors, leaving out those the
  // installer cannot add printer ports with.
  void FillMonitorList();

  CListBox m_monitorList;
  // Set by the opener before the dialog is shown.
  WORD m_languageOffset = 0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // Asks the selected monitor for a new port; the dialog stays open for the next one.
  void OnAddPortClicked();

  DECLARE_MESSAGE_MAP()
};
