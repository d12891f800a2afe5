// The printer-resident barcodes mode of the barcode page: how the barcodes that a document writes
// in the command font are placed and ended (fields of the private DEVMODE, written when the mode
// is saved), and a reference table of the command-font barcode syntax.
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/barcodes/barcode_page_internal.h"
#include "ui/pages/barcodes/barcode_values.h"
#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr int kXjplAnchorList = IDC_XJPL_LIST_FIRST;
constexpr int kXjplRotationList = IDC_XJPL_LIST_FIRST + 1;
constexpr int kXjplEndList = IDC_XJPL_LIST_FIRST + 2;
constexpr int kXjplEndDetectionList = IDC_XJPL_LIST_FIRST + 3;

// The reference table's texts from the string table: column heads, examples and notes; the
// symbology names of the first column stand in the template.
struct ReferenceText {
  int id;
  UINT textId;
};
constexpr ReferenceText kReferenceTexts[] = {
    {6395, IDS_REFERENCE_NAME},   {6396, IDS_REFERENCE_ID},    {6397, IDS_REFERENCE_NOTE},
    {6399, IDS_SAMPLE_PDF417},    {6401, IDS_SAMPLE_MAXICODE}, {6403, IDS_SAMPLE_DATAMATRIX},
    {6405, IDS_SAMPLE_CODABLOCK}, {6409, IDS_SAMPLE_QR},       {6419, IDS_NOTE_ALTERNATIVE},
    {6407, IDS_SAMPLE_GS1},       {6417, IDS_NOTE_COMPOSITE},  {6411, IDS_SAMPLE_ITF14},
    {6418, IDS_NOTE_BORDER},      {6421, IDS_SAMPLE_CODE39},   {6422, IDS_NOTE_1D_SAMPLE},
};

bool CommandFontFound(const BarcodePage& page) {
  return page.records.block != nullptr && page.records.block->bXJPLgefunden == 1;
}

void FillLists(const BarcodePage& page) {
  const HWND hDlg = page.hDlg;
  const XJ_DEVMODE* devmode = page.records.devmode;
  // Without a private DEVMODE there is nothing to show: the lists stay empty.
  if (devmode == nullptr) {
    for (int id = kXjplAnchorList; id <= kXjplEndDetectionList; ++id)
      SendDlgItemMessageW(hDlg, id, CB_RESETCONTENT, 0, 0);
    return;
  }
  const DWORD o = page.offset;
  FillCombo(hDlg, kXjplAnchorList, o,
            {IDS_ANCHOR_DO_NOT_SEND, IDS_ANCHOR_DO_NOT_SEND + 1, IDS_ANCHOR_DO_NOT_SEND + 2,
             IDS_ANCHOR_DO_NOT_SEND + 3, IDS_ANCHOR_DO_NOT_SEND + 4, IDS_ANCHOR_DO_NOT_SEND + 5,
             IDS_ANCHOR_DO_NOT_SEND + 6, IDS_ANCHOR_DO_NOT_SEND + 7, IDS_ANCHOR_DO_NOT_SEND + 8,
             IDS_ANCHOR_DO_NOT_SEND + 9});
  SelectCombo(hDlg, kXjplAnchorList, devmode->dwBarcodeFusspunkt);
  FillCombo(hDlg, kXjplRotationList, o,
            {IDS_NO_ROTATION, IDS_ROTATE_90, IDS_ROTATE_180, IDS_ROTATE_270});
  SelectCombo(hDlg, kXjplRotationList, devmode->dwBarcodeDrehung);
  FillCombo(hDlg, kXjplEndList, o, {IDS_NO_ADDITION, IDS_APPEND_CR_LF, IDS_APPEND_FNC1});
  SelectCombo(hDlg, kXjplEndList, BarcodeEndPosition(devmode->dwKommandoFontFlags));
  FillCombo(hDlg, kXjplEndDetectionList, o, {IDS_OTHER_FONT, IDS_SPACE_OR_CR_LF});
  SelectCombo(hDlg, kXjplEndDetectionList,
              (devmode->dwKommandoFontFlags & kCommandFontSingleStop) != 0 ? 1 : 0);
}

