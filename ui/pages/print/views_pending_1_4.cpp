// Stand-ins for the parameter and print-job views until they are built: the views show nothing
// and take nothing over.
#include "ui/pages/print/print_page_internal.h"

void ParameterAnzeigen(HWND, bool) {}
void ParameterAktivieren(HWND, LPARAM) {}
bool ParameterCommand(HWND, LPARAM, int, WORD) { return false; }
void ParameterTakeOver(HWND, const PrintRecords&, BOOL) {}
UINT ParameterPicture(const PrintRecords&, WORD) { return 0; }
void DruckjobAnzeigen(HWND, bool) {}
void DruckjobAktivieren(HWND, LPARAM) {}
bool JobCommand(HWND, LPARAM, int, WORD) { return false; }
void JobTakeOver(HWND, const PrintRecords&, BOOL) {}
UINT JobPicture(HWND, WORD) { return 0; }
