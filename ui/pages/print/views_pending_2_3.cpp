// Stand-ins for the quality and colour-print views until they are built: the views show nothing
// and take nothing over.
#include "ui/pages/print/print_page_internal.h"

void QualitaetAnzeigen(HWND, bool) {}
void QualitaetAktivieren(HWND, LPARAM) {}
bool QualityCommand(HWND, LPARAM, int, WORD) { return false; }
bool QualityWheel(HWND, LPARAM, int, POINT) { return false; }
void QualityTakeOver(HWND, const PrintRecords&, BOOL) {}
void FarbDruckAnzeigen(HWND, bool) {}
void FarbDruckAktivieren(HWND, LPARAM) {}
bool ColourCommand(HWND, LPARAM, int, WORD) { return false; }
bool ColourWheel(HWND, LPARAM, int, POINT) { return false; }
void ColourTakeOver(HWND, const PrintRecords&, BOOL) {}
void FarbflaecheZeichnen(HDC, HWND, COLORREF) {}
COLORREF RibbonColour(const XJ_DEVMODE&) { return 0; }
