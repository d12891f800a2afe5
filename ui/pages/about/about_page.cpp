// The about page: what it shows is read once when the page is made; the port and the maker's web
// address open in the user's browser; the pictures are drawn on every paint.
#include "ui/pages/about/about_page.h"

#include <new>
#include <string>
#include <vector>

#include "settings/dialogs/printer_pictures.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/library/version_info.h"
#include "settings/models/feature_masks.h"
#include "ui/pages/about/about_facts.h"
#include "ui/pages/page_controls.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

// The maker's web address, shown and opened by its button.
constexpr WCHAR kMakerWebAddress[] = TEXT("https://www.pellquorvant.com");

// The page's own state: its sheet, the printer's whole port name, and whether it opened help.
struct AboutPageData {
  PageSheetKind sheet;
  std::u16string port;
  bool helpOpen = false;
};

AboutPageData* DataOf(HWND hDlg) { return static_cast<AboutPageData*>(PageData(hDlg)); }

template <PageSheetKind kSheet>
void* CreateData(HWND, LPARAM) {
  return new (std::nothrow) AboutPageData{kSheet, {}, false};
}
void DestroyData(void* data) { delete static_cast<AboutPageData*>(data); }

// The page has one view and nothing to fill per group.
DWORD FirstGroup(LPARAM) { return 1; }
void NoGroup(HWND, LPARAM, DWORD) {}

// ---------------------------------------------------------------------------
// What the page shows

void ShowModel(HWND hDlg, HANDLE hPrinter) {
  WCHAR model[MAX_PATH] = {};
  if (GetModelNameFromGPD(hPrinter, model, MAX_PATH))
    SetDlgItemTextW(hDlg, IDC_ABOUT_PRINTER, model);
}

// The build time of the file: its last-write time in local time; empty when it cannot be read.
std::u16string FileBuildTime(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  FILETIME written{};
  const BOOL read = GetFileTime(file, nullptr, nullptr, &written);
  CloseHandle(file);
  FILETIME local{};
  SYSTEMTIME time{};
  if (!read || !FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &time))
    return {};
  return BuildTimeText(time);
}

// The plug-in's version with its build time; the installed package's version only where it
// differs (a package without a version shows no row either).
void ShowVersions(HWND hDlg, HANDLE hPrinter) {
  WCHAR version[kVersionTextChars] = {};
  WCHAR pluginPath[MAX_PATH] = {};
  GetPluginVersion(hPrinter, version, pluginPath);
  WCHAR package[kSetupTextChars] = {};
  GetSetupInformation(hPrinter, package, nullptr);
  const std::u16string plugin = version;
  if (plugin == package || package[0] == 0)
    ShowControls(hDlg, {IDC_ABOUT_PACKAGE_LABEL, IDC_ABOUT_PACKAGE_VERSION}, false);
  else
    SetDlgItemTextW(hDlg, IDC_ABOUT_PACKAGE_VERSION, package);
  const std::u16string buildTime = FileBuildTime(pluginPath);
  if (!buildTime.empty()) SetDlgItemTextW(hDlg, IDC_ABOUT_VERSION, (plugin + buildTime).c_str());
}

// The port as a link or as plain text; the page keeps the whole name for the link.
void ShowPort(HWND hDlg, AboutPageData& data, LPCWSTR port) {
  data.port = port != nullptr ? port : u"";
  SetDlgItemTextW(hDlg, IDC_ABOUT_PORT_LINK, data.port.c_str());
  SetDlgItemTextW(hDlg, IDC_ABOUT_PORT_TEXT, data.port.c_str());
  const bool link = PortShownAsLink(data.port);
  ShowControls(hDlg, {IDC_ABOUT_PORT_LINK}, link);
  ShowControls(hDlg, {IDC_ABOUT_PORT_TEXT}, !link);
}

// The texts of the sheet's language, the maker's lines and the port, when the spooler tells the
// printer's facts; else the template's texts stay.
void ShowPrinterFacts(HWND hDlg, const PageSheet& sheet, AboutPageData& data) {
  DWORD needed = 0;
  GetPrinterW(sheet.hPrinter, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(sheet.hPrinter, 2, buffer.data(), needed, &needed)) return;
  SetDlgItemTextW(hDlg, IDC_ABOUT_RIGHTS, GetResourceString(ghInstance, IDS_MAKER_RIGHTS));
  SetDlgItemTextW(hDlg, IDC_ABOUT_WEB_LINK, kMakerWebAddress);
  const DWORD offset = sheet.dwSprachOffset;
  SetLabelText(hDlg, IDC_ABOUT_WEB_LABEL, offset, IDS_MORE_INFORMATION);
  SetLabelText(hDlg, IDC_ABOUT_RESERVED, offset, IDS_ALL_RIGHTS_RESERVED);
  SetLabelText(hDlg, IDC_ABOUT_VERSION_LABEL, offset, IDS_DRIVER_VERSION);
  SetLabelText(hDlg, IDC_ABOUT_PRINTER_LABEL, offset, IDS_PRINTER_MODEL);
  SetLabelText(hDlg, IDC_ABOUT_PORT_LABEL, offset, IDS_PRINTER_PORT);
  ShowPort(hDlg, data, reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data())->pPortName);
}

void ShowSystem(HWND hDlg) {
  WCHAR name[kVersionTextChars] = {};
  WCHAR version[kVersionTextChars] = {};
  GetWindowsVersion(name, nullptr, version);
  SetDlgItemTextW(hDlg, IDC_ABOUT_SYSTEM_NAME, name);
  SetDlgItemTextW(hDlg, IDC_ABOUT_SYSTEM_VERSION, version);
}

