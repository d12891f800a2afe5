// The size group of the layout and size page: the paper form and label size, the orientation,
// the size management, the landscape correction, the copies and fit-to-page; and the form and
// persistence steps that keep the DEVMODEs, the universal driver's items and the stored form
// values consistent on Apply.
#include <cwchar>
#include <string>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "ui/common/common_ui.h"
#include "ui/pages/layout/form_store.h"
#include "ui/pages/layout/layout_page_internal.h"
#include "ui/pages/layout/paper_forms.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// Limits of the label size in tenths of a millimetre. The length is a signed 16-bit field in both
// DEVMODEs, so it ends at 32767 (3276.7 mm).
constexpr INT kMinSize = 10;
// 9990 tenths of a millimetre is a label width of at most 999.0 mm.
constexpr INT kMaxWidth = 9990;
constexpr INT kMaxLength = 32767;
// The copy count ends at 65535 because ReadSizeGroup narrows dwAnzahlKopien to a WORD.
constexpr INT kMinCopies = 1;
constexpr INT kMaxCopies = 65535;
// The size-management selections with which the driver, not the application, sets the size.
constexpr WORD kSizeInternal = 1;
// DriverSetsSize uses the range 1 to 3. In the size-management list these are the internal,
// internal-only-size and external-only-size entries (indices 1, 2 and 3), but not external (0) or
// the old external entry (4).
constexpr WORD kSizeExternalOnlySize = 3;
// The printer-interface value of dwPrnFileComment with which the label size in dots is shown.
constexpr DWORD kShowDotsComment = 3;
// StoreDevmodes sets or clears these four public fields together.
constexpr DWORD kPaperFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
constexpr WCHAR kEnableUserFormValue[] = TEXT("EnableUserForm");
constexpr WCHAR kPrinterInterfaceValue[] = TEXT("PrinterInterface");
// Appended to the system directory to give the full path of the program that OpenServerForms
// starts.
constexpr WCHAR kRundll[] = TEXT("\\rundll32.exe");
constexpr WCHAR kFormsCommand[] = TEXT("rundll32.exe printui.dll,PrintUIEntry /s /t \"0\"");

// Without the block the offset is 0. It is added to every resource id so that the strings of the
// chosen language are used.
DWORD LanguageOffset(const LayoutRecords& records) {
  return records.block != nullptr ? records.block->dwSprachOffset : 0;
}

// The list's user-defined entry is recognised by this text, through Contains, rather than by its
// index.
std::u16string UserDefinedText(DWORD offset) {
  return GetResourceString(ghInstance, offset + IDS_FORM_USER_DEFINED);
}

// Null text or an empty part never matches, so a missing resource string cannot make every entry
// look user-defined.
bool Contains(const WCHAR* text, const std::u16string& part) {
  return text != nullptr && !part.empty() &&
         std::u16string_view(text).find(part) != std::u16string_view::npos;
}

// Null when the universal driver offers no form item; every caller checks for this.
POPTITEM FormItem(const LayoutRecords& records) {
  return FindDMPubOptItem(records.param->pDrvOptItems, records.param->cDrvOptItems, DMPUB_FORMNAME);
}

// Tenths are shown as millimetres with one decimal, for example 2254 becomes "225.4".
void ShowTenths(HWND hDlg, int id, INT tenths) {
  WCHAR text[32];
  StringCchPrintfW(text, 32, TEXT("%.1f"), tenths / 10.0);
  SetDlgItemTextW(hDlg, id, text);
}

// For example, the user-defined entry is shown as "ID: 256".
void ShowFormId(HWND hDlg, DWORD formId) {
  WCHAR text[32];
  StringCchPrintfW(text, 32, TEXT("ID: %d"), formId);
  SetDlgItemTextW(hDlg, IDC_FORM_ID_TEXT, text);
}

// The label size in printer dots in the row-2 label; " " when the resolution is unknown.
void ShowDots(HWND hDlg, const XJ_DEVMODE& dm, INT width, INT length) {
  // The dots are tenths of a millimetre times dots per inch over 254 (tenths per inch). For
  // example, 984 at a master unit of 300 gives 295200 / 254 = 1162.2, rounded to 1162.
  const WORD masterUnit = dm.FixedData.wMasterUnit;
  // Without this check a zero resolution would print "0 x 0 Pixel".
  if (masterUnit == 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp",
                              "GroesseAktivieren() ERROR FixedData.wMasterUnit = 0 \r\n"));
    SetDlgItemTextW(hDlg, IDC_LAYOUT_ROW2_LABEL, TEXT(" "));
    return;
  }
  WCHAR text[64];
  StringCchPrintfW(text, 64, TEXT("%d x %d Pixel"), RoundToInt(width * masterUnit / 254.0),
                   RoundToInt(length * masterUnit / 254.0));
  SetDlgItemTextW(hDlg, IDC_LAYOUT_ROW2_LABEL, text);
}

