// The job block: everything one print job of the rendering plug-in works on, hung off the PDEV as
// pOp from the start of the job to its end. Each part is taken zero-filled from the process heap
// and remembered with the heap it came from.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"
#include "printer_output/images/kept_blocks.h"
#include "renderer/state/job_log.h"
#include "renderer/state/oem_pdev.h"
#include "settings/models/barcode_tables.h"
#include "settings/records/printer_param.h"

struct PRN_OBJECT;  // a printer object of the page's object list

// Entries of the page's object tables (image parts, object texts, command list).
inline constexpr size_t kPageObjectEntries = 150;
// Object texts szAMSatzText has room for, and the characters of each.
inline constexpr size_t kObjectTextRoom = 260;
inline constexpr size_t kObjectTextChars = 150;

// The character buffer of the text path and where the pending texts and the command list lie in it.
inline constexpr size_t kZeichenBufferSize = 11000;
inline constexpr size_t kCommandsOffset = 0;            // 4000 bytes
inline constexpr size_t kKommandoZeichenOffset = 4000;  // 1000 bytes each for command, vector and
inline constexpr size_t kVektorZeichenOffset = 5000;    // device-font text
inline constexpr size_t kBitmapZeichenOffset = 6000;
inline constexpr size_t kBarcodeZeichenOffset = 7000;  // 4000 bytes to the end
inline constexpr size_t kCommandsSize = 4000;
inline constexpr size_t kBarcodeZeichenSize = 4000;
static_assert(kBarcodeZeichenOffset + kBarcodeZeichenSize == kZeichenBufferSize);

// The three palettes of pRGBBuffer (grey; 250 grey plus colours; 6 colours), 256 entries each.
inline constexpr size_t kPaletteEntries = 256;
inline constexpr size_t kRgbPalettes = 3;
// The line buffer of the raster-line path.
inline constexpr size_t kGraphBufSize = 768;

// The job's barcode tables.
struct JobBarcodeTables {
  BARCODES_1D barcodes1D;
  BARCODES_2D barcodes2D;
};
static_assert(offsetof(JobBarcodeTables, barcodes2D) == sizeof(BARCODES_1D));

// Names and files of the job.
struct TREIBER_PFAD_DATEI {
  WCHAR szPrinterName[128];  // the printer's name cut to 127 characters, for texts and file names
  WCHAR wcPrnFileName[MAX_PATH];     // base name of the job's copy, log, trace and image files
  WCHAR wcGPD_DateiKomplett[128];    // full path of the printer's GPD file
  WCHAR wcGPD_OhneDateiendung[128];  // the same, cut at the first ".GPD"
  WCHAR wcGPD_NurName[20];           // GPD file name without folder and extension: the model key
  WCHAR wcGPD_NurDateiMitEndung[20];
  WCHAR wcGPD_NurPfad[128];  // folder of the GPD file, without the closing backslash
  WCHAR wcDocumentName[MAX_PATH];
  DWORD dwTotalPages;
  HANDLE hPrnFile;   // print-data copy (black part of a split job); null or
  HANDLE hPrnFile2;  // INVALID_HANDLE_VALUE when not open; colour part
  CLogFile LogFile;
  char szPluginVersion[50];
  WCHAR szHLMRegKey[MAX_PATH];  // the printer's data key under HKEY_LOCAL_MACHINE
  WCHAR szRegKey[MAX_PATH];     // the per-user copy's key
  DWORD bPrnFileNew;      // the copy's name is not the job's own (a card job without base name):
                          // the copy is created only where no file has that name
  DWORD bPrnFileCreated;  // the job created its copy (hPrnFile); END_JOB sends to the card and
                          // deletes only such a copy
  WCHAR szFullPrinterName[MAX_PATH];  // the printer's whole name, under which its stored values
                                      // are kept and looked up
};

// The job's settings.
struct TREIBERSTRUKTUREN {
  DWORD dwDeviceOptionFlags;
  PRN_INTERFACE Interface;
  SUPP_FEATURES SuppFeatures;
  DWORD bUnicodeFonts;
  DWORD bUseInternalTTF;
  DWORD dwScanner_Mode;
  DWORD dwScanCounter;
  DWORD dwSentParamGroups;  // device-parameter groups sent in this job
};

