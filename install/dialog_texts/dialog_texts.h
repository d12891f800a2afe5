// The texts that the installation's dialogs take from the string table at initialisation.
#pragma once

#include <span>

#include "platform/class_library.h"

// A control (0: the dialog's caption) and the German id of its text.
struct DialogText {
  int controlId;
  UINT stringId;
};

// The string `stringId` of the language that the offset selects; empty when it is missing.
CString LoadTableText(UINT stringId, WORD languageOffset);
// Sets each text of the table in the dialog.
void SetDialogTexts(CWnd& dialog, std::span<const DialogText> texts, WORD languageOffset);