// The record starts zeroed, so any field the read leaves untouched is 0, which is not
// kShowDotsComment.
DWORD PrnFileComment(const LayoutRecords& records) {
  PRN_INTERFACE record{};
  ReadStoredRecord(records.param->pPrinterName, kPrinterInterfaceValue, records.param->hPrinter,
                   record);
  return record.dwPrnFileComment;
}

// Whether the list offers the user-defined form: "EnableUserForm" is 1, or the wanted name is the
// user-defined one; without the stored value never.
BOOL UserDefinedFormOffered(const LayoutRecords& records, LPCWSTR wanted,
                            const std::u16string& userDefined) {
  // The stored value is read into a buffer from the process heap. It is copied into a DWORD that
  // starts at 0 and is freed before the test.
  DWORD size = 0;
  PBYTE value = GetRegistryBuffer_New(records.param->pPrinterName, kEnableUserFormValue,
                                      records.param->hPrinter, &size);
  // With no stored value the entry is not offered, even when the wanted name is the user-defined
  // one.
  if (value == nullptr) return FALSE;
  DWORD enabled = 0;
  CopyStoredRecord(value, size, &enabled, sizeof enabled);
  HeapFree(GetProcessHeap(), 0, value);
  return enabled == 1 || Contains(wanted, userDefined);
}

// The name of the form the list should select.
void WantedFormName(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                    WCHAR (&wanted)[kStoredFormNameChars]) {
  // The sources are tried in order: the public form name, then the list text at giIndex, then the
  // stored form name.
  DEVMODEW& pub = *records.publicDevmode;
  // The signed public paper size is widened through WORD, so for example -1 compares as 65535, the
  // same way ShowSize reads it.
  if (static_cast<DWORD>(static_cast<WORD>(pub.dmPaperSize)) == records.devmode->dmPaperSize) {
    StringCchCopyW(wanted, kStoredFormNameChars, pub.dmFormName);
    return;
  }
  // Index 0 is never taken from the list. The text length must stay below the buffer size to leave
  // room for the terminator. A bad index makes both messages return CB_ERR, and the stored name is
  // then used.
  if (data.giIndex >= 1 &&
      SendDlgItemMessageW(hDlg, IDC_LAYOUT_FORM_COMBO, CB_GETLBTEXTLEN, data.giIndex, 0) <
          static_cast<LRESULT>(kStoredFormNameChars) &&
      SendDlgItemMessageW(hDlg, IDC_LAYOUT_FORM_COMBO, CB_GETLBTEXT, data.giIndex,
                          reinterpret_cast<LPARAM>(wanted)) != CB_ERR)
    return;
  GetRegistry_FormName(wanted, records.param->hPrinter, &pub);
}

// The buffers that take the relabelled form names: from the sheet's heap, so that they live as
// long as the universal driver's form item that points at them.
std::span<FormNameBuffer> RelabelBuffers(LayoutPageData& data, const LayoutRecords& records,
                                         const OPTITEM& formItem) {
  // With no option type the count is 0 and nothing is allocated, so the span is empty.
  const WORD count = formItem.pOptType != nullptr ? formItem.pOptType->Count : 0;
  // Allocation happens only on the first call, and later calls return the same buffers. They are
  // zeroed and taken from the sheet's heap, not freed here.
  if (data.relabelBuffers == nullptr && count != 0) {
    data.relabelBuffers = static_cast<FormNameBuffer*>(
        HeapAlloc(records.param->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(FormNameBuffer) * count));
    // A failed allocation leaves the count at 0, so ListUnidrvForms receives an empty span.
    data.relabelCount = data.relabelBuffers != nullptr ? count : 0;
  }
  return {data.relabelBuffers, data.relabelCount};
}

// Builds the form list and shows the label size in dots. The user-defined entry was selected
// for want of another when the list says so.
bool ListForms(HWND hDlg, const LayoutRecords& records, LayoutPageData& data, LPCWSTR wanted,
               const std::u16string& userDefined) {
  POPTITEM formItem = FormItem(records);
  // Without a form item the list is not filled and the dots label is hidden, so ShowSize falls
  // back to the DEVMODE values alone.
  if (formItem == nullptr) {
    ShowControls(hDlg, {IDC_LAYOUT_ROW2_LABEL}, false);
    return false;
  }
  BOOL userDefinedSelected = FALSE;
  const BOOL offered = UserDefinedFormOffered(records, wanted, userDefined);
  // A result of 1 means a spooler form's size was adopted into the private DEVMODE. bFormChanged
  // then makes SaveFormSettings take the form on Apply.
  if (ListUnidrvForms(hDlg, records.param, formItem, wanted, ghInstance, offered,
                      LanguageOffset(records), &userDefinedSelected,
                      RelabelBuffers(data, records, *formItem))) {
    data.bFormChanged = TRUE;
    MarkPageChanged(hDlg);
  }
  const XJ_DEVMODE& dm = *records.devmode;
  // The dots are shown after the listing so that they reflect any size that was just adopted.
  ShowDots(hDlg, dm, dm.dmPaperWidth, dm.dmPaperLength);
  const bool showDots = PrnFileComment(records) == kShowDotsComment;
  // The dots label is visible only for printer-interface comment 3 and is always disabled, so it
  // only displays.
  ShowControls(hDlg, {IDC_LAYOUT_ROW2_LABEL}, showDots);
  EnableControls(hDlg, {IDC_LAYOUT_ROW2_LABEL}, false);
  return userDefinedSelected != FALSE;
}

