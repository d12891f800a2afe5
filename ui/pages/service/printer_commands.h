// The service page's group of printer commands: the list of maintenance commands the printer
// offers, and the send button, which sends the chosen one as a RAW job of the printer's queue.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Empties the list box and fills it with the commands of the printer in the language of
// `languageOffset`, each entry with its command number as item data; selects the first.
void BefehlslisteAnzeigen(HWND hList, PDEVICE_OPTIONS_UI options, DWORD languageOffset);

// Shows the group (the other groups hidden) with its texts, under the user's rights. Answers 1.
BOOL Druckerbefehle_Aktivieren(HWND hDlg, PDEVICE_OPTIONS_UI options);

// The send button: sends the command chosen in the list.
void DruckerbefehlSenden(HWND hDlg, PDEVICE_OPTIONS_UI options);
