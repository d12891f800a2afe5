// The font page's command-shortcut group: a reference of the shortcuts that text set in the
// command font may hold, and the automatic composition of shortcuts.
#include "settings/library/option_text_ids.h"
#include "ui/pages/fonts/font_page_internal.h"

namespace {

// The reference rows that mean nothing without the command font.
constexpr int kReferenceRows[] = {
    6398, 6399, 6400, 6401, 6402, 6403, 6404, 6405, IDC_FONT_SHORTCUT_EXAMPLE};

// The kinds and syntaxes of the reference rows 6398 to 6404; 6405 and 6407 hold the template's
// examples.
constexpr UINT kReferenceTexts = 7;

void SetReferenceTexts(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  SetLabelText(hDlg, IDC_FONT_SHORTCUTS_INTRO, page.offset, IDS_FONT_SHORTCUTS_INTRO);
  SetLabelText(hDlg, IDC_FONT_SHORTCUTS_TYPE, page.offset, IDS_FONT_SHORTCUTS_TYPE);
  SetLabelText(hDlg, IDC_FONT_SHORTCUTS_ID, page.offset, IDS_FONT_SHORTCUTS_ID);
  for (UINT row = 0; row < kReferenceTexts; ++row)
    SetLabelText(hDlg, IDC_FONT_SHORTCUT_FIRST + static_cast<int>(row), page.offset,
                 IDS_FONT_SHORTCUT_FORMATTING + row);
  SetLabelText(hDlg, 6155, page.offset, IDS_FONT_AUTO_COMPOSITION);
}

}  // namespace

void FormatierungAktivieren(const FontPage& page) {
  const HWND hDlg = page.hDlg;
  ShowFontGroup(hDlg, kCommandsGroup);
  if (page.devmode != nullptr) {
    // The list reads the same, German, in every language.
    FillCombo(hDlg, IDC_FONT_SHORTCUT_CORRECTION, 0, {IDS_OFF, IDS_ON});
    SelectCombo(hDlg, IDC_FONT_SHORTCUT_CORRECTION, page.devmode->wKurzbefehlKorrektur);
  }
  const bool commandFont = page.block != nullptr && page.block->bXJPLgefunden == 1;
  if (commandFont) {
    EnableControls(hDlg, {IDC_FONT_SHORTCUTS_NOTE}, true);
  } else {
    EnableControlList(hDlg, kReferenceRows, false);
  }
  SetLabelText(hDlg, IDC_FONT_SHORTCUTS_NOTE, page.offset,
               commandFont ? IDS_COMMAND_FONT_USAGE : IDS_COMMAND_FONT_MISSING);
  SetReferenceTexts(page);
  ApplyFontRights(page);
}

bool CommandsComboChanged(const FontPage& page, int comboId) {
  if (page.devmode == nullptr || comboId != IDC_FONT_SHORTCUT_CORRECTION) return false;
  return ComboSelection(page.hDlg, comboId) != page.devmode->wKurzbefehlKorrektur;
}

void ReadCommandsGroup(const FontPage& page) {
  ReadListPosition(page.hDlg, IDC_FONT_SHORTCUT_CORRECTION, page.devmode->wKurzbefehlKorrektur);
}