void ShowSize(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
              bool userDefinedSelected) {
  const XJ_DEVMODE& dm = *records.devmode;
  const DEVMODEW& pub = *records.publicDevmode;
  INT width = dm.dmPaperWidth;
  INT length = dm.dmPaperLength;
  DWORD formId = dm.dmPaperSize;
  // A private DEVMODE with no width or length falls back to the public DEVMODE's size and paper
  // size. The paper size is read as an unsigned 16-bit value.
  if (width == 0 || length == 0) {
    width = pub.dmPaperWidth;
    length = pub.dmPaperLength;
    formId = static_cast<WORD>(pub.dmPaperSize);
  }
  if (userDefinedSelected) formId = kUserDefinedFormId;
  // The size fields become editable only for the user-defined form, and only while the orientation
  // has not been changed on this page.
  const bool userForm = formId == kUserDefinedFormId && !data.bOrientChanged;
  EnableControls(hDlg, {IDC_LAYOUT_WIDTH_EDIT, IDC_LAYOUT_LENGTH_EDIT}, userForm);
  ShowFormId(hDlg, formId);
  ShowTenths(hDlg, IDC_LAYOUT_WIDTH_EDIT, width);
  ShowTenths(hDlg, IDC_LAYOUT_LENGTH_EDIT, length);
}

void FillSizeCombos(HWND hDlg, const LayoutRecords& records) {
  const DWORD offset = LanguageOffset(records);
  XJ_DEVMODE& dm = *records.devmode;
  // An orientation below 1 is forced to portrait, so the index dmOrientation - 1 is never negative
  // (1 gives portrait, 2 gives landscape).
  if (dm.dmOrientation < DMORIENT_PORTRAIT) dm.dmOrientation = DMORIENT_PORTRAIT;
  FillCombo(hDlg, IDC_LAYOUT_ROW4_COMBO, offset, {IDS_PORTRAIT, IDS_LANDSCAPE});
  SelectCombo(hDlg, IDC_LAYOUT_ROW4_COMBO, dm.dmOrientation - 1);
  // The entries are in the order of wPrioritaet's values 0 to 4, so the stored value is used
  // directly as the index.
  FillCombo(hDlg, IDC_LAYOUT_SIZE_MANAGEMENT_COMBO, offset,
            {IDS_SIZE_EXTERNAL, IDS_SIZE_INTERNAL, IDS_SIZE_INTERNAL_ONLY_SIZE,
             IDS_SIZE_EXTERNAL_ONLY_SIZE, IDS_SIZE_EXTERNAL_OLD});
  SelectCombo(hDlg, IDC_LAYOUT_SIZE_MANAGEMENT_COMBO, dm.wPrioritaet);
  FillCombo(hDlg, IDC_LAYOUT_ROW6_COMBO, offset, {IDS_NO, IDS_YES});
  // The flag tests give 0 or 1, the index of "no" or "yes" (or "automatic" or "manual" for the
  // copies list).
  SelectCombo(hDlg, IDC_LAYOUT_ROW6_COMBO, (dm.dwFlags & PDMFLAG_LANDSCAPE_DISABLE) != 0);
  FillCombo(hDlg, IDC_LAYOUT_COPIES_COMBO, offset, {IDS_COPIES_AUTOMATIC, IDS_COPIES_MANUAL});
  const bool manualCopies = (dm.dwFlags & PDMFLAG_COPIES) != 0;
  SelectCombo(hDlg, IDC_LAYOUT_COPIES_COMBO, manualCopies);
  EnableControls(hDlg, {IDC_LAYOUT_COPIES_EDIT}, manualCopies);
  SetDlgItemInt(hDlg, IDC_LAYOUT_COPIES_EDIT, dm.dwAnzahlKopien, FALSE);
  // The fit list is filled only when fit-to-page is enabled. Otherwise it is hidden, and
  // ReadSizeGroup then leaves wFitToPage unchanged.
  if ((dm.dwFlags & PDMFLAG_ENABLE_FITTOPAGE) != 0) {
    FillCombo(hDlg, IDC_LAYOUT_FIT_COMBO, offset, {IDS_OFF, IDS_ON});
    SelectCombo(hDlg, IDC_LAYOUT_FIT_COMBO, dm.wFitToPage);
  } else {
    ShowControls(hDlg, {IDC_LAYOUT_FIT_LABEL, IDC_LAYOUT_FIT_COMBO}, false);
  }
}

