// The font dialog: which printer fonts lie in the font folder and are not installed yet; the user
// chooses them and installs them through the status dialog. It closes by itself after 30 s
// without use.
#pragma once

#include <vector>

#include "install/printer_fonts/printer_font_table.h"
#include "platform/class_library.h"

class CTyphaneDialog : public CDialog {
 public:
  // commandLine: the text handed to the library's entry; kept, not used.
  CTyphaneDialog(LPCWSTR commandLine, CWnd* pParent);

  // State, in the order of the dialog's description.
  std::vector<CString> m_installedFaces;
  CString m_commandLine;
  CString m_fontFolder;
  CString m_fontsKeyPath;
  CString m_noFontsText;
  CString m_searchPattern;
  CListBox m_fontList;
  CButton m_selectAll;
  CButton m_browse;
  UINT_PTR m_timerId = 0;
  WORD m_languageOffset = 0;

  // The idle close.
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kIdleCloseMs = 30000;

  // Adds the rows whose file the folder holds and whose face is neither installed nor listed.
  void AddAvailableFonts(const std::vector<CString>& fileNames, const PrinterFontEntry* rows,
                         size_t rowCount);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR nIDEvent);
  void RefreshFontList();
  void OnFontListSelChange();
  void OnSelectAllFonts();
  void OnBrowseFolder();

  DECLARE_MESSAGE_MAP()

 private:
  void SetTexts();
  void CollectInstalledFaces();
  // The package's font folder when it holds a font file, else empty.
  CString FindFontFolder() const;
  void EnableInstallBySelection();
  void StartIdleTimer();
  void StopIdleTimer();
  // The list shows only this text, disabled with the select-all button.
  void ShowOnlyText(const CString& text);
};
