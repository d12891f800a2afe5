// The material group of the material and multi-track page: label type and gap, the material,
// and the offset and font of document printing.
#include <string>
#include <vector>

#include "settings/dialogs/numeric_fields.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/option_text_ids.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "ui/pages/material/label_page.h"
#include "ui/pages/material/material_list.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// Limits of the group's fields: gap in tenths of a millimetre, document offset in millimetres.
constexpr INT kGapMin = 0;
// 20 tenths is a gap of 2.0 mm; the range 0 to 500 is 0.0 to 50.0 mm.
constexpr INT kGapStd = 20;
constexpr INT kGapMax = 500;
constexpr INT kOffsetMin = 0;
// The document offset is in whole millimetres, so its standard is 5 mm, within 0 to 50.
constexpr INT kOffsetStd = 5;
constexpr INT kOffsetMax = 50;

// Where the material row goes when the label-type row is not shown (96-dpi pixels below the
// layout's top, and the label's size).
constexpr int kMaterialLabelTop = 74;
// The combo box sits 3 pixels above its label.
constexpr int kMaterialComboTop = 71;
constexpr int kMovedLabelWidth = 130;
constexpr int kMovedRowHeight = 20;

// The gap row and the offset row are each shown, hidden, enabled and disabled as a whole.
const std::initializer_list<int> kGapRow = {kLabel2, kEdit2, kUnit2};
const std::initializer_list<int> kOffsetRow = {kLabel4, kEdit4, kUnit4};

// The combo box that holds the list, or 0.
int ComboHolding(const LabelFacts& facts, ComboList list) {
  // Checks combos 1, 3 and 5 in that order and returns the first one that holds the list. Callers
  // pass Materials or Fonts, never None.
  if (facts.combo1 == list) return kCombo1;
  if (facts.combo3 == list) return kCombo3;
  if (facts.combo5 == list) return kCombo5;
  return 0;
}

// Any id other than kCombo3 maps to kLabel5.
int RowLabelOf(int comboId) { return comboId == kCombo3 ? kLabel3 : kLabel5; }

void FillLabelTypes(const LabelPage& page) {
  const DWORD offset = page.languageOffset;
  // The texts stay alive as locals until FillCombo has added them.
  std::u16string adhesive = GetResourceString(ghInstance, offset + IDS_LABELS_ADHESIVE);
  std::u16string continuous = GetResourceString(ghInstance, offset + IDS_LABELS_CONTINUOUS);
  std::u16string document = GetResourceString(ghInstance, offset + IDS_LABELS_DOCUMENT);
  // dwLabelType is used directly as the list position: adhesive, continuous, document.
  const auto selection = static_cast<INT>(page.devmode->dwLabelType);
  if (page.facts.documents)
    FillCombo(page.hDlg, kCombo1, {adhesive.c_str(), continuous.c_str(), document.c_str()},
              selection);
  else
    FillCombo(page.hDlg, kCombo1, {adhesive.c_str(), continuous.c_str()}, selection);
}

// The entry count comes from wMaxMaterial and the printer value, and dwMaterial is used directly
// as the position to select.
void FillMaterials(const LabelPage& page, int comboId) {
  const std::vector<std::u16string> entries =
      MaterialListEntries(ReadMaterialNameValue(page.param->hPrinter), page.devmode->wMaxMaterial);
  SendDlgItemMessageW(page.hDlg, comboId, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& entry : entries)
    SendDlgItemMessageW(page.hDlg, comboId, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(entry.c_str()));
  SendDlgItemMessageW(page.hDlg, comboId, CB_SETCURSEL, page.devmode->dwMaterial, 0);
}

// The twelve fonts of document printing, as the string table holds them without their trailing
// blank and line feed.
void FillFonts(const LabelPage& page, int comboId) {
  // Unlike the other texts, the font names are read without the language offset.
  SendDlgItemMessageW(page.hDlg, comboId, CB_RESETCONTENT, 0, 0);
  for (UINT i = 0; i < IDS_DOCUMENT_FONT_COUNT; ++i) {
    std::u16string name = GetResourceString(ghInstance, IDS_DOCUMENT_FONT_FIRST + i);
    while (!name.empty() && (name.back() == u'\n' || name.back() == u' ')) name.pop_back();
    SendDlgItemMessageW(page.hDlg, comboId, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(name.c_str()));
  }
  // wBelegFontH1 is the position of the font in this list.
  SendDlgItemMessageW(page.hDlg, comboId, CB_SETCURSEL, page.devmode->wBelegFontH1, 0);
}

