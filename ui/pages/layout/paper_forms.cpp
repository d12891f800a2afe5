/*
 * Fills the form combo box from the universal driver's form item and the spooler's form list, and
 * reads back the selected form. ListUnidrvForms reads the item's option names, enumerates the
 * spooler forms, lets PairUnidrvForms decide each name's fate, writes that fate back into the item
 * (duplicates emptied, relabelled names pointed at the page's buffers), lists the remaining names
 * with their form ids as item data and selects an entry. GetSelectedFormData takes the selected
 * entry's item data and, for a spooler form, enumerates again and uses the id as a 1-based index.
 * The relabel buffers must outlive the item, since its options point into them.
 */
#include "ui/pages/layout/paper_forms.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "ui/resource_ids.h"

namespace {

// Characters of the wanted form name that are compared, without the null.
constexpr size_t kWantedNameChars = MAX_PATH - 1;
// The DEVMODE's size takes the wanted form's size when they differ by more than this (tenths of
// a millimetre), so that rounding alone never marks the page changed.
constexpr INT kSizeTolerance = 1;
// The spooler's sizes are in thousandths of a millimetre.
constexpr double kMicronsPerTenth = 100.0;

// Every message goes to the form combo box.
LRESULT ListMessage(HWND hDlg, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendDlgItemMessageW(hDlg, IDC_LAYOUT_FORM_COMBO, message, wParam, lParam);
}

LRESULT ListMessage(HWND hDlg, UINT message, WPARAM wParam, LPCWSTR text) {
  return ListMessage(hDlg, message, wParam, reinterpret_cast<LPARAM>(text));
}

// The text of the user-defined entry in the sheet's language.
std::u16string UserDefinedText(HMODULE hModule, DWORD dwSprachOffset) {
  return GetResourceString(hModule, IDS_FORM_USER_DEFINED + dwSprachOffset);
}

// The spooler's forms of the printer (level 1) with their sizes in tenths of a millimetre;
// nullopt when the list cannot be read or is empty.
std::optional<std::vector<SpoolerForm>> ReadSpoolerForms(HANDLE hPrinter) {
  // First call without a buffer only learns the needed size; needed 0 means nothing can be listed.
  DWORD needed = 0;
  DWORD returned = 0;
  EnumFormsW(hPrinter, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return std::nullopt;
  const xjset::CountedHeapPtr<BYTE> block = xjset::AllocCounted<BYTE>(needed);
  if (block == nullptr || !EnumFormsW(hPrinter, 1, block.get(), needed, &needed, &returned) ||
      returned == 0) {
    return std::nullopt;
  }
  const auto* infos = reinterpret_cast<const FORM_INFO_1W*>(block.get());
  std::vector<SpoolerForm> forms;
  forms.reserve(returned);
  for (DWORD i = 0; i < returned; ++i) {
    // Example: a width of 210000 thousandths becomes 2100 tenths. A null name becomes empty.
    forms.push_back({infos[i].pName != nullptr ? infos[i].pName : u"",
                     RoundToInt(infos[i].Size.cx / kMicronsPerTenth),
                     RoundToInt(infos[i].Size.cy / kMicronsPerTenth)});
  }
  return forms;
}

// The option names of the universal driver's form item; a name that points into one of the
// page's buffers was relabelled by an earlier listing.
std::vector<UnidrvFormName> ReadItemNames(const OPTITEM& item,
                                          std::span<const FormNameBuffer> relabelBuffers) {
  std::vector<UnidrvFormName> names;
  // An item without option type or parameters gives an empty list.
  if (item.pOptType == nullptr || item.pOptType->pOptParam == nullptr) return names;
  for (WORD i = 0; i < item.pOptType->Count; ++i) {
    LPCWSTR text = item.pOptType->pOptParam[i].pData;
    // Pointer identity marks a relabelled option; equal text at another address does not count.
    const bool relabelled = i < relabelBuffers.size() && text == relabelBuffers[i].data();
    names.push_back({text != nullptr ? text : u"", relabelled});
  }
  return names;
}

// Empties duplicates in the form item and points relabelled options at the page's buffers (an
// option without a buffer keeps its old name).
void ApplyToItem(OPTITEM& item, const std::vector<UnidrvFormName>& names,
                 const FormPairing& pairing, std::span<FormNameBuffer> relabelBuffers) {
  // The pairing must not hold more names than the item has options, since index i addresses
  // pOptParam directly.
  for (size_t i = 0; i < pairing.names.size(); ++i) {
    OPTPARAM& option = item.pOptType->pOptParam[i];
    const PairedFormName& name = pairing.names[i];
    // Emptied in place by writing a terminator at the first character; the option keeps its
    // pointer.
    if (name.fate == FormNameFate::Duplicate && option.pData != nullptr) option.pData[0] = 0;
    // An option already relabelled is not copied again, so repeated listings keep the buffer's
    // first text.
    if (name.fate != FormNameFate::Relabelled || names[i].relabelled || i >= relabelBuffers.size())
      continue;
    FormNameBuffer& buffer = relabelBuffers[i];
    static_cast<void>(
        StringCchCopyNW(buffer.data(), buffer.size(), name.text.c_str(), kFormNameMaxChars));
    option.pData = buffer.data();
  }
}

void AddEntry(HWND hDlg, LPCWSTR text, DWORD itemValue) {
  // The item data goes to the index CB_ADDSTRING answers; a negative answer adds no item data.
  const LRESULT index = ListMessage(hDlg, CB_ADDSTRING, 0, text);
  if (index >= 0) ListMessage(hDlg, CB_SETITEMDATA, static_cast<WPARAM>(index), itemValue);
}

void FillList(HWND hDlg, const FormPairing& pairing, const std::u16string* userDefinedText) {
  for (const PairedFormName& name : pairing.names) {
    // Duplicate and removed names stay in the item but not in the list; the user-defined entry is
    // added after all forms.
    if (name.fate == FormNameFate::Duplicate || name.fate == FormNameFate::Removed) continue;
    AddEntry(hDlg, name.text.c_str(), name.formId);
  }
  if (userDefinedText != nullptr) AddEntry(hDlg, userDefinedText->c_str(), kUserDefinedFormId);
}

// The entry that begins with the text (case ignored), or CB_ERR.
LRESULT FindEntry(HWND hDlg, LPCWSTR text) {
  // Start -1 searches the whole list from the beginning; the first entry whose text begins with
  // the given text matches.
  return ListMessage(hDlg, CB_FINDSTRING, static_cast<WPARAM>(-1), text);
}

// Found by item data rather than text, so the entry's language does not matter.
LRESULT FindUserDefinedEntry(HWND hDlg) {
  const LRESULT count = ListMessage(hDlg, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    if (static_cast<DWORD>(ListMessage(hDlg, CB_GETITEMDATA, static_cast<WPARAM>(i))) ==
        kUserDefinedFormId) {
      return i;
    }
  }
  return CB_ERR;
}

// Takes the wanted form's size into the private DEVMODE when it differs by more than the
// tolerance, and marks the page changed; TRUE when it did.
BOOL AdoptWantedSize(HWND hDlg, POEMCUIPPARAM param, const std::optional<FormSize>& size) {
  auto* devmode = static_cast<XJ_DEVMODE*>(param->pOEMDM);
  if (!size.has_value() || devmode == nullptr) return FALSE;
  // Both sizes must lie within the tolerance to keep the DEVMODE. Example: width 2100 and equal
  // lengths; a wanted width of 2101 keeps it, 2103 takes both wanted sizes.
  if (std::abs(devmode->dmPaperWidth - size->width) <= kSizeTolerance &&
      std::abs(devmode->dmPaperLength - size->length) <= kSizeTolerance) {
    return FALSE;
  }
  // PSM_CHANGED tells the parent sheet the page has changes.
  SendMessageW(GetParent(hDlg), PSM_CHANGED, reinterpret_cast<WPARAM>(hDlg), 0);
  devmode->dmPaperWidth = static_cast<SHORT>(size->width);
  devmode->dmPaperLength = static_cast<SHORT>(size->length);
  return TRUE;
}

// Selects the wanted form, else the public DEVMODE's form, else the user-defined entry.
BOOL SelectForm(HWND hDlg, POEMCUIPPARAM param, LPCWSTR wantedName,
                const std::u16string& userDefinedText, const FormPairing& pairing,
                BOOL* pbUserDefinedSelected) {
  if (const LRESULT wanted = FindEntry(hDlg, wantedName); wanted != CB_ERR) {
    ListMessage(hDlg, CB_SETCURSEL, static_cast<WPARAM>(wanted));
    return AdoptWantedSize(hDlg, param, pairing.wantedSize);
  }
  // One character more than CCHFORMNAME, so the terminator fits when dmFormName is full.
  WCHAR publicName[CCHFORMNAME + 1] = {};
  if (param->pPublicDM != nullptr)
    StringCchCopyNW(publicName, std::size(publicName), param->pPublicDM->dmFormName, CCHFORMNAME);
  if (const LRESULT current = FindEntry(hDlg, publicName); current != CB_ERR) {
    ListMessage(hDlg, CB_SETCURSEL, static_cast<WPARAM>(current));
    return FALSE;
  }
  // A wanted name containing the user-defined text that was not found leaves the list without a
  // selection.
  if (StrStrW(wantedName, userDefinedText.c_str()) != nullptr) return FALSE;
  // Found only when FillList added the user-defined entry.
  if (const LRESULT userDefined = FindUserDefinedEntry(hDlg); userDefined != CB_ERR) {
    ListMessage(hDlg, CB_SETCURSEL, static_cast<WPARAM>(userDefined));
    if (pbUserDefinedSelected != nullptr) *pbUserDefinedSelected = TRUE;
  }
  return FALSE;
}

void ShowFormId(HWND hDlg, DWORD formId) {
  WCHAR text[32] = {};
  StringCchPrintfW(text, std::size(text), TEXT("ID: %d"), static_cast<INT>(formId));
  SetDlgItemTextW(hDlg, IDC_FORM_ID_TEXT, text);
}

void ShowMillimetres(HWND hDlg, int controlId, INT tenths) {
  WCHAR text[32] = {};
  // Example: 2100 tenths shows as "210.0".
  StringCchPrintfW(text, std::size(text), TEXT("%.1f"), tenths / 10.0);
  SetDlgItemTextW(hDlg, controlId, text);
}

void Answer(DWORD formId, INT width, INT length, DWORD* pdwFormId, INT* piWidth, INT* piLength) {
  if (pdwFormId != nullptr) *pdwFormId = formId;
  if (piWidth != nullptr) *piWidth = width;
  if (piLength != nullptr) *piLength = length;
}

void CopyFormName(LPWSTR formName, LPCWSTR text) {
  if (formName != nullptr)
    StringCchCopyNW(formName, kFormNameMaxChars + 1, text, kFormNameMaxChars);
}

std::u16string EntryText(HWND hDlg, LRESULT index) {
  const LRESULT length = ListMessage(hDlg, CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
  if (length <= 0) return {};
  // One character more for the terminator CB_GETLBTEXT writes; it is cut off afterwards.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ListMessage(hDlg, CB_GETLBTEXT, static_cast<WPARAM>(index), text.data());
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

BOOL ListUnidrvForms(HWND hDlg, POEMCUIPPARAM pOemCUIPParam, POPTITEM pFormItem, LPCWSTR wantedName,
                     HMODULE hModule, BOOL bUserDefinedForm, DWORD dwSprachOffset,
                     BOOL* pbUserDefinedSelected, std::span<FormNameBuffer> relabelBuffers) {
  // The output flag and the list are reset before the checks, so an early FALSE leaves an empty
  // list.
  if (pbUserDefinedSelected != nullptr) *pbUserDefinedSelected = FALSE;
  ListMessage(hDlg, CB_RESETCONTENT);
  if (pOemCUIPParam == nullptr || pFormItem == nullptr) return FALSE;
  // The wanted name is capped at kWantedNameChars; a null name stays empty.
  WCHAR wanted[kWantedNameChars + 1] = {};
  if (wantedName != nullptr)
    StringCchCopyNW(wanted, std::size(wanted), wantedName, kWantedNameChars);

  const std::vector<UnidrvFormName> names = ReadItemNames(*pFormItem, relabelBuffers);
  const std::optional<std::vector<SpoolerForm>> forms = ReadSpoolerForms(pOemCUIPParam->hPrinter);
  // Without a readable spooler list a null pointer is passed and the pairing still runs.
  const FormPairing pairing = PairUnidrvForms(names, forms ? &*forms : nullptr, wanted);
  ApplyToItem(*pFormItem, names, pairing, relabelBuffers);

  const std::u16string userDefinedText = UserDefinedText(hModule, dwSprachOffset);
  // The user-defined entry is listed only with bUserDefinedForm, but its text is still used by
  // SelectForm.
  FillList(hDlg, pairing, bUserDefinedForm ? &userDefinedText : nullptr);
  return SelectForm(hDlg, pOemCUIPParam, wanted, userDefinedText, pairing, pbUserDefinedSelected);
}

SHORT GetSelectedFormData(HWND hDlg, HANDLE hPrinter, LPWSTR formName, DWORD* pdwFormId,
                          INT* piWidth, INT* piLength, HMODULE hModule, DWORD dwSprachOffset) {
  const LRESULT index = ListMessage(hDlg, CB_GETCURSEL);
  // No selection: no control or output is touched.
  if (index == CB_ERR) return static_cast<SHORT>(CB_ERR);
  const auto formId =
      static_cast<DWORD>(ListMessage(hDlg, CB_GETITEMDATA, static_cast<WPARAM>(index)));
  // The no-form entry blanks the id and size fields and answers the unknown-form constants;
  // formName is left as it was.
  if (formId == kNoFormId) {
    SetDlgItemTextW(hDlg, IDC_FORM_ID_TEXT, TEXT("ID: ---"));
    SetDlgItemTextW(hDlg, IDC_LAYOUT_WIDTH_EDIT, TEXT(" "));
    SetDlgItemTextW(hDlg, IDC_LAYOUT_LENGTH_EDIT, TEXT(" "));
    Answer(kUnknownFormId, kUnknownFormWidth, kUnknownFormLength, pdwFormId, piWidth, piLength);
    return static_cast<SHORT>(index);
  }
  const std::u16string userDefinedText = UserDefinedText(hModule, dwSprachOffset);
  // Detected by text containment, not item data; it answers 0 for width and length.
  if (EntryText(hDlg, index).find(userDefinedText) != std::u16string::npos) {
    ShowFormId(hDlg, kUserDefinedFormId);
    Answer(kUserDefinedFormId, 0, 0, pdwFormId, piWidth, piLength);
    CopyFormName(formName, userDefinedText.c_str());
    return static_cast<SHORT>(index);
  }
  const std::optional<std::vector<SpoolerForm>> forms = ReadSpoolerForms(hPrinter);
  // On enumeration failure the outputs are left unchanged and the index is still returned.
  if (!forms.has_value()) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "Forms.cpp", "EnumForms() failed: %u \r\n"),
                GetLastError());
    return static_cast<SHORT>(index);
  }
  if (formId > forms->size()) return static_cast<SHORT>(index);
  // Form ids are 1-based: id 3 reads the third spooler form, element 2.
  const SpoolerForm& form = (*forms)[formId - 1];
  Answer(formId, form.width, form.length, pdwFormId, piWidth, piLength);
  CopyFormName(formName, form.name.c_str());
  ShowFormId(hDlg, formId);
  ShowMillimetres(hDlg, IDC_LAYOUT_WIDTH_EDIT, form.width);
  ShowMillimetres(hDlg, IDC_LAYOUT_LENGTH_EDIT, form.length);
  return static_cast<SHORT>(index);
}
