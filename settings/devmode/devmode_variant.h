// The stored-settings readers and the DevMode request of one plug-in, written once and told by a
// variant record where a plug-in differs: its trace lines, how it reads the printer data and the
// GPD's path, how widely it searches a per-user DEVMODE, its version tests, its defaults, whether
// a conversion needs a priority, and how closely a form must fit. The user-interface plug-in's
// variants are kUiStoredSettings and kUiDevmodeRequest; the other plug-ins build their own.
#pragma once

#include <mutex>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/models/barcode_tables.h"
#include "settings/stored/stored_devmode.h"

// Reads a value of the printer's data into data (size bytes), *needed receiving its size; returns
// the spooler's error code (ERROR_MORE_DATA when size is too small). printerName is the printer's
// real name, for readers that find the data by name.
using PrinterValueReader = DWORD (*)(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR valueName,
                                     LPBYTE data, DWORD size, DWORD* needed);

// Writes the full path of the printer's GPD into path (MAX_PATH characters); FALSE when unknown.
using GpdPathReader = BOOL (*)(HANDLE hPrinter, LPWSTR path);

struct StoredSettingsVariant {
  LPCWSTR tracePrefix;  // "UI(devmodeUI.cpp):  "
  LPCWSTR errorPrefix;  // "ERROR UI(devmodeUI.cpp):  "
  PrinterValueReader readPrinterValue;
  GpdPathReader gpdPath;
  const GpdReaderVariant* gpdReader;  // refills a record's missing fixed data from the GPD
  // Besides the places "end - stored size" and "end - 2216", the private part of a per-user
  // DEVMODE is looked for this many bytes before and behind "end - 2216", one byte apart.
  DWORD searchBefore;
  DWORD searchBehind;
  // The per-user copy's tables and extract count only when the current version text contains
  // its "DriverVersion".
  bool versionTest;
  // A printer without "DevmodeFtkn" gets one derived from "PrivateDevmode" and stored per user.
  bool deriveFtkn;
};

// The printer data through GetPrinterDataExW and the GPD through GetDriverPath.
DWORD ReadPrinterValueBySpooler(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR valueName,
                                LPBYTE data, DWORD size, DWORD* needed);
BOOL GetGpdPathOfDriver(HANDLE hPrinter, LPWSTR path);

inline constexpr StoredSettingsVariant kUiStoredSettings{
    .tracePrefix = TEXT("UI(devmodeUI.cpp):  "),
    .errorPrefix = TEXT("ERROR UI(devmodeUI.cpp):  "),
    .readPrinterValue = ReadPrinterValueBySpooler,
    .gpdPath = GetGpdPathOfDriver,
    .gpdReader = &kUiGpdReader,
    .searchBefore = 0,
    .searchBehind = 0,
    .versionTest = true,
    .deriveFtkn = true};

// ReadDevmodeSettings, ReadBarcodeSettings and ReadDevmodeFtknSettings of a variant. A reader that
// works without a printer handle gives the printer's name as knownName: it stands wherever the
// handle gives no name.
DWORD ReadStoredDevmode(const StoredSettingsVariant& variant, HANDLE hPrinter, XJ_DEVMODE* devmode,
                        LPWSTR printerName, LPCWSTR knownName = nullptr);
DWORD ReadStoredBarcodes(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName,
                         BARCODES_1D* barcodes1D, BARCODES_2D* barcodes2D);
DEVMODE_FTKN ReadStoredFtkn(const StoredSettingsVariant& variant, HANDLE hPrinter,
                            LPCWSTR printerName);

// ReadDevmodeFtknSettings of a variant: the extract's six fields into the outputs that are given.
void ReadStoredFtknFields(const StoredSettingsVariant& variant, HANDLE hPrinter,
                          LPCWSTR printerName, WORD* wPrioritaet, WORD* wDruckmodus,
                          WORD* wFarbband, WORD* wForceColor, DWORD* dwDocFeatures,
                          WORD* wFormSizeID);

