// The worker thread: reads the selection from the font dialog's list, then runs the worker's body
// with the status dialog as its user interface. Every control is touched through messages, so
// the updates run on the user-interface thread; the status messages are sent, so the worker waits
// until each is shown.
#include "install/dialog_texts/dialog_texts.h"
#include "install/fonts/font_install_worker.h"
#include "install/fonts/install_status_dialog.h"
#include "install/fonts/resource_ids.h"

namespace {

class StatusDialogUi : public FontInstallUi {
 public:
  StatusDialogUi(HWND statusDialog, HANDLE cancelEvent, WORD languageOffset)
      : dialog_(statusDialog), cancelEvent_(cancelEvent), languageOffset_(languageOffset) {}

  bool CancelRequested() override { return WaitForSingleObject(cancelEvent_, 0) == WAIT_OBJECT_0; }
  void ShowFace(LPCWSTR face) override {
    SendMessageW(dialog_, WM_FONTINSTALL_STATUS, kStatusFace, reinterpret_cast<LPARAM>(face));
  }
  void Step() override { SendMessageW(dialog_, WM_FONTINSTALL_STATUS, kStatusStep, 0); }
  void ShowCount(int installed) override {
    SendMessageW(dialog_, WM_FONTINSTALL_STATUS, kStatusCount, installed);
  }
  int Ask(LPCWSTR text, UINT type) override {
    const CString caption = LoadTableText(IDS_FONTS_CAPTION, languageOffset_);
    return MessageBoxW(dialog_, text, caption, type);
  }

 private:
  HWND dialog_;
  HANDLE cancelEvent_;
  WORD languageOffset_;
};

// The rows of the list's selected entries, in list order; null for an entry without one.
std::vector<const PrinterFontEntry*> SelectedRows(HWND list) {
  std::vector<const PrinterFontEntry*> rows;
  const LRESULT count = SendMessageW(list, LB_GETSELCOUNT, 0, 0);
  if (count < 1) return rows;
  std::vector<int> indexes(static_cast<size_t>(count));
  const LRESULT read =
      SendMessageW(list, LB_GETSELITEMS, indexes.size(), reinterpret_cast<LPARAM>(indexes.data()));
  for (LRESULT i = 0; i < read; ++i) {
    const LRESULT data = SendMessageW(list, LB_GETITEMDATA, indexes[static_cast<size_t>(i)], 0);
    rows.push_back(data == LB_ERR || data == 0 ? nullptr
                                               : reinterpret_cast<const PrinterFontEntry*>(data));
  }
  return rows;
}

}  // namespace

UINT InstallFontsThread(LPVOID parameter) {
  // The job's fields are taken and the job freed at once.
  auto* job = static_cast<FontInstallJob*>(parameter);
  const HWND dialog = job->statusDialog->m_hWnd;
  const HANDLE cancelEvent = job->cancelEvent;
  const HWND fontList = job->fontList->m_hWnd;
  std::vector<CString>& installedFaces = *job->installedFaces;
  FontInstallRequest request;
  request.fontFolder = job->fontFolder;
  request.fontsKeyPath = job->fontsKeyPath;
  request.languageOffset = static_cast<WORD>(job->languageOffset);
  delete job;

  request.rows = SelectedRows(fontList);
  StatusDialogUi ui(dialog, cancelEvent, request.languageOffset);
  const FontInstallEnd end = InstallFonts(ui, request, installedFaces);
  PostMessageW(dialog, end == FontInstallEnd::Aborted ? WM_FONTINSTALL_ABORT : WM_FONTINSTALL_DONE,
               0, 0);
  return 0;
}
