// The parameter group of the data-transmission page: which parameters go with a job, the prefix
// and suffix command file (written from a template on request and opened for editing) and the
// external print-data file sent with each page.
#include <string>

#include "platform/shell_execute.h"
#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/file_dialogs.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/transmission/transmission_groups.h"
#include "ui/pages/transmission/transmission_paths.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The rows of the group.
constexpr int kPrefixRow = 1;        // "Prefix - Suffix": off, use the file, edit it
// The gaps leave rows 0, 3 and 6 out of the controls this group shows.
constexpr int kCommandFileRow = 2;   // its path
constexpr int kExternalRow = 4;      // the external print-data file: off, on, only printer fonts
constexpr int kExternalFileRow = 5;  // its path
constexpr int kProtocolRow = 7;      // which parameters are sent

// The entries of the prefix and suffix list; "Edit file" is an action, not a stored value.
constexpr int kPrefixOff = 0;
// These are positions in the prefix list. ReadParameterGroup caps the stored dwPrePostFix at
// kPrefixUseFile, so "Edit file" is never stored.
constexpr int kPrefixUseFile = 1;
constexpr int kPrefixEditFile = 2;

// The command file's controls that follow its use, and the print-data file's.
constexpr std::initializer_list<int> kCommandFileControls = {
    IDC_TRANSM_BROWSE_1, TransmRowLabel(kCommandFileRow), IDC_TRANSM_PATH_1,
    IDC_TRANSM_PATH_FRAME_1};
// These follow the external-file list. Any entry other than off enables them.
constexpr std::initializer_list<int> kExternalFileControls = {
    IDC_TRANSM_BROWSE_2, TransmRowLabel(kExternalFileRow), IDC_TRANSM_PATH_2,
    IDC_TRANSM_PATH_FRAME_2};

// The command-file template: its sections name the points of a job where their commands are sent.
constexpr char kCommandFileTemplate[] =
    "Please insert your parameter sets (commands) below the corresponding sections. \r\n"
    "- Use a single line for each command.\r\n"
    "- Do not use SOH and ETB characters.\r\n"
    "- After the last command, one row must remain empty.\r\n"
    "\r\n"
    "[POST_DEVICE]\r\n"
    "\r\n"
    "[POST_DOCUMENT]\r\n"
    "\r\n"
    "[POST_DATA]\r\n"
    "\r\n"
    "[PRE_PRINTSTART]\r\n"
    "\r\n"
    "[POST_PRINTSTART]\r\n"
    "\r\n";

// Each filter is a pair of description and pattern, separated by nulls. The literal's own
// terminator supplies the final double null the open-file dialog expects.
constexpr WCHAR kCommandFileFilter[] = u"Text (ASCII)  (*.txt)\0*.txt\0All (*.*)\0*.*\0";
constexpr WCHAR kPrintFileFilter[] = u"Print file  (*.prn)\0*.prn\0All (*.*)\0*.*\0";

// dwDeviceOptions 0: a model without device options; it sends no job name and no parameters
// of its own choice.
constexpr DWORD kDoNotSendJobName = 2;

// The printer's "DriverName", or the name of its driver's data file where that value is missing,
// as the driver folder takes it.
std::u16string DriverName(HANDLE hPrinter) {
  WCHAR name[MAX_PATH] = {};
  // A value shorter than two characters counts as missing and is replaced by the driver's data
  // file name.
  xjset::ReadPrinterDataText(hPrinter, kDriverName.name, name, MAX_PATH);
  if (lstrlenW(name) < 2) GetDriverPath(hPrinter, name, FALSE, TRUE, FALSE, FALSE);
  return name;
}

std::u16string DriverFolder(HANDLE hPrinter, BOOL withDriverName) {
  WCHAR folder[MAX_PATH] = {};
  GetMyDocDriverDirectoryEx(hPrinter, folder, withDriverName, FALSE);
  return folder;
}

