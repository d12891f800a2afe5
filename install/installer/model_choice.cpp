// Choosing a model: the printer name it proposes, whether a printer of it is installed, and the
// Install button that a name and a port enable.
#include "install/installer/kestrin_dlg.h"

namespace {

// The text with its first character upper-cased.
CString WithFirstUpper(const CString& text) {
  std::u16string copy(static_cast<LPCWSTR>(text));
  if (!copy.empty()) CharUpperBuffW(copy.data(), 1);
  return CString(copy.c_str());
}

}  // namespace

void CKestrinDlg::OnSelchangeModels() {
  const int selected = m_modelList.GetCurSel();
  if (selected < 0) {
    UpdateInstallButton();
    return;
  }
  if (m_installedList.GetCurSel() >= 0) {
    ShowInstalledPrinterControls(false);
    m_installedList.SetCurSel(-1);
  }
  CString model;
  m_modelList.GetText(selected, model);
  m_nameEdit.SetWindowText(model);
  for (int index = 0; index < m_installedList.GetCount(); ++index) {
    const bool installed = IsInstalledAs(index, model);
    ShowModelState(installed);
    if (installed) break;
  }
  if (m_printerControlsEnabled == 0) {
    EnableControls({IDC_SET_DEFAULT, IDC_SHARE, IDC_PRINTER_NAME, IDC_PRINTER_NAME_LABEL}, true);
    m_printerControlsEnabled = 1;
  }
  UpdateInstallButton();
}

// A printer counts as the model's when its name holds the model, equals it but for a lower-case
// first letter, or its driver's name holds the model.
bool CKestrinDlg::IsInstalledAs(int index, const CString& model) const {
  CString printer;
  m_installedList.GetText(index, printer);
  if (printer.Find(model) >= 0 || WithFirstUpper(printer) == model) return true;
  if (index >= m_driverNameList.GetCount()) return false;
  CString driver;
  m_driverNameList.GetText(index, driver);
  return driver.Find(model) >= 0;
}

void CKestrinDlg::ShowModelState(bool installed) {
  if (installed) ShowControls({IDC_STATE_TEXT}, true);
  ShowControls({IDC_ICON_INSTALLED}, installed);
  ShowControls({IDC_ICON_NEW_DRIVER}, !installed);
  SetDlgItemTextW(m_hWnd, IDC_STATE_TEXT,
                  LoadText(installed ? IDS_DRIVER_INSTALLED : IDS_SELECT_NEW_DRIVER));
}

void CKestrinDlg::UpdateInstallButton() {
  UpdateData(TRUE);
  EnableControls({IDOK}, !m_printerName.IsEmpty() && m_portIndex >= 0);
}

void CKestrinDlg::OnSetfocusModels() {
  ShowControls({IDC_STATE_TEXT}, true);
  ShowInstalledPrinterControls(false);
}
