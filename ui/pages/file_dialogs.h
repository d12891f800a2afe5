// The file dialogs of the pages: one open or save dialog of the system's common dialogs, owned by
// the page, with the proposal and the choice in one buffer.
#pragma once

#include "platform.h"

// What a page's dialog asks for: the folder it opens in (null: the system's choice), the filter's
// pairs of text and pattern (ending with an empty text), the extension added to a name without
// one, the title (null: the system's), the OFN_* flags, and whether it is a save dialog.
struct FileDialogRequest {
  LPCWSTR folder = nullptr;
  LPCWSTR filter = nullptr;
  LPCWSTR extension = nullptr;
  LPCWSTR title = nullptr;
  DWORD flags = 0;
  bool save = false;
};

// Opens the dialog with file (MAX_PATH characters) as the proposal; TRUE with the user's choice
// in file when the user pressed OK.
bool AskForFileName(HWND owner, WCHAR (&file)[MAX_PATH], const FileDialogRequest& request);
