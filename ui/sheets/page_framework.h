// The pattern every property page of the plug-in follows: a page is added to its sheet from a
// dialog template, shows one control group at a time behind up to four switch buttons, enables
// its controls by the group's switch word and the user's rights, keeps the edits of a group when
// the user leaves it and stores its record on Apply. A page describes itself in a PageDefinition;
// its dialog procedure hands every message to RunPageMessage, which keeps the page's state in an
// object attached to the page's dialog, so that two sheets of one process never share it.
#pragma once

#include "platform.h"

// Control ids that every page template shares.
inline constexpr int kHelpButtonId = 6040;
inline constexpr int IDC_TABSCHALTER_1 = 6070;  // switch buttons 1 to 4, five ids apart
inline constexpr int kSwitchButtonStep = 5;
inline constexpr int kSwitchSecondControlOffset = 1;  // the second control of a switch button
inline constexpr int kEnableCheckId = 6090;
inline constexpr int kNoTransmissionTextId = 6091;
inline constexpr int IDC_EDIT_OPTIONEN_1 = 6110;  // numeric edit fields 1 to n
inline constexpr int kRowLabelFirstId = 6150;
inline constexpr int kUnitLabelFirstId = 6190;
inline constexpr int IDC_COMBO_DATEN_1 = 6220;  // combo boxes 1 to n
inline constexpr int kGroupFrameId = 6260;
// Edits, row labels, unit labels and combo boxes of a page lie in one run of ids.
inline constexpr int kFirstValueControlId = IDC_EDIT_OPTIONEN_1;
inline constexpr int kLastValueControlId = kGroupFrameId - 1;

inline constexpr DWORD kPageGroups = 4;
inline constexpr DWORD kMaxEditFields = kRowLabelFirstId - IDC_EDIT_OPTIONEN_1;

// The pair of bits of a group's switch word: the first switchable group of a record uses 0x11,
// the second 0x1100; the high bit of a pair says that the group has a switch, the low bit that
// it is on.
inline constexpr DWORD kFirstGroupSwitch = 0x11;
inline constexpr DWORD kSecondGroupSwitch = 0x1100;
// Within a pair of switch bits: the bits that say "has a switch" and "is on".
inline constexpr DWORD kSwitchPresentBits = 0x1010;
inline constexpr DWORD kSwitchOnBits = 0x0101;

// Which sheet a page belongs to, and so what its parameter is: the universal driver's common-UI
// block (document pages) or DEVICE_OPTIONS_UI (device pages).
enum class PageSheetKind { Document, Device };

// What a page learns of its sheet from its parameter. Without a state block (DOCUMENT_UI or
// PRINTER_UI) a page shows no title and skips the rights test and the "Enable" switch.
struct PageSheet {
  bool hasStateBlock = false;
  DWORD dwSprachOffset = 0;
  DWORD dwBerechtigung = 0;
  DWORD dwDisableNothing = 0;
  DWORD dwTransmitParameter = 0;
  HANDLE hPrinter = nullptr;
};
PageSheet PageSheetOf(PageSheetKind kind, LPARAM pageParam);

// Width and sign of the record field that a numeric edit field shows.
enum class FieldType { Word, Short, Dword, Long };

// One numeric edit field of a group: the record field it edits, its limits (tenths with
// oneDecimal) and the unit shown with the limits: a string id without the language offset, a
// text that every language shares, or (unitAsShown) the text of the row's unit label as it
// stands, for a unit that the page switches while the field is edited.
struct EditFieldBinding {
  void* field = nullptr;  // null: the row is not used by this model
  FieldType type = FieldType::Dword;
  INT minimum = 0;
  INT standard = 0;
  INT maximum = 0;
  UINT unitTextId = 0;
  const WCHAR* unitText = nullptr;  // when unitTextId is 0
  bool unitAsShown = false;         // when neither is given
  bool oneDecimal = false;
  bool roundToTens = false;
};

// The switch of a group: the record word that holds it and its pair of bits; a null word for a
// group without a switch.
struct GroupSwitch {
  DWORD* word = nullptr;
  DWORD pair = 0;
};

// What one page is: its sheet, the rights bit its values need, the captions of its switch buttons
// and the page's own steps, which receive the dialog, the page parameter and a group (1 to 4).
struct PageDefinition {
  PageSheetKind sheet;
  DWORD rightBit;  // kRightManagePrinter or kRightManageDocuments
  // String ids (without the language offset) of the switch buttons' captions; 0: button hidden.
  UINT switchCaptionIds[kPageGroups];
  // The group shown when the page is created.
  DWORD (*firstGroup)(LPARAM pageParam);
  // Shows the group's controls, hides the others and fills them from the record.
  void (*aktivieren)(HWND hDlg, LPARAM pageParam, DWORD group);
  // The numeric edit fields of the group, in the order of their ids from IDC_EDIT_OPTIONEN_1;
  // returns how many (at most kMaxEditFields).
  DWORD (*editFields)(LPARAM pageParam, DWORD group, EditFieldBinding* fields);
  // The group's switch; null when no group of the page has one.
  GroupSwitch (*groupSwitch)(LPARAM pageParam, DWORD group);
  // Reads the group's other value controls (combo boxes) into the record, setting *applyActive
  // when a value changed; may be null.
  void (*readControls)(HWND hDlg, LPARAM pageParam, DWORD group, BOOL* applyActive);
  // After CBN_SELENDOK: TRUE when the combo box's selection differs from the record; enables or
  // disables what depends on it. May be null.
  BOOL (*comboChanged)(HWND hDlg, LPARAM pageParam, DWORD group, int comboId);
  // Stores the page's record through the settings core; TRUE when it was stored.
  BOOL (*save)(HWND hDlg, LPARAM pageParam);
  // The help context of the group.
  DWORD (*helpContext)(LPARAM pageParam, DWORD group);