// Print state of the job and the page.
struct DRUCKDATEN {
  DWORD dwPage;
  DWORD dwPages;
  DWORD dwCopies;
  DWORD dwFields;
  DWORD dwColorFields;
  DWORD dwLabelLength;  // in dots
  DWORD dwLabelWidth;
  INT nLeftMargin;
  INT nRightMargin;
  INT nCursorOriginX;
  DWORD bCompress;  // compressed transmission
  DWORD bMultiPage;
  DWORD dwDocFeatures;
  DWORD bLandscape_CC;
  DWORD dwWinkel_CC;
  DWORD dwRotation_CC;
  WORD wVectorFontMin;
  WORD wVectorFontMax;
  char cSoh;  // framing characters of every record
  char cEtb;
  char szJobName[9];
  WCHAR wcKurzName[9];
  WCHAR wcMemCardName[MAX_PATH];
  WCHAR wcPfadName[MAX_PATH];
  DWORD bMemCardLongName;
  DWORD bCorrectXPos;
  DWORD bEndCut;
  DWORD dwSendParam;
  DWORD bMemCard;  // the job goes to the memory card: only the copy is written
  DWORD bKeepPrnFile;
  PRN_OBJECT* pObjectList;
  INT iBitmapOffset;
  INT iBitmapOffsetLinks;
  DWORD dwLine;
  DWORD dwCursorX;
};

// The page orientations of DOCDATEN's sPaperOrientation, as the public DEVMODE has them.
inline constexpr SHORT kPortrait = 1;
inline constexpr SHORT kLandscape = 2;

// State of the document's text.
struct DOCDATEN {
  SHORT dmPaperWidth;
  SHORT dmPaperLength;
  SHORT sPaperOrientation;  // kPortrait or kLandscape
  DWORD bRotateCommand;
  DWORD dwEndCut;
  DWORD dwRotate;
  DWORD dwFusspunkt;
  DWORD dwInvers;
  DWORD dwNo_FBC;
  DWORD dwDirectWO_AM_BM;
  DWORD dwFontTest;
  // Document labels: text between the heading markers "<h1>" and "</h1>" prints in the heading
  // font. The switch belongs to the job, so a job that ends inside a heading leaves the next alone.
  DWORD bH1Mode;
};

// Image parts of the page and the texts of its objects.
struct BILDANTEILE {
  DWORD dwAMSatzBildteile;
  DWORD wLastBarcodeId;
  LONG lGlyphPosY_Old;
  LONG lGlyphPosX_Old;
  DWORD iAMSatzImBildteilNr[kPageObjectEntries];
  WCHAR szAMSatzText[kObjectTextRoom][kObjectTextChars];
  DWORD bMerged[kPageObjectEntries];
  DWORD iAnzahlAMSaetze;
  LONG iBildTeilePosY[kPageObjectEntries];
  LONG iBildTeilePosX[kPageObjectEntries];
  LONG lAMSatzTextYPos[kPageObjectEntries];
  LONG lAMSatzTextYPosKorr[kPageObjectEntries];
  LONG lAMSatzTextXPos[kPageObjectEntries];
  LONG lAMSatzTextXPosKorr[kPageObjectEntries];
  LONG lAMSatzTextFontID[kPageObjectEntries];
  WORD wBildTeile;
};

// The description of a pending text's object.
struct DESCRIPTION {
  WORD wFontKind;  // 1 vector font, 2 device font, 3 barcode font
  WORD wId;
  DWORD dwRotation;  // quarter turns counter-clockwise
  DWORD dwObjFlags;
  SIZEL FontType;
  WORD wDistance;
  WCHAR szFaceName[32];
  WORD wThick;
  WORD wThin;
  WORD wHeight;
  WORD wBaseline;
  WORD wCheckDigit;
  WORD wHumanReadable;
};

// Pending texts of the text path and the page's command list; the texts lie in pZeichenBuffer.
struct KVBB_BUFFER {
  char* szCommands;
  DWORD nCmdSize;
  DWORD nCommands;
  POINTL ptlCommandPos[kPageObjectEntries];
  DWORD dwCurrentFont;
  WORD wCommandColor[kPageObjectEntries];  // colour number of each entry, 0 for none
  char* szKommandoZeichen;
  POINTL ptlKommandoPos;
  DWORD dwKommandoSize;
  char* szVektorZeichen;
  POINTL ptlVektorPos;
  DWORD dwVektorSize;
  DWORD iVektorIndex;
  DESCRIPTION VektorDescription;
  char* szBitmapZeichen;
  POINTL ptlBitmapPos;
  DWORD dwBitmapSize;
  WORD wBitmapId;
  DESCRIPTION BitmapDescription;
  char* szBarcodeZeichen;
  POINTL ptlBarcodePos;
  DWORD dwBarcodeSize;
  DWORD iBarcodeIndex;
  DESCRIPTION BarcodeDescription;
};