// The labels are set even when the DEVMODEs are missing.
void SetSizeLabels(HWND hDlg, DWORD offset) {
  SetLabelText(hDlg, IDC_LAYOUT_ROW1_LABEL, offset, IDS_LABEL_FORMATS);
  SetLabelText(hDlg, IDC_LAYOUT_FORMS_BUTTON, offset, IDS_EDIT_FORMS);
  SetLabelText(hDlg, IDC_LAYOUT_ROW3_LABEL, offset, IDS_PRINT_SERVER);
  SetLabelText(hDlg, IDC_LAYOUT_ROW4_LABEL, offset, IDS_ORIENTATION);
  SetLabelText(hDlg, IDC_LAYOUT_ROW5_LABEL, offset, IDS_SIZE_MANAGEMENT);
  SetLabelText(hDlg, IDC_LAYOUT_ROW6_LABEL, offset, IDS_LANDSCAPE_CORRECTION);
  SetLabelText(hDlg, IDC_LAYOUT_COPIES_LABEL, offset, IDS_NUMBER_OF_COPIES);
  SetLabelText(hDlg, IDC_LAYOUT_FIT_LABEL, offset, IDS_FIT_TO_PAGE);
}

// ---------------------------------------------------------------------------
// Handlers

// The width and length fields: typing is read without clamping, the other field clamped; a
// change marks the page.
void SizeEditCommand(HWND hDlg, const LayoutRecords& records, LayoutPageData& data, int id) {
  const XJ_DEVMODE& dm = *records.devmode;
  BOOL changed = FALSE;
  const bool width = id == IDC_LAYOUT_WIDTH_EDIT;
  // Rebuilding is flagged while the fields are read, because GetFloatLevel may rewrite their text.
  // SizeGroupCommand ignores edit notifications while rebuilding, so this does not recurse.
  SetPageRebuilding(hDlg, true);
  // The values returned here are discarded. ReadUserSize writes the size into the DEVMODE on
  // Apply; here only changed matters.
  GetFloatLevel(hDlg, IDC_LAYOUT_WIDTH_EDIT, dm.dmPaperWidth, kMinSize, kMaxWidth, width, &changed);
  GetFloatLevel(hDlg, IDC_LAYOUT_LENGTH_EDIT, dm.dmPaperLength, kMinSize, kMaxLength, !width,
                &changed);
  SetPageRebuilding(hDlg, false);
  if (changed) MarkPageChanged(hDlg);
  // The last field edited is remembered in wEditfeld. Combo notifications reset it to 0.
  data.wEditfeld = width ? kEditWidth : kEditLength;
}

void CopiesEditCommand(HWND hDlg, const LayoutRecords& records, LayoutPageData& data) {
  BOOL changed = FALSE;
  SetPageRebuilding(hDlg, true);
  // Copies are checked against 1 to 65535, but as with the size only the change flag is used.
  // ReadSizeGroup stores the count.
  GetIntegerLevel(hDlg, IDC_LAYOUT_COPIES_EDIT, records.devmode->dwAnzahlKopien, kMinCopies,
                  kMaxCopies, FALSE, &changed, FALSE);
  SetPageRebuilding(hDlg, false);
  if (changed) MarkPageChanged(hDlg);
  data.wEditfeld = kEditCopies;
}

void OrientationChosen(HWND hDlg, const LayoutRecords& records, LayoutPageData& data) {
  // Choosing the orientation already stored changes nothing. The DEVMODE's orientation itself is
  // written by ReadSizeGroup.
  if (ComboSelection(hDlg, IDC_LAYOUT_ROW4_COMBO) + 1 == records.devmode->dmOrientation) return;
  // bOrientChanged keeps the size fields disabled on the next activation. It also makes
  // StoreDevmodes copy the orientation into the public DEVMODE and the driver's item.
  data.bOrientChanged = TRUE;
  DWORD formId = 0;
  INT width = 0;
  INT length = 0;
  // giIndex is refreshed so that WantedFormName can select the same entry again when the page is
  // rebuilt.
  data.giIndex = GetSelectedFormData(hDlg, records.param->hPrinter, nullptr, &formId, &width,
                                     &length, ghInstance, LanguageOffset(records));
  MarkPageChanged(hDlg);
}