// A stored path as the group keeps it: cut at a control character, a folder replaced by the
// user's driver folder, the file name added where the path does not name a file of the ending.
std::u16string KeptFilePath(HANDLE hPrinter, const WCHAR* stored, const char16_t* ending) {
  // The stored path is copied first, so cutting it at a control character does not touch the
  // record.
  WCHAR path[MAX_PATH] = {};
  lstrcpynW(path, stored, MAX_PATH);
  CutAtControlCharacter(path);
  // The second argument tells whether the cut path names an existing folder. The driver folder and
  // driver name are what the path is completed with.
  return NormalisedFilePath(path, FolderExists(path), DriverFolder(hPrinter, FALSE),
                            DriverName(hPrinter), ending);
}

template <size_t N>
void StoreText(WCHAR (&field)[N], const std::u16string& text) {
  // N comes from the array type, so the copy never exceeds the field. Longer text is cut.
  lstrcpynW(field, text.c_str(), static_cast<int>(N));
}

// Shows a kept path, or empties the shortened text; an unreadable file disables its controls.
void ShowFilePath(HWND hDlg, const std::u16string& path, int kind,
                  std::initializer_list<int> fileControls) {
  if (path.empty())
    SetDlgItemTextW(hDlg, kind == kCommandFilePath ? IDC_TRANSM_PATH_1 : IDC_TRANSM_PATH_2, u"");
  else
    LogFilePfadAnzeigen(hDlg, path.c_str(), kind);
  // This runs after showing, so the path stays visible while its controls are disabled.
  if (!FileReadable(path.c_str())) EnableControls(hDlg, fileControls, false);
}

void FillPrefixList(HWND hDlg, DWORD languageOffset, bool withEdit) {
  // The "Edit file" entry is offered only while a command file is in use.
  if (withEdit)
    FillCombo(hDlg, TransmRowCombo(kPrefixRow), languageOffset,
              {IDS_OFF, IDS_USE_EXTERNAL_FILE, IDS_EDIT_FILE});
  else
    FillCombo(hDlg, TransmRowCombo(kPrefixRow), languageOffset, {IDS_OFF, IDS_USE_EXTERNAL_FILE});
}

void ShowNoTransmissionWarning(HWND hDlg, INT protocol, DWORD languageOffset) {
  // Protocol 0 (send all parameters) hides the warning icon and text and shows the enable check.
  // Any other choice shows the icon and the no-transmission text in place of the check.
  ShowControls(hDlg, {IDC_TRANSM_WARNING_ICON}, protocol != 0);
  if (protocol == 0) {
    ShowControls(hDlg, {kNoTransmissionTextId}, false);
    ShowControls(hDlg, {kEnableCheckId}, true);
    return;
  }
  ShowControls(hDlg, {kEnableCheckId}, false);
  SetDlgItemTextW(hDlg, kNoTransmissionTextId,
                  GetResourceString(ghInstance, languageOffset + IDS_NO_DATA_TRANSMISSION));
  ShowControls(hDlg, {kNoTransmissionTextId}, true);
}

// Opens the command file for editing. Only a file of the command file's ending is handed to the
// shell, and with the "edit" verb, so that a stored path never starts a program. TRUE when the
// shell opened it; a failure is shown with the file as caption.
bool EditCommandFile(HWND hDlg, const std::u16string& path) {
  if (!AcceptedFileName(path, kCommandFileEnding)) return false;
  // COM is released only when this call succeeded (S_OK or S_FALSE), which balances each
  // successful CoInitializeEx and leaves an apartment of another mode as it was.
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  execute.fMask = SEE_MASK_DEFAULT;
  execute.hwnd = hDlg;
  execute.lpVerb = u"edit";
  execute.lpFile = path.c_str();
  execute.nShow = SW_SHOWNORMAL;
  ShellExecuteExW(&execute);
  if (SUCCEEDED(init)) CoUninitialize();
  static constexpr UINT_PTR kShellFailureLimit = 32;
  // ShellExecuteExW sets hInstApp above 32 on success and to an SE_ERR code otherwise.
  const auto result = reinterpret_cast<UINT_PTR>(execute.hInstApp);
  if (result > kShellFailureLimit) return true;
  std::u16string message;
  if (result == SE_ERR_FNF) {
    message = u"ERROR FILE_NOT_FOUND";
  } else if (result == SE_ERR_ACCESSDENIED) {
    message = u"ERROR ACCESS_DENIED";
  } else {
    WCHAR text[32] = {};
    // Other error codes are shown as their number.
    wsprintfW(text, u"ERROR %d", static_cast<int>(result));
    message = text;
  }
  MessageBoxW(hDlg, message.c_str(), path.c_str(), MB_ICONERROR | MB_OK);
  return false;
}

