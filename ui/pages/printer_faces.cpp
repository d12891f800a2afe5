// Printer font faces known to the pages: the face tables, the command-font test, the symbology
// lists of the barcode page and the vector-font test of the font page.
#include "ui/pages/printer_faces.h"

#include <iterator>

#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/stored/spooler_queries.h"
#include "settings/xml/vector_fonts.h"
#include "ui/resource_ids.h"

const TextFontEntry TextFontTable[kTextFontCount] = {
    {TEXT("Swiss 721 Bold LP"), TEXT("TT0005M_.TTF"), 1},
    {TEXT("Zevor 721 AR"), TEXT("TT0003M_.TTF"), 3},
    {TEXT("Swiss 721 Light LP"), TEXT("TT0001M_.TTF"), 5},
    {TEXT("Zevovovavov OR"), TEXT("TT0031M_.TTF"), 7},
    {TEXT("Brush Script LP"), TEXT("TT0199M_.TTF"), 9},
    {TEXT("Monospace LP"), TEXT("TT0596C_.TTF"), 11},
    {TEXT("XJPL Command LP"), TEXT("XJCMDLP.TTF"), 24},
    {TEXT("XJ RFID"), TEXT("xj_rfid.ttf"), 23},
    {TEXT("Triumvirate Compressed"), TEXT("triumvirate-compressed.TTF"), 13},
    {TEXT("Monospace 821"), TEXT("mono821.TTF"), 11},
    {TEXT("OCR A Extended"), TEXT("OCRAEXT.TTF"), 17},
    {TEXT("OCR-B"), TEXT("ocr_b.TTF"), 19},
};

const BarcodeSymbology Barcode1DTable[kBarcode1DCount] = {
    {TEXT("Code 39 2:1"), IDS_BARCODE_CODE39_21, 30, TEXT("Code39_21")},
    {TEXT("Code 39 3:1"), IDS_BARCODE_CODE39_31, 301, TEXT("Code39_31")},
    {TEXT("Code 39 5:2"), IDS_BARCODE_CODE39_52, 302, TEXT("Code39_52")},
    {TEXT("Code 2/5 interleaved 2:1"), IDS_BARCODE_CODE25I_21, 31, TEXT("Code25I_21")},
    {TEXT("Code 2/5 interleaved 3:1"), IDS_BARCODE_CODE25I_31, 311, TEXT("Code25I_31")},
    {TEXT("Code 2/5 interleaved 5:2"), IDS_BARCODE_CODE25I_52, 312, TEXT("Code25I_52")},
    {TEXT("EAN 8"), IDS_BARCODE_EAN8, 32, TEXT("EAN8")},
    {TEXT("EAN 13"), IDS_BARCODE_EAN13, 33, TEXT("EAN13")},
    {TEXT("UPC A"), IDS_BARCODE_UPCA, 34, TEXT("UPCA")},
    {TEXT("UPC E"), IDS_BARCODE_UPCE, 35, TEXT("UPCE")},
    {TEXT("CODABAR"), IDS_BARCODE_CODABAR, 36, TEXT("Codabar")},
    {TEXT("Code 128"), IDS_BARCODE_CODE128, 37, TEXT("Code128")},
    {TEXT("EAN ADD ON"), IDS_BARCODE_EAN_ADDON, 38, TEXT("EAN_ADDON")},
    {TEXT("GS1 128"), IDS_BARCODE_GS1_128, 39, TEXT("EAN128")},
    {TEXT("Code 93"), IDS_BARCODE_CODE93, 40, TEXT("Code93")},
    {TEXT("PZN-Code 2:1"), IDS_BARCODE_PZN7_21, 41, TEXT("PZN_21")},
    {TEXT("PZN-Code 3:1"), IDS_BARCODE_PZN7_31, 411, TEXT("PZN_31")},
    {TEXT("PZN-Code 5:2"), IDS_BARCODE_PZN7_52, 412, TEXT("PZN_52")},
    {TEXT("PZN7 Code 2:1"), IDS_BARCODE_PZN7_21, 41, TEXT("PZN_21")},
    {TEXT("PZN7 Code 3:1"), IDS_BARCODE_PZN7_31, 411, TEXT("PZN_31")},
    {TEXT("PZN7 Code 5:2"), IDS_BARCODE_PZN7_52, 412, TEXT("PZN_52")},
    {TEXT("PZN8 Code 2:1"), IDS_BARCODE_PZN8_21, 60, nullptr},
    {TEXT("PZN8 Code 3:1"), IDS_BARCODE_PZN8_31, 601, nullptr},
    {TEXT("PZN8 Code 5:2"), IDS_BARCODE_PZN8_52, 602, nullptr},
    {TEXT("Code 39 extended 2:1"), IDS_BARCODE_CODE39EX_21, 46, TEXT("Code39_21Ex")},
    {TEXT("Code 39 extended 3:1"), IDS_BARCODE_CODE39EX_31, 461, TEXT("Code39_31Ex")},
    {TEXT("Code 39 extended 5:2"), IDS_BARCODE_CODE39EX_52, 462, TEXT("Code39_52Ex")},
    {TEXT("Code 128 A"), IDS_BARCODE_CODE128A, 47, TEXT("Code128A")},
    {TEXT("Code 128 B"), IDS_BARCODE_CODE128B, 48, TEXT("Code128B")},
    {TEXT("Identcode"), IDS_BARCODE_IDENTCODE, 44, TEXT("Identcode")},
    {TEXT("Leitcode"), IDS_BARCODE_LEITCODE, 43, TEXT("Leitcode")},
    {TEXT("Pharmacode"), IDS_BARCODE_PHARMACODE, 49, TEXT("Pharmacode")},
};

