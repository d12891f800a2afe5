// The user-interface plug-in's answer to the universal driver's DevMode requests for the driver's
// private DEVMODE, the conversion through the stored settings with its cache, the form lookups by
// size, and a trace dump of a public DEVMODE.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"

// The body of the plug-in's DevMode method. OEMDM_SIZE answers 2216 in cbBufSize; OEMDM_DEFAULT
// writes the defaults of the printer's model into pOEMDMOut; OEMDM_CONVERT keeps the output's
// settings; OEMDM_MERGE takes the stored settings by the stored priority and sets the public
// paper, scale and colour fields. S_OK, or E_FAIL with the last error ERROR_INVALID_PARAMETER for
// a null block or unknown mode, ERROR_INSUFFICIENT_BUFFER (cbBufSize then 2216) when cbBufSize
// cannot hold 2216 bytes, and without a last error when a needed private part is missing.
HRESULT hrOEMDevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

// Rewrites the output's header; with a priority other than 0 and equal signatures the output
// first receives the printer's stored record (min(both dwSize, 2216) bytes), read once per printer
// handle and kept in the module's cache. FALSE (nothing written) for a null record.
BOOL ConvertOEMDevmode(HANDLE hPrinter, const XJ_DEVMODE* pOEMDMIn, XJ_DEVMODE* pOEMDMOut,
                       DWORD dwPriority);

// Empties the cache of ConvertOEMDevmode, so that its next conversion reads the stored record.
void EmptyConvertOEMDevmodeCache();

// Sets the record's dmPaperSize to the 1-based position of the first form of the printer's list
// whose width and length lie within 0.2 mm of the record's (TRUE; its name into formName, optional,
// 32 characters), else to 256 (FALSE). FALSE with nothing written for a length or width of 0 or a
// form list that reports no size.
BOOL GetFormIDfromSizes(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR formName);

// The position of the first form within 0.1 mm of length and width (0.1 mm); 256 when none fits or
// the list cannot be read; 0 for a length or width of 0.
WORD GetFormIDfromSizes2(HANDLE hPrinter, WORD length, WORD width, LPWSTR formName);

// Hands the dump of a public DEVMODE to sink line by line (each line ends in CR LF): a heading
// naming caller, the sizes and versions, then the paper, form and colour fields, each marked
// "valid" or "not used" by its bit of dmFields. Only dmSize bytes of the DEVMODE are read.
void DebugDevmodeLines(LPCWSTR caller, const DEVMODEW* devmode, DevmodeLineSink sink,
                       void* context);

// Where a plug-in's dump of a public DEVMODE differs: its heading (with "%s" for the caller), its
// line for a null pointer, and whether scale, copies, resolution, TrueType option and collate
// follow the colour.
struct PublicDevmodeDumpVariant {
  LPCWSTR headingFormat;
  LPCWSTR nullLine;
  bool printFields;
};

inline constexpr PublicDevmodeDumpVariant kUiPublicDevmodeDump{
    TEXT("UI(devmodeUI.cpp):  DebugDevmode() %s \r\n"),
    TEXT("UI(devmodeUI.cpp):  DebugDevmode() pDevM ungültig \r\n"), false};

// DebugDevmodeLines of a variant.
void DebugDevmodeLines(const PublicDevmodeDumpVariant& variant, LPCWSTR caller,
                       const DEVMODEW* devmode, DevmodeLineSink sink, void* context);

// Writes that dump to the trace.
void DebugDevmode(LPCWSTR caller, const DEVMODEW* devmode);
