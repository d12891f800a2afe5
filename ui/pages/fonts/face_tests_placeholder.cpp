// Placeholder until the printer-face tests land: nothing is found.
#include "ui/pages/fonts/face_tests_placeholder.h"

void TestCommandFont(HWND, DWORD*) {}
INT TestVectorFonts(HWND, HANDLE) { return 0; }