void FillReference(const BarcodePage& page) {
  for (const ReferenceText& text : kReferenceTexts)
    SetLabelText(page.hDlg, text.id, page.offset, text.textId);
  if (CommandFontFound(page)) {
    EnableControls(page.hDlg, {IDC_BARCODE_NOTE}, true);
    SetLabelText(page.hDlg, IDC_BARCODE_NOTE, page.offset, IDS_COMMAND_FONT_USAGE);
  } else {
    SetLabelText(page.hDlg, IDC_BARCODE_NOTE, page.offset, IDS_COMMAND_FONT_MISSING);
  }
}

// The values and examples are greyed without the command font or without the user's rights;
// the note column always is.
void ApplyEnableRules(const BarcodePage& page) {
  const HWND hDlg = page.hDlg;
  const bool enabled = CommandFontFound(page) && !page.restricted;
  for (int id = 6398; id <= 6411; ++id) EnableControls(hDlg, {id}, enabled);
  EnableControls(hDlg, {6420, 6421}, enabled);
  for (int row = 0; row < 4; ++row)
    EnableControls(hDlg, {IDC_XJPL_LABEL_FIRST + row, IDC_XJPL_LIST_FIRST + row}, enabled);
  EnableControls(hDlg, {6397, 6417, 6418, 6419, 6422}, false);
}

}  // namespace

void XJPLAktivieren(const BarcodePage& page) {
  const HWND hDlg = page.hDlg;
  ShowBarcodeGroup(hDlg, kModeCommandFont);
  SetLabelText(hDlg, IDC_XJPL_LABEL_FIRST, page.offset, IDS_DATUM_POINT);
  SetLabelText(hDlg, IDC_XJPL_LABEL_FIRST + 1, page.offset, IDS_ROTATION);
  SetLabelText(hDlg, IDC_XJPL_LABEL_FIRST + 2, page.offset, IDS_BARCODE_END);
  SetLabelText(hDlg, IDC_XJPL_LABEL_FIRST + 3, page.offset, IDS_END_DETECTION);
  FillLists(page);
  FillReference(page);
  ApplyEnableRules(page);
}

BOOL CommandFontChanged(const BarcodePage& page, int comboId) {
  const XJ_DEVMODE* devmode = page.records.devmode;
  if (devmode == nullptr) return FALSE;
  const INT position = ComboSelection(page.hDlg, comboId);
  if (position < 0) return FALSE;
  const DWORD flags = devmode->dwKommandoFontFlags;
  switch (comboId) {
    case kXjplAnchorList:
      return static_cast<DWORD>(position) != devmode->dwBarcodeFusspunkt;
    case kXjplRotationList:
      return static_cast<DWORD>(position) != devmode->dwBarcodeDrehung;
    case kXjplEndList:
      return WithBarcodeEnd(flags, position) != flags;
    case kXjplEndDetectionList:
      return (position == 1) != ((flags & kCommandFontSingleStop) != 0);
    default:
      return FALSE;
  }
}

void ReadCommandFontGroup(const BarcodePage& page) {
  XJ_DEVMODE* devmode = page.records.devmode;
  if (devmode == nullptr) return;
  const HWND hDlg = page.hDlg;
  // The list's position, or -1 when the list is hidden or has none.
  auto shown = [hDlg](int id) { return ControlVisible(hDlg, id) ? ComboSelection(hDlg, id) : -1; };
  if (const INT anchor = shown(kXjplAnchorList); anchor >= 0)
    devmode->dwBarcodeFusspunkt = static_cast<DWORD>(anchor);
  if (const INT rotation = shown(kXjplRotationList); rotation >= 0)
    devmode->dwBarcodeDrehung = static_cast<DWORD>(rotation);
  if (const INT end = shown(kXjplEndList); end >= 0)
    devmode->dwKommandoFontFlags = WithBarcodeEnd(devmode->dwKommandoFontFlags, end);
  if (const INT detection = shown(kXjplEndDetectionList); detection >= 0) {
    if (detection == 1)
      devmode->dwKommandoFontFlags |= kCommandFontSingleStop;
    else
      devmode->dwKommandoFontFlags &= ~kCommandFontSingleStop;
  }
}