const BarcodeSymbology Barcode2DTable[kBarcode2DCount] = {
    {TEXT("XJ ITF 2:1"), IDS_BARCODE_ITF21, 56, TEXT("ITF21")},
    {TEXT("XJ ITF 3:1"), IDS_BARCODE_ITF31, 58, TEXT("ITF31")},
    {TEXT("XJ ITF 5:2"), IDS_BARCODE_ITF52, 55, TEXT("ITF52")},
    {TEXT("XJ PDF417"), IDS_BARCODE_PDF417, 50, TEXT("PDF417")},
    {TEXT("XJ Maxicode"), IDS_BARCODE_MAXICODE, 51, TEXT("Maxicode")},
    {TEXT("XJ DataMatrix"), IDS_BARCODE_DATAMATRIX, 52, TEXT("DataMatrix")},
    {TEXT("XJ Codablock F"), IDS_BARCODE_CODABLOCK_F, 53, TEXT("CodablockF")},
    {TEXT("XJ QR Code"), IDS_BARCODE_QR_CODE, 57, TEXT("QRCode")},
    {TEXT("XJ GS1 Databar"), IDS_BARCODE_GS1_DATABAR, 54, TEXT("GS1_Databar")},
    {TEXT("XJ GS1 Datamatrix"), IDS_BARCODE_GS1_DATAMATRIX, 59, TEXT("GS1_DataMatrix")},
    {TEXT("XJ Aztec"), IDS_BARCODE_AZTEC, 61, TEXT("Aztec")},
};

