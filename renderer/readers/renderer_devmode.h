// The rendering plug-in's answer to the universal driver's DevMode requests and its readers of the
// stored settings: the settings core's code (settings/devmode/devmode_variant.h) with the
// renderer's variant. Where it differs from the user-interface plug-in: its trace lines; the
// defaults of every model alike; a conversion takes the stored record whatever the stored priority;
// forms fit within 0.1 mm; the printer data of a call without a printer handle come from the
// printer's registry key; the private part of the user's DEVMODE is also looked for up to 15 bytes
// before and 14 behind its usual place; the per-user copy's tables and extract count whatever their
// version; and an extract is never derived. The names are those of the settings core's functions,
// kept apart in the namespace uni.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"

namespace uni {

// The body of the plug-in's DevMode method. OEMDM_SIZE answers 2216 in cbBufSize (traced);
// OEMDM_DEFAULT writes the header and the defaults into pOEMDMOut, leaving its paper size, length,
// width and document features; OEMDM_CONVERT and OEMDM_MERGE give pOEMDMOut the printer's stored
// record when the signatures agree, and OEMDM_MERGE sets the public paper, scale and colour fields
// by the stored priority. S_OK, or E_FAIL with the last error ERROR_INVALID_PARAMETER for a null
// block or unknown mode, ERROR_INSUFFICIENT_BUFFER (cbBufSize then 2216) when cbBufSize cannot hold
// 2216 bytes, and without a last error when a needed private part is missing.
HRESULT hrOEMDevMode(DWORD dwMode, POEMDMPARAM pOemDMParam);

// Rewrites the output's header; with equal signatures the output first receives the printer's
// stored record (min(both dwSize, 2216) bytes), read once per printer handle and kept in the
// module's cache. FALSE (nothing written) for a null record.
BOOL ConvertOEMDevmode(HANDLE hPrinter, const XJ_DEVMODE* pOEMDMIn, XJ_DEVMODE* pOEMDMOut);

// Empties the cache of ConvertOEMDevmode, so that the next conversion reads the stored settings;
// called when a PDEV is disabled.
void ResetDevmodeCache();

// Sets the record's dmPaperSize to the 1-based position of the first form of the printer's list
// whose width and length lie within 0.1 mm of the record's (TRUE; its name into formName, optional,
// 32 characters), else to 256 (FALSE). FALSE with nothing written for a length or width of 0 or a
// form list that reports no size.
BOOL GetFormIDfromSizes(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR formName);

// The position of the first form within 0.1 mm of length and width (0.1 mm); 256 when none fits or
// the list cannot be read; 0 for a length or width of 0.
WORD GetFormIDfromSizes2(HANDLE hPrinter, WORD length, WORD width, LPWSTR formName);

// Copies the printer's stored private DEVMODE into devmode (optional, 2216 bytes) as the settings
// core's ReadDevmodeSettings does, with the renderer's wider search of the user's DEVMODE and its
// GPD path from the driver's data file. kDevmodeCopied, kDevmodeFound or kDevmodeMissing.
DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR printerName);

// Fills both barcode tables from the per-user copy of printerName (null: the printer's real name),
// else from the printer data. kDevmodeCopied when both were read, else 0.
DWORD ReadBarcodeSettings(HANDLE hPrinter, LPCWSTR printerName, BARCODES_1D* barcodes1D,
                          BARCODES_2D* barcodes2D);

// The six fields of the stored DEVMODE_FTKN (each output optional): from the per-user copy of
// printerName, else from the printer data; 0 when neither has one.
void ReadDevmodeFtknSettings(HANDLE hPrinter, LPCWSTR printerName, WORD* wPrioritaet,
                             WORD* wDruckmodus, WORD* wFarbband, WORD* wForceColor,
                             DWORD* dwDocFeatures, WORD* wFormSizeID);

}  // namespace uni
