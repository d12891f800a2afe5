// What the groups of the font page share: the page's records, its groups and the controls each
// group shows, and the steps the page frame calls in each group.
#pragma once

#include <span>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

// The page's groups, in the order of their switch buttons when all four are offered.
inline constexpr DWORD kInterfaceGroup = 1;  // code page, vector and bitmap fonts
inline constexpr DWORD kVariablesGroup = 2;  // texts of the printer's variable fields
inline constexpr DWORD kCommandsGroup = 3;   // command-font shortcuts
inline constexpr DWORD kUnicodeGroup = 4;    // substitute faces of Unicode text

// Row labels and lists of the interface group; the Unicode group uses rows 1 to 3.
inline constexpr int kFontLabel1 = kRowLabelFirstId;      // 6150 to 6158
inline constexpr int kFontList1 = IDC_COMBO_DATEN_1;      // 6220 code page, or slot
inline constexpr int kFontList2 = IDC_COMBO_DATEN_1 + 1;  // vector fonts used, or face
inline constexpr int kFontList3 = IDC_COMBO_DATEN_1 + 2;  // vector fonts inverse, or char set
inline constexpr int kFontList4 = IDC_COMBO_DATEN_1 + 3;  // bitmap fonts used
inline constexpr int kFontList5 = IDC_COMBO_DATEN_1 + 4;  // bitmap fonts inverse

// Characters of a variable text that the page reads and stores (the field holds one more).
inline constexpr size_t kVariableTextChars = 59;
// Characters of a substitute face name that the page stores.
inline constexpr size_t kUnicodeFaceChars = 31;

// The page's records as one group reads them; any pointer may be null.
struct FontPage {
  HWND hDlg = nullptr;
  POEMCUIPPARAM param = nullptr;
  PDOCUMENT_UI block = nullptr;
  XJ_DEVMODE* devmode = nullptr;
  DWORD offset = 0;     // the sheet's language offset
  bool mayEdit = true;  // the user may change documents (or the driver disables nothing)
};
FontPage FontPageOf(HWND hDlg, LPARAM pageParam);

// The page's own state (attached to its dialog by the page framework).
struct FontPageData {
  LPARAM pageParam = 0;
  DWORD tabGroups[kPageGroups] = {};   // the group of each switch button; 0: button hidden
  UINT tabCaptions[kPageGroups] = {};  // their captions' string ids
  bool deviceFonts = false;            // the printer's GPD lists device fonts
};

// Shows the group's controls and hides those of the other groups, all enabled.
void ShowFontGroup(HWND hDlg, DWORD group);
// Enables or disables the controls of the list.
void EnableControlList(HWND hDlg, std::span<const int> ids, bool enable);
// Enables or disables every control of the page's four groups.
void FontDisableEnableAll(HWND hDlg, BOOL enable);
// Disables the whole page when the user may not change documents.
void ApplyFontRights(const FontPage& page);
// Stores the shown list's selection into the field; a list without a selection keeps the field.
void ReadListPosition(HWND hDlg, int id, WORD& field);
// Marks the page changed when the stored value differs from the shown one.
void MarkChangedIf(const FontPage& page, bool differs);

// The interface group: fills it from the DEVMODE, answers a list choice, checks typing in its
// edits and reads it back.
void FontInterfaceAktivieren(const FontPage& page, const FontPageData& data);
bool InterfaceComboChanged(const FontPage& page, int comboId);
void InterfaceEditChanged(const FontPage& page, int editId);
void ReadInterfaceGroup(const FontPage& page);

// The variable-field group.
void VariablenAktivieren(const FontPage& page);
void VariablesCommand(const FontPage& page, int id, WORD code);
void ReadVariablesGroup(const FontPage& page);

// The command-shortcut group.
void FormatierungAktivieren(const FontPage& page);
bool CommandsComboChanged(const FontPage& page, int comboId);
void ReadCommandsGroup(const FontPage& page);

// The Unicode group, whose choices reach the DEVMODE at once.
void WGL4FontAktivieren(const FontPage& page);
bool UnicodeComboChanged(const FontPage& page, int comboId);
