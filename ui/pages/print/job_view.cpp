// View 4 of the print-settings page, the print job: in job mode the renderer prints a document of
// several pages as one job, the pages in the order given, each with its own number of copies,
// collated or not.
#include <optional>
#include <string>

#include "settings/library/text_helpers.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/pages/print/print_order.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// Control ids of the job view's two lists and its print-order field, taken from the page's shared
// list and edit ids.
constexpr int kJobModeList = kList1;
constexpr int kCollateList = kList1 + 1;
constexpr int kOrderEdit = kEdit1 + 2;

// The numbers the page keeps for the list last changed and the field last handled.
constexpr WORD kJobModeNumber = 1;
constexpr WORD kCollateNumber = 2;
// Stored in wEditfeld when the print order is typed, while wCombofeld gets the two list numbers;
// JobPicture answers only to kCollateNumber.
constexpr WORD kOrderNumber = 3;

// One caption per row label from kRowLabel1 up, in row order: job mode, collate, print order,
// copies per page.
constexpr UINT kRowCaptions[] = {IDS_MULTIPAGE_JOB, IDS_COLLATE, IDS_PRINT_ORDER,
                                 IDS_COPIES_PER_PAGE};

// What the limit text says while the print order is typed: the highest page it may name.
constexpr WCHAR kOrderLimit[] = TEXT("10");
// Shown in the limit text while a copies field is typed, replacing the print order's limit.
constexpr WCHAR kNoLimit[] = TEXT(" ");
// The print order shown when none is stored: the first page.
constexpr WCHAR kFirstPageOnly[] = TEXT("1");

int CopiesEdit(int page) { return IDC_PRINT_COPIES_EDIT_1 + page; }
int CopiesLabel(int page) { return IDC_PRINT_COPIES_LABEL_1 + page; }

// Maps a copies field's id back to its page index, e.g. IDC_PRINT_COPIES_EDIT_1 + 2 gives 2. Ids
// below the first field, or at or past the kCopiesCount-th, give nullopt, so labels and other
// controls are not taken for copies fields.
std::optional<int> CopiesPageOf(int id) {
  if (id < IDC_PRINT_COPIES_EDIT_1 || id >= IDC_PRINT_COPIES_EDIT_1 + kCopiesCount)
    return std::nullopt;
  return id - IDC_PRINT_COPIES_EDIT_1;
}

void ShowCopies(HWND hDlg, bool show) {
  for (int page = 0; page < kCopiesCount; ++page)
    ShowControls(hDlg, {CopiesEdit(page), CopiesLabel(page)}, show);
}

bool JobMode(const XJ_DEVMODE& dm) { return (dm.dwFlags & PDMFLAG_JOBDRUCK) != 0; }
bool Collated(const XJ_DEVMODE& dm) { return (dm.dwFlags & PDMFLAG_JOBDRUCK_SORTIERT) != 0; }

void SetFlag(XJ_DEVMODE& dm, DWORD flag, bool on) {
  dm.dwFlags = on ? dm.dwFlags | flag : dm.dwFlags & ~flag;
}

// Collate, print order and copies mean something only in job mode.
void DruckjobKopienEnable(HWND hDlg, bool enable) {
  EnableCopiesPerPage(hDlg, enable);
  EnableControls(hDlg, {kCollateList, kOrderEdit, kLimitBox}, enable);
}