void FormChosen(HWND hDlg, const LayoutRecords& records, LayoutPageData& data) {
  // The emptiness of the width field is read before GetSelectedFormData, which rewrites the width
  // and length fields.
  const bool widthEmpty = GetWindowTextLengthW(GetDlgItem(hDlg, IDC_LAYOUT_WIDTH_EDIT)) == 0;
  DWORD formId = 0;
  INT width = 0;
  INT length = 0;
  data.giIndex = GetSelectedFormData(hDlg, records.param->hPrinter, nullptr, &formId, &width,
                                     &length, ghInstance, LanguageOffset(records));
  // The user-defined entry answers 256 with 0 x 0. With no selection nothing is answered and all
  // three stay 0.
  const bool userForm = formId == kUserDefinedFormId && width == 0 && length == 0;
  EnableControls(hDlg, {IDC_LAYOUT_WIDTH_EDIT, IDC_LAYOUT_LENGTH_EDIT}, userForm);
  // Empty size fields for the user-defined form are filled with the public DEVMODE's size as a
  // starting value.
  if (userForm && widthEmpty) {
    ShowTenths(hDlg, IDC_LAYOUT_WIDTH_EDIT, records.publicDevmode->dmPaperWidth);
    ShowTenths(hDlg, IDC_LAYOUT_LENGTH_EDIT, records.publicDevmode->dmPaperLength);
  }
  // A form id other than the stored one sets bFormChanged, so SaveFormSettings takes the chosen
  // form.
  if (formId != records.devmode->dmPaperSize) {
    data.bFormChanged = TRUE;
    MarkPageChanged(hDlg);
  }
  // Fit-to-page is disabled for the user-defined form; ReadSizeGroup writes 0 for it in any case.
  EnableControls(hDlg, {IDC_LAYOUT_FIT_COMBO, IDC_LAYOUT_FIT_LABEL}, formId != kUserDefinedFormId);
  // The dots follow the chosen entry, so the user-defined entry shows 0 x 0.
  ShowDots(hDlg, *records.devmode, width, length);
}

// The print server's forms, in a process of their own that the page does not wait for.
void OpenServerForms() {
  WCHAR application[MAX_PATH];
  const UINT length = GetSystemDirectoryW(application, MAX_PATH);
  // A return value of MAX_PATH or more is the size the directory would need, so the path would not
  // fit.
  if (length == 0 || length >= MAX_PATH || FAILED(StringCchCatW(application, MAX_PATH, kRundll))) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp", "GetSystemDirectoryW() failed: %u \r\n"),
        GetLastError());
    return;
  }
  // CreateProcessW may write into its command line, so the constant is copied into a writable
  // array of the same size.
  WCHAR commandLine[std::size(kFormsCommand)];
  StringCchCopyW(commandLine, std::size(commandLine), kFormsCommand);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(application, commandLine, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE,
                      nullptr, nullptr, &startup, &process)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "LayoutPage.cpp", "CreateProcessW() failed: %u \r\n"),
                GetLastError());
    return;
  }
  // Both handles are closed at once. The page does not wait for the process or track it.
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

// A combo box of the size group chose an entry: a selection other than the record's marks the
// page changed, and dependent controls follow.
void SizeComboChosen(HWND hDlg, const LayoutRecords& records, LayoutPageData& data, int id) {
  const XJ_DEVMODE& dm = *records.devmode;
  const LRESULT selection = ComboSelection(hDlg, id);
  LRESULT stored = CB_ERR;
  switch (id) {
    case IDC_LAYOUT_ROW4_COMBO:
      OrientationChosen(hDlg, records, data);
      return;
    case IDC_LAYOUT_FORM_COMBO:
      FormChosen(hDlg, records, data);
      return;
    case IDC_LAYOUT_SIZE_MANAGEMENT_COMBO:
      // Any size-management choice re-enables the orientation and form lists. The size fields are
      // also enabled when the first list entry is selected.
      EnableControls(hDlg, {IDC_LAYOUT_ROW4_COMBO, IDC_LAYOUT_FORM_COMBO}, true);
      if (ComboSelection(hDlg, IDC_LAYOUT_FORM_COMBO) == 0)
        EnableControls(hDlg, {IDC_LAYOUT_WIDTH_EDIT, IDC_LAYOUT_LENGTH_EDIT}, true);
      stored = dm.wPrioritaet;
      break;
    case IDC_LAYOUT_ROW6_COMBO:
      // Flag tests give 0 or 1, so they compare directly with the selection index.
      stored = (dm.dwFlags & PDMFLAG_LANDSCAPE_DISABLE) != 0;
      break;
    case IDC_LAYOUT_COPIES_COMBO:
      EnableControls(hDlg, {IDC_LAYOUT_COPIES_EDIT}, selection != 0);
      stored = (dm.dwFlags & PDMFLAG_COPIES) != 0;
      break;
    case IDC_LAYOUT_FIT_COMBO:
      stored = dm.wFitToPage;
      break;
    default:
      return;
  }
  // Choosing the stored value again does not mark the page.
  if (selection != stored) MarkPageChanged(hDlg);
}

