#include "ui/pages/file_dialogs.h"

bool AskForFileName(HWND owner, WCHAR (&file)[MAX_PATH], const FileDialogRequest& request) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = request.filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = request.folder;
  dialog.lpstrTitle = request.title;
  dialog.lpstrDefExt = request.extension;
  dialog.Flags = request.flags;
  return (request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog)) != FALSE;
}
