// Placeholder until the printer commands are built: an empty command list, a group that only
// shows its controls, and a send button that sends nothing.
#include "ui/pages/service/printer_commands.h"

#include "ui/pages/service/service_groups.h"

void BefehlslisteAnzeigen(HWND hList, PDEVICE_OPTIONS_UI, DWORD) {
  SendMessageW(hList, LB_RESETCONTENT, 0, 0);
}

BOOL Druckerbefehle_Aktivieren(HWND hDlg, PDEVICE_OPTIONS_UI) {
  ShowServiceGroup(hDlg, kServiceCommandsGroup);
  return 1;
}

void DruckerbefehlSenden(HWND, PDEVICE_OPTIONS_UI) {}
