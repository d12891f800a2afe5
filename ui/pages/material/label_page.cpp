/*
 * Works out, from the model's feature bits, the device options and the highest material number,
 * which rows and lists the material page shows and which combo box holds each list. It also
 * gathers a page's records from its sheet parameter. The small helpers shared by both groups live
 * here too: filling combo boxes, setting texts in the page's language, enabling or disabling the
 * value controls by the user's rights, showing a field's limits, marking the page's own writes and
 * repainting the picture. LabelPageOf rebuilds the records and facts from the parameter on each
 * call, so nothing here keeps state of its own.
 */
#include "ui/pages/material/label_page.h"

#include <string>

#include "settings/dialogs/numeric_fields.h"
#include "settings/library/resource_strings.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "ui/pages/material/material_picture.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

// Print modules that take continuous material only: the document rows are hidden with them.
constexpr DWORD kPrintModuleOptions = DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO;
// dwTransmitParameter 2: the printer takes no parameters of the driver.
constexpr DWORD kTransmitNoParameters = 2;

}  // namespace

// The lists are placed by two rules. Without CONT, combo 1 gets the label types and combo 3 gets
// the materials. With CONT, MAT and a material choice, combo 1 gets the materials. For example,
// CONT on, MAT on, maxMaterial 4 and documents on gives Materials in combo 1 and Fonts in combo 5.
// CONT off, MAT on, maxMaterial 4 and documents on gives LabelTypes, Materials and Fonts in combos
// 1, 3 and 5.
LabelFacts LabelFactsOf(DWORD docFeatures, DWORD deviceOptions, WORD maxMaterial) {
  LabelFacts facts;
  facts.onlyContinuous = (docFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0;
  facts.material = (docFeatures & DOC_FEATURE_MATERIAL) != 0;
  facts.multiTrack = (docFeatures & DOC_FEATURE_MULTICOL) != 0;
  facts.documents = (docFeatures & DOC_FEATURE_DOCUMENT_LABELS) != 0;
  facts.ekOffice = (docFeatures & DOC_FEATURE_EKOFFICE) != 0;
  facts.printModule = (deviceOptions & kPrintModuleOptions) != 0;
  facts.maxMaterial = maxMaterial;
  // Without CONT the first combo box holds the label types; with CONT and MAT the materials.
  const bool materials = maxMaterial != 0 && (facts.material || !facts.onlyContinuous);
  // Without CONT, the label-type list always takes combo 1.
  if (!facts.onlyContinuous) {
    facts.combo1 = ComboList::LabelTypes;
    if (materials) facts.combo3 = ComboList::Materials;
  } else if (facts.material && maxMaterial != 0) {
    facts.combo1 = ComboList::Materials;
  }
  // The fonts take the third combo box when the materials leave it free.
  if (facts.documents) {
    // This is the same test as the one that placed the materials under CONT, except that the
    // label-type case without MAT is included.
    if (maxMaterial != 0 && (facts.material || facts.onlyContinuous))
      facts.combo5 = ComboList::Fonts;
    else
      facts.combo3 = ComboList::Fonts;
  }
  return facts;
}

// With a null parameter only hDlg is set and the facts stay all false. A missing block gives
// features, options and language offset of 0. A missing DEVMODE gives maxMaterial 0, so no
// material list is placed.
LabelPage LabelPageOf(HWND hDlg, LPARAM pageParam) {
  LabelPage page;
  page.hDlg = hDlg;
  page.param = reinterpret_cast<POEMCUIPPARAM>(pageParam);
  if (page.param == nullptr) return page;
  page.devmode = static_cast<PXJ_DEVMODE>(page.param->pOEMDM);
  page.block = static_cast<PDOCUMENT_UI>(page.param->pOEMUserData);
  const DWORD features = page.block != nullptr ? page.block->dwDocFeatures : 0;
  const DWORD options = page.block != nullptr ? page.block->dwDeviceOptions : 0;
  const WORD maxMaterial = page.devmode != nullptr ? page.devmode->wMaxMaterial : 0;
  page.facts = LabelFactsOf(features, options, maxMaterial);
  page.languageOffset = page.block != nullptr ? page.block->dwSprachOffset : 0;
  return page;
}

void SetLabelText(const LabelPage& page, int id, UINT stringId) {
  // The string id is shifted by the page's language offset, so one id selects the same text in
  // each language's range of the string table.
  SetDlgItemTextW(page.hDlg, id, GetResourceString(ghInstance, page.languageOffset + stringId));
}

// The combo box is emptied first, so calling this again does not append to the entries it already
// holds. A selection of -1 leaves no entry selected.
void FillCombo(HWND hDlg, int id, std::initializer_list<LPCWSTR> texts, INT selection) {
  SendDlgItemMessageW(hDlg, id, CB_RESETCONTENT, 0, 0);
  for (LPCWSTR text : texts)
    SendDlgItemMessageW(hDlg, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(hDlg, id, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void LabelDisableEnableAll(HWND hDlg, BOOL enable) {
  // kCombo5 is not in this list, so it keeps its state here and ApplyLabelRights disables it on
  // its own.
  EnableControls(hDlg,
                 {kCombo1, kCombo3, kEdit2, kEdit3, kEdit4, kLabel1, kLabel2, kLabel3, kLabel4,
                  kLabel5, kUnit2, kUnit3, kUnit4, kUnit5, IDC_TOTAL_WIDTH},
                 enable != FALSE);
}

// Disables only and never enables. Whatever earlier steps enabled stays enabled when neither
// condition holds, so this must run after them.
void ApplyLabelRights(const LabelPage& page) {
  const DOCUMENT_UI* block = page.block;
  const DWORD rights = block != nullptr ? block->dwBerechtigung : 0;
  const DWORD disableNothing = block != nullptr ? block->dwDisableNothing : 0;
  const DWORD transmit = block != nullptr ? block->dwTransmitParameter : 0;
  if ((disableNothing == 0 && (rights & kRightManageDocuments) == 0) ||
      transmit == kTransmitNoParameters) {
    LabelDisableEnableAll(page.hDlg, FALSE);
    EnableControls(page.hDlg, {kCombo5}, false);
  }
}

void ShowLimits(const LabelPage& page, INT standard, INT minimum, INT maximum, UINT unitId,
                bool oneDecimal) {
  // kMillimetreUnit (0) is shown as a literal "mm" without a string lookup. Any other id is looked
  // up in the page's language.
  const std::u16string unit = unitId == kMillimetreUnit
                                  ? std::u16string(u"mm")
                                  : GetResourceString(ghInstance, page.languageOffset + unitId);
  GrenzwertAnzeige(page.hDlg, static_cast<DWORD>(standard), static_cast<DWORD>(minimum),
                   static_cast<DWORD>(maximum), unit.c_str(), FALSE, oneDecimal ? TRUE : FALSE,
                   FALSE);
}

// The flag found on entry is kept before it is set, so an inner scope's destructor leaves an outer
// scope's flag still set.
PageWritesScope::PageWritesScope(HWND hDlg) : hDlg_(hDlg), was_(PageRebuilding(hDlg)) {
  SetPageRebuilding(hDlg_, true);
}
PageWritesScope::~PageWritesScope() { SetPageRebuilding(hDlg_, was_); }

void RepaintLabelPicture(HWND hDlg) {
  const auto* data = static_cast<const LabelPageData*>(PageData(hDlg));
  // Only the picture's rectangle is invalidated. Without page data a null rectangle invalidates
  // the whole client area, and the background is erased in both cases.
  InvalidateRect(hDlg, data != nullptr ? &data->repaint : nullptr, TRUE);
}