// The page image.
struct BILDVERARBEITUNG {
  ULONG ulTextColor;
  ULONG ulPrevTextColor;
  SHORT dmColor;    // 1 monochrome, 2 colour
  BYTE* pBufStart;  // the page image, taken from hBufferHeap
  DWORD dwBufSize;
  DWORD dwBufOffset;
  BITMAPFILEHEADER bmFileHeader;
  BITMAPINFOHEADER bmInfoHeader;
  RGBQUAD* prgbq;  // the three palettes of pRGBBuffer
  RGBQUAD* prgbq250Grey;
  RGBQUAD* prgbq6Colors;
  DWORD bHeadersFilled;
  DWORD bPaletteUsed;
  DWORD bFarbdrucker;
  DWORD dwFarbpixel;
  KEPT_BLOCKS keptBlocks;  // the page-sized blocks of the job's pages, freed with the job
};

// The job block: each part and the heap it was taken from.
struct OEM_OP {
  JobBarcodeTables* pPrivDevmode;
  HANDLE hPrivDevmodeHeap;
  TREIBER_PFAD_DATEI* pTreiberPfadDatei;
  HANDLE hTreiberPfadDateiHeap;
  TREIBERSTRUKTUREN* pTreiberstrukturen;
  HANDLE hTreiberstrukturenHeap;
  DRUCKDATEN* pDruckDaten;
  HANDLE hDruckDatenHeap;
  DOCDATEN* pDocDaten;
  HANDLE hDocDatenHeap;
  BILDANTEILE* pBildanteile;
  HANDLE hBildanteileHeap;
  KVBB_BUFFER* pKVBBBuffer;
  HANDLE hKVBBBufferHeap;
  BILDVERARBEITUNG* pBildverarbeitung;
  HANDLE hBildverarbeitungHeap;
  char* pZeichenBuffer;  // kZeichenBufferSize bytes
  HANDLE hZeichenBufferHeap;
  RGBQUAD* pRGBBuffer;  // kRgbPalettes palettes of kPaletteEntries
  HANDLE hRGBBufferHeap;
  BYTE* pGraphBuf;  // kGraphBufSize bytes; only while the quality path is off
  HANDLE hGraphBufHeap;
  HANDLE hBufferHeap;     // the heap of the page image
  HRESULT hrFailedWrite;  // the job's first failed write, S_OK while none failed: from there on its
                          // bytes are incomplete, and every job step reports it
};

// Zero-filled heap memory is a valid job block.
static_assert(std::is_trivial_v<OEM_OP> && std::is_trivial_v<TREIBER_PFAD_DATEI> &&
              std::is_trivial_v<TREIBERSTRUKTUREN> && std::is_trivial_v<DRUCKDATEN> &&
              std::is_trivial_v<DOCDATEN> && std::is_trivial_v<BILDANTEILE> &&
              std::is_trivial_v<KVBB_BUFFER> && std::is_trivial_v<BILDVERARBEITUNG> &&
              std::is_trivial_v<JobBarcodeTables>);

// The parts of the job block that are taken one by one.
enum class JobBlockPart {
  PrivDevmode,
  TreiberPfadDatei,
  Treiberstrukturen,
  DruckDaten,
  DocDaten,
  Bildanteile,
  KVBBBuffer,
  Bildverarbeitung,
  ZeichenBuffer,
  RGBBuffer,
  GraphBuf,
};

// Takes a zero-filled OEM_OP from the process heap into the PDEV's pOp and hOpHeap, which must be
// empty. E_FAIL, with an error trace line, when it cannot be had.
[[nodiscard]] HRESULT AllocateOemOp(POEMPDEV pOemPDev);

// Takes one part, zero-filled, from the process heap into its pointer and heap handle; the part
// must not be there yet. The character buffer is carved into the pending texts of an existing
// KVBB_BUFFER, the RGB buffer into the palettes of an existing BILDVERARBEITUNG. E_FAIL, with an
// error trace line naming the part, when it cannot be had.
[[nodiscard]] HRESULT AllocateJobBlockPart(OEM_OP& op, JobBlockPart part);

// Frees the job block in its fixed order, each part to its heap with pointer and heap cleared:
// pTreiberstrukturen (closing the job trace first when it was kept), pDruckDaten, pDocDaten,
// pBildanteile, pKVBBBuffer, pGraphBuf, the page image, pBildverarbeitung, pRGBBuffer,
// pZeichenBuffer, pTreiberPfadDatei, pPrivDevmode, and last OEM_OP (pOp and hOpHeap become null).
// A missing part writes an error trace line naming it; pGraphBuf is missing only off the quality
// path. Files of the job must be closed before.
void ReleaseJobBlock(POEMPDEV pOemPDev);

// Drops the command-font attributes (rotation, base point, inverse) that wait for the next object:
// they belong to the command list that set them and never outlive the page.
void ResetCommandAttributes(DOCDATEN& doc);

// Empties the page's command list (nCmdSize and nCommands to 0, every entry's colour to 0) and
// drops the command-font attributes with it.
void EmptyCommandList(OEM_OP& op);

// The job block of a device object, or null.
OEM_OP* JobBlockOf(PDEVOBJ pdevobj);