// Reads at most chars characters into a buffer one longer for the terminator. The string is then
// cut to the length GetDlgItemTextW reports, or emptied when it reports 0 or less.
std::u16string FieldText(HWND hDlg, int id, size_t chars) {
  std::u16string text(chars + 1, u'\0');
  const int length = GetDlgItemTextW(hDlg, id, text.data(), static_cast<int>(chars + 1));
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// The stored print order, cut at its first character that is not printable ASCII.
void ShowPrintOrder(HWND hDlg, XJ_DEVMODE& dm) {
  // Puts a terminator at the last allowed position first, so a stored order that fills the array
  // is still ended before StringASCII walks it.
  dm.szPrintOrder[kPrintOrderChars] = 0;
  StringASCII(dm.szPrintOrder);
  // An empty order, including one emptied by the cut, is shown as page 1.
  SetDlgItemTextW(hDlg, kOrderEdit, dm.szPrintOrder[0] != 0 ? dm.szPrintOrder : kFirstPageOnly);
}

void FillValues(HWND hDlg, const PrintRecords& records) {
  const DWORD offset = PrintLanguageOffset(records);
  FillCombo(hDlg, kJobModeList, offset, {IDS_OFF, IDS_ON});
  FillCombo(hDlg, kCollateList, offset, {IDS_NO, IDS_YES});
  // The lists are filled even without a DEVMODE; only the selections and values need it.
  if (records.devmode == nullptr) return;
  XJ_DEVMODE& dm = *records.devmode;
  SelectCombo(hDlg, kJobModeList, JobMode(dm));
  SelectCombo(hDlg, kCollateList, Collated(dm));
  ShowPrintOrder(hDlg, dm);
  for (int page = 0; page < kCopiesCount; ++page)
    SetInteger(hDlg, CopiesEdit(page), dm.wKopienProSeite[page]);
  // Collate, order and copies start enabled only if job mode is stored as on.
  DruckjobKopienEnable(hDlg, JobMode(dm));
}

void SetCaptions(HWND hDlg, const PrintRecords& records) {
  const DWORD offset = PrintLanguageOffset(records);
  for (int row = 0; row < static_cast<int>(std::size(kRowCaptions)); ++row)
    SetLabelText(hDlg, kRowLabel1 + row, offset, kRowCaptions[row]);
  SetDlgItemTextW(hDlg, kLimitBox, kLimitCaptionMax);
  // The limit box and text stay disabled until the print order is typed.
  EnableControls(hDlg, {kLimitBox, kLimitText}, false);
}

void SetCombofeld(HWND hDlg, WORD number) {
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wCombofeld = number;
}

void OnListChosen(HWND hDlg, int id, const PrintRecords& records) {
  // Any index above 0 counts as On/Yes, the same test JobTakeOver uses when it sets the flags.
  const bool on = ComboSelection(hDlg, id) > 0;
  const bool jobMode = id == kJobModeList;
  // The page is marked changed only when the choice differs from the stored flag, so picking the
  // stored value again leaves it unmarked.
  if (records.devmode != nullptr &&
      on != (jobMode ? JobMode(*records.devmode) : Collated(*records.devmode)))
    MarkPageChanged(hDlg);
  // Only the job-mode list switches the dependent controls; the collate list never does.
  if (jobMode) DruckjobKopienEnable(hDlg, on);
  SetCombofeld(hDlg, jobMode ? kJobModeNumber : kCollateNumber);
  // The collate choice has an explanation picture of its own.
  if (!jobMode) RepaintExplanation(hDlg);
}

void OnOrderTyped(HWND hDlg, const PrintRecords& records) {
  if (PrintPageData* data = PrintData(hDlg); data != nullptr) data->wEditfeld = kOrderNumber;
  // The text is compared as typed with the stored order, before the NormalisePrintOrder step that
  // JobTakeOver applies.
  if (records.devmode != nullptr &&
      FieldText(hDlg, kOrderEdit, kPrintOrderChars) != records.devmode->szPrintOrder)
    MarkPageChanged(hDlg);
  // While the order is typed, the limit text gives the highest page it may name and the limit
  // controls are enabled.
  SetDlgItemTextW(hDlg, kLimitText, kOrderLimit);
  EnableControls(hDlg, {kLimitBox, kLimitText}, true);
}

// An entry out of range is rewritten at once as the nearest count (the page's own rewrite).
void OnCopiesTyped(HWND hDlg, int page, const PrintRecords& records) {
  const int id = CopiesEdit(page);
  const std::optional<CopiesEntry> entry = ReadCopies(FieldText(hDlg, id, kCopiesChars));
  if (entry.has_value() && entry->outOfRange) {
    // The rewrite is bracketed by SetPageRebuilding, so the notification it raises is dropped by
    // JobCommand instead of coming back here.
    SetPageRebuilding(hDlg, true);
    SetInteger(hDlg, id, entry->count);
    SetPageRebuilding(hDlg, false);
  }
  // Compared using the corrected count, so an out-of-range entry that clamps to the stored count
  // leaves the page unmarked.
  if (entry.has_value() && records.devmode != nullptr &&
      entry->count != records.devmode->wKopienProSeite[page])
    MarkPageChanged(hDlg);
  SetDlgItemTextW(hDlg, kLimitText, kNoLimit);
  EnableControls(hDlg, {kLimitBox, kLimitText}, false);
}

void TakeOverCopies(HWND hDlg, XJ_DEVMODE& dm) {
  for (int page = 0; page < kCopiesCount; ++page) {
    // Hidden fields keep their stored counts, and so does any field for which ReadCopies returns
    // no value.
    if (!ControlVisible(hDlg, CopiesEdit(page))) continue;
    const std::optional<CopiesEntry> entry =
        ReadCopies(FieldText(hDlg, CopiesEdit(page), kCopiesChars));
    if (entry.has_value()) dm.wKopienProSeite[page] = entry->count;
  }
}

}  // namespace