// Writes the template into a new file; an existing file is never overwritten.
void WriteCommandFileTemplate(const std::u16string& path) {
  // CREATE_NEW fails when the file exists, which keeps an existing file. A share mode of 0 keeps
  // other openers out while the file is written.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "Transmission.cpp",
                              "PrePostFixVorlage() %s kann nicht angelegt werden \r\n"),
                path.c_str());
    return;
  }
  DWORD written = 0;
  // The literal's terminating zero is not written to the file.
  constexpr DWORD kTemplateBytes = sizeof kCommandFileTemplate - 1;
  if (!WriteFile(file, kCommandFileTemplate, kTemplateBytes, &written, nullptr) ||
      written != kTemplateBytes)
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "Transmission.cpp",
                              "PrePostFixVorlage() %s nicht geschrieben \r\n"),
                path.c_str());
  // The handle is closed after both a full write and a failed one.
  CloseHandle(file);
}

void ShowWrongFileName(HWND hDlg, const std::u16string& path, DWORD languageOffset) {
  MessageBoxW(hDlg, path.c_str(),
              GetResourceString(ghInstance, languageOffset + IDS_WRONG_FILE_NAME),
              MB_ICONERROR | MB_OK);
}

// The open-file dialog of the group: TRUE with the chosen path in file.
bool AskForFile(HWND hDlg, WCHAR (&file)[MAX_PATH], const std::u16string& folder,
                const WCHAR* filter, const WCHAR* extension) {
  FileDialogRequest request;
  // An empty folder passes nullptr and leaves the start folder to the dialog.
  request.folder = folder.empty() ? nullptr : folder.c_str();
  request.filter = filter;
  request.extension = extension;
  request.flags = OFN_OVERWRITEPROMPT;
  return AskForFileName(hDlg, file, request);
}

std::u16string FolderOf(const std::u16string& path) {
  // With no backslash the folder is empty. For example, "x.txt" gives "", and "C:\a\b.txt" gives
  // "C:\a".
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? std::u16string{} : path.substr(0, slash);
}

}  // namespace