// Looks for the driver's private part inside a whole DEVMODE of devmodeSize bytes as a variant
// does and copies it into candidate (zero-filled first, at most 2216 bytes); *windowBytes gets the
// bytes from its start to the end of its place. Only places whose bytes lie inside the DEVMODE
// count, and none is looked at when the DEVMODE's own dmSize + dmDriverExtra lie outside it.
enum class PrivatePartSearch { Found, NotFound, SizesOutsideDevmode };
PrivatePartSearch FindPrivatePart(const StoredSettingsVariant& variant, const BYTE* devmode,
                                  DWORD devmodeSize, DWORD storedSize, XJ_DEVMODE& candidate,
                                  DWORD* windowBytes);

// The stored-settings cache of a plug-in's conversions: the record read for one printer handle.
inline constexpr DWORD kDevmodeCacheValid = 654321;
struct DevmodeCache {
  XJ_DEVMODE record;
  HANDLE handle;    // the printer handle it was read for; INVALID_HANDLE_VALUE when emptied
  DWORD validity;   // kDevmodeCacheValid while filled
  std::mutex lock;  // spooler threads may convert at once in one process
};

// Marks the cache empty, so that the next conversion reads the stored record again.
void EmptyDevmodeCache(DevmodeCache& cache);

struct DevmodeRequestVariant {
  LPCWSTR tracePrefix;
  LPCWSTR errorPrefix;
  const StoredSettingsVariant* stored;
  // Writes the header and the defaults of OEMDM_DEFAULT.
  void (*writeDefaults)(HANDLE hPrinter, XJ_DEVMODE* devmode);
  // true: a conversion takes the stored record whatever the stored priority (no priority 0).
  bool convertWithoutPriority;
  bool traceSizeAnswer;
  // How far (0.1 mm) a form may differ in width and length from the record in GetFormIDfromSizes,
  // and whether each form looked at is traced.
  SHORT formTolerance;
  bool traceEachForm;
};

// OEMDM_DEFAULT of the user-interface plug-in: the defaults of the model's document features.
void WriteUiDevmodeDefaults(HANDLE hPrinter, XJ_DEVMODE* devmode);

inline constexpr DevmodeRequestVariant kUiDevmodeRequest{
    .tracePrefix = TEXT("UI(devmodeUI.cpp):  "),
    .errorPrefix = TEXT("ERROR UI(devmodeUI.cpp):  "),
    .stored = &kUiStoredSettings,
    .writeDefaults = WriteUiDevmodeDefaults,
    .convertWithoutPriority = false,
    .traceSizeAnswer = false,
    .formTolerance = 2,
    .traceEachForm = true};

// hrOEMDevMode and ConvertOEMDevmode of a variant with its cache; useStored tells whether the
// stored record replaces the output's settings (the priority is not 0).
HRESULT AnswerDevModeRequest(const DevmodeRequestVariant& variant, DevmodeCache& cache,
                             DWORD dwMode, POEMDMPARAM param);
BOOL ConvertWithStoredSettings(const DevmodeRequestVariant& variant, DevmodeCache& cache,
                               HANDLE hPrinter, const XJ_DEVMODE* input, XJ_DEVMODE* output,
                               bool useStored);

// The 1-based position of the first form of the printer's form list whose width and length (in
// 0.1 mm, truncated) lie within tolerance of width and length; 0 when none does. *listRead
// (optional) is false when the list reported no size or no memory could be had for it; a list
// that cannot be read after that is traced and counts as a list without a fitting form. The
// form's name goes into formName (optional, 32 characters, cut to fit).
WORD FindFormBySize(const DevmodeRequestVariant& variant, HANDLE hPrinter, LONG length, LONG width,
                    LONG tolerance, LPWSTR formName, bool* listRead);

// GetFormIDfromSizes of a variant: the record's dmPaperSize becomes the id of the first form that
// fits its width and length within the variant's tolerance (TRUE), or 256 when none fits or the
// list cannot be read (FALSE). FALSE with nothing written for a length or width of 0, an empty list
// or a list that cannot be had.
BOOL FindFormOfRecord(const DevmodeRequestVariant& variant, HANDLE hPrinter, XJ_DEVMODE* devmode,
                      LPWSTR formName);

// GetFormIDfromSizes2 of a variant: the id of the first form within 0.1 mm of width and length;
// 256 when none fits or the list cannot be had; 0 for a length or width of 0.
WORD FormIdOfSizes(const DevmodeRequestVariant& variant, HANDLE hPrinter, WORD length, WORD width,
                   LPWSTR formName);