// Enables or disables the document rows: the offset and the font list's row.
void EnableDocumentRows(const LabelPage& page, bool enable) {
  EnableControls(page.hDlg, kOffsetRow, enable);
  // The font row is touched only when the facts give the fonts a combo box.
  if (const int fonts = ComboHolding(page.facts, ComboList::Fonts); fonts != 0)
    EnableControls(page.hDlg, {RowLabelOf(fonts), fonts}, enable);
}

// Which controls the model's features leave in the group.
void ShowMaterialControls(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  const LabelFacts& f = page.facts;
  // Everything is first enabled and shown, then hidden by the features. The later hides must
  // follow the shows, or they would be undone.
  LabelDisableEnableAll(hDlg, TRUE);
  ShowControls(hDlg,
               {kCombo1, kCombo3, kCombo5, kEdit2, kEdit4, kLabel1, kLabel2, kLabel3, kLabel4,
                kLabel5, kUnit2, kUnit4, kLimitFrame, kLimitText},
               true);
  ShowControls(hDlg, {kEdit3, kUnit3, kUnit5, IDC_TOTAL_WIDTH}, false);
  // CONT or the label-design flag hides the gap row and the limits display. The label-type row
  // goes too without MAT, or with the label-design flag but without CONT. With CONT and MAT it
  // stays, because combo 1 then holds the materials.
  if (f.onlyContinuous || f.ekOffice) {
    if (!f.material || (!f.onlyContinuous && f.ekOffice))
      ShowControls(hDlg, {kLabel1, kCombo1}, false);
    ShowControls(hDlg, kGapRow, false);
    ShowControls(hDlg, {kLimitFrame, kLimitText}, false);
  }
  // A continuous-only print module or the label-design flag hides the document offset and font
  // rows.
  if (f.printModule || f.ekOffice) {
    ShowControls(hDlg, kOffsetRow, false);
    ShowControls(hDlg, {kLabel5, kCombo5}, false);
  }
}

void FillMaterialLists(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  const LabelFacts& f = page.facts;
  if (f.combo1 == ComboList::LabelTypes) FillLabelTypes(page);
  // A first combo box without a list of this group keeps nothing of the other group's.
  if (f.combo1 == ComboList::None) SendDlgItemMessageW(hDlg, kCombo1, CB_RESETCONTENT, 0, 0);
  if (const int materials = ComboHolding(f, ComboList::Materials); materials != 0)
    FillMaterials(page, materials);
  // Combo 3 is hidden unless it holds the materials, then shown again just below if it holds the
  // fonts. That is why the font test comes after this one.
  if (f.combo3 != ComboList::Materials) ShowControls(hDlg, {kLabel3, kCombo3}, false);
  if (!f.documents) ShowControls(hDlg, {kLabel5, kCombo5}, false);
  // With the fonts in combo 3, combo 5 is not used and stays hidden.
  if (f.combo3 == ComboList::Fonts) {
    ShowControls(hDlg, {kLabel3, kCombo3}, true);
    ShowControls(hDlg, {kLabel5, kCombo5}, false);
  }
  if (const int fonts = ComboHolding(f, ComboList::Fonts); fonts != 0) FillFonts(page, fonts);
}

void FillMaterialFields(const LabelPage& page) {
  // The gap is shown in tenths, so a dwGap of 20 appears as 2.0.
  SetTenths(page.hDlg, kEdit2, static_cast<INT>(page.devmode->dwGap));
  // Without document printing the offset row is hidden instead of filled.
  if (page.facts.documents)
    SetInteger(page.hDlg, kEdit4, page.devmode->wBelegOffset);
  else
    ShowControls(page.hDlg, kOffsetRow, false);
}

// Without the label-type row the material row moves up into its place.
void MoveMaterialRow(const LabelPage& page) {
  const DOCUMENT_UI* block = page.block;
  // The row moves only in the cases in which ShowMaterialControls may hide the label-type row.
  // Without a block the row stays where the template puts it.
  if (block == nullptr || !(page.facts.onlyContinuous || page.facts.ekOffice)) return;
  // The positions come from the block's layout values shifted by its vertical offset, and the
  // combo box takes the block's combo width.
  SetWindowPosEx(page.hDlg, kLabel3, block->wTextX, block->iYOffset + kMaterialLabelTop,
                 kMovedLabelWidth, kMovedRowHeight);
  SetWindowPosEx(page.hDlg, kCombo3, block->wEditX, block->iYOffset + kMaterialComboTop,
                 block->wComboW, kMovedRowHeight);
}

