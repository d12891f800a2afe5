// What the files of the print-settings page share: the page's state, the sheet's records it edits,
// the four views' entry points and the helpers the views use alike.
#pragma once

#include "platform.h"
#include "printer_output/images/kept_blocks.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/document_records.h"
#include "ui/pages/page_controls.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

// The views of the page (dwAnzeigeMode).
inline constexpr DWORD kParameterView = 1;
inline constexpr DWORD kQualityView = 2;
inline constexpr DWORD kColourView = 3;
inline constexpr DWORD kJobView = 4;

// The right of the user that the page's values need: managing documents.
inline constexpr DWORD kPrintPageRight = 0x1;
// dwTransmitParameter with which the printer takes no parameters from the document.
inline constexpr DWORD kTransmitNoParameters = 2;

// The rows' controls by their framework numbers.
inline constexpr int kRowLabel1 = 6150;  // row n: 6149 + n
inline constexpr int kEdit1 = 6110;      // IDC_EDIT_OPTIONEN_n: 6109 + n (n 1 to 6)
inline constexpr int kUnit1 = 6190;      // row n's unit: 6189 + n (n 1 to 6)
inline constexpr int kList1 = 6220;      // IDC_COMBO_DATEN_n: 6219 + n
inline constexpr int kLimitBox = 6261;
inline constexpr int kLimitText = 6265;
inline constexpr int kCopiesCount = 10;

// The caption of the limit box in views 1 to 3 and in view 4.
inline constexpr const WCHAR* kLimitCaptionRange = u"Min.   -   Std.   -   Max.";
inline constexpr const WCHAR* kLimitCaptionMax = u"Max.";

// The state of one open print-settings page, attached to its dialog through the page framework.
struct PrintPageData {
  LPARAM pageParam = 0;      // the sheet's common-UI block
  WORD wEditfeld = 0;        // number n of the edit field last handled, 0 for none
  WORD wCombofeld = 0;       // number n of the list last changed, 0 for none
  DWORD dwPrintFeature = 0;  // the FEATURE_PRINT word of the printer's features
  RECT explanationArea{};    // where the explanation pictures of views 1 and 4 lie
  RECT previewBox{};         // left, top, right, bottom of the preview, in client pixels
  RECT previewFrame{};       // the preview box grown by one pixel on each side
  WORD previewWidth = 0;     // size of the last loaded preview picture
  WORD previewHeight = 0;
  COLORREF customColours[16]{};  // the colour chooser's custom colours
  LRESULT partnerEntries[2]{};   // entries of lists 6226 and 6227 last accepted (colour split)
  KEPT_BLOCKS previewBlocks{};   // the preview processing's blocks, kept from one load to the next
};

// The sheet's records as the page reaches them through its parameter.
using PrintRecords = DocumentRecords;
inline PrintRecords PrintRecordsOf(LPARAM pageParam) { return DocumentRecordsOf(pageParam); }

// The page's own state, or null before WM_INITDIALOG.
PrintPageData* PrintData(HWND hDlg);
// The language offset of the sheet (0 without a state block).
DWORD PrintLanguageOffset(const PrintRecords& records);
// The document features of the sheet (0 without a state block).
DWORD PrintDocFeatures(const PrintRecords& records);

// The start of a view builder: everything enabled, the other views' controls hidden, then the
// view's own shown (the views share controls), and the "Enable" switch hidden.
void ShowPrintView(HWND hDlg, DWORD view);

// Row moves, in 96-dpi pixels from the layout numbers of the sheet's block: the caption at
// (wTextX, iYOffset + r), the field at (wEditX, iYOffset + r - 3) fieldWidth wide, the unit (when
// unitId is not 0) at (wEinheitX, iYOffset + r).
inline constexpr int kMovedCaptionWidth = 130;
inline constexpr int kMovedRowHeight = 20;
inline constexpr int kMovedUnitWidth = 30;
inline constexpr int kMovedFieldAbove = 3;
void MovePrintRow(HWND hDlg, const DOCUMENT_UI& block, int captionId, int fieldId, int fieldWidth,
                  int unitId, int r);

// Enables (1) or disables (0) the row captions 6150-6158, the edits 6110-6115 and 6135, the lists
// 6220-6228, the unit texts 6190-6193 and 6195, the limit box and text and the buttons 6311 and
// 6312; leaves the lists 6234 and 6235, the edit 6120, the text 6201 and the copies alone.
void DruckenDisableEnableAll(HWND hDlg, BOOL bEnable);
// The end of every view builder and of every handler of a value: a user without the right to
// manage documents, where "DisableNothing" does not override, may look but not change. Disables
// what DruckenDisableEnableAll covers and the values it leaves to the views' rules too.
void ApplyPrintRights(HWND hDlg, const PrintRecords& records);
// Invalidates the explanation area (views 1 and 4) or the preview frame (views 2 and 3).
void RepaintExplanation(HWND hDlg);
void RepaintPreview(HWND hDlg);
// Frees the preview picture, so that the next paint loads it again; with resetFilter the next
// load shows it unprocessed.
void FreePreview(HWND hDlg, bool resetFilter);

// View 1, print parameters (parameter_view.cpp).
void ParameterAnzeigen(HWND hDlg, bool show);
void ParameterAktivieren(HWND hDlg, LPARAM pageParam);
// A control of view 1 sent notification code; true when the view handled it.
bool ParameterCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
// Reads the view's visible controls into the DEVMODE; with bSave also what is stored beside it.
void ParameterTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave);
// The explanation picture of view 1 (0 for none).
UINT ParameterPicture(const PrintRecords& records, WORD wEditfeld);

// View 2, print quality (quality_view.cpp).
void QualitaetAnzeigen(HWND hDlg, bool show);
void QualitaetAktivieren(HWND hDlg, LPARAM pageParam);
bool QualityCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
// WM_MOUSEWHEEL in view 2: delta and the cursor in screen coordinates; true when a field stepped.
bool QualityWheel(HWND hDlg, LPARAM pageParam, int delta, POINT screen);
void QualityTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave);

// View 3, colour print (colour_view.cpp).
void FarbDruckAnzeigen(HWND hDlg, bool show);
void FarbDruckAktivieren(HWND hDlg, LPARAM pageParam);
bool ColourCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
bool ColourWheel(HWND hDlg, LPARAM pageParam, int delta, POINT screen);
void ColourTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave);
// Paints the client rectangle of the swatch 6484 in colour on hdc, a DC of the swatch (a parent's
// DC would be covered by the swatch's own painting).
void FarbflaecheZeichnen(HDC hdc, HWND hDlg, COLORREF colour);
// Paints the swatch in colour through the swatch's own DC.
void PaintSwatch(HWND hDlg, COLORREF colour);
// The colour of ribbon wFarbband: the table's, the own colour for 6.
COLORREF RibbonColour(const XJ_DEVMODE& devmode);
// The table colour of a ribbon (wFarbband 0 to 7; black for the own colour 6 and beyond 7).
COLORREF RibbonTableColour(WORD ribbon);

// View 4, print job (job_view.cpp).
void DruckjobAnzeigen(HWND hDlg, bool show);
// Enables or disables the copies per page, the ten edits and their captions.
void EnableCopiesPerPage(HWND hDlg, bool enable);
void DruckjobAktivieren(HWND hDlg, LPARAM pageParam);
bool JobCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
void JobTakeOver(HWND hDlg, const PrintRecords& records, BOOL bSave);
// The explanation picture of view 4 (0 for none).
UINT JobPicture(HWND hDlg, WORD wCombofeld);