  // What a page whose groups do not follow the framework's field bindings adds; each may be null.
  // The page's own state, made at WM_INITDIALOG before its first group is filled and freed at
  // WM_DESTROY; PageData() hands it out.
  void* (*createData)(HWND hDlg, LPARAM pageParam) = nullptr;
  void (*destroyData)(void* data) = nullptr;
  // Reads the shown group into the record and, with bSave, stores it, in place of the field
  // bindings, readControls and save; answers as the page's CheckAndSaveSettings does.
  BOOL(*checkAndSave)
  (HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive, BOOL bSave) = nullptr;
  // Sees each message before the framework (WM_INITDIALOG after the framework has set the page
  // up). A page that answers the message itself sets *handled; it may run the framework's handling
  // first through PageFrameworkMessage.
  INT_PTR(*message)
  (HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam, BOOL* handled) = nullptr;
  // True when the page's aktivieren applies the rights and enables its controls itself, so that
  // the framework leaves the enabled state of the controls alone.
  bool ownEnableRules = false;
};

// The dialog template and title of a page and the procedure that runs it.
struct PageTemplate {
  WORD templateId;
  UINT titleId;  // without the language offset
  DLGPROC dialogProc;
  PageSheetKind sheet;
};

// Hands the page to the sheet through its pfnComPropSheet (CPSFUNC_ADD_PROPSHEETPAGEW): the
// plug-in's template, the title of the sheet's language when the sheet has a state block, the
// help button when showHelpButton is set. The sheet's answer: a page handle, or a negative error.
LONG_PTR AddPropertyPage(PPROPSHEETUI_INFO info, const PageTemplate& page, LPARAM pageParam,
                         BOOL showHelpButton);

// The dialog procedure of a page: what the page's procedure returns for every message.
INT_PTR RunPageMessage(const PageDefinition& page, HWND hDlg, UINT message, WPARAM wParam,
                       LPARAM lParam);

// The framework's handling of a message other than WM_INITDIALOG, for a page's message hook.
INT_PTR PageFrameworkMessage(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// The group a page shows now (0 before WM_INITDIALOG or after WM_DESTROY).
DWORD ShownPageGroup(HWND hDlg);
// The page's parameter (the lParam of its sheet page); 0 before WM_INITDIALOG or after WM_DESTROY.
LPARAM PageParameter(HWND hDlg);
// The page's own state (PageDefinition::createData); null without one.
void* PageData(HWND hDlg);
// Tells the sheet that the page holds edits not yet applied (PSM_CHANGED, bApplyActive).
void MarkPageChanged(HWND hDlg);
// True when the page holds edits not yet applied.
bool PageApplyActive(HWND hDlg);
// The page's bApplyActive for the settings core's field readers, which set it on a change; null
// before WM_INITDIALOG or after WM_DESTROY.
BOOL* PageApplyActiveFlag(HWND hDlg);
// True while the page fills or saves a group (bAnzeigewechsel) or applies: edit notifications
// then come from the page itself, not from the user.
bool PageRebuilding(HWND hDlg);
// Marks the page as filling a group while a page's own code rewrites its controls.
void SetPageRebuilding(HWND hDlg, bool rebuilding);

// Sets the captions of the page's switch buttons, the shown group's bracketed; for a page that
// answers PSN_SETACTIVE itself.
void SetPageSwitchCaptions(HWND hDlg);

// Leaves the shown group for another, as a click on its switch button does: the group left is
// read into the record when the page holds edits, the new group is filled, the limits cleared.
// For pages whose switch buttons do not map one to one onto their groups.
void SwitchPageGroup(HWND hDlg, DWORD group);

// Reads every shown edit field of the group (the page's editFields) into its record, clamped to
// its limits; a changed value sets *applyActive. For a page's own checkAndSave.
void ReadPageEditFields(HWND hDlg, DWORD group, BOOL* applyActive);

// Enables (bDisable 1) or disables (0) every value control of the page: edit fields, combo
// boxes, their row and unit labels.
void PageDisableEnableAll(HWND hDlg, BOOL bDisable);

// Shows "Enable", or in its place the note that no parameters are sent when the sheet's
// dwTransmitParameter is not 0; for pages that apply their enable rules themselves.
void ShowTransmissionNote(HWND hDlg, const PageSheet& sheet);

// Empties the limits text and disables it and its frame.
void ClearLimitsDisplay(HWND hDlg);
