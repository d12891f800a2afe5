// The status dialog of one installation run: it starts the worker, shows the face being installed,
// the progress and the count, and closes on the worker's abort or done message.
#pragma once

#include <vector>

#include "platform/class_library.h"

// Messages from the worker.
inline constexpr UINT WM_FONTINSTALL_ABORT = WM_USER + 0x101;
inline constexpr UINT WM_FONTINSTALL_STATUS = WM_USER + 0x102;
inline constexpr UINT WM_FONTINSTALL_DONE = WM_USER + 0x103;

// WM_FONTINSTALL_STATUS's wParam: what lParam carries.
inline constexpr WPARAM kStatusFace = 0;   // the face's name
inline constexpr WPARAM kStatusStep = 1;   // nothing: the bar advances
inline constexpr WPARAM kStatusCount = 2;  // the number of fonts installed

class CInstallStatusDialog : public CDialog {
 public:
  CInstallStatusDialog(CListBox& fontList, std::vector<CString>& installedFaces,
                       CString& fontFolder, WORD languageOffset, CWnd* pParent);
  ~CInstallStatusDialog() override;

  // State, in the order of the dialog's description.
  CListBox& m_fontList;
  std::vector<CString>& m_installedFaces;
  CString& m_fontFolder;
  CProgressCtrl m_progress;
  WORD m_languageOffset;
  CString m_countText;
  CString m_faceText;
  CString m_fontsKeyPath;
  CString m_countFormat;
  HANDLE m_workerHandle = INVALID_HANDLE_VALUE;
  CEvent m_cancelEvent;
  CStatic m_faceStatic;
  CStatic m_countStatic;
  CButton m_cancelButton;

  // How often the done handler looks whether the worker has ended.
  static constexpr DWORD kWorkerPollMs = 500;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  LRESULT OnFontInstallAbort(WPARAM wParam, LPARAM lParam);
  LRESULT OnFontInstallStatus(WPARAM wParam, LPARAM lParam);
  LRESULT OnFontInstallDone(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  bool StartWorker();
  // Waits until the worker has ended and closes its handle.
  void WaitForWorker();
};

// The record handed to the worker, which owns and frees it.
struct FontInstallJob {
  CInstallStatusDialog* statusDialog;
  HANDLE cancelEvent;
  CListBox* fontList;
  std::vector<CString>* installedFaces;
  CString fontFolder;
  CString fontsKeyPath;
  DWORD languageOffset;
};

// The worker's entry: installs the selected fonts, tells the status dialog; returns 0.
UINT InstallFontsThread(LPVOID job);
