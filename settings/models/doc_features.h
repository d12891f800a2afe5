// Bits of the document-feature mask dwDocFeatures: which settings a printer model offers. The
// mask is derived from the model name; the private DEVMODE keeps a copy in FixedData.
#pragma once

#include "platform.h"

inline constexpr DWORD DOC_FEATURE_ONLY_CONTINUOUS = 0x1;
inline constexpr DWORD DOC_FEATURE_ROTATE = 0x2;
inline constexpr DWORD DOC_FEATURE_MIRROR = 0x4;
inline constexpr DWORD DOC_FEATURE_MATERIAL = 0x8;
inline constexpr DWORD DOC_FEATURE_MULTICOL = 0x10;
inline constexpr DWORD DOC_FEATURE_PRINTJOB = 0x40;
inline constexpr DWORD DOC_FEATURE_ALIGN_CENTER = 0x80;
inline constexpr DWORD DOC_FEATURE_ALIGN = 0x100;
inline constexpr DWORD DOC_FEATURE_ROTATE_STEPS = 0x200;
// The print job can go to the printer's memory card instead of being printed.
inline constexpr DWORD DOC_FEATURE_MEMCARD = 0x400;
inline constexpr DWORD DOC_FEATURE_COLORPRINT = 0x800;
// Also: the model prints through its own quality settings, so the UI hides every item of the
// universal driver on the document sheet.
inline constexpr DWORD DOC_FEATURE_QUALITY = 0x1000;
// The universal driver's copies and collation item stays on the document sheet.
inline constexpr DWORD DOC_FEATURE_COPIES_COLLATE = 0x2000;
inline constexpr DWORD DOC_FEATURE_NO_EXT_1D = 0x4000;
inline constexpr DWORD DOC_FEATURE_NO_RIBBON_CONTROL = 0x8000;
inline constexpr DWORD DOC_FEATURE_NO_XJPL_BARCODES = 0x10000;
inline constexpr DWORD DOC_FEATURE_UNICODE = 0x20000;
inline constexpr DWORD DOC_FEATURE_COLOR2PRINTERS = 0x40000;
// The document carries the PWM value of the label photocell.
inline constexpr DWORD DOC_FEATURE_PHOTOCELL_PWM = 0x80000;
inline constexpr DWORD DOC_FEATURE_DOCUMENT_LABELS = 0x100000;  // continuous labels as documents
// The barcode page offers neither GS1 Datamatrix nor Aztec.
inline constexpr DWORD DOC_FEATURE_NO_GS1DM_AZTEC = 0x200000;
// Set by the UI's document sheet, not by the model: the user's "EkOfficeFlag" is on.
inline constexpr DWORD DOC_FEATURE_EKOFFICE = 0x80000000;
