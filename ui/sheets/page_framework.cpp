/*
 * Runs the shared behaviour of the plug-in's property pages: each page's dialog procedure passes
 * its messages to RunPageMessage, which on WM_INITDIALOG allocates a PageState, stores it in
 * DWLP_USER and deletes it on WM_DESTROY, while the handlers and the exported accessors look it up
 * there and do nothing, or answer 0 or null, without it. A page shows one group at a time;
 * initialisation, activation and switch clicks fill a group through EnableSchalter (the page's
 * aktivieren, then the enable rules), and leaving, deactivation and Apply read it back through
 * CheckAndSaveSettings. Numeric edit fields are bound to record fields by EditFieldBinding and
 * re-read on each of their notifications, while bAnzeigewechsel and applying make the page ignore
 * notifications its own rewrites cause. PageSheetOf decodes the page parameter, by sheet kind,
 * into language offset, rights and flags on every call.
 */
#include "ui/sheets/page_framework.h"

#include <algorithm>
#include <new>
#include <string>

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

// A switch button's caption, brackets included, is cut to this many characters.
constexpr size_t kSwitchCaptionChars = 34;
// Characters of a unit label that the limits text repeats.
constexpr int kUnitTextChars = 16;

// The state of one open page, attached to its dialog (DWLP_USER) from WM_INITDIALOG to WM_DESTROY.
struct PageState {
  // The page's PageDefinition, kept by address from RunPageMessage, so it must outlive the dialog.
  const PageDefinition* definition;
  // The lParam of the PROPSHEETPAGEW that WM_INITDIALOG delivers, or 0; SheetOf decodes it
  // according to definition->sheet.
  LPARAM pageParam;
  BOOL bApplyActive = FALSE;     // edits not yet applied
  DWORD dwAnzeigeMode = 0;       // the group shown, 1 to 4
  WORD wEditfeld = 0;            // the edit field whose limits are shown, 0 for none
  WORD wCombofeld = 0;           // the combo box last changed
  bool bAnzeigewechsel = false;  // the page rebuilds a group: edit notifications are ignored
  // Set only while Apply runs; EditChanged and PageRebuilding test it together with
  // bAnzeigewechsel.
  bool applying = false;
  // Set only when a help topic actually opened, so that KillActive closes help windows only then.
  bool helpOpen = false;
  HBRUSH dialogBrush = nullptr;  // white backgrounds, made on first use
  HBRUSH staticBrush = nullptr;
  void* pageData = nullptr;  // the page's own state
};

// Null before InitDialog stores the state, when its allocation failed, and after WM_DESTROY has
// cleared the slot.
PageState* StateOf(HWND hDlg) {
  return reinterpret_cast<PageState*>(GetWindowLongPtrW(hDlg, DWLP_USER));
}

// Nothing is cached: the parameter is decoded again on each call.
PageSheet SheetOf(const PageState& state) {
  return PageSheetOf(state.definition->sheet, state.pageParam);
}

