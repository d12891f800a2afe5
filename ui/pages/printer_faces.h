// Printer font faces known to the pages: TrueType faces that stand for the printer's own fonts,
// its barcode symbologies and its command font. The barcode, font and service pages offer only
// what is installed; the tests here find out what that is:
// - the command-font test (the face "XJPL Command LP"), which decides whether the pages show their
//   printer-barcode mode, command shortcuts and automatic import;
// - the symbology lists of the barcode page, each entry's item data its symbology id;
// - the vector-font test of the font page.
#pragma once

#include <cstddef>

#include "platform.h"

// A printer text face: its face name, its font file (carried, not used by the pages) and its
// printer font number.
struct TextFontEntry {
  LPCWSTR pszFaceName;
  LPCWSTR pszFileName;
  ULONGLONG ullFontNumber;
};
inline constexpr size_t kTextFontCount = 12;
// The printer text faces in the order the tests try them. Rows 6 and 7, the command font and the
// RFID face, carry numbers of their own that the pages never use (only 1 to 19 count).
extern const TextFontEntry TextFontTable[kTextFontCount];

// A barcode symbology of the page's lists. 1D: name is the symbology name, whose face is "XJ " +
// name or, in the older form, name + " LP"; 2D: name is the face name. The list shows the text
// textId (German id); the entry's item data is id, the printer font number of the symbology's face
// (the 3:1 and 5:2 variants of a ratio code: number * 10 + 1 and + 2). xmlName names the
// symbology's block of the settings XML, null for the PZN8 entries, which have none.
struct BarcodeSymbology {
  LPCWSTR name;
  UINT textId;
  WORD id;
  LPCWSTR xmlName;
};
inline constexpr size_t kBarcode1DCount = 32;
inline constexpr size_t kBarcode2DCount = 11;
// In the order the page tries them; several names lead to the same text and id.
extern const BarcodeSymbology Barcode1DTable[kBarcode1DCount];
extern const BarcodeSymbology Barcode2DTable[kBarcode2DCount];

// ---------------------------------------------------------------------------
// The command font

// Enumeration callback of the command-font test: stops (answers 0) at a font whose full name
// contains "XJPL". The barcode page knows it as EnumFontFamProcXJPL, the font page as
// EnumFontFamProcXJPL1.
int CALLBACK EnumFontFamProcXJPL(const LOGFONTW* lpelf, const TEXTMETRICW* lpntm, DWORD fontType,
                                 LPARAM lParam);
inline constexpr FONTENUMPROCW EnumFontFamProcXJPL1 = EnumFontFamProcXJPL;

// The command-font test at WM_INITDIALOG: enumerates the families of TextFontTable in order on a
// device context of the page and sets *pbXJPLgefunden (DOCUMENT_UI's flag) to 1 when one of them
// has a font named with "XJPL"; otherwise leaves it as it is.
void TestCommandFont(HWND hDlg, DWORD* pbXJPLgefunden);

// ---------------------------------------------------------------------------
// The symbology lists (sorted combo boxes)

// Enumeration callbacks of the symbology tests: record that a face was found and go on.
int CALLBACK EnumBarcode1D_TTFFontFamProc(const LOGFONTW* lpelf, const TEXTMETRICW* lpntm,
                                          DWORD fontType, LPARAM lParam);
int CALLBACK EnumBarcode2D_TTFFontFamProc(const LOGFONTW* lpelf, const TEXTMETRICW* lpntm,
                                          DWORD fontType, LPARAM lParam);

// Adds the text textId of hModule (no language offset) to the list when the face "XJ " +
// pszName, or else pszName + " LP", is installed. TRUE when it was added; FALSE also when a name
// buffer could not be had.
BOOL Add1DBarcodeName(HWND hDlg, HWND hList, LPCWSTR pszName, UINT textId, HMODULE hModule);
// Adds the text textId (the caller has added the language offset) when the face pszFace is
// installed; only that form of the name counts. TRUE when it was added.
BOOL Add2DBarcodeName(HWND hDlg, HWND hList, LPCWSTR pszFace, UINT textId, HMODULE hModule);

// Whether a 1D (2D) face was found since the last fill of a list began.
BOOL Any1DBarcodeFaceFound();
BOOL Any2DBarcodeFaceFound();

// Empties the list, adds the installed 1D symbologies (texts of param's module without language
// offset), then gives each id, once, to the first entry that begins with its text (an id whose
// text is not listed is skipped). TRUE when a face was found.
BOOL Fill1DBarcodeList(HWND hDlg, HWND hList, const OEMCUIPPARAM* param);
// The same for the 2D symbologies with the texts of the language offset; GS1 Datamatrix and Aztec
// only while docFeatures lacks DOC_FEATURE_NO_GS1DM_AZTEC.
BOOL Fill2DBarcodeList(HWND hDlg, HWND hList, DWORD languageOffset, DWORD docFeatures,
                       const OEMCUIPPARAM* param);

// ---------------------------------------------------------------------------
// The vector fonts

// Enumeration callback of the vector-font test: marks row lParam of TextFontTable as installed.
int CALLBACK EnumFontFamProc(const LOGFONTW* lpelf, const TEXTMETRICW* lpntm, DWORD fontType,
                             LPARAM lParam);

// Counts a vector font when a row with printer font number `number` was found installed; 1 then,
// else 0. textId names the font in the trace.
INT AddVectorName(WORD number, UINT textId);

// The vector-font test of the font page, run while no vector font has been counted in this
// process: marks the installed rows of TextFontTable and counts the first of the vector fonts 1,
// 3, 5, 7, 9, 11, 13, 17, 19 up to the printer's "VectorFontMax" that is installed (none when the
// printer has no such value). Answers the count, which stays for the life of the process; while it
// is 0 the font page disables its vector-font choices.
INT TestVectorFonts(HWND hDlg, HANDLE hPrinter);

// Forgets the vector-font count and its table, so that each test starts as a new process.
void ResetVectorFontsForTesting();