void FillPage(HWND hDlg, const PageSheet& sheet, AboutPageData& data) {
  ShowModel(hDlg, sheet.hPrinter);
  ShowVersions(hDlg, sheet.hPrinter);
  ShowPrinterFacts(hDlg, sheet, data);
  ShowSystem(hDlg);
  ShowControls(hDlg, {IDC_ABOUT_VERSION_EXTRA}, false);
}

// ---------------------------------------------------------------------------
// What the user does

// Opens a web address in the user's browser; an empty address opens nothing.
void OpenAddress(HWND hDlg, const std::u16string& address) {
  if (address.empty()) return;
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.hwnd = hDlg;
  execute.lpVerb = TEXT("open");
  execute.lpFile = address.c_str();
  execute.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&execute);
  if (SUCCEEDED(init)) CoUninitialize();
}

// The help file of the sheet's language, opened at its start.
void OpenHelp(HWND hDlg, const PageSheet& sheet, AboutPageData& data) {
  LPWSTR file = GetHelpFileName_new(sheet.hPrinter, sheet.dwSprachOffset);
  if (file == nullptr) return;
  if (file[0] != 0) {
    HtmlHelpW(hDlg, file, HH_DISPLAY_TOPIC, 0);
    data.helpOpen = true;
  }
  HeapFree(GetProcessHeap(), 0, file);
}

// TRUE when the command was the page's own.
BOOL Command(HWND hDlg, const PageSheet& sheet, AboutPageData& data, int id) {
  switch (id) {
    case IDC_ABOUT_PORT_LINK:
      OpenAddress(hDlg, PortLinkAddress(data.port, GetDocFeaturesIntern(sheet.hPrinter, nullptr)));
      return TRUE;
    case IDC_ABOUT_WEB_LINK:
      OpenAddress(hDlg, kMakerWebAddress);
      return TRUE;
    case kHelpButtonId:
      OpenHelp(hDlg, sheet, data);
      return TRUE;
    default:
      return FALSE;
  }
}

// Help asked for by the sheet, and the help windows closed when the user leaves the page; the
// framework answers the other notifications.
INT_PTR Notify(HWND hDlg, AboutPageData& data, const NMHDR* header, BOOL* handled) {
  if (header == nullptr) return FALSE;
  if (header->code == PSN_HELP) {
    *handled = TRUE;
    SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kHelpButtonId, BN_CLICKED), 0);
    return TRUE;
  }
  if (header->code != PSN_KILLACTIVE) return FALSE;
  *handled = TRUE;
  if (data.helpOpen) {
    data.helpOpen = false;
    HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0);
  }
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
  return TRUE;
}

// The model's picture and the maker's where the sheet and the resolution put them, on the white
// background of the page's dialog brush.
void Paint(HWND hDlg, HANDLE hPrinter, bool deviceSheet) {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(hDlg, &paint);
  if (hdc != nullptr) {
    const AboutPicturePlaces at = AboutPicturesAt(GetDeviceCaps(hdc, LOGPIXELSX), deviceSheet);
    LoadPrinterBitmapFromDLL(hPrinter, hdc, at.model.x, at.model.y, FALSE);
    LoadPrinterBitmapFromDLL(hPrinter, hdc, at.maker.x, at.maker.y, TRUE);
  }
  EndPaint(hDlg, &paint);
}

INT_PTR Message(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) {
  AboutPageData* data = DataOf(hDlg);
  if (data == nullptr) return FALSE;
  const PageSheet sheet = PageSheetOf(data->sheet, PageParameter(hDlg));
  switch (message) {
    case WM_INITDIALOG:
      FillPage(hDlg, sheet, *data);
      return TRUE;
    case WM_COMMAND:
      *handled = Command(hDlg, sheet, *data, LOWORD(wParam));
      return *handled;
    case WM_NOTIFY:
      return Notify(hDlg, *data, reinterpret_cast<const NMHDR*>(lParam), handled);
    case WM_PAINT:
      *handled = TRUE;
      Paint(hDlg, sheet.hPrinter, data->sheet == PageSheetKind::Device);
      return TRUE;
    default:
      return FALSE;
  }
}

template <PageSheetKind kSheet>
constexpr PageDefinition kAboutPage = {
    .sheet = kSheet,
    .rightBit = 0,  // nothing to change, so no right is needed
    .switchCaptionIds = {0, 0, 0, 0},
    .firstGroup = FirstGroup,
    .aktivieren = NoGroup,
    .editFields = nullptr,
    .groupSwitch = nullptr,
    .readControls = nullptr,
    .comboChanged = nullptr,
    .save = nullptr,
    .helpContext = nullptr,
    .createData = CreateData<kSheet>,
    .destroyData = DestroyData,
    .checkAndSave = nullptr,
    .message = Message,
    .ownEnableRules = true,
};

}  // namespace

LONG_PTR AddInfoAboutPage(PPROPSHEETUI_INFO info, PageSheetKind sheet, LPARAM pageParam,
                          BOOL showHelpButton) {
  const bool device = sheet == PageSheetKind::Device;
  const PageTemplate page{IDD_INFO_PAGE, IDS_TITLE_INFO,
                          device ? InfoAboutDeviceProc : InfoAboutDocumentProc, sheet};
  return AddPropertyPage(info, page, pageParam, showHelpButton);
}

INT_PTR CALLBACK InfoAboutDocumentProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kAboutPage<PageSheetKind::Document>, hDlg, message, wParam, lParam);
}

INT_PTR CALLBACK InfoAboutDeviceProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kAboutPage<PageSheetKind::Device>, hDlg, message, wParam, lParam);
}