// Builds the group from the stored record. Lists are filled and selected, and the file rows are
// enabled by their use. Stored paths are normalised and written back into the record. The group is
// then disabled by device options, by the second-group switch and by change permission, and labels
// are set last.
void TransmParameterAktivieren(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  const DWORD offset = block.dwSprachOffset;
  const HANDLE hPrinter = TransmPrinter(records);
  TransmDisableEnableAll(hDlg, TRUE, FALSE, TRUE);
  ShowOnlyGroupControls(
      hDlg, {TransmRowLabel(kPrefixRow), TransmRowCombo(kPrefixRow),
             TransmRowLabel(kCommandFileRow), IDC_TRANSM_PATH_1, IDC_TRANSM_BROWSE_1,
             IDC_TRANSM_PATH_FRAME_1, TransmRowLabel(kExternalRow), TransmRowCombo(kExternalRow),
             TransmRowLabel(kExternalFileRow), IDC_TRANSM_PATH_2, IDC_TRANSM_BROWSE_2,
             IDC_TRANSM_PATH_FRAME_2, TransmRowLabel(kProtocolRow), TransmRowCombo(kProtocolRow),
             IDC_TRANSM_PREFIX_BOX, IDC_TRANSM_TEMPLATE_BOX});

  FillCombo(hDlg, TransmRowCombo(kProtocolRow), offset,
            {IDS_SEND_ALL_PARAMETERS, IDS_SEND_PREFERENCES_PARAMETERS, IDS_SEND_NO_PARAMETERS});
  SelectCombo(hDlg, TransmRowCombo(kProtocolRow), record.dwSendParam);
  // The warning icon is shown only when some choice other than "send all parameters" is stored.
  ShowControls(hDlg, {IDC_TRANSM_WARNING_ICON}, record.dwSendParam != 0);

  // The edit entry is added only when the prefix is in use, so a stored 1 selects "use the file".
  FillPrefixList(hDlg, offset, record.dwPrePostFix != 0);
  SelectCombo(hDlg, TransmRowCombo(kPrefixRow), record.dwPrePostFix);
  EnableControls(hDlg, kCommandFileControls, record.dwPrePostFix != 0);

  FillCombo(hDlg, TransmRowCombo(kExternalRow), offset,
            {IDS_OFF, IDS_USE_EXTERNAL_FILE, IDS_EXTERNAL_FILE_PRINTER_FONTS});
  SelectCombo(hDlg, TransmRowCombo(kExternalRow), record.dwExternalFile);
  EnableControls(hDlg, kExternalFileControls, record.dwExternalFile != 0);

  // The record itself is changed here, whatever the user selects later.
  if (block.dwDeviceOptions == 0) record.dwSendJobName = kDoNotSendJobName;

  const std::u16string commandFile =
      KeptFilePath(hPrinter, record.szPreSufFilePath, kCommandFileEnding);
  // An empty kept path leaves the stored field as it was.
  if (!commandFile.empty()) StoreText(record.szPreSufFilePath, commandFile);
  ShowFilePath(hDlg, commandFile, kCommandFilePath,
               {IDC_TRANSM_BROWSE_1, IDC_TRANSM_PATH_1, IDC_TRANSM_PATH_FRAME_1});
  const std::u16string externalFile =
      KeptFilePath(hPrinter, record.szExternalFilePath, kPrintFileEnding);
  if (!externalFile.empty()) StoreText(record.szExternalFilePath, externalFile);
  ShowFilePath(hDlg, externalFile, kExternalFilePath, kExternalFileControls);

  if (block.dwDeviceOptions == 0)
    EnableControls(hDlg, {TransmRowLabel(kProtocolRow), TransmRowCombo(kProtocolRow)}, false);
  // The group is disabled when dwDlgEnable's switch bits equal the switch's bits within
  // kSwitchPresentBits.
  if ((record.dwDlgEnable & kSecondGroupSwitch) == (kSecondGroupSwitch & kSwitchPresentBits))
    TransmDisableEnableAll(hDlg, FALSE, FALSE, TRUE);
  if (!MayChangeTransmission(block)) TransmDisableEnableAll(hDlg, FALSE, FALSE, FALSE);

  SetLabelText(hDlg, TransmRowLabel(kProtocolRow), offset, IDS_TRANSMISSION_PROTOCOL);
  SetLabelText(hDlg, IDC_TRANSM_TEMPLATE_BOX, offset, IDS_TEMPLATE_FILE_BOX);
  SetLabelText(hDlg, IDC_TRANSM_PREFIX_BOX, offset, IDS_PREFIX_SUFFIX_BOX);
  SetLabelText(hDlg, TransmRowLabel(kExternalRow), offset, IDS_EXTERNAL_PRN_FILE);
  SetLabelText(hDlg, TransmRowLabel(kExternalFileRow), offset, IDS_FILE_NAME);
  SetLabelText(hDlg, TransmRowLabel(kPrefixRow), offset, IDS_PREFIX_SUFFIX);
  SetLabelText(hDlg, TransmRowLabel(kCommandFileRow), offset, IDS_FILE_NAME);
  SetLabelText(hDlg, IDC_TRANSM_BROWSE_1, offset, IDS_BROWSE);
  SetLabelText(hDlg, IDC_TRANSM_BROWSE_2, offset, IDS_BROWSE);
}