// The width and length fields into the private DEVMODE, clamped to their limits.
void ReadUserSize(HWND hDlg, XJ_DEVMODE& dm) {
  BOOL changed = FALSE;
  // Both values are clamped to their limits. The largest length, 32767, still fits the SHORT
  // fields.
  dm.dmPaperWidth = static_cast<SHORT>(GetFloatLevel(hDlg, IDC_LAYOUT_WIDTH_EDIT, dm.dmPaperWidth,
                                                     kMinSize, kMaxWidth, FALSE, &changed));
  dm.dmPaperLength = static_cast<SHORT>(GetFloatLevel(
      hDlg, IDC_LAYOUT_LENGTH_EDIT, dm.dmPaperLength, kMinSize, kMaxLength, FALSE, &changed));
}

void CopySizeToPublic(const XJ_DEVMODE& dm, DEVMODEW& pub) {
  // The DWORD form id is narrowed to the public SHORT; 256 and the spooler ids fit.
  pub.dmPaperSize = static_cast<SHORT>(dm.dmPaperSize);
  pub.dmPaperWidth = dm.dmPaperWidth;
  pub.dmPaperLength = dm.dmPaperLength;
}

void CopyFormName(LPCWSTR name, WCHAR (&target)[CCHFORMNAME]) {
  // At most kFormNameMaxChars characters are copied; a longer name is truncated within
  // CCHFORMNAME.
  StringCchCopyNW(target, CCHFORMNAME, name, kFormNameMaxChars);
}

// The chosen form into the DEVMODEs; with bSave also into the stored form values.
void TakeChosenForm(HWND hDlg, const LayoutRecords& records, LayoutPageData& data, HANDLE hPrinter,
                    BOOL bSave) {
  XJ_DEVMODE& dm = *records.devmode;
  DEVMODEW& pub = *records.publicDevmode;
  // The defaults stand when nothing is answered (no selection or an unreadable spooler list). The
  // DEVMODE then gets form 19 at 984 x 2254 with an empty name.
  DWORD formId = kUnknownFormId;
  INT width = kUnknownFormWidth;
  INT length = kUnknownFormLength;
  WCHAR name[kFormNameBufferChars] = {};
  data.giIndex = GetSelectedFormData(hDlg, records.param->hPrinter, name, &formId, &width, &length,
                                     ghInstance, LanguageOffset(records));
  if (bSave) {
    CopyFormName(name, pub.dmFormName);
    if (records.block != nullptr) CopyFormName(name, records.block->szFormName);
  }
  dm.dmPaperWidth = static_cast<SHORT>(width);
  dm.dmPaperLength = static_cast<SHORT>(length);
  dm.dmPaperSize = formId;
  // Without bSave only the private DEVMODE's form id and size change; names and stored values
  // stay.
  if (!bSave) return;
  // The user-defined entry answers 0 x 0, so the size typed in the fields is read instead, before
  // it is copied to the public DEVMODE.
  if (formId == kUserDefinedFormId && width == 0 && length == 0) ReadUserSize(hDlg, dm);
  LPCWSTR printerName = records.param->pPrinterName;
  SaveFormName(hPrinter, printerName, name);
  CopySizeToPublic(dm, pub);
  SaveTrayFormTable(hPrinter, printerName, name, ghInstance, LanguageOffset(records));
}

// The universal driver's orientation item follows the page's orientation.
void UpdateOrientationItem(const LayoutRecords& records) {
  POPTITEM item =
      FindDMPubOptItem(records.param->pDrvOptItems, records.param->cDrvOptItems, DMPUB_ORIENTATION);
  if (item == nullptr) return;
  item->Flags |= OPTIF_CHANGED;
  // The item's selection is the orientation index, so portrait (1) becomes 0.
  item->Sel = records.devmode->dmOrientation - 1;
  // The block is dereferenced without a check. StoreDevmodes, the only caller, runs only when
  // SaveFormSettings has a block.
  IPrintOemDriverUI* driverUi = records.block->pOEMDriverUI;
  if (driverUi == nullptr ||
      FAILED(driverUi->DrvUpdateUISetting(records.param->poemuiobj, item, 0, OEMCUIP_DOCPROP)))
    DebugPrintW(XJ_TRACE_LINE("UI", "LayoutPage.cpp", "DrvUpdateUISetting() failed. \r\n"));
}

// The public DEVMODE carries the size fields when the driver sets the label size.
bool DriverSetsSize(const XJ_DEVMODE& dm) {
  // For example, external size management (0) on form 9 with fit-to-page off gives false, so the
  // public paper fields are cleared.
  return dm.dmPaperSize == kUserDefinedFormId ||
         (dm.wPrioritaet >= kSizeInternal && dm.wPrioritaet <= kSizeExternalOnlySize) ||
         ((dm.dwFlags & PDMFLAG_ENABLE_FITTOPAGE) != 0 && dm.wFitToPage == 1);
}