void EnableCopiesPerPage(HWND hDlg, bool enable) {
  for (int page = 0; page < kCopiesCount; ++page)
    EnableControls(hDlg, {CopiesEdit(page), CopiesLabel(page)}, enable);
}

void DruckjobAnzeigen(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {kJobModeList, kCollateList, kOrderEdit, kRowLabel1, kRowLabel1 + 1, kRowLabel1 + 2,
                kRowLabel1 + 3, kLimitBox, kLimitText},
               show);
  ShowCopies(hDlg, show);
}

// DruckenDisableEnableAll runs after ApplyPrintRights, so the no-parameters rule is applied over
// whatever the rights left enabled.
void DruckjobAktivieren(HWND hDlg, LPARAM pageParam) {
  const PrintRecords records = PrintRecordsOf(pageParam);
  ShowPrintView(hDlg, kJobView);
  FillValues(hDlg, records);
  SetCaptions(hDlg, records);
  ApplyPrintRights(hDlg, records);
  if (records.block != nullptr && records.block->dwTransmitParameter == kTransmitNoParameters)
    DruckenDisableEnableAll(hDlg, FALSE);
}

// Returns true for every id of this view, whether or not it acted on the notification, and false
// for any other id.
bool JobCommand(HWND hDlg, LPARAM pageParam, int id, WORD code) {
  if (id == kJobModeList || id == kCollateList) {
    // The lists act only on a confirmed selection; their other notifications are claimed but
    // ignored.
    if (code == CBN_SELENDOK) OnListChosen(hDlg, id, PrintRecordsOf(pageParam));
    return true;
  }
  const std::optional<int> page = CopiesPageOf(id);
  if (id != kOrderEdit && !page.has_value()) return false;
  // Edit notifications raised while the page rewrites its own fields are claimed but not handled.
  // Any other edit notification code reaches the handlers, not only changes.
  if (PageRebuilding(hDlg)) return true;
  if (page.has_value())
    OnCopiesTyped(hDlg, *page, PrintRecordsOf(pageParam));
  else
    OnOrderTyped(hDlg, PrintRecordsOf(pageParam));
  return true;
}

// Writes only controls that are visible, so a hidden control's value stays as stored; bSave is not
// used.
void JobTakeOver(HWND hDlg, const PrintRecords& records, BOOL /*bSave*/) {
  if (records.devmode == nullptr) return;
  XJ_DEVMODE& dm = *records.devmode;
  if (ControlVisible(hDlg, kJobModeList))
    SetFlag(dm, PDMFLAG_JOBDRUCK, ComboSelection(hDlg, kJobModeList) > 0);
  if (ControlVisible(hDlg, kCollateList))
    SetFlag(dm, PDMFLAG_JOBDRUCK_SORTIERT, ComboSelection(hDlg, kCollateList) > 0);
  if (ControlVisible(hDlg, kOrderEdit)) {
    const std::u16string order = NormalisePrintOrder(FieldText(hDlg, kOrderEdit, kPrintOrderChars));
    // lstrcpynW copies at most the array size minus one characters and ends the copy, so a longer
    // normalised order is cut.
    lstrcpynW(dm.szPrintOrder, order.c_str(), static_cast<int>(std::size(dm.szPrintOrder)));
  }
  TakeOverCopies(hDlg, dm);
}

UINT JobPicture(HWND hDlg, WORD wCombofeld) {
  // A picture is chosen only when the collate list was the last list changed and is visible;
  // otherwise 0.
  if (wCombofeld != kCollateNumber || !ControlVisible(hDlg, kCollateList)) return 0;
  return ComboSelection(hDlg, kCollateList) == 1 ? IDB_COLLATED : IDB_NOT_COLLATED;
}
