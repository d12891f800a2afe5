/*
 * Holds the dialog in which the user types a free command, and the buffer that keeps it between
 * openings. SendOwnCommand opens the dialog modally. On OK, SendCommandProc copies the typed ANSI
 * text into gLastCommand, and SendOwnCommand then sends that buffer framed, as one job. InitDialog
 * shows the buffer again, so the last command is proposed.
 */
#include "ui/pages/service/own_command_dialog.h"

#include <string>

#include "settings/library/resource_strings.h"
#include "ui/pages/service/command_records.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The command typed last: at most 20 ANSI characters.
constexpr int kOwnCommandChars = 20;
// One character more than the limit for the terminating null. GetDlgItemTextA stores at most 20
// characters here.
char gLastCommand[kOwnCommandChars + 1] = {};

// A null parameter or null user data gives offset 0, the base language texts.
DWORD LanguageOffsetOf(const OEMCUIPPARAM* param) {
  const auto* block =
      param != nullptr ? static_cast<const PRINTER_UI*>(param->pOEMUserData) : nullptr;
  return block != nullptr ? block->dwSprachOffset : 0;
}

void SetText(HWND hDlg, int id, DWORD offset, UINT textId) {
  SetDlgItemTextW(hDlg, id, GetResourceString(ghInstance, offset + textId));
}

void ShowLastCommand(HWND hDlg) {
  WCHAR text[kOwnCommandChars + 1] = {};
  // The stored ANSI text is converted with the system code page, because the edit is filled
  // through the wide API.
  MultiByteToWideChar(CP_ACP, 0, gLastCommand, -1, text, kOwnCommandChars + 1);
  SetDlgItemTextW(hDlg, IDC_OWN_COMMAND, text);
}

void InitDialog(HWND hDlg, const OEMCUIPPARAM* param) {
  const DWORD offset = LanguageOffsetOf(param);
  ShowLastCommand(hDlg);
  SetWindowTextW(hDlg, GetResourceString(ghInstance, offset + IDS_CMD_CUSTOMIZED));
  SetText(hDlg, IDOK, offset, IDS_TRANSMIT);
  SetText(hDlg, IDCANCEL, offset, IDS_CANCEL);
  SetText(hDlg, kRowLabelFirstId, offset, IDS_OWN_COMMAND_HINT);
  SetText(hDlg, kRowLabelFirstId + 1, offset, IDS_OWN_COMMAND_WARNING);
}

}  // namespace

INT_PTR CALLBACK SendCommandProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // lParam is the OEMCUIPPARAM pointer that SendOwnCommand passes to DialogBoxParamW.
    InitDialog(hDlg, reinterpret_cast<const OEMCUIPPARAM*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      // The buffer is overwritten only on OK, so cancelling keeps the command sent before.
      GetDlgItemTextA(hDlg, IDC_OWN_COMMAND, gLastCommand, kOwnCommandChars + 1);
      EndDialog(hDlg, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(hDlg, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL SendOwnCommand(HWND hDlg, PDEVICE_OPTIONS_UI options) {
  const INT_PTR result =
      DialogBoxParamW(ghInstance, MAKEINTRESOURCEW(IDD_OWN_COMMAND_DIALOG), hDlg, SendCommandProc,
                      reinterpret_cast<LPARAM>(options->pOEMCUIPParam));
  if (result != IDOK) return FALSE;
  // The buffer is read up to its null and sent as a job of its own.
  return SendFramedText(options, gLastCommand, TRUE, TRUE);
}

void ForgetOwnCommandForTesting() { gLastCommand[0] = 0; }
