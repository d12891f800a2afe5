// The font page's Unicode group: for each of four substitute slots, the TrueType face that
// stands in for Unicode text and the printer character set used for it. Choices reach the
// DEVMODE at once.
#include <algorithm>
#include <cstring>
#include <string>

#include "settings/library/resource_strings.h"
#include "ui/pages/fonts/font_page_internal.h"
#include "ui/pages/fonts/unicode_faces.h"
#include "ui/plugin/ui_module.h"
#include "ui/rights/user_rights.h"

namespace {

constexpr int kSlotList = kFontList1;
constexpr int kFaceList = kFontList2;
constexpr int kCharSetList = kFontList3;

constexpr const char16_t* kSlotNames[] = {u"1", u"2", u"3", u"4"};
// The face proposed for an empty first slot.
constexpr char16_t kProposedFace[] = u"Arial Unicode MS";

std::u16string ListText(HWND hDlg, int id, LRESULT position) {
  const LRESULT length = SendDlgItemMessageW(hDlg, id, CB_GETLBTEXTLEN, position, 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendDlgItemMessageW(hDlg, id, CB_GETLBTEXT, position, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// The position of the first entry whose text is exactly the text; -1 for none.
LRESULT ExactEntry(HWND hDlg, int id, const std::u16string& text) {
  const LRESULT count = SendDlgItemMessageW(hDlg, id, CB_GETCOUNT, 0, 0);
  for (LRESULT position = 0; position < count; ++position) {
    if (ListText(hDlg, id, position) == text) return position;
  }
  return -1;
}

void StoreFace(WCHAR* slot, const std::u16string& face) {
  const size_t chars = std::min(face.size(), kUnicodeFaceChars);
  std::memcpy(slot, face.data(), chars * sizeof(WCHAR));
  slot[chars] = 0;
}

void FillFaces(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  FillCombo(hDlg, kFaceList, page.offset, {IDS_FONT_NOT_USED});
  LPARAM number = 1;
  for (const std::u16string& name : UnicodeFaceNames(hDlg)) {
    const LRESULT index = SendDlgItemMessageW(hDlg, kFaceList, CB_ADDSTRING, 0,
                                              reinterpret_cast<LPARAM>(name.c_str()));
    if (index >= 0)
      SendDlgItemMessageW(hDlg, kFaceList, CB_SETITEMDATA, static_cast<WPARAM>(index), number++);
  }
}

// Shows the first slot's face. A stored face that is not installed gives way to "do not use",
// which the slot then holds; an empty slot proposes the usual Unicode face but stays empty.
void SelectFirstSlotFace(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  WCHAR* slot = page.devmode->szWGL4_Schriftart[0];
  const bool mayEdit =
      page.block != nullptr && (page.block->dwBerechtigung & kRightManageDocuments) != 0;
  if (slot[0] != 0) {
    const LRESULT found = SendDlgItemMessageW(
        hDlg, kFaceList, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(slot));
    if (found != CB_ERR) {
      SelectCombo(hDlg, kFaceList, found);
      return;
    }
    SelectCombo(hDlg, kFaceList, 0);
    StoreFace(slot, ListText(hDlg, kFaceList, 0));
  } else {
    const LRESULT proposed = ExactEntry(hDlg, kFaceList, kProposedFace);
    if (proposed < 0) return;
    SelectCombo(hDlg, kFaceList, proposed);
  }
  if (mayEdit) MarkPageChanged(hDlg);
}

void FillSlots(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  SendDlgItemMessageW(hDlg, kSlotList, CB_RESETCONTENT, 0, 0);
  for (const char16_t* name : kSlotNames)
    SendDlgItemMessageW(hDlg, kSlotList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  SelectCombo(hDlg, kSlotList, 0);
  // The character sets read the same in every language.
  FillCombo(hDlg, kCharSetList, 0,
            {IDS_FONT_HELVETICA_ROMAN, IDS_FONT_HELVETICA_BOLD, IDS_FONT_MONOSPACE});
  SelectCombo(hDlg, kCharSetList, page.devmode->wCharSet[0]);
}

// The slot that list 6220 shows; 0 without a selection.
size_t ShownSlot(HWND hDlg) {
  const INT position = ComboSelection(hDlg, kSlotList);
  return position > 0 && position < 4 ? static_cast<size_t>(position) : 0;
}

}  // namespace

void WGL4FontAktivieren(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  ShowFontGroup(hDlg, kUnicodeGroup);
  if (page.devmode != nullptr) {
    FillFaces(page);
    SelectFirstSlotFace(page);
    FillSlots(page);
  }
  SetLabelText(hDlg, 6150, page.offset, IDS_FONT_UNICODE_SLOT);
  SetLabelText(hDlg, 6151, page.offset, IDS_FONT_UNICODE_FONT);
  SetLabelText(hDlg, 6152, page.offset, IDS_FONT_CHARACTER_SET);
  ApplyFontRights(page);
}

bool UnicodeComboChanged(const FontPage& page, int comboId) {
  if (page.devmode == nullptr) return false;
  XJ_DEVMODE& dm = *page.devmode;
  const HWND hDlg = page.hDlg;
  const size_t slot = ShownSlot(hDlg);
  if (comboId == kSlotList) {
    const LRESULT face = ExactEntry(hDlg, kFaceList, dm.szWGL4_Schriftart[slot]);
    SelectCombo(hDlg, kFaceList, face >= 0 ? face : 0);
    SelectCombo(hDlg, kCharSetList, dm.wCharSet[slot]);
    return false;
  }
  if (comboId == kFaceList) {
    const INT position = ComboSelection(hDlg, kFaceList);
    if (position < 0) return false;
    std::u16string face = ListText(hDlg, kFaceList, position);
    face.resize(std::min(face.size(), kUnicodeFaceChars));
    WCHAR* stored = dm.szWGL4_Schriftart[slot];
    if (stored[0] != 0 && face == stored) return false;
    StoreFace(stored, face);
    return true;
  }
  if (comboId == kCharSetList) {
    const INT position = ComboSelection(hDlg, kCharSetList);
    if (position < 0 || position == dm.wCharSet[slot]) return false;
    dm.wCharSet[slot] = static_cast<WORD>(position);
    return true;
  }
  return false;
}