void ShowControl(HWND hDlg, int id, bool show) {
  if (HWND control = GetDlgItem(hDlg, id); control != nullptr)
    ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// The control's own visibility flag, whether or not its page is on screen.
bool ControlShown(HWND hDlg, int id) {
  HWND control = GetDlgItem(hDlg, id);
  return control != nullptr && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// PSM_CHANGED enables the sheet's Apply button; the flag makes the next group switch read the
// group back into the record.
void NotifyChanged(HWND hDlg, PageState& state) {
  SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  state.bApplyActive = TRUE;
}

// Groups are 1-based: group 3 gives 6070 + 2 * 5 = 6080. A group of 0 would wrap the DWORD
// subtraction.
int SwitchButtonId(DWORD group) {
  return IDC_TABSCHALTER_1 + static_cast<int>(group - 1) * kSwitchButtonStep;
}

// The number (1 to 4) of the switch button id, else 0.
DWORD SwitchNumber(int id) {
  // Ids between the buttons, such as a button's second control at id + 1, yield 0, which lets
  // Command fall through to its range tests.
  for (DWORD group = 1; group <= kPageGroups; ++group) {
    if (id == SwitchButtonId(group)) return group;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Numeric edit fields

INT FieldValue(const EditFieldBinding& binding) {
  // WORD and SHORT widen with their own sign; a DWORD is reinterpreted as INT by the cast.
  switch (binding.type) {
    case FieldType::Word:
      return *static_cast<const WORD*>(binding.field);
    case FieldType::Short:
      return *static_cast<const SHORT*>(binding.field);
    case FieldType::Dword:
      return static_cast<INT>(*static_cast<const DWORD*>(binding.field));
    case FieldType::Long:
      return *static_cast<const LONG*>(binding.field);
  }
  return 0;
}

// The INT is narrowed to the field's width, so it must already fit: 70000 stored in a WORD becomes
// 70000 - 65536 = 4464.
void SetFieldValue(const EditFieldBinding& binding, INT value) {
  switch (binding.type) {
    case FieldType::Word:
      *static_cast<WORD*>(binding.field) = static_cast<WORD>(value);
      return;
    case FieldType::Short:
      *static_cast<SHORT*>(binding.field) = static_cast<SHORT>(value);
      return;
    case FieldType::Dword:
      *static_cast<DWORD*>(binding.field) = static_cast<DWORD>(value);
      return;
    case FieldType::Long:
      *static_cast<LONG*>(binding.field) = value;
      return;
  }
}

// 0 without an editFields callback; the answer is capped at kMaxEditFields (6150 - 6110 = 40), the
// size of the callers' arrays, so their loops stay inside them.
DWORD EditFieldsOf(const PageState& state, DWORD group, EditFieldBinding* fields) {
  const PageDefinition& page = *state.definition;
  if (page.editFields == nullptr) return 0;
  return std::min(page.editFields(state.pageParam, group, fields), kMaxEditFields);
}

// Reads every shown edit field of the group into the record, clamped to its limits, except the
// field being typed in (number `edited`, 1-based; 0 for none), which is read as it stands. A
// changed value sets *applyActive.
void ReadEditFields(HWND hDlg, const PageState& state, DWORD group, DWORD edited,
                    BOOL* applyActive) {
  EditFieldBinding fields[kMaxEditFields];
  const DWORD count = EditFieldsOf(state, group, fields);
  for (DWORD i = 0; i < count; ++i) {
    const EditFieldBinding& field = fields[i];
    // Binding i belongs to the control i ids after IDC_EDIT_OPTIONEN_1.
    const int id = IDC_EDIT_OPTIONEN_1 + static_cast<int>(i);
    // Unused rows and hidden controls are skipped, so fields hidden for the shown group never
    // overwrite the record.
    if (field.field == nullptr || !ControlShown(hDlg, id)) continue;
    // edited is 1-based and i 0-based: edited 3 matches i 2; edited 0 matches nothing, so every
    // field is clamped.
    const BOOL noClamp = i + 1 == edited;
    // Tenth-valued fields go to GetFloatLevel, others to GetIntegerLevel with roundToTens; each
    // receives the record's current value and limits and returns the value that is stored.
    const INT value = field.oneDecimal
                          ? GetFloatLevel(hDlg, id, FieldValue(field), field.minimum, field.maximum,
                                          noClamp, applyActive)
                          : GetIntegerLevel(hDlg, id, FieldValue(field), field.minimum,
                                            field.maximum, noClamp, applyActive, field.roundToTens);
    SetFieldValue(field, value);
  }
}

std::u16string DialogItemText(HWND hDlg, int id) {
  // Zeroed so a missing control yields empty text; GetDlgItemTextW copies at most 15 characters
  // plus the terminator, cutting longer labels.
  WCHAR text[kUnitTextChars] = {};
  GetDlgItemTextW(hDlg, id, text, kUnitTextChars);
  return text;
}

void ShowFieldLimits(HWND hDlg, const PageState& state, DWORD group, DWORD number) {
  EditFieldBinding fields[kMaxEditFields];
  // number is 1-based; a field beyond the group's count shows no limits.
  if (number > EditFieldsOf(state, group, fields)) return;
  const EditFieldBinding& field = fields[number - 1];
  if (field.field == nullptr) return;
  std::u16string unit;
  // Unit precedence: the string id plus the language offset, then the shared text, then the row's
  // unit label (field 2 reads id 6191); otherwise the unit stays empty.
  if (field.unitTextId != 0)
    unit = GetResourceString(ghInstance, SheetOf(state).dwSprachOffset + field.unitTextId);
  else if (field.unitText != nullptr)
    unit = field.unitText;
  else if (field.unitAsShown)
    unit = DialogItemText(hDlg, kUnitLabelFirstId + static_cast<int>(number - 1));
  GrenzwertAnzeige(hDlg, static_cast<DWORD>(field.standard), static_cast<DWORD>(field.minimum),
                   static_cast<DWORD>(field.maximum), unit.c_str(), FALSE, field.oneDecimal, FALSE);
}

// ---------------------------------------------------------------------------
// Enable rules

// Sets the "Enable" check box from the group's switch word and enables the group's values unless
// the switch is off or the user lacks the page's right (where "DisableNothing" does not override).
void ApplyEnableRules(HWND hDlg, const PageState& state, DWORD group) {
  const PageDefinition& page = *state.definition;
  // Such a page decides the enabled state of its controls itself, so neither the check box nor the
  // controls are touched.
  if (page.ownEnableRules) return;
  bool enabled = true;
  // A page without a groupSwitch callback gets an empty switch, which leaves the check box alone.
  const GroupSwitch groupSwitch =
      page.groupSwitch != nullptr ? page.groupSwitch(state.pageParam, group) : GroupSwitch{};
  if (groupSwitch.word != nullptr) {
    // With pair 0x11: bits 0x11 check the box; 0x10 (switch present, off) unchecks it and disables
    // the values; 0 or 0x01 leave the box as it is and the values enabled.
    const DWORD bits = *groupSwitch.word & groupSwitch.pair;
    if (bits == groupSwitch.pair) {
      CheckDlgButton(hDlg, kEnableCheckId, BST_CHECKED);
    } else if (bits == (groupSwitch.pair & kSwitchPresentBits)) {
      CheckDlgButton(hDlg, kEnableCheckId, BST_UNCHECKED);
      enabled = false;
    }
  }
  const PageSheet sheet = SheetOf(state);
  // Applies only with a state block and when dwDisableNothing is 0; a missing right bit disables
  // even a group that is switched on.
  if (sheet.hasStateBlock && sheet.dwDisableNothing == 0 &&
      (sheet.dwBerechtigung & page.rightBit) == 0)
    enabled = false;
  // TRUE enables, since PageDisableEnableAll passes its argument straight to EnableWindow.
  PageDisableEnableAll(hDlg, enabled ? TRUE : FALSE);
}

// "Enable" clicked: a user who may manage the printer switches the shown group on or off. The
// check box and the group then follow the switch word, also when nothing was switched.
void ToggleGroupSwitch(HWND hDlg, PageState& state) {
  const PageDefinition& page = *state.definition;
  const DWORD group = state.dwAnzeigeMode;
  const GroupSwitch groupSwitch =
      page.groupSwitch != nullptr ? page.groupSwitch(state.pageParam, group) : GroupSwitch{};
  const PageSheet sheet = SheetOf(state);
  // Toggling needs kRightManagePrinter whatever the page's rightBit is, besides a switch, a state
  // block and dwDisableNothing of 0.
  if (groupSwitch.word != nullptr && sheet.hasStateBlock && sheet.dwDisableNothing == 0 &&
      (sheet.dwBerechtigung & kRightManagePrinter) != 0) {
    // For pair 0x11 the on bit is 0x01: word 0x11 becomes 0x10, word 0x10 becomes 0x11.
    const DWORD on = groupSwitch.pair & kSwitchOnBits;
    if ((*groupSwitch.word & groupSwitch.pair) == groupSwitch.pair)
      *groupSwitch.word &= ~on;
    else
      *groupSwitch.word |= on;
    NotifyChanged(hDlg, state);
  }
  ApplyEnableRules(hDlg, state, group);
}

// ---------------------------------------------------------------------------
// Groups and switch buttons

// Fills group (or with bInitAnzeigeMode the page's first group), applies the enable rules and
// shows "Enable" or the note that no parameters are sent. The group shown.
DWORD EnableSchalter(HWND hDlg, PageState& state, DWORD group, BOOL bInitAnzeigeMode) {
  const PageDefinition& page = *state.definition;
  // At initialisation the group argument is ignored in favour of the page's first group.
  if (bInitAnzeigeMode) group = page.firstGroup(state.pageParam);
  // The enable rules run after aktivieren so that they, not the fill, settle which controls are
  // enabled.
  page.aktivieren(hDlg, state.pageParam, group);
  // A page with its own rules also shows the transmission note itself.
  if (page.ownEnableRules) return group;
  ApplyEnableRules(hDlg, state, group);
  ShowTransmissionNote(hDlg, SheetOf(state));
  return group;
}

// Reads the shown group into the record; with bSave stores the record and tells the sheet that
// the page holds no unapplied edits.
void CheckAndSaveSettings(HWND hDlg, PageState& state, DWORD group, BOOL bSave) {
  const PageDefinition& page = *state.definition;
  if (page.checkAndSave != nullptr) {
    // The page's own step replaces everything below; its BOOL answer is discarded and it gets
    // bApplyActive by value, so it cannot set the page's flag.
    page.checkAndSave(hDlg, state.pageParam, group, state.bApplyActive, bSave);
    return;
  }
  // edited 0: every shown field is clamped to its limits.
  ReadEditFields(hDlg, state, group, 0, &state.bApplyActive);
  if (page.readControls != nullptr)
    page.readControls(hDlg, state.pageParam, group, &state.bApplyActive);
  // Without bSave only the record changes; the sheet keeps its Apply state.
  if (!bSave) return;
  if (page.save != nullptr) page.save(hDlg, state.pageParam);
  SendMessageW(GetParent(hDlg), PSM_UNCHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
}

// Leaves the shown group for newGroup, keeping the edits of the group left in the record.
void CheckApplyButton(HWND hDlg, PageState& state, DWORD newGroup) {
  // The limits shown belong to the group being left.
  state.wEditfeld = 0;
  // Without pending edits the record already matches the controls, so nothing is read.
  if (state.bApplyActive) CheckAndSaveSettings(hDlg, state, state.dwAnzeigeMode, FALSE);
  state.dwAnzeigeMode = EnableSchalter(hDlg, state, newGroup, FALSE);
  ClearLimitsDisplay(hDlg);
  // Repaints the whole page with its background erased after the controls changed.
  InvalidateRect(hDlg, nullptr, TRUE);
}

// The captions of the page's switch buttons; the shown group's in "[ " and " ]".
void SetSwitchCaptions(HWND hDlg, const PageState& state) {
  const DWORD offset = SheetOf(state).dwSprachOffset;
  for (DWORD group = 1; group <= kPageGroups; ++group) {
    const UINT captionId = state.definition->switchCaptionIds[group - 1];
    if (captionId == 0) continue;
    std::u16string caption = GetResourceString(ghInstance, offset + captionId);
    // The brackets are added before the cut: a 31-character caption grows to 35 and is cut to 34,
    // losing the closing bracket.
    if (group == state.dwAnzeigeMode) caption = u"[ " + caption + u" ]";
    if (caption.size() > kSwitchCaptionChars) caption.resize(kSwitchCaptionChars);
    // Groups with caption id 0 are skipped, so their hidden buttons keep the template's text.
    SetDlgItemTextW(hDlg, SwitchButtonId(group), caption.c_str());
  }
}

// The control at id + 1 is hidden for each of the four groups; a button itself only when its
// caption id is 0.
void HideUnusedSwitches(HWND hDlg, const PageDefinition& page) {
  for (DWORD group = 1; group <= kPageGroups; ++group) {
    const int id = SwitchButtonId(group);
    ShowControl(hDlg, id + kSwitchSecondControlOffset, false);
    if (page.switchCaptionIds[group - 1] == 0) ShowControl(hDlg, id, false);
  }
}

// ---------------------------------------------------------------------------
// Help

bool ShowHelpTopic(HWND hDlg, LPCWSTR file, DWORD context) {
  // HtmlHelpW answers the help window's handle, or null when the topic could not be shown.
  return HtmlHelpW(hDlg, file, HH_HELP_CONTEXT, context) != nullptr;
}
// Closes every HTML Help window of the process, not only those this page opened.
void CloseAllHelpWindows() { HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0); }

void OpenHelp(HWND hDlg, PageState& state) {
  const PageSheet sheet = SheetOf(state);
  // The name comes from the process heap, as the HeapFree below requires; an empty name opens
  // nothing.
  LPWSTR file = GetHelpFileName_new(sheet.hPrinter, sheet.dwSprachOffset);
  if (file == nullptr) return;
  const PageDefinition& page = *state.definition;
  // Context 0 when the page gives no helpContext.
  const DWORD context =
      page.helpContext != nullptr ? page.helpContext(state.pageParam, state.dwAnzeigeMode) : 0;
  if (file[0] != 0 && ShowHelpTopic(hDlg, file, context)) state.helpOpen = true;
  HeapFree(GetProcessHeap(), 0, file);
}

// ---------------------------------------------------------------------------
// Messages

INT_PTR InitDialog(const PageDefinition& page, HWND hDlg, LPARAM lParam) {
  // For a property page the WM_INITDIALOG lParam is the PROPSHEETPAGEW, whose own lParam is the
  // page parameter.
  const auto* sheetPage = reinterpret_cast<LPCPROPSHEETPAGEW>(lParam);
  auto* state = new (std::nothrow) PageState{&page, sheetPage != nullptr ? sheetPage->lParam : 0};
  // Without state nothing is attached and each later handler sees a null state; TRUE still lets
  // the dialog appear.
  if (state == nullptr) return TRUE;
  SetWindowLongPtrW(hDlg, DWLP_USER, reinterpret_cast<LONG_PTR>(state));
  // Made before the first group is filled, so aktivieren can already reach it through PageData.
  if (page.createData != nullptr) state->pageData = page.createData(hDlg, state->pageParam);
  // Help arrives through PSN_HELP and WM_HELP, which Notify and PageFrameworkMessage route to
  // OpenHelp.
  ShowControl(hDlg, kHelpButtonId, false);
  HideUnusedSwitches(hDlg, page);
  // Filling the first group rewrites edit fields; the flag keeps those notifications from counting
  // as edits.
  state->bAnzeigewechsel = true;
  state->dwAnzeigeMode = EnableSchalter(hDlg, *state, state->dwAnzeigeMode, TRUE);
  SetSwitchCaptions(hDlg, *state);
  ClearLimitsDisplay(hDlg);
  state->bAnzeigewechsel = false;
  return TRUE;
}

void SwitchGroup(HWND hDlg, PageState& state, DWORD group) {
  state.bAnzeigewechsel = true;
  CheckApplyButton(hDlg, state, group);
  // Captions follow CheckApplyButton because the bracket moves with the new dwAnzeigeMode.
  SetSwitchCaptions(hDlg, state);
  state.bAnzeigewechsel = false;
  // Paints at once what CheckApplyButton invalidated.
  UpdateWindow(hDlg);
}

// Any notification of a shown edit field re-reads the group (the edited field as typed, so that
// typing is not interrupted) and shows the field's limits. Rewrites of other fields during the
// re-read are not taken as edits of their own.
void EditChanged(HWND hDlg, PageState& state, DWORD number) {
  const int id = IDC_EDIT_OPTIONEN_1 + static_cast<int>(number - 1);
  // Notifications raised while the page fills, reads or applies, and those of hidden fields, are
  // ignored.
  if (state.bAnzeigewechsel || state.applying || !ControlShown(hDlg, id)) return;
  state.bAnzeigewechsel = true;
  ReadEditFields(hDlg, state, state.dwAnzeigeMode, number, &state.bApplyActive);
  state.bAnzeigewechsel = false;
  ShowFieldLimits(hDlg, state, state.dwAnzeigeMode, number);
  // Remembers which field's limits are on display.
  state.wEditfeld = static_cast<WORD>(number);
}

void ComboNotification(HWND hDlg, PageState& state, int comboId, WORD code) {
  // Each combo notification drops the shown edit field, but only a confirmed selection goes
  // further.
  state.wEditfeld = 0;
  if (code != CBN_SELENDOK) return;
  const PageDefinition& page = *state.definition;
  // The page is marked changed only when comboChanged reports a difference from the record.
  if (page.comboChanged != nullptr &&
      page.comboChanged(hDlg, state.pageParam, state.dwAnzeigeMode, comboId))
    NotifyChanged(hDlg, state);
  // Combo ids are counted from 1: 6222 gives 3.
  state.wCombofeld = static_cast<WORD>(comboId - IDC_COMBO_DATEN_1 + 1);
  ClearLimitsDisplay(hDlg);
}

INT_PTR Command(HWND hDlg, PageState& state, WPARAM wParam) {
  // The exact ids are tested before the id ranges; edit fields cover 6110 to 6149, combo boxes
  // 6220 to 6259.
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  if (id == kHelpButtonId) {
    OpenHelp(hDlg, state);
  } else if (id == kEnableCheckId) {
    if (code == BN_CLICKED) ToggleGroupSwitch(hDlg, state);
  } else if (const DWORD group = SwitchNumber(id); group != 0) {
    if (code == BN_CLICKED) SwitchGroup(hDlg, state, group);
  } else if (id >= IDC_EDIT_OPTIONEN_1 && id < kRowLabelFirstId) {
    EditChanged(hDlg, state, static_cast<DWORD>(id - IDC_EDIT_OPTIONEN_1 + 1));
  } else if (id >= IDC_COMBO_DATEN_1 && id < kGroupFrameId) {
    ComboNotification(hDlg, state, id, code);
  } else {
    // FALSE leaves the command to the dialog manager.
    return FALSE;
  }
  return TRUE;
}

INT_PTR SetActive(HWND hDlg, PageState& state) {
  state.bAnzeigewechsel = true;
  ClearLimitsDisplay(hDlg);
  // The shown group is refilled from the record each time the page becomes active, without reading
  // the controls first.
  state.dwAnzeigeMode = EnableSchalter(hDlg, state, state.dwAnzeigeMode, FALSE);
  state.wEditfeld = 0;
  state.bAnzeigewechsel = false;
  SetSwitchCaptions(hDlg, state);
  InvalidateRect(hDlg, nullptr, TRUE);
  UpdateWindow(hDlg);
  // 0 accepts the activation.
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
  return TRUE;
}

INT_PTR KillActive(HWND hDlg, PageState& state) {
  // Edits reach the record but are not stored; FALSE lets the page lose activation.
  CheckAndSaveSettings(hDlg, state, state.dwAnzeigeMode, FALSE);
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, FALSE);
  if (state.helpOpen) {
    state.helpOpen = false;
    CloseAllHelpWindows();
  }
  return TRUE;
}

INT_PTR Apply(HWND hDlg, PageState& state) {
  // Both flags hold while the fields are read and stored, so the rewrites do not mark the page
  // changed again.
  state.bAnzeigewechsel = true;
  state.applying = true;
  CheckAndSaveSettings(hDlg, state, state.dwAnzeigeMode, TRUE);
  state.wEditfeld = 0;
  ClearLimitsDisplay(hDlg);
  // Cleared after the save, since the reads inside it may set the flag.
  state.bApplyActive = FALSE;
  state.applying = false;
  state.bAnzeigewechsel = false;
  SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, PSNRET_NOERROR);
  return TRUE;
}

INT_PTR Notify(HWND hDlg, PageState& state, const NMHDR* header) {
  if (header == nullptr) return FALSE;
  switch (header->code) {
    case PSN_SETACTIVE:
      return SetActive(hDlg, state);
    case PSN_KILLACTIVE:
      return KillActive(hDlg, state);
    case PSN_APPLY:
      return Apply(hDlg, state);
    case PSN_HELP:
      // Routed as a help-button click so that help has a single path through Command.
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kHelpButtonId, BN_CLICKED), 0);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

PageSheet PageSheetOf(PageSheetKind kind, LPARAM pageParam) {
  PageSheet sheet;
  // A zero parameter gives a sheet without state block: no title, no rights test, no switch.
  if (pageParam == 0) return sheet;
  switch (kind) {
    case PageSheetKind::Document: {
      const auto* param = reinterpret_cast<const OEMCUIPPARAM*>(pageParam);
      // The printer handle is taken before the block test, so a page without state block can still
      // find its help file.
      sheet.hPrinter = param->hPrinter;
      const auto* block = static_cast<const DOCUMENT_UI*>(param->pOEMUserData);
      if (block == nullptr) return sheet;
      sheet.hasStateBlock = true;
      sheet.dwSprachOffset = block->dwSprachOffset;
      sheet.dwBerechtigung = block->dwBerechtigung;
      sheet.dwDisableNothing = block->dwDisableNothing;
      sheet.dwTransmitParameter = block->dwTransmitParameter;
      return sheet;
    }
    case PageSheetKind::Device: {
      const auto* options = reinterpret_cast<const DEVICE_OPTIONS_UI*>(pageParam);
      // Both structures hang off the parameter and may each be null; without the common-UI one
      // there is no state block.
      if (options->pOEMUIPSParam != nullptr) sheet.hPrinter = options->pOEMUIPSParam->hPrinter;
      const POEMCUIPPARAM param = options->pOEMCUIPParam;
      const auto* block =
          param != nullptr ? static_cast<const PRINTER_UI*>(param->pOEMUserData) : nullptr;
      if (block == nullptr) return sheet;
      sheet.hasStateBlock = true;
      sheet.dwSprachOffset = block->dwSprachOffset;
      sheet.dwBerechtigung = block->dwBerechtigung;
      sheet.dwDisableNothing = block->dwDisableNothing;
      // Device pages read the transmission flag from the printer's interface parameters.
      sheet.dwTransmitParameter = block->PrinterParam.Interface.dwSendParam;
      return sheet;
    }
  }
  // Reached only for a kind outside the enum.
  return sheet;
}

void ShowTransmissionNote(HWND hDlg, const PageSheet& sheet) {
  // A nonzero value means no parameters are sent: the "Enable" box is hidden and the note shown in
  // its place.
  const bool noTransmission = sheet.dwTransmitParameter != 0;
  ShowControl(hDlg, kEnableCheckId, !noTransmission);
  ShowControl(hDlg, kNoTransmissionTextId, noTransmission);
  if (noTransmission)
    SetDlgItemTextW(hDlg, kNoTransmissionTextId,
                    GetResourceString(ghInstance, sheet.dwSprachOffset + IDS_NO_DATA_TRANSMISSION));
}

LONG_PTR AddPropertyPage(PPROPSHEETUI_INFO info, const PageTemplate& page, LPARAM pageParam,
                         BOOL showHelpButton) {
  // Without the sheet's callback nothing can be added; the error goes through the thread's last
  // error.
  if (info == nullptr || info->pfnComPropSheet == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETPAGEW sheetPage{};
  sheetPage.dwSize = sizeof sheetPage;
  if (showHelpButton) sheetPage.dwFlags |= PSP_HASHELP;
  const PageSheet sheet = PageSheetOf(page.sheet, pageParam);
  // Without a state block the page keeps the caption of its dialog template.
  if (sheet.hasStateBlock) {
    sheetPage.dwFlags |= PSP_USETITLE;
    sheetPage.pszTitle = GetResourceString(ghInstance, sheet.dwSprachOffset + page.titleId);
  }
  sheetPage.hInstance = ghInstance;
  sheetPage.pszTemplate = MAKEINTRESOURCEW(page.templateId);
  sheetPage.pfnDlgProc = page.dialogProc;
  // Returns to the page in WM_INITDIALOG, through the PROPSHEETPAGEW.
  sheetPage.lParam = pageParam;
  return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                               reinterpret_cast<LPARAM>(&sheetPage), 0);
}

INT_PTR RunPageMessage(const PageDefinition& page, HWND hDlg, UINT message, WPARAM wParam,
                       LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The framework sets the page up first; the hook then sees the message, runs only with state
    // present, and its answer is ignored.
    const INT_PTR result = InitDialog(page, hDlg, lParam);
    BOOL handled = FALSE;
    if (page.message != nullptr && StateOf(hDlg) != nullptr)
      page.message(hDlg, message, wParam, lParam, &handled);
    return result;
  }
  // For other messages the hook goes first and the framework handles whatever the hook leaves
  // unhandled.
  if (page.message != nullptr && StateOf(hDlg) != nullptr) {
    BOOL handled = FALSE;
    const INT_PTR result = page.message(hDlg, message, wParam, lParam, &handled);
    if (handled) return result;
  }
  return PageFrameworkMessage(hDlg, message, wParam, lParam);
}

INT_PTR PageFrameworkMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  PageState* state = StateOf(hDlg);
  if (state == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      return Command(hDlg, *state, wParam);
    case WM_NOTIFY:
      return Notify(hDlg, *state, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP:
      SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(kHelpButtonId, BN_CLICKED), 0);
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: {
      // One brush per message kind, made once and kept until WM_DESTROY; a WM_CTLCOLOR answer is
      // the brush handle itself.
      HBRUSH& brush = message == WM_CTLCOLORDLG ? state->dialogBrush : state->staticBrush;
      if (brush == nullptr) brush = CreateSolidBrush(RGB(0xFF, 0xFF, 0xFF));
      return reinterpret_cast<INT_PTR>(brush);
    }
    case WM_DESTROY:
      // The slot is cleared first, so messages sent during teardown find no state.
      SetWindowLongPtrW(hDlg, DWLP_USER, 0);
      if (state->definition->destroyData != nullptr && state->pageData != nullptr)
        state->definition->destroyData(state->pageData);
      if (state->dialogBrush != nullptr) DeleteObject(state->dialogBrush);
      if (state->staticBrush != nullptr) DeleteObject(state->staticBrush);
      delete state;
      return FALSE;
    default:
      return FALSE;
  }
}

