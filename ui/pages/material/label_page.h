// What the groups of the material and multi-track page share: the facts of the model that decide
// which controls a group shows, which combo box holds which list, and small control helpers.
#pragma once

#include <initializer_list>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/page_controls.h"
#include "ui/state/state_blocks.h"

// The page's groups.
inline constexpr DWORD kMaterialGroup = 1;
inline constexpr DWORD kMultiTrackGroup = 2;

// Controls of template 5114.
inline constexpr int kCombo1 = 6220;  // label type, material list or multi-track off/on
inline constexpr int kCombo3 = 6222;  // material list or font list
inline constexpr int kCombo5 = 6224;  // font list
inline constexpr int kEdit2 = 6111;   // gap, or column label width
inline constexpr int kEdit3 = 6112;   // column gap width
inline constexpr int kEdit4 = 6113;   // document offset, or number of columns
inline constexpr int kLabel1 = 6150;  // row labels 6150 to 6154
inline constexpr int kLabel2 = 6151;
inline constexpr int kLabel3 = 6152;
inline constexpr int kLabel4 = 6153;
inline constexpr int kLabel5 = 6154;
inline constexpr int kUnit2 = 6191;  // unit labels 6191 to 6194
inline constexpr int kUnit3 = 6192;
inline constexpr int kUnit4 = 6193;
inline constexpr int kUnit5 = 6194;
inline constexpr int kLimitFrame = 6261;
inline constexpr int kLimitText = 6265;

// What a combo box of the material group holds.
enum class ComboList { None, LabelTypes, Materials, Fonts };

// The facts of the model and the sheet that the page's rules read.
struct LabelFacts {
  bool onlyContinuous = false;  // CONT: DOC_FEATURE_ONLY_CONTINUOUS
  bool material = false;        // MAT: DOC_FEATURE_MATERIAL
  bool multiTrack = false;      // DOC_FEATURE_MULTICOL
  bool documents = false;       // DOC_FEATURE_DOCUMENT_LABELS
  bool ekOffice = false;        // the label-design application's flag, bit 31
  bool printModule = false;     // a print module that takes continuous material only
  WORD maxMaterial = 0;         // the highest material number; 0: no material choice
  // Which list each combo box of the material group holds.
  ComboList combo1 = ComboList::None;
  ComboList combo3 = ComboList::None;
  ComboList combo5 = ComboList::None;
};

// The state of one open page (attached to its dialog by the page framework).
struct LabelPageData {
  LPARAM pageParam = 0;  // the sheet's OEMCUIPPARAM
  WORD wEditfeld = 0;    // 2, 3, 4: edit 6111, 6112, 6113 last typed in; 0 none
  WORD wCombofeld = 0;   // 1, 3, 5: combo 6220, 6222, 6224 last changed; 0 none
  RECT repaint{};        // the picture's area
};

// The page's records, reached through its parameter; the block and the DEVMODE may be missing.
struct LabelPage {
  HWND hDlg = nullptr;
  POEMCUIPPARAM param = nullptr;
  PXJ_DEVMODE devmode = nullptr;
  PDOCUMENT_UI block = nullptr;
  LabelFacts facts;
  DWORD languageOffset = 0;
};
LabelPage LabelPageOf(HWND hDlg, LPARAM pageParam);
LabelFacts LabelFactsOf(DWORD docFeatures, DWORD deviceOptions, WORD maxMaterial);

// Sets a row label or unit to a string of the page's language.
void SetLabelText(const LabelPage& page, int id, UINT stringId);
// Empties the combo box and fills it with the texts, selecting entry `selection`.
void FillCombo(HWND hDlg, int id, std::initializer_list<LPCWSTR> texts, INT selection);

// Enables (1) or disables (0) the value controls of both groups: 6220, 6222, 6111 to 6113, the
// row labels, the units and the total width; the font list 6224 is enabled by the label type.
void LabelDisableEnableAll(HWND hDlg, BOOL enable);
// Without the right to manage documents (unless "DisableNothing" says otherwise), or when the
// printer takes no parameters at all, every value control is disabled, the font list too.
void ApplyLabelRights(const LabelPage& page);

// Shows the range of a field in the limits display: standard, minimum and maximum, in tenths
// with oneDecimal, and the unit (a string id of the page's language, or kMillimetreUnit).
inline constexpr UINT kMillimetreUnit = 0;
void ShowLimits(const LabelPage& page, INT standard, INT minimum, INT maximum, UINT unitId,
                bool oneDecimal);
// While it lives, the page's own writes into its fields are not taken as the user's edits; it
// restores what it found, so that scopes may nest.
class PageWritesScope {
 public:
  explicit PageWritesScope(HWND hDlg);
  ~PageWritesScope();
  PageWritesScope(const PageWritesScope&) = delete;
  PageWritesScope& operator=(const PageWritesScope&) = delete;

 private:
  HWND hDlg_;
  bool was_;
};

// Repaints the explanation picture.
void RepaintLabelPicture(HWND hDlg);

// The material group (material_group.cpp).
void MaterialAktivieren(const LabelPage& page);
void ReadMaterialGroup(const LabelPage& page);
// CBN_SELENDOK of a combo box of the group: TRUE when the selection differs from the record.
BOOL MaterialComboChanged(const LabelPage& page, int comboId);
void MaterialEditChanged(const LabelPage& page, int editId);

// The multi-track group (multitrack_group.cpp).
void MehrbahnAktivieren(const LabelPage& page);
void ReadMultiTrackGroup(const LabelPage& page);
BOOL MultiTrackComboChanged(const LabelPage& page);
void MultiTrackEditChanged(const LabelPage& page, int editId);
// Checks that the columns fit the print width (see CheckMultiTrack) with the field being typed in
// (2, 3, 4 for 6111, 6112, 6113; 0 none); writes a lowered value back into its field and shows
// the total width. TRUE when the columns fit.
BOOL MultibahnKontrolle(const LabelPage& page, DWORD editedField);
