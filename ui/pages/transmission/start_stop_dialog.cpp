#include "ui/pages/transmission/start_stop_dialog.h"

#include <cstdio>
#include <string>

#include "settings/library/resource_strings.h"
#include "settings/records/printer_records.h"
#include "ui/pages/transmission/own_framing.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

// The characters read of an edit: at most four.
constexpr int kTypedChars = 5;
// What the dialog proposes when the record holds no own character: the pair of the record's mode.
constexpr DWORD kCaretSoh = 0x5E;
constexpr DWORD kCaretEtb = 0x5F;
constexpr DWORD kStandardSoh = 0x01;
constexpr DWORD kStandardEtb = 0x17;

const PRN_INTERFACE* RecordOf(HWND hDlg) {
  return reinterpret_cast<const PRN_INTERFACE*>(GetWindowLongPtrW(hDlg, DWLP_USER));
}

DWORD LanguageOffsetOf(HWND hDlg) {
  const PRN_INTERFACE* record = RecordOf(hDlg);
  return record != nullptr ? StartStopLanguageOffset(*record) : 0;
}

void SetHexText(HWND hDlg, int id, DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  const std::u16string wide(text, text + std::char_traits<char>::length(text));
  SetDlgItemTextW(hDlg, id, wide.c_str());
}

void InitDialog(HWND hDlg, const PRN_INTERFACE* record) {
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(record));
  if (record == nullptr) return;
  const DWORD offset = StartStopLanguageOffset(*record);
  SetDlgItemTextW(hDlg, IDOK, GetResourceString(ghInstance, offset + IDS_USE));
  SetDlgItemTextW(hDlg, IDCANCEL, GetResourceString(ghInstance, offset + IDS_CANCEL));
  SetWindowTextW(hDlg, GetResourceString(ghInstance, offset + IDS_START_STOP_TITLE));
  const bool caret = record->dwSohEtb != 0;
  SetHexText(hDlg, IDC_START_CHAR,
             record->dwOwnSoh != 0 ? record->dwOwnSoh
             : caret               ? kCaretSoh
                                   : kStandardSoh);
  SetHexText(hDlg, IDC_STOP_CHAR,
             record->dwOwnEtb != 0 ? record->dwOwnEtb
             : caret               ? kCaretEtb
                                   : kStandardEtb);
}

INT TypedCharacter(HWND hDlg, int id) {
  char text[kTypedChars] = {};
  GetDlgItemTextA(hDlg, id, text, kTypedChars);
  return TypedFramingCharacter(text);
}

// Selects the refused edit's text and says why, in the dialog's language.
void Refuse(HWND hDlg, int id, UINT messageId) {
  HWND edit = GetDlgItem(hDlg, id);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  const DWORD offset = LanguageOffsetOf(hDlg);
  const std::u16string text = GetResourceString(ghInstance, offset + messageId);
  MessageBoxW(hDlg, text.c_str(), GetResourceString(ghInstance, offset + IDS_ERROR_CAPTION),
              MB_OK | MB_ICONERROR);
}

void Accept(HWND hDlg) {
  const INT start = TypedCharacter(hDlg, IDC_START_CHAR);
  if (FramingCharacterRefused(start)) {
    Refuse(hDlg, IDC_START_CHAR, IDS_START_SIGN_REFUSED);
    return;
  }
  const INT stop = TypedCharacter(hDlg, IDC_STOP_CHAR);
  if (FramingCharacterRefused(stop) || stop == start) {
    Refuse(hDlg, IDC_STOP_CHAR, IDS_STOP_SIGN_REFUSED);
    return;
  }
  EndDialog(hDlg, StartStopResult(start, stop));
}

}  // namespace

INT_PTR CALLBACK StartStopZeichenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitDialog(hDlg, reinterpret_cast<const PRN_INTERFACE*>(lParam));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      Accept(hDlg);
      return TRUE;
    case IDCANCEL:
      EndDialog(hDlg, kStartStopCancel);
      return TRUE;
    case IDC_START_STOP_RESET:
      EndDialog(hDlg, kStartStopReset);
      return TRUE;
    default:
      return FALSE;
  }
}