// Proposes the driver folder name with ".TXT". A chosen file must have the command file's ending.
// A file that cannot be read gets the template and is opened for editing.
void CommandFileChosen(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  const std::u16string proposal = DriverFolder(TransmPrinter(records), TRUE) + u".TXT";
  WCHAR file[MAX_PATH] = {};
  lstrcpynW(file, proposal.c_str(), MAX_PATH);
  if (!AskForFile(hDlg, file, FolderOf(proposal), kCommandFileFilter, u"txt")) {
    WCHAR shown[MAX_PATH] = {};
    GetDlgItemTextW(hDlg, IDC_TRANSM_PATH_1, shown, MAX_PATH);
    // When the dialog is cancelled with nothing shown, the prefix is switched off in both the list
    // and the record, at once.
    if (shown[0] == 0) {
      SelectCombo(hDlg, TransmRowCombo(kPrefixRow), kPrefixOff);
      block.PrinterParam.Interface.dwPrePostFix = 0;
      EnableControls(hDlg, {IDC_TRANSM_BROWSE_1}, false);
    }
    return;
  }
  const std::u16string path = file;
  if (!AcceptedFileName(path, kCommandFileEnding)) {
    ShowWrongFileName(hDlg, path, block.dwSprachOffset);
    return;
  }
  LogFilePfadAnzeigen(hDlg, path.c_str(), kCommandFilePath);
  // Readability is checked before the template is written. For a new file, the rows are enabled
  // and the page marked changed only when the shell opened it.
  const bool existed = FileReadable(path.c_str());
  if (!existed) WriteCommandFileTemplate(path);
  const bool opened = EditCommandFile(hDlg, path);
  if (existed || opened) {
    EnableControls(
        hDlg, {TransmRowLabel(kCommandFileRow), IDC_TRANSM_PATH_1, IDC_TRANSM_PATH_FRAME_1}, true);
    MarkPageChanged(hDlg);
  }
}

// Proposes the stored path, or else the driver folder name with ".prn".
void ExternalFileChosen(HWND hDlg, const TransmissionRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  std::u16string proposal = record.szExternalFilePath;
  if (proposal.empty()) proposal = DriverFolder(TransmPrinter(records), TRUE) + u".prn";
  WCHAR file[MAX_PATH] = {};
  lstrcpynW(file, proposal.c_str(), MAX_PATH);
  if (!AskForFile(hDlg, file, FolderOf(proposal), kPrintFileFilter, u"prn")) {
    WCHAR shown[MAX_PATH] = {};
    GetDlgItemTextW(hDlg, IDC_TRANSM_PATH_2, shown, MAX_PATH);
    // A shown text of at most one character counts as no file.
    if (lstrlenW(shown) <= 1) {
      record.dwExternalFile = 0;
      SelectCombo(hDlg, TransmRowCombo(kExternalRow), 0);
      EnableControls(hDlg, {IDC_TRANSM_BROWSE_2}, false);
    }
    return;
  }
  const std::u16string path = file;
  // Unlike the command file, the print-data file must already be readable. No template is written.
  if (!AcceptedFileName(path, kPrintFileEnding) || !FileReadable(path.c_str())) {
    ShowWrongFileName(hDlg, path, block.dwSprachOffset);
    return;
  }
  LogFilePfadAnzeigen(hDlg, path.c_str(), kExternalFilePath);
  // The page is marked changed only when the chosen path is not part of the proposal, so choosing
  // the stored file again changes nothing.
  if (proposal.find(path) == std::u16string::npos) MarkPageChanged(hDlg);
}