// The rows the label type leaves to the user: the gap for adhesive labels, the document rows
// for documents.
void EnableByLabelType(const LabelPage& page) {
  const DWORD type = page.devmode->dwLabelType;
  const LabelFacts& f = page.facts;
  // Only adhesive labels leave the gap to the user.
  if (type != kLabelTypeAdhesive) EnableControls(page.hDlg, kGapRow, false);
  // The document type enables the document rows and returns early, so the material row is not
  // disabled for it.
  if (type == kLabelTypeDocument) {
    EnableDocumentRows(page, true);
    return;
  }
  EnableDocumentRows(page, false);
  // For the other types combo 3 and its label are disabled when there is no material choice, or
  // when neither MAT nor CONT is set.
  if (f.maxMaterial == 0 || (!f.material && !f.onlyContinuous))
    EnableControls(page.hDlg, {kLabel3, kCombo3}, false);
}

void SetMaterialLabels(const LabelPage& page) {
  const LabelFacts& f = page.facts;
  // Without CONT the first row names the label type.
  if (!f.onlyContinuous) {
    SetLabelText(page, kLabel1, IDS_LABEL_TYPE);
    SetLabelText(page, kLabel2, IDS_GAP_LENGTH);
  }
  if (f.combo1 == ComboList::Materials) SetLabelText(page, kLabel1, IDS_PRINT_MATERIAL);
  // Label 3 is set to the material text first and may be overwritten by the font text below when
  // combo 3 holds the fonts. The order of these two calls matters.
  SetLabelText(page, kLabel3, IDS_PRINT_MATERIAL);
  SetLabelText(page, kLabel4, IDS_DOCUMENT_OFFSET);
  SetLabelText(page, f.combo3 == ComboList::Fonts ? kLabel3 : kLabel5, IDS_DOCUMENT_FONT);
  SetDlgItemTextW(page.hDlg, kUnit2, u"mm");
  SetDlgItemTextW(page.hDlg, kUnit4, u"mm");
}

// The combo box's selection into the field when it has one.
template <typename Field>
void ReadSelection(HWND hDlg, int comboId, Field& field) {
  // A hidden combo box, or one with no selection (a negative index), leaves the field as it was.
  if (!ControlVisible(hDlg, comboId)) return;
  const INT selection = ComboSelection(hDlg, comboId);
  if (selection >= 0) field = static_cast<Field>(selection);
}

void ReadListCombo(const LabelPage& page, int comboId, ComboList list) {
  // A None list reads nothing, so an unused combo box never changes the record.
  if (list == ComboList::LabelTypes) ReadSelection(page.hDlg, comboId, page.devmode->dwLabelType);
  if (list == ComboList::Materials) ReadSelection(page.hDlg, comboId, page.devmode->dwMaterial);
  if (list == ComboList::Fonts) ReadSelection(page.hDlg, comboId, page.devmode->wBelegFontH1);
}

}  // namespace

void MaterialAktivieren(const LabelPage& page) {
  // The controls are shown before any check, so even without a DEVMODE the group's rows are laid
  // out.
  ShowMaterialControls(page);
  if (page.devmode == nullptr) {
    DebugPrintW(TEXT("ERROR UI(label.cpp): MaterialAktivieren() pXJ_Devmode ERROR \r\n"));
    return;
  }
  // CONT without MAT leaves the group with nothing to fill, so the steps below are skipped.
  if (!page.facts.material && page.facts.onlyContinuous) {
    DebugPrintW(TEXT("UI(label.cpp): MaterialAktivieren() keine Optionen vorhanden - Ende \r\n"));
    return;
  }
  // The lists are filled first, then the fields, the position, the enabling by label type and the
  // texts. The rights come last so that their disabling wins over the enabling before them.
  FillMaterialLists(page);
  FillMaterialFields(page);
  MoveMaterialRow(page);
  EnableByLabelType(page);
  SetMaterialLabels(page);
  ApplyLabelRights(page);
}

