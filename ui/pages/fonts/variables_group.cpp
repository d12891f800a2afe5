// The font page's variable-field group: the date, time and counter formats and the texts that the
// printer's variable fields use.
#include <algorithm>
#include <cstring>
#include <string>

#include "settings/library/resource_strings.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/fonts/font_page_internal.h"
#include "ui/pages/fonts/variable_models.h"
#include "ui/plugin/ui_module.h"

namespace {

// The printer's "DriverName" is read into this many bytes.
constexpr DWORD kDriverNameBytes = 260;
// The prefix of a date or time text chosen from its list.
constexpr char16_t kVariableTextPrefix[] = u"=CL(0;0;1)<";

// Each variable text field holds 61 characters.
using VariableField = WCHAR[61];

VariableField& FieldOf(XJ_DEVMODE& dm, int editId) {
  switch (editId) {
    case IDC_FONT_TIME_TEXT:
      return dm.szTimeString;
    case IDC_FONT_DATE_TEXT:
      return dm.szDateString;
    case IDC_FONT_COUNTER_TEXT:
      return dm.szNumString;
    case IDC_FONT_EXT_COUNTER_TEXT:
      return dm.szExtNumString;
    case IDC_FONT_USER_TEXT:
      return dm.szUserString;
    case IDC_FONT_LINK_TEXT:
      return dm.szLinkString;
    case IDC_FONT_AUX1_TEXT:
      return dm.szAux1String;
    default:
      return dm.szAux2String;
  }
}

constexpr int kTextEdits[] = {
    IDC_FONT_TIME_TEXT, IDC_FONT_DATE_TEXT, IDC_FONT_COUNTER_TEXT, IDC_FONT_EXT_COUNTER_TEXT,
    IDC_FONT_USER_TEXT, IDC_FONT_LINK_TEXT, IDC_FONT_AUX1_TEXT,    IDC_FONT_AUX2_TEXT,
};

bool IsTextEdit(int id) { return id >= IDC_FONT_DATE_TEXT && id <= IDC_FONT_AUX2_TEXT; }

// The edit's text, at most the characters a variable text stores.
std::u16string EditText(HWND hDlg, int id) {
  WCHAR text[kVariableTextChars + 1] = {};
  GetDlgItemTextW(hDlg, id, text, kVariableTextChars + 1);
  return text;
}

void StoreText(WCHAR* field, const std::u16string& text) {
  const size_t chars = std::min(text.size(), kVariableTextChars);
  std::memcpy(field, text.data(), chars * sizeof(WCHAR));
  field[chars] = 0;
}

// Disables the rows of the fields that the printer's model fills itself.
void ApplyModelRestrictions(const FontPage& page) {
  WCHAR driverName[kDriverNameBytes / sizeof(WCHAR)] = {};
  if (page.param != nullptr)
    xjset::ReadPrinterDataText(page.param->hPrinter, kDriverName.name, driverName,
                               kDriverNameBytes / sizeof(WCHAR));
  const VariableFieldRestrictions restrictions = VariableFieldRestrictionsOf(driverName);
  const HWND hDlg = page.hDlg;
  if (restrictions.noDateTime)
    EnableControls(hDlg,
                   {IDC_FONT_DATE_STYLE, IDC_FONT_DATE_TEXT, IDC_FONT_TIME_STYLE,
                    IDC_FONT_TIME_TEXT, IDC_FONT_USER_TEXT, 6515, 6516, 6517, 6518, 6525, 6526},
                   false);
  if (restrictions.noUserPrompt) EnableControls(hDlg, {IDC_FONT_USER_TEXT, 6525, 6526}, false);
}

void FillVariables(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  XJ_DEVMODE& dm = *page.devmode;
  const UINT date = IDS_FONT_DATE_STYLE_FIRST;
  FillCombo(hDlg, IDC_FONT_DATE_STYLE, 0, {date, date + 1, date + 2, date + 3, date + 4});
  SelectCombo(hDlg, IDC_FONT_DATE_STYLE, dm.wDateStyle);
  const UINT time = IDS_FONT_TIME_STYLE_FIRST;
  FillCombo(hDlg, IDC_FONT_TIME_STYLE, 0, {time, time + 1});
  SelectCombo(hDlg, IDC_FONT_TIME_STYLE, dm.wTimeStyle);
  const UINT counter = IDS_FONT_SPECIAL_COUNTER_FIRST;
  FillCombo(hDlg, IDC_FONT_SPECIAL_COUNTER_STYLE, page.offset, {counter, counter + 1, counter + 2});
  SelectCombo(hDlg, IDC_FONT_SPECIAL_COUNTER_STYLE, dm.wSpecNumStyle);
  for (const int id : kTextEdits) SetDlgItemTextW(hDlg, id, FieldOf(dm, id));
  CheckDlgButton(hDlg, IDC_FONT_AUX1_DIRECT, dm.bAux1UseDirect == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(hDlg, IDC_FONT_AUX2_DIRECT, dm.bAux2UseDirect == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void SetVariableLabels(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  const int labels[] = {6515, 6517, 6519, 6521, 6523, 6525, 6527, 6529};
  for (UINT row = 0; row < std::size(labels); ++row)
    SetLabelText(hDlg, labels[row], page.offset, IDS_FONT_DATE + row);
  SetLabelText(hDlg, 6531, page.offset, IDS_FONT_OTHER);
  SetLabelText(hDlg, IDC_FONT_AUX1_DIRECT, page.offset, IDS_FONT_DIRECT);
  SetLabelText(hDlg, IDC_FONT_AUX2_DIRECT, page.offset, IDS_FONT_DIRECT);
  SetLabelText(hDlg, IDC_FONT_VARIABLES_NOTE, page.offset, IDS_FONT_VARIABLES_NOTE);
}

// A date or time format chosen: its text, as the field's command, goes into the row's edit.
void WriteFormatText(HWND hDlg, int listId, int editId) {
  const INT position = ComboSelection(hDlg, listId);
  if (position < 0) return;
  WCHAR item[kVariableTextChars + 1] = {};
  if (SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXTLEN, static_cast<WPARAM>(position), 0) >
      static_cast<LRESULT>(kVariableTextChars))
    return;
  SendDlgItemMessageW(hDlg, listId, CB_GETLBTEXT, static_cast<WPARAM>(position),
                      reinterpret_cast<LPARAM>(item));
  std::u16string text = kVariableTextPrefix;
  text += item;
  text += u">";
  if (text.size() > kVariableTextChars) text.resize(kVariableTextChars);
  SetDlgItemTextW(hDlg, editId, text.c_str());
}

void ListChosen(const FontPage& page, int id) {
  const XJ_DEVMODE& dm = *page.devmode;
  const INT position = ComboSelection(page.hDlg, id);
  if (id == IDC_FONT_DATE_STYLE) {
    MarkChangedIf(page, position != dm.wDateStyle);
    WriteFormatText(page.hDlg, id, IDC_FONT_DATE_TEXT);
  } else if (id == IDC_FONT_TIME_STYLE) {
    MarkChangedIf(page, position != dm.wTimeStyle);
    WriteFormatText(page.hDlg, id, IDC_FONT_TIME_TEXT);
  } else {
    MarkChangedIf(page, position != dm.wSpecNumStyle);
  }
}

}  // namespace

void VariablenAktivieren(const FontPage& page) {
  ShowFontGroup(page.hDlg, kVariablesGroup);
  ApplyModelRestrictions(page);
  if (page.devmode != nullptr) FillVariables(page);
  SetVariableLabels(page);
  ApplyFontRights(page);
}

void VariablesCommand(const FontPage& page, int id, WORD code) {
  if (page.devmode == nullptr) return;
  XJ_DEVMODE& dm = *page.devmode;
  const HWND hDlg = page.hDlg;
  if (id == IDC_FONT_DATE_STYLE || id == IDC_FONT_TIME_STYLE ||
      id == IDC_FONT_SPECIAL_COUNTER_STYLE) {
    if (code == CBN_SELENDOK) ListChosen(page, id);
  } else if (id == IDC_FONT_AUX1_DIRECT || id == IDC_FONT_AUX2_DIRECT) {
    if (code != BN_CLICKED) return;
    DWORD& direct = id == IDC_FONT_AUX1_DIRECT ? dm.bAux1UseDirect : dm.bAux2UseDirect;
    direct = IsDlgButtonChecked(hDlg, id) == BST_CHECKED ? 1 : 0;
    MarkPageChanged(hDlg);
  } else if (IsTextEdit(id)) {
    if (PageRebuilding(hDlg) || !ControlVisible(hDlg, id)) return;
    MarkChangedIf(page, EditText(hDlg, id) != std::u16string(FieldOf(dm, id)));
  }
}

void ReadVariablesGroup(const FontPage& page) {
  XJ_DEVMODE& dm = *page.devmode;
  const HWND hDlg = page.hDlg;
  ReadListPosition(hDlg, IDC_FONT_DATE_STYLE, dm.wDateStyle);
  ReadListPosition(hDlg, IDC_FONT_TIME_STYLE, dm.wTimeStyle);
  ReadListPosition(hDlg, IDC_FONT_SPECIAL_COUNTER_STYLE, dm.wSpecNumStyle);
  for (const int id : kTextEdits) {
    if (ControlVisible(hDlg, id)) StoreText(FieldOf(dm, id), EditText(hDlg, id));
  }
}
