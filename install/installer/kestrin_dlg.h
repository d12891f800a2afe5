// The installer's main dialog: the package's models, the print server's ports, the printer name
// and options, the installed printers of the driver family, and the buttons that install, add a
// port, set up the printer fonts and open the print server's properties.
#pragma once

#include <initializer_list>
#include <vector>

#include "install/installer/cleanup_registry.h"
#include "install/installer/resource_ids.h"
#include "platform/class_library.h"

class CKestrinDlg : public CDialog {
 public:
  // The package folder is the application's and outlives the dialog.
  CKestrinDlg(CString& packageFolder, WORD languageOffset, CWnd* pParent = nullptr);

  // --- Start and state (main dialog) ---
  // Fills the model list from the package's INF files; false when the dialog cannot go on.
  bool ReadInfFiles();
  // Adds the print server's ports that the list lacks, each selected; always true.
  bool FillPortList();
  // Install is enabled exactly when a printer name is typed and a port is selected.
  void UpdateInstallButton();
  // Collects the installed printer fonts' full names; disables the font setup when all are there.
  void CheckPrinterFonts();
  // The string `stringId` (offset added by the caller) with the system's text of the saved error,
  // in an error box.
  void ShowSystemError(UINT stringId);
  // The string `id` of the dialog's language (the offset added).
  CString LoadText(UINT id) const;
  // The documentation beside the current directory ("\DeviceExperience").
  CString DocumentationFolder() const;
  // --- Print-server clean-up (kCountMode counts and lists, kDeleteMode removes) ---
  // A count-mode pass over every clean-up, which refills the panel; true when the warning shows.
  bool RefreshCleanupState();
  // The family's OEM INF files of the system's INF folder (1017); the number uninstalled.
  DWORD CleanOldInfFiles(int mode);
  // The family's printers (1041, 1058) and other printers (1065), and the family's drivers that no
  // printer uses (1018); the number of drivers deleted.
  DWORD CleanOldDrivers(int mode);
  // Deletes the temporary files of the driver directory; false when there is no driver directory.
  bool DeleteTempFiles();
  // The driver directory of the first installed printer that opens ("...\W32X86"); empty when none.
  CString GetDriverDirectory();
  // Stops and starts the spooler, each state waited for at most 30 s; false (reported) when it
  // does not get there.
  bool RestartSpooler();
  // Deletes the driver unless a printer uses it; after a failure the spooler is restarted and the
  // deletion tried once more. True when it was deleted.
  bool DeleteDriver(const CString& driver, bool retryAfterRestart);
  // Deletes the queued jobs of the printer, each confirmed when "confirm each" is checked; the
  // number deleted.
  DWORD DeleteJobsOf(const CString& printer);
  // Whether a clean-up option's check box is checked.
  bool IsOptionChecked(int id) const;
  // The registry clean-up over the names of the installed-printer list, the other-printer list
  // and the spooler's printers; the number counted or deleted.
  DWORD CleanRegistry(int mode);
  // The clean-up of the Standard TCP/IP ports that no printer uses, over the same names.
  DWORD CleanUnusedIpPorts(int mode);
  WORD LanguageOffset() const { return m_languageOffset; }
  const CString& PackageFolder() const { return m_packageFolder; }
  // Collected by EnumFontFamiliesW for each printer-font face.
  static int CALLBACK FontEnumProc(const LOGFONTW* logFont, const TEXTMETRICW* metric,
                                   DWORD fontType, LPARAM lParam);

  // --- Install flow ---
  // Runs the font library and waits for it.
  void RunTyphane();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;

