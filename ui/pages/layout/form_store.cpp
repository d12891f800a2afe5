#include "ui/pages/layout/form_store.h"

#include <cstring>
#include <iterator>

#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "ui/resource_ids.h"

namespace {

// Bytes of the per-user "FormName" read: a name of at most 129 characters with its null.
constexpr DWORD kUserFormNameBytes = MAX_PATH;
// Bytes of the printer data's "FormName" read.
constexpr DWORD kPrinterFormNameBytes = MAX_PATH;
// Characters of the tray's name in the tray table, without the null.
constexpr size_t kTrayNameChars = 31;

DWORD TextBytes(LPCWSTR text) { return static_cast<DWORD>((lstrlenW(text) + 1) * sizeof(WCHAR)); }

// Reads the per-user "FormName" of the printer of hPrinter; false when there is none.
bool ReadUserFormName(HANDLE hPrinter, LPWSTR formName) {
  WCHAR printerName[kPrinterNameChars] = {};
  GetRealPrinterName(hPrinter, printerName);
  WCHAR key[kFormUserKeyChars] = {};
  if (!GetFormUserKey(printerName, key)) return false;
  DWORD type = REG_NONE;
  DWORD bytes = kUserFormNameBytes;
  return SHGetValueW(HKEY_CURRENT_USER, key, kFormName.name, &type, formName, &bytes) ==
         ERROR_SUCCESS;
}

// Writes a value into the printer data through hPrinter, tracing a failure.
void WritePrinterData(HANDLE hPrinter, const StoredValue& value, const void* data, DWORD bytes) {
  const DWORD error = SetPrinterDataExW(hPrinter, kPrinterDataKey, value.name, value.type,
                                        static_cast<LPBYTE>(const_cast<void*>(data)), bytes);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp", "SetPrinterDataEx() %s ERROR: %lu \r\n"),
        value.name, error);
  }
}

}  // namespace

BOOL GetRegistry_FormName(LPWSTR formName, HANDLE hPrinter, const DEVMODEW* pPublicDM) {
  if (formName == nullptr) return FALSE;
  std::memset(formName, 0, kStoredFormNameChars * sizeof(WCHAR));
  if (ReadUserFormName(hPrinter, formName)) return TRUE;
  std::memset(formName, 0, kStoredFormNameChars * sizeof(WCHAR));

  DWORD type = REG_NONE;
  DWORD needed = 0;
  const DWORD error =
      GetPrinterDataExW(hPrinter, kPrinterDataKey, kFormName.name, &type,
                        reinterpret_cast<LPBYTE>(formName), kPrinterFormNameBytes, &needed);
  if (error == ERROR_SUCCESS) return TRUE;
  std::memset(formName, 0, kStoredFormNameChars * sizeof(WCHAR));
  if (pPublicDM != nullptr)
    StringCchCopyNW(formName, kStoredFormNameChars, pPublicDM->dmFormName, CCHFORMNAME);
  return error == ERROR_MORE_DATA ? TRUE : FALSE;
}

BOOL GetFormUserKey(LPCWSTR printerName, LPWSTR key) {
  if (GetUserCopyKey(printerName, key, kFormUserKeyChars)) return TRUE;
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp",
                            "GetFormUserKey() kein Benutzerschluessel fuer %s \r\n"),
              printerName != nullptr ? printerName : TEXT(""));
  return FALSE;
}

void SaveFormName(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR formName) {
  if (formName == nullptr) return;
  const DWORD bytes = TextBytes(formName);
  if (!IsServerPrinterName(printerName)) WritePrinterData(hPrinter, kFormName, formName, bytes);
  WCHAR key[kFormUserKeyChars] = {};
  if (!GetFormUserKey(printerName, key)) return;
  const LSTATUS status =
      SHSetValueW(HKEY_CURRENT_USER, key, kFormName.name, kFormName.type, formName, bytes);
  if (status != ERROR_SUCCESS) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp", "SHSetValue() %s ERROR: %ld \r\n"),
                kFormName.name, status);
  }
}

std::vector<BYTE> TrayFormTableBytes(LPCWSTR trayName, LPCWSTR formName) {
  std::vector<BYTE> bytes;
  for (LPCWSTR text : {trayName, formName, TEXT("0"), TEXT("")}) {
    const auto* first = reinterpret_cast<const BYTE*>(text);
    bytes.insert(bytes.end(), first, first + TextBytes(text));
  }
  return bytes;
}

void SaveTrayFormTable(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR formName, HMODULE hModule,
                       DWORD dwSprachOffset) {
  if (formName == nullptr || IsServerPrinterName(printerName)) return;
  WCHAR trayName[kTrayNameChars + 1] = {};
  StringCchCopyNW(trayName, std::size(trayName),
                  GetResourceString(hModule, IDS_TRAY_LABEL_ROLL + dwSprachOffset), kTrayNameChars);
  const std::vector<BYTE> table = TrayFormTableBytes(trayName, formName);
  WritePrinterData(hPrinter, kTrayFormTable, table.data(), static_cast<DWORD>(table.size()));
}

void SaveFormVariant(HANDLE hPrinter, LPCWSTR printerName, DWORD dwDeviceOptions,
                     DWORD dwAusrichtung) {
  if ((dwDeviceOptions & DEVOPTFLAG_VARIANT) == 0 || IsServerPrinterName(printerName)) return;
  if (dwAusrichtung != 1 && dwAusrichtung != 2) return;
  const DWORD variant = 0;
  WritePrinterData(hPrinter, kVariant, &variant, sizeof(variant));
}
