// Declarations shared by the barcode page's frame and its four modes.
#pragma once

#include "platform.h"
#include "ui/pages/document_records.h"
#include "ui/state/state_blocks.h"

// The modes behind the switch buttons.
inline constexpr DWORD kMode1D = 1;
inline constexpr DWORD kMode2D = 2;
inline constexpr DWORD kModeCorrections = 3;
inline constexpr DWORD kModeCommandFont = 4;

// The page as a mode sees it: its dialog, the sheet's records (any may be null), the language
// offset, and whether the user's rights grey the values.
struct BarcodePage {
  HWND hDlg = nullptr;
  DocumentRecords records;
  DWORD offset = 0;
  bool restricted = false;  // no document rights and no "DisableNothing"
};
BarcodePage BarcodePageOf(HWND hDlg, LPARAM pageParam);

// Hides the controls of the other modes and shows those of the mode.
void ShowBarcodeGroup(HWND hDlg, DWORD mode);

// Corrections (dwFlags bits).
void KorrekturenAktivieren(const BarcodePage& page);
BOOL CorrectionChanged(const BarcodePage& page, int comboId);
void ReadCorrections(const BarcodePage& page);

// Printer-resident barcodes, written in the command font.
void XJPLAktivieren(const BarcodePage& page);
BOOL CommandFontChanged(const BarcodePage& page, int comboId);
void ReadCommandFontGroup(const BarcodePage& page);

// TrueType barcode faces of 1D symbologies: fills the mode (with refill, after a list choice,
// without rebuilding the symbology list); FALSE when no face is installed.
BOOL Barcode1DTTFAktivieren(const BarcodePage& page, bool refill);
// CBN_SELENDOK of a list of the mode: the choice reaches the table at once; TRUE when it changed
// a value.
BOOL LinearComboChanged(const BarcodePage& page, int comboId);
// A notification of a shown edit of the mode while the page is not filling it.
void LinearEditChanged(const BarcodePage& page, int editId);
// Reads the shown edits back into the table, clamped to their limits.
void ReadLinearGroup(const BarcodePage& page);

// The same for the 2D and ITF faces.
BOOL Barcode2DTTFAktivieren(const BarcodePage& page, bool refill);
BOOL MatrixComboChanged(const BarcodePage& page, int comboId);
void MatrixEditChanged(const BarcodePage& page, int editId);
void ReadMatrixGroup(const BarcodePage& page);

// Sets bXJPLgefunden of the block when the command font is installed.
void RunCommandFontTest(HWND hDlg, PDOCUMENT_UI block);