  // Main dialog.
  void OnPaint();
  HCURSOR OnQueryDragIcon();
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnSelchangeModels();
  void OnSetfocusModels();
  void OnNoAction();
  void OnCheckConfirmEach();
  void OnCheckDocumentation();
  void OnCheckShare();
  void OnToggleSize();
  void OnInfo();
  void OnSelchangeInstalled();
  void OnSetfocusInstalled();
  void OnSelcancelInstalled();
  // Print-server clean-up and printer removal.
  void OnCleanup();
  void OnCheckOldInf();
  void OnCheckOldDrivers();
  void OnCheckIpPorts();
  void OnCheckRegistry();
  void OnDeleteInstalled();
  // Install flow.
  void OnDblclkModels();
  void OnTyphane();
  void OnPrintServerProperties();
  void OnTimer(UINT_PTR nIDEvent);
  // Port dialog.
  void OnAddPort();

 private:
  // The start's parts of OnInitDialog.
  void SetCaptionStart();
  void SelectFirstParallelPort();
  void SetControlTexts();
  void HideDocumentationWithoutIt();
  void ShowNewDriverState();
  // Shows or hides, enables or disables each control of the list.
  void ShowControls(std::initializer_list<int> ids, bool show);
  void EnableControls(std::initializer_list<int> ids, bool enable);
  // The delete button, the version text and their labels, shown with a selected installed printer.
  void ShowInstalledPrinterControls(bool show);
  // Sets the model's state text and marks: already installed, or a new driver.
  void ShowModelState(bool installed);
  // The installed printer at `index` counts as a printer of the model.
  bool IsInstalledAs(int index, const CString& model) const;
  // Clean-up: the clean-up button, its confirmation and the icon follow the options.
  void UpdateCleanupButton();
  // Asks a question of the clean-up (OK and Cancel); true for OK.
  bool Confirm(const CString& text);
  // Adds a result line formatted with the number.
  void AddResult(UINT stringId, DWORD count);
  // Lists a family printer in 1041 and its driver in 1058 under one item data.
  void ListInstalledPrinter(const CString& entry, const CString& printer, const CString& driver);
  // The printer name of an entry of 1041, kept apart from its text.
  CString InstalledPrinterName(int index) const;
  // Clears an option's flag and unchecks its box.
  void ClearOption(int id, int& flag);
  // Sets an option's flag from its check box and updates the clean-up button.
  void FollowOption(int id, int& flag);
  // Runs the system's removal of the printer and waits for it, the dialog disabled meanwhile.
  bool RunRemoval(const CString& printer);

  DECLARE_MESSAGE_MAP()

 public:
  // State, in the order of the dialog's description.
  HICON m_hIcon;
  CString& m_packageFolder;
  std::vector<CString> m_installedFontNames;
  int m_fontsMissing = 0;
  CListBox m_modelList;
  CListBox m_portList;
  CEdit m_nameEdit;
  int m_modelIndex = -1;
  CString m_printerName;
  int m_portIndex = -1;
  int m_setAsDefault = 0;
  int m_oldInfOption = 0;
  int m_oldDriverOption = 0;
  int m_confirmEach = 0;
  DWORD m_savedError = 0;
  std::vector<CString> m_infPaths;
  int m_documentation = 0;
  WORD m_languageOffset;
  CComboBox m_oldInfCombo;
  CComboBox m_oldDriverCombo;
  CListBox m_resultList;
  CString m_driverVersion;
  CButton m_sizeButton;
  BYTE m_dialogIsReduced = 0;
  int m_share = 0;
  CListBox m_installedList;
  CListBox m_spareList;
  int m_registryOption = 0;
  int m_printerControlsEnabled = 0;
  CStatic m_warningStatic;
  CString m_warningText;
  CString m_selectedInstalled;
  CString m_stateText;
  CStatic m_stateStatic;
  CStatic m_versionStatic;
  CListBox m_driverNameList;
  int m_stopWaiting = 0;
  int m_ipPortOption = 0;
  CListBox m_otherPrinterList;
  // The printer names of 1041's entries, by their item data.
  std::vector<CString> m_installedNames;
  // Set by Install when the printer it named was not installed (its set-up failed, say).
  bool m_installFailed = false;
};
