// The driver's stored settings of a printer: the private DEVMODE, its merge extract DEVMODE_FTKN,
// the fixed printer data and the two barcode tables, read from and written to the printer data,
// the per-user copy and Windows' per-user DEVMODE stores (settings/stored/stored_values.h). Also
// the name under which a printer's per-user values are kept and a second handle with administrator
// rights.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"

// Results of ReadDevmodeSettings.
inline constexpr DWORD kDevmodeCopied = 5;  // the stored record was copied into the caller's buffer
inline constexpr DWORD kDevmodeFound = 4;   // a stored record exists; no buffer was given
inline constexpr DWORD kDevmodeMissing = 0;  // no acceptable record

// Characters of the printer names that these functions take and write, with the null.
inline constexpr size_t kPrinterNameChars = MAX_PATH;

#pragma pack(push, 4)

// The extract of the private DEVMODE that merging a DEVMODE needs, stored as "DevmodeFtkn".
struct DEVMODE_FTKN {
  WORD wPrioritaet;
  WORD wDruckmodus;
  WORD wFarbband;
  WORD wForceColor;
  DWORD dwDocFeatures;
  WORD wFormSizeID;  // the low 16 bits of dmPaperSize
  BYTE padding14[2];
  DWORD dwUserForm;  // 1 when PDMFLAG_ENABLE_USERFORM is set
};

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<DEVMODE_FTKN>);
static_assert(sizeof(DEVMODE_FTKN) == 20);
static_assert(offsetof(DEVMODE_FTKN, wPrioritaet) == 0);
static_assert(offsetof(DEVMODE_FTKN, wDruckmodus) == 2);
static_assert(offsetof(DEVMODE_FTKN, wFarbband) == 4);
static_assert(offsetof(DEVMODE_FTKN, wForceColor) == 6);
static_assert(offsetof(DEVMODE_FTKN, dwDocFeatures) == 8);
static_assert(offsetof(DEVMODE_FTKN, wFormSizeID) == 12);
static_assert(offsetof(DEVMODE_FTKN, padding14) == 14);
static_assert(offsetof(DEVMODE_FTKN, dwUserForm) == 16);

// The extract of a record, zero-filled; dwDocFeatures is the given mask.
DEVMODE_FTKN MakeDevmodeFtkn(const XJ_DEVMODE& devmode, DWORD docFeatures);

// Writes the printer's name as the per-user stores know it into name (kPrinterNameChars
// characters): the name of the printer's level-2 information, or for "\\client\printer|server..."
// two backslashes, the server behind the "|", a backslash and the printer's "DsSpooler" value
// "printerName". Writes nothing when the name cannot be found or does not fit.
void GetRealPrinterName(HANDLE hPrinter, LPWSTR name);

// Copies the printer's stored private DEVMODE into devmode (optional, 2216 bytes): the current
// user's DEVMODE in "Printers\DevModePerUser" (else "Printers\DevModes2") when its private part
// carries the integrity string and plausible sizes, else the printer data's "PrivateDevmode". A
// stored record shorter than 2216 bytes leaves zeros behind it. Writes the printer's name into
// printerName (optional, kPrinterNameChars characters). kDevmodeCopied, kDevmodeFound or
// kDevmodeMissing.
DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR printerName);

// Fills both barcode tables: from the per-user copy of printerName (null: the printer's real name)
// when its "DriverVersion" is contained in the current version text, else from the printer data.
// A table that cannot be read keeps its contents. kDevmodeCopied when both were read, else 0.
DWORD ReadBarcodeSettings(HANDLE hPrinter, LPCWSTR printerName, BARCODES_1D* barcodes1D,
                          BARCODES_2D* barcodes2D);

// The six fields of the stored DEVMODE_FTKN (each output optional, 0 when nothing can be read):
// from the per-user copy of printerName when its version passes as for ReadBarcodeSettings, else
// from the printer data; a printer without "DevmodeFtkn" gets one derived from its "PrivateDevmode"
// with the model's document-feature mask, which is also stored in the per-user copy of printerName.
void ReadDevmodeFtknSettings(HANDLE hPrinter, LPCWSTR printerName, WORD* wPrioritaet,
                             WORD* wDruckmodus, WORD* wFarbband, WORD* wForceColor,
                             DWORD* dwDocFeatures, WORD* wFormSizeID);

// Opens the printer of hPrinter again with PRINTER_ACCESS_ADMINISTER into *phHighPrinter, which
// the caller closes. FALSE (handle null) when that fails; a printer on another server (its name
// holds a backslash) sets *pbServer and is not opened.
BOOL GetHighPrinterHandle(HANDLE hPrinter, HANDLE* phHighPrinter, BOOL* pbServer);

// Corrects the record in place (values below their minimum) and stores it with its extract: into
// the printer data unless the printer is on another server, and with a printer name into its
// per-user copy with the driver's version and date. Without a name an administrator handle is
// opened; with one the printer is opened by name (hPrinter serves when that is denied). bUserForm
// also stores "EnableUserForm" when the record enables user forms. TRUE when the last
// "PrivateDevmode" written was written.
BOOL SaveDevmodeSettings(LPCWSTR printerName, HANDLE hPrinter, XJ_DEVMODE* devmode, BOOL bUserForm);

// Makes the public DEVMODE (with the private part behind it) the printer's default for all users
// (needs administrator rights; a failure is traced) and for the current user, then dumps the
// record. TRUE when the current user's default was set; FALSE for a null DEVMODE.
BOOL SaveUserDevmodeSettings(HANDLE hPrinter, const DEVMODEW* publicDevmode,
                             const XJ_DEVMODE* devmode);

// Stores the record's fixed data as "FixedPrinterData" (only the fields taken from the GPD; the
// derived lengths as 0). FALSE for a null record or a failed write.
BOOL SaveFixedDataSettings(HANDLE hPrinter, const XJ_DEVMODE* devmode);

// Stores both barcode tables: into the printer data unless the printer is on another server, and
// with a printer name into its per-user copy (as SaveDevmodeSettings opens the printer). FALSE for
// a null table, when no handle can be had without a name, or when any write failed (a user
// without the right to change the printer saves the tables for himself only).
BOOL SaveBarcodeSettings(LPCWSTR printerName, HANDLE hPrinter, const BARCODES_1D* barcodes1D,
                         const BARCODES_2D* barcodes2D);