namespace {

// The last two rows of the 2D table, offered only without DOC_FEATURE_NO_GS1DM_AZTEC.
constexpr size_t kGs1DataMatrixRow = 9;

// Module flags of the symbology tests: a face of the current name was found, and any 1D (2D) face
// since the fill of the list began.
BOOL g_bFaceFound = FALSE;
BOOL g_bAny1DFaceFound = FALSE;
BOOL g_bAny2DFaceFound = FALSE;

// The vector-font test's table: each row of TextFontTable with its printer font number and
// whether it was found installed; and the count of vector fonts found in this process.
struct VectorFontRow {
  WORD wNumber;
  BOOL bFound;
};
VectorFontRow g_VectorFonts[kTextFontCount] = {};
INT g_iVectorFonts = 0;

// The vector fonts the font page offers, with the texts that name them in the trace.
struct VectorFontName {
  WORD wNumber;
  UINT textId;
};
constexpr VectorFontName kVectorFontNames[] = {
    {1, 12431},  {3, 12433},  {5, 12435},  {7, 12437},  {9, 12439},
    {11, 12441}, {13, 12558}, {17, 12559}, {19, 12560},
};

const ENUMLOGFONTW* EnumRecord(const LOGFONTW* lpelf) {
  return reinterpret_cast<const ENUMLOGFONTW*>(lpelf);
}

// Enumerates the family on a device context of the page; the callback's last answer.
int EnumerateFamily(HWND hDlg, LPCWSTR face, FONTENUMPROCW proc, LPARAM lParam) {
  const HDC hdc = GetDC(hDlg);
  const int result = EnumFontFamiliesW(hdc, face, proc, lParam);
  ReleaseDC(hDlg, hdc);
  return result;
}

// Enumerates the face formed from the name with the prefix and the suffix, in a buffer of
// 2 * length + 6 characters; false when the buffer cannot be had.
bool EnumerateFormedFace(HWND hDlg, LPCWSTR prefix, LPCWSTR name, LPCWSTR suffix) {
  const size_t chars = 2 * lstrlenW(name) + 6;
  const xjset::HeapPtr<WCHAR> face = xjset::AllocZeroed<WCHAR>(chars * sizeof(WCHAR));
  if (face == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UI", "printer_faces.cpp", "Add1DBarcodeName() kein Speicher \r\n"));
    return false;
  }
  StringCchCopyW(face.get(), chars, prefix);
  StringCchCatW(face.get(), chars, name);
  StringCchCatW(face.get(), chars, suffix);
  EnumerateFamily(hDlg, face.get(), EnumBarcode1D_TTFFontFamProc, 0);
  return true;
}

void AddListText(HWND hList, HMODULE hModule, UINT textId) {
  SendMessageW(hList, CB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(GetResourceString(hModule, textId)));
}

// Gives each id of the table, once, to the first entry that begins with its text.
template <size_t N>
void AttachIds(HWND hList, const BarcodeSymbology (&table)[N], DWORD languageOffset,
               const OEMCUIPPARAM* param) {
  for (size_t i = 0; i < N; ++i) {
    bool attached = false;
    for (size_t j = 0; j < i; ++j) attached = attached || table[j].id == table[i].id;
    if (!attached)
      SetComboItemDataByString(hList, languageOffset + table[i].textId, table[i].id, param);
  }
}

}  // namespace

int CALLBACK EnumFontFamProcXJPL(const LOGFONTW* lpelf, const TEXTMETRICW*, DWORD, LPARAM) {
  return StrStrW(EnumRecord(lpelf)->elfFullName, TEXT("XJPL")) != nullptr ? 0 : 1;
}

void TestCommandFont(HWND hDlg, DWORD* pbXJPLgefunden) {
  for (const TextFontEntry& row : TextFontTable) {
    if (EnumerateFamily(hDlg, row.pszFaceName, EnumFontFamProcXJPL, 0) == 0) {
      *pbXJPLgefunden = 1;
      return;
    }
  }
}

int CALLBACK EnumBarcode1D_TTFFontFamProc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) {
  g_bFaceFound = TRUE;
  g_bAny1DFaceFound = TRUE;
  return 1;
}

int CALLBACK EnumBarcode2D_TTFFontFamProc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) {
  g_bFaceFound = TRUE;
  g_bAny2DFaceFound = TRUE;
  return 1;
}

BOOL Add1DBarcodeName(HWND hDlg, HWND hList, LPCWSTR pszName, UINT textId, HMODULE hModule) {
  g_bFaceFound = FALSE;
  if (!EnumerateFormedFace(hDlg, TEXT("XJ "), pszName, TEXT(""))) return FALSE;
  if (!g_bFaceFound && !EnumerateFormedFace(hDlg, TEXT(""), pszName, TEXT(" LP"))) return FALSE;
  if (g_bFaceFound) AddListText(hList, hModule, textId);
  return g_bFaceFound;
}