void StoreDevmodes(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                   HANDLE hPrinter, LPCWSTR selectedText) {
  XJ_DEVMODE& dm = *records.devmode;
  DEVMODEW& pub = *records.publicDevmode;
  if (data.bOrientChanged) {
    pub.dmOrientation = dm.dmOrientation;
    UpdateOrientationItem(records);
  }
  // Only spooler forms (ids below 256) are pushed into the driver's form item; the user-defined
  // entry is not.
  if (data.bFormChanged && dm.dmPaperSize < kUserDefinedFormId) {
    if (POPTITEM formItem = FormItem(records); formItem != nullptr) {
      formItem->Flags |= OPTIF_CHANGED;
      ChangeForm(formItem, records.param, records.block, selectedText);
    }
  }
  LPCWSTR printerName = records.param->pPrinterName;
  // The private settings are saved before the public DEVMODE is updated from them. The public
  // DEVMODE is then saved last, together with the private one.
  SaveFormVariant(hPrinter, printerName, records.block->dwDeviceOptions, dm.dwAusrichtung);
  SaveDevmodeSettings(printerName, records.param->hPrinter, &dm, FALSE);
  CopySizeToPublic(dm, pub);
  pub.dmOrientation = dm.dmOrientation;
  if (DriverSetsSize(dm))
    pub.dmFields |= kPaperFields;
  else
    pub.dmFields &= ~kPaperFields;
  SaveUserDevmodeSettings(hPrinter, &pub, &dm);
  static_cast<void>(hDlg);
}

}  // namespace

void GroesseAktivieren(HWND hDlg, LPARAM pageParam) {
  // On activation the size group replaces the layout group. All controls are enabled first and
  // disabled again at the end if the rights check fails.
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  LayoutPageData* data = LayoutData(hDlg);
  LayoutDisableEnableAll(hDlg, TRUE);
  ShowLayoutGroup(hDlg, false);
  ShowSizeGroup(hDlg, true);
  const DWORD offset = LanguageOffset(records);
  if (records.devmode != nullptr && records.publicDevmode != nullptr && data != nullptr) {
    const std::u16string userDefined = UserDefinedText(offset);
    DEVMODEW& pub = *records.publicDevmode;
    // A user-defined private form with an empty public name gets the user-defined text as its
    // name, so WantedFormName selects that entry.
    if (records.devmode->dmPaperSize == kUserDefinedFormId && pub.dmFormName[0] == 0)
      CopyFormName(userDefined.c_str(), pub.dmFormName);
    WCHAR wanted[kStoredFormNameChars] = {};
    WantedFormName(hDlg, records, *data, wanted);
    // The form list must be filled before ShowSize, because ListUnidrvForms may adopt a new size
    // into the private DEVMODE.
    const bool userDefinedSelected = ListForms(hDlg, records, *data, wanted, userDefined);
    ShowSize(hDlg, records, *data, userDefinedSelected);
    FillSizeCombos(hDlg, records);
  }
  SetSizeLabels(hDlg, offset);
  if (!LayoutRightsAllow(records.block, false)) LayoutDisableEnableAll(hDlg, FALSE);
}

void ReadSizeGroup(HWND hDlg, const LayoutRecords& records) {
  XJ_DEVMODE& dm = *records.devmode;
  // Hidden controls answer CB_ERR, so their DEVMODE fields are left unchanged.
  const auto shown = [hDlg](int id) {
    return ControlVisible(hDlg, id) ? ComboSelection(hDlg, id) : CB_ERR;
  };
  if (const LRESULT orientation = shown(IDC_LAYOUT_ROW4_COMBO); orientation != CB_ERR)
    dm.dmOrientation = static_cast<SHORT>(orientation + 1);
  if (const LRESULT management = shown(IDC_LAYOUT_SIZE_MANAGEMENT_COMBO); management != CB_ERR)
    dm.wPrioritaet = static_cast<WORD>(management);
  if (const LRESULT correction = shown(IDC_LAYOUT_ROW6_COMBO); correction != CB_ERR)
    SetFlagBits(dm.dwFlags, PDMFLAG_LANDSCAPE_DISABLE, correction == 1);
  if (const LRESULT copies = shown(IDC_LAYOUT_COPIES_COMBO); copies != CB_ERR)
    SetFlagBits(dm.dwFlags, PDMFLAG_COPIES, copies == 1);
  if (const LRESULT fit = shown(IDC_LAYOUT_FIT_COMBO); fit != CB_ERR)
    dm.wFitToPage = dm.dmPaperSize == kUserDefinedFormId ? 0 : static_cast<WORD>(fit);
  if (ControlVisible(hDlg, IDC_LAYOUT_COPIES_EDIT)) {
    BOOL changed = FALSE;
    // The copy count is clamped to 1 to 65535, so it fits the WORD it is narrowed to.
    dm.dwAnzahlKopien =
        static_cast<WORD>(GetIntegerLevel(hDlg, IDC_LAYOUT_COPIES_EDIT, dm.dwAnzahlKopien,
                                          kMinCopies, kMaxCopies, FALSE, &changed, FALSE));
  }
}