// Handles the three lists. Each branch returns TRUE when the list's resulting selection differs
// from the stored value. Other ids give FALSE.
BOOL ParameterComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId) {
  PRINTER_UI& block = *records.block;
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  const INT selection = ComboSelection(hDlg, comboId);
  if (comboId == TransmRowCombo(kProtocolRow)) {
    ShowNoTransmissionWarning(hDlg, selection, block.dwSprachOffset);
    return selection != static_cast<INT>(record.dwSendParam) ? TRUE : FALSE;
  }
  if (comboId == TransmRowCombo(kPrefixRow)) {
    const int combo = TransmRowCombo(kPrefixRow);
    if (selection == kPrefixUseFile) {
      // SendMessageW runs the dialog's browse handling before it returns, so the shown path
      // checked below is the one that handling left.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TRANSM_BROWSE_1, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_TRANSM_BROWSE_1)));
      EnableControls(hDlg, {IDC_TRANSM_BROWSE_1}, true);
      // The list is refilled with the edit entry only when a readable file is shown. Otherwise it
      // falls back to off.
      if (FileReadable(ShownFullPath(hDlg, kCommandFilePath).c_str())) {
        FillPrefixList(hDlg, block.dwSprachOffset, true);
        SelectCombo(hDlg, combo, kPrefixUseFile);
      } else {
        SelectCombo(hDlg, combo, kPrefixOff);
      }
    } else if (selection == kPrefixEditFile) {
      // "Edit file" opens the shown file and then shows "use the file" again, since editing is not
      // a stored choice.
      EditCommandFile(hDlg, ShownFullPath(hDlg, kCommandFilePath));
      SelectCombo(hDlg, combo, kPrefixUseFile);
    } else {
      FillPrefixList(hDlg, block.dwSprachOffset, false);
      SelectCombo(hDlg, combo, kPrefixOff);
    }
    // The result is read back after the adjustments. For example, choosing "use the file" and
    // ending with no readable file gives 0, which against a stored 0 returns FALSE.
    const INT result = ComboSelection(hDlg, combo);
    EnableControls(hDlg, kCommandFileControls, result > 0);
    return result != static_cast<INT>(record.dwPrePostFix) ? TRUE : FALSE;
  }
  if (comboId == TransmRowCombo(kExternalRow)) {
    const int combo = TransmRowCombo(kExternalRow);
    if (selection > 0) {
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TRANSM_BROWSE_2, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hDlg, IDC_TRANSM_BROWSE_2)));
      EnableControls(hDlg, {IDC_TRANSM_BROWSE_2}, true);
      // When the shown file cannot be read, the list goes back to off.
      if (!FileReadable(ShownFullPath(hDlg, kExternalFilePath).c_str()))
        SelectCombo(hDlg, combo, 0);
    }
    const INT result = ComboSelection(hDlg, combo);
    EnableControls(hDlg, kExternalFileControls, result > 0);
    return result != static_cast<INT>(record.dwExternalFile) ? TRUE : FALSE;
  }
  return FALSE;
}

void ReadParameterGroup(HWND hDlg, const TransmissionRecords& records) {
  PRN_INTERFACE& record = records.block->PrinterParam.Interface;
  // highest caps the stored value. For example, "Edit file" (2) in the prefix list is stored as 1.
  const auto readCombo = [hDlg](int row, DWORD& field, INT highest) {
    const INT selection = ComboSelection(hDlg, TransmRowCombo(row));
    if (ControlVisible(hDlg, TransmRowCombo(row)) && selection >= 0)
      field = static_cast<DWORD>(std::min(selection, highest));
  };
  readCombo(kProtocolRow, record.dwSendParam, 2);
  readCombo(kPrefixRow, record.dwPrePostFix, kPrefixUseFile);
  readCombo(kExternalRow, record.dwExternalFile, 2);
  // A hidden path control or an empty shown path leaves the stored field as it was.
  const auto readPath = [hDlg](int kind, int shortened, auto& field) {
    const std::u16string path = ShownFullPath(hDlg, kind);
    if (ControlVisible(hDlg, shortened) && !path.empty()) StoreText(field, path);
  };
  readPath(kCommandFilePath, IDC_TRANSM_PATH_1, record.szPreSufFilePath);
  readPath(kExternalFilePath, IDC_TRANSM_PATH_2, record.szExternalFilePath);
}