DWORD ShownPageGroup(HWND hDlg) {
  const PageState* state = StateOf(hDlg);
  return state != nullptr ? state->dwAnzeigeMode : 0;
}

LPARAM PageParameter(HWND hDlg) {
  const PageState* state = StateOf(hDlg);
  return state != nullptr ? state->pageParam : 0;
}

void* PageData(HWND hDlg) {
  const PageState* state = StateOf(hDlg);
  return state != nullptr ? state->pageData : nullptr;
}

void MarkPageChanged(HWND hDlg) {
  if (PageState* state = StateOf(hDlg); state != nullptr) NotifyChanged(hDlg, *state);
}

bool PageApplyActive(HWND hDlg) {
  const PageState* state = StateOf(hDlg);
  return state != nullptr && state->bApplyActive;
}

// The pointer is valid only until WM_DESTROY deletes the state.
BOOL* PageApplyActiveFlag(HWND hDlg) {
  PageState* state = StateOf(hDlg);
  return state != nullptr ? &state->bApplyActive : nullptr;
}

bool PageRebuilding(HWND hDlg) {
  const PageState* state = StateOf(hDlg);
  return state != nullptr && (state->bAnzeigewechsel || state->applying);
}

// Touches only bAnzeigewechsel; applying is left to Apply.
void SetPageRebuilding(HWND hDlg, bool rebuilding) {
  if (PageState* state = StateOf(hDlg); state != nullptr) state->bAnzeigewechsel = rebuilding;
}

void SetPageSwitchCaptions(HWND hDlg) {
  if (const PageState* state = StateOf(hDlg); state != nullptr) SetSwitchCaptions(hDlg, *state);
}

void SwitchPageGroup(HWND hDlg, DWORD group) {
  if (PageState* state = StateOf(hDlg); state != nullptr) SwitchGroup(hDlg, *state, group);
}

void ReadPageEditFields(HWND hDlg, DWORD group, BOOL* applyActive) {
  if (const PageState* state = StateOf(hDlg); state != nullptr)
    ReadEditFields(hDlg, *state, group, 0, applyActive);
}

void PageDisableEnableAll(HWND hDlg, BOOL bDisable) {
  // Walks ids 6110 to 6259, skipping those with no control.
  for (int id = kFirstValueControlId; id <= kLastValueControlId; ++id) {
    if (HWND control = GetDlgItem(hDlg, id); control != nullptr) EnableWindow(control, bDisable);
  }
}

// The empty unit and the TRUE flag clear the text that ShowFieldLimits fills.
void ClearLimitsDisplay(HWND hDlg) { GrenzwertAnzeige(hDlg, 0, 0, 0, u"", TRUE, FALSE, FALSE); }
