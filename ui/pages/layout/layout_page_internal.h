// What the files of the layout and size page share: the page's state, the sheet's records it
// edits, and the small control helpers of both groups.
#pragma once

#include <initializer_list>

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/document_records.h"
#include "ui/pages/layout/paper_forms.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/page_picture.h"
#include "ui/state/state_blocks.h"

inline constexpr DWORD kLayoutGroup = 1;
inline constexpr DWORD kSizeGroup = 2;

// The last edit field touched (wEditfeld) and the last combo box touched (wCombofeld), by the
// numbers the picture rules test.
inline constexpr WORD kEditCopies = 7;
inline constexpr WORD kEditWidth = 8;
inline constexpr WORD kEditLength = 9;
inline constexpr WORD kEditAngle = 41;
inline constexpr WORD kComboRotate = 1;
inline constexpr WORD kComboFlip = 2;
inline constexpr WORD kComboAlign = 3;
inline constexpr WORD kComboRow4 = 4;
inline constexpr WORD kComboForm = 11;
inline constexpr WORD kComboFreeAngle = 51;

// The explanation pictures (bitmap resources of the plug-in), drawn back to front.
inline constexpr int kMaxPictures = 4;

// The state of one open layout page, attached to its dialog through the page framework.
struct LayoutPageData {
  LPARAM pageParam = 0;  // the sheet's common-UI block
  WORD wEditfeld = 0;
  WORD wCombofeld = 0;
  BOOL bFormChanged = FALSE;    // the form was changed since the last Apply
  BOOL bOrientChanged = FALSE;  // the orientation was changed since the last Apply
  int giIndex = 0;              // the list index GetSelectedFormData answered last
  RECT repaint{};               // where the explanation picture lies, in dialog pixels
  // The texts of relabelled forms, one for each option of the universal driver's form item, from
  // the sheet's heap: the form item points at them until the sheet is gone.
  FormNameBuffer* relabelBuffers = nullptr;
  size_t relabelCount = 0;
};

// The sheet's records as the page reaches them through its parameter.
using LayoutRecords = DocumentRecords;
inline LayoutRecords LayoutRecordsOf(LPARAM pageParam) { return DocumentRecordsOf(pageParam); }

// The page's own state, or null before WM_INITDIALOG.
LayoutPageData* LayoutData(HWND hDlg);

// Sets or clears bits of a flag word.
void SetFlagBits(DWORD& flags, DWORD bits, bool set);
// Sets the label's text from the string table.
void SetLabelText(HWND hDlg, int id, DWORD languageOffset, UINT textId);

// Shows or hides the controls of one group.
void ShowLayoutGroup(HWND hDlg, bool show);
void ShowSizeGroup(HWND hDlg, bool show);
// Enables or disables every value control of both groups and their labels (not the copies edit
// and the fit-to-page combo box).
void LayoutDisableEnableAll(HWND hDlg, BOOL enable);
// True when the user may change the page's values: the right to manage documents, or
// "DisableNothing"; the layout group also refuses a printer that sends no parameters.
bool LayoutRightsAllow(const DOCUMENT_UI* block, bool layoutGroup);
// Invalidates the explanation picture.
void RepaintLayoutPicture(HWND hDlg);

// The layout group (layout_group.cpp).
void LayoutAktivieren(HWND hDlg, LPARAM pageParam);
void ReadLayoutGroup(HWND hDlg, const LayoutRecords& records, HANDLE hPrinter, BOOL bSave,
                     BOOL bServer);
// A combo box or edit field of the layout group sent notification code; true when it was one.
bool LayoutGroupCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
// The picture ids of the layout group, back to front (none when the group shows no picture).
int LayoutPictures(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                   UINT* pictures);

// The size group (size_group.cpp).
void GroesseAktivieren(HWND hDlg, LPARAM pageParam);
void ReadSizeGroup(HWND hDlg, const LayoutRecords& records);
// The form and persistence steps that follow the reading of either group.
void SaveFormSettings(HWND hDlg, const LayoutRecords& records, HANDLE hPrinter, BOOL bSave);
bool SizeGroupCommand(HWND hDlg, LPARAM pageParam, int id, WORD code);
int SizePictures(HWND hDlg, const LayoutRecords& records, const LayoutPageData& data,
                 UINT* pictures);