void SaveFormSettings(HWND hDlg, const LayoutRecords& records, HANDLE hPrinter, BOOL bSave) {
  LayoutPageData* data = LayoutData(hDlg);
  if (data == nullptr) return;
  XJ_DEVMODE& dm = *records.devmode;
  // The chosen form is taken only when the list selection or an adopted size changed it.
  if (data->bFormChanged) TakeChosenForm(hDlg, records, *data, hPrinter, bSave);
  WCHAR selected[CCHFORMNAME + 1] = {};
  const LRESULT index = ComboSelection(hDlg, IDC_LAYOUT_FORM_COMBO);
  // The text is read only if it fits the CCHFORMNAME + 1 buffer; otherwise selected stays empty
  // and matches nothing.
  if (index != CB_ERR &&
      SendDlgItemMessageW(hDlg, IDC_LAYOUT_FORM_COMBO, CB_GETLBTEXTLEN, index, 0) <= CCHFORMNAME)
    SendDlgItemMessageW(hDlg, IDC_LAYOUT_FORM_COMBO, CB_GETLBTEXT, index,
                        reinterpret_cast<LPARAM>(selected));
  // The user-defined entry always takes its size from the fields, even without a form change, and
  // forces id 256.
  if (Contains(selected, UserDefinedText(LanguageOffset(records)))) {
    ReadUserSize(hDlg, dm);
    dm.dmPaperSize = kUserDefinedFormId;
    if (bSave) CopySizeToPublic(dm, *records.publicDevmode);
  }
  // The DEVMODEs and stored values are written only on save and only when the block is present.
  if (bSave && records.block != nullptr) StoreDevmodes(hDlg, records, *data, hPrinter, selected);
}

bool SizeGroupCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  LayoutPageData* data = LayoutData(hDlg);
  const LayoutRecords records = LayoutRecordsOf(pageParam);
  if (data == nullptr || records.devmode == nullptr || records.publicDevmode == nullptr)
    return false;
  // A true result means the id belongs to the size group, whether or not anything changed.
  switch (id) {
    case IDC_LAYOUT_FORMS_BUTTON:
      if (code == BN_CLICKED) OpenServerForms();
      return true;
    case IDC_LAYOUT_COPIES_EDIT:
    case IDC_LAYOUT_WIDTH_EDIT:
    case IDC_LAYOUT_LENGTH_EDIT:
      // Notifications from the page's own text rewrites, or from hidden fields, are ignored.
      if (PageRebuilding(hDlg) || !ControlVisible(hDlg, id)) return true;
      if (id == IDC_LAYOUT_COPIES_EDIT)
        CopiesEditCommand(hDlg, records, *data);
      else
        SizeEditCommand(hDlg, records, *data, id);
      RepaintLayoutPicture(hDlg);
      return true;
    case IDC_LAYOUT_ROW4_COMBO:
    case IDC_LAYOUT_FORM_COMBO:
    case IDC_LAYOUT_SIZE_MANAGEMENT_COMBO:
    case IDC_LAYOUT_ROW6_COMBO:
    case IDC_LAYOUT_COPIES_COMBO:
    case IDC_LAYOUT_FIT_COMBO:
      // wCombofeld tells SizePictures which picture to show. Only the orientation and form lists
      // set it.
      if (id == IDC_LAYOUT_ROW4_COMBO) data->wCombofeld = kComboRow4;
      if (id == IDC_LAYOUT_FORM_COMBO) data->wCombofeld = kComboForm;
      data->wEditfeld = 0;
      // Only a confirmed selection acts. Other combo notifications just reset wEditfeld.
      if (code != CBN_SELENDOK) return true;
      SizeComboChosen(hDlg, records, *data, id);
      RepaintLayoutPicture(hDlg);
      return true;
    default:
      return false;
  }
}

int SizePictures(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                 UINT* pictures) {
  // pictures needs room for two entries; at most two are written.
  if (records.devmode == nullptr) return 0;
  const bool orientationShown = ControlVisible(hDlg, IDC_LAYOUT_ROW4_COMBO);
  // Index 1 (DMORIENT_LANDSCAPE - 1) is the landscape entry of the orientation list.
  const bool landscape =
      orientationShown && ComboSelection(hDlg, IDC_LAYOUT_ROW4_COMBO) == DMORIENT_LANDSCAPE - 1;
  int count = 0;
  if (data.wCombofeld == kComboRow4 && orientationShown)
    pictures[count++] = landscape ? IDB_LABELS_LANDSCAPE : IDB_LABELS_PORTRAIT;
  else
    pictures[count++] = IDB_FORM_SIZE;
  // The rotated picture is added only when the stored orientation is portrait and the list does
  // not show landscape.
  if ((records.devmode->dwFlags & PDMFLAG_ROTATED) != 0 &&
      records.devmode->dmOrientation == DMORIENT_PORTRAIT && !landscape)
    pictures[count++] = IDB_LABELS_ROTATED;
  return count;
}