BOOL Add2DBarcodeName(HWND hDlg, HWND hList, LPCWSTR pszFace, UINT textId, HMODULE hModule) {
  g_bFaceFound = FALSE;
  EnumerateFamily(hDlg, pszFace, EnumBarcode2D_TTFFontFamProc, 0);
  if (g_bFaceFound) AddListText(hList, hModule, textId);
  return g_bFaceFound;
}

BOOL Any1DBarcodeFaceFound() { return g_bAny1DFaceFound; }
BOOL Any2DBarcodeFaceFound() { return g_bAny2DFaceFound; }

BOOL Fill1DBarcodeList(HWND hDlg, HWND hList, const OEMCUIPPARAM* param) {
  const HMODULE module = param != nullptr ? static_cast<HMODULE>(param->hModule) : nullptr;
  SendMessageW(hList, CB_RESETCONTENT, 0, 0);
  g_bAny1DFaceFound = FALSE;
  for (const BarcodeSymbology& row : Barcode1DTable)
    Add1DBarcodeName(hDlg, hList, row.name, row.textId, module);
  if (g_bAny1DFaceFound) AttachIds(hList, Barcode1DTable, 0, param);
  return g_bAny1DFaceFound;
}

BOOL Fill2DBarcodeList(HWND hDlg, HWND hList, DWORD languageOffset, DWORD docFeatures,
                       const OEMCUIPPARAM* param) {
  const HMODULE module = param != nullptr ? static_cast<HMODULE>(param->hModule) : nullptr;
  const size_t rows =
      (docFeatures & DOC_FEATURE_NO_GS1DM_AZTEC) != 0 ? kGs1DataMatrixRow : kBarcode2DCount;
  SendMessageW(hList, CB_RESETCONTENT, 0, 0);
  g_bAny2DFaceFound = FALSE;
  for (size_t i = 0; i < rows; ++i) {
    const BarcodeSymbology& row = Barcode2DTable[i];
    Add2DBarcodeName(hDlg, hList, row.name, languageOffset + row.textId, module);
  }
  if (g_bAny2DFaceFound) AttachIds(hList, Barcode2DTable, languageOffset, param);
  return g_bAny2DFaceFound;
}

int CALLBACK EnumFontFamProc(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  g_VectorFonts[lParam].bFound = TRUE;
  return 1;
}

INT AddVectorName(WORD number, UINT textId) {
  for (const VectorFontRow& row : g_VectorFonts) {
    if (row.wNumber == number && row.bFound) {
      ++g_iVectorFonts;
      DebugPrintW(XJ_TRACE_LINE("UI", "printer_faces.cpp",
                                "AddVectorName() Vektorfont %u (Text %u) installiert \r\n"),
                  number, textId);
      return 1;
    }
  }
  return 0;
}

INT TestVectorFonts(HWND hDlg, HANDLE hPrinter) {
  if (g_iVectorFonts > 0) return g_iVectorFonts;
  for (size_t i = 0; i < kTextFontCount; ++i) {
    g_VectorFonts[i] = {static_cast<WORD>(TextFontTable[i].ullFontNumber), FALSE};
    EnumerateFamily(hDlg, TextFontTable[i].pszFaceName, EnumFontFamProc, static_cast<LPARAM>(i));
  }
  WORD minFont = 0;
  WORD maxFont = 0;
  if (!GetVectorFontRange(hPrinter, &minFont, &maxFont)) return g_iVectorFonts;
  for (WORD j = 0; j <= maxFont; ++j) {
    for (const VectorFontName& font : kVectorFontNames) {
      if (font.wNumber == j && AddVectorName(j, font.textId) != 0) return g_iVectorFonts;
    }
  }
  return g_iVectorFonts;
}

void ResetVectorFontsForTesting() {
  for (VectorFontRow& row : g_VectorFonts) row = {};
  g_iVectorFonts = 0;
}
