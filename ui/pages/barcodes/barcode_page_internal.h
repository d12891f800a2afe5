// Declarations shared by the barcode page's frame and its four modes.
#pragma once

#include "platform.h"
#include "ui/pages/barcodes/barcode_values.h"
#include "ui/pages/document_records.h"
#include "ui/resource_ids.h"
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

// What the two TrueType barcode modes share (truetype_rows.cpp).
inline constexpr int kSymbologyList = IDC_BARCODE_LIST_FIRST;
inline constexpr int kAutomaticList = IDC_BARCODE_LIST_FIRST + 1;
inline constexpr int kRotationList = IDC_BARCODE_LIST_FIRST + 2;
inline constexpr int kAnchorList = IDC_BARCODE_LIST_FIRST + 3;
// The symbology rows below the anchor: row r (0 to 5) has the label, edit and list of these ids.
inline constexpr int kFirstRowLabel = IDC_BARCODE_LABEL_FIRST + 4;
inline constexpr int kFirstRowList = IDC_BARCODE_LIST_FIRST + 4;
inline constexpr int kSecondEdit = IDC_BARCODE_EDIT_FIRST + 7;  // beside the fifth row's edit

// The item data of the symbology list's entry at position (the mode's current index); 0 for
// none.
WORD SymbologyAt(HWND hDlg, DWORD position);
// The mode's selected position in its symbology list and the mode's table (BARCODES_1D or
// BARCODES_2D), both in the sheet's state block, which the page must have.
DWORD& CurrentIndex(const BarcodePage& page, DWORD mode);
BYTE* ModeTable(const BarcodePage& page, DWORD mode);

// The table row (LinearEntry or MatrixBlock) that the mode's current symbology names, and its
// bytes in the sheet's table; both null without a state block or for an id that names none.
template <typename Row>
struct CurrentRow {
  const Row* symbology = nullptr;
  BYTE* bytes = nullptr;
};
template <typename Row>
CurrentRow<Row> CurrentRowOf(const BarcodePage& page, DWORD mode, const Row* (*rowOf)(WORD id)) {
  CurrentRow<Row> current;
  if (page.records.block == nullptr) return current;
  current.symbology = rowOf(SymbologyAt(page.hDlg, CurrentIndex(page, mode)));
  if (current.symbology != nullptr)
    current.bytes = ModeTable(page, mode) + current.symbology->offset;
  return current;
}
// Fills the lists of the automatic mode, rotation and datum point and the labels of the first
// four rows; with a block (an entry that the list's id names), selects its values.
void FillCommonRows(const BarcodePage& page, const BYTE* block, const BlockField& fusspunkt);
// Enables or disables what the automatic mode decides: the rows from the rotation down.
void EnableManualRows(HWND hDlg, DWORD mode, bool enable);
// Disables every control of the TrueType modes (a user without document rights).
void BarcodeDisableEnableAll(HWND hDlg);
// In place of the mode's controls: the note that no barcode face is installed.
void ShowNoFacesNote(const BarcodePage& page, DWORD mode);
// Fills the list with the texts of the runs (base runs without the language offset), each with
// its position as item data.
void FillRunList(const BarcodePage& page, int listId, const TextRun* runs, size_t count);
// Shows the mode's controls and, unless refilling, rebuilds the symbology list from the installed
// faces and selects the mode's current position; false, with the note shown, without a face.
bool ShowSymbologyList(const BarcodePage& page, DWORD mode, bool refill);
// Enables the rows that the block's automatic mode leaves to the user (all without a block), then
// greys everything for a user without document rights.
void ApplyEnableRules(const BarcodePage& page, DWORD mode, const BYTE* block);
// The position chosen in a list of the mode for its field, or -1 when there is nothing to store:
// no state block, no selection, or the symbology list, whose choice switches the symbology.
INT ChoiceToStore(const BarcodePage& page, DWORD mode, int comboId);
// Another symbology chosen: the block left keeps what was typed into it, within its limits, and
// the mode is refilled for the new one.
void SwitchSymbology(const BarcodePage& page, DWORD mode, INT position);
// Reads the mode's shown edits back into the current block.
void ReadTrueTypeMode(const BarcodePage& page, DWORD mode);
// Refills the shown mode after a list choice, with its symbology list kept.
void RefillMode(const BarcodePage& page, DWORD mode);
// Stores a list choice into the field; TRUE when the value changed.
BOOL StoreChoice(BYTE* block, const BlockField& field, INT value);
// Reads a number of the mode's edit against the field's stored number as GetIntegerLevel does
// (with noClamp as typed). An emptied edit reads as the minimum and, where that differs from the
// stored number, marks the page changed, which GetIntegerLevel leaves undone.
INT ReadModeEdit(const BarcodePage& page, int editId, INT stored, const FieldLimits& limits,
                 bool noClamp);
