// The texts that the installation's dialogs take from the string table.
#include "install/dialog_texts/dialog_texts.h"

CString LoadTableText(UINT stringId, WORD languageOffset) {
  CString text;
  text.LoadString(stringId + languageOffset);
  return text;
}

void SetDialogTexts(CWnd& dialog, std::span<const DialogText> texts, WORD languageOffset) {
  for (const DialogText& entry : texts) {
    CWnd* target = entry.controlId == 0 ? &dialog : dialog.GetDlgItem(entry.controlId);
    if (target != nullptr) target->SetWindowText(LoadTableText(entry.stringId, languageOffset));
  }
}