void ReadMaterialGroup(const LabelPage& page) {
  const HWND hDlg = page.hDlg;
  // The caller must have checked that the DEVMODE exists, because it is dereferenced without a
  // test.
  XJ_DEVMODE& dm = *page.devmode;
  const LabelFacts& f = page.facts;
  // Combo 1 is read first, so the label-type tests below see the newly chosen type.
  ReadListCombo(page, kCombo1, f.combo1);
  // The gap is stored only for adhesive labels and the offset only for documents. The value of a
  // field that another type has disabled is not kept.
  if (ControlVisible(hDlg, kEdit2) && dm.dwLabelType == kLabelTypeAdhesive)
    dm.dwGap = static_cast<DWORD>(
        GetFloatLevel(hDlg, kEdit2, static_cast<INT>(dm.dwGap), kGapMin, kGapMax, FALSE, nullptr));
  if (ControlVisible(hDlg, kEdit4) && dm.dwLabelType == kLabelTypeDocument)
    dm.wBelegOffset = static_cast<WORD>(GetIntegerLevel(hDlg, kEdit4, dm.wBelegOffset, kOffsetMin,
                                                        kOffsetMax, FALSE, nullptr, FALSE));
  ReadListCombo(page, kCombo3, f.combo3);
  ReadListCombo(page, kCombo5, f.combo5);
}

BOOL MaterialComboChanged(const LabelPage& page, int comboId) {
  const XJ_DEVMODE& dm = *page.devmode;
  // For a label type, the enabling below follows the new selection even when the result is FALSE.
  const INT selection = ComboSelection(page.hDlg, comboId);
  // Any id other than kCombo1 or kCombo3 is treated as combo 5.
  const ComboList list = comboId == kCombo1   ? page.facts.combo1
                         : comboId == kCombo3 ? page.facts.combo3
                                              : page.facts.combo5;
  if (list == ComboList::Materials) return selection != dm.dwMaterial;
  if (list == ComboList::Fonts) return selection != dm.wBelegFontH1;
  if (list != ComboList::LabelTypes) return FALSE;
  const auto type = static_cast<DWORD>(selection);
  if (type == kLabelTypeContinuous || type == kLabelTypeDocument)
    EnableControls(page.hDlg, kGapRow, false);
  // For adhesive labels the gap field is refilled from the record inside a writes scope, so the
  // page's own write is not taken as an edit.
  if (type == kLabelTypeAdhesive) {
    const PageWritesScope writes(page.hDlg);
    SetTenths(page.hDlg, kEdit2, static_cast<INT>(dm.dwGap));
    EnableControls(page.hDlg, kGapRow, true);
  }
  // The document rows follow the chosen type, just as EnableByLabelType does when the group is
  // built.
  EnableDocumentRows(page, type == kLabelTypeDocument);
  return type != dm.dwLabelType;
}

// Both fields are checked on each edit. The TRUE argument marks the field being typed in, and the
// return values are not used; the record is written only in ReadMaterialGroup.
void MaterialEditChanged(const LabelPage& page, int editId) {
  const HWND hDlg = page.hDlg;
  const XJ_DEVMODE& dm = *page.devmode;
  BOOL* applyActive = PageApplyActiveFlag(hDlg);
  if (editId == kEdit2) {
    GetFloatLevel(hDlg, kEdit2, static_cast<INT>(dm.dwGap), kGapMin, kGapMax, TRUE, applyActive);
    GetIntegerLevel(hDlg, kEdit4, dm.wBelegOffset, kOffsetMin, kOffsetMax, FALSE, applyActive,
                    FALSE);
    // The limits display shows the edited field: the gap as 0.0 to 50.0 mm with a standard of 2.0,
    // or the offset as 0 to 50 mm with a standard of 5.
    ShowLimits(page, kGapStd, kGapMin, kGapMax, kMillimetreUnit, true);
  } else if (editId == kEdit4) {
    GetFloatLevel(hDlg, kEdit2, static_cast<INT>(dm.dwGap), kGapMin, kGapMax, FALSE, applyActive);
    GetIntegerLevel(hDlg, kEdit4, dm.wBelegOffset, kOffsetMin, kOffsetMax, TRUE, applyActive,
                    FALSE);
    ShowLimits(page, kOffsetStd, kOffsetMin, kOffsetMax, kMillimetreUnit, false);
  }
}
