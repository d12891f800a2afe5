// The common dialogs of the stand-in layer: the colour chooser. Nothing is shown: the scripted user
// answers each call (platform/sim_ui.h, Script::Color), and the event log records it as
// "ChooseColorW owner=5117 rgb=#RRGGBB flags=0x3 answer=#RRGGBB" or "... answer=cancel".
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base.h"
#include "platform/dialogs.h"

// ---------------------------------------------------------------------------
// The colour chooser

using LPCCHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;  // a module or a template in memory, as the platform declares it
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours
  DWORD Flags;
  LPARAM lCustData;
  LPCCHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
};
using LPCHOOSECOLORW = CHOOSECOLORW*;
static_assert(std::is_trivially_copyable_v<CHOOSECOLORW>);
static_assert(sizeof(CHOOSECOLORW) == 72);
static_assert(offsetof(CHOOSECOLORW, rgbResult) == 24);
static_assert(offsetof(CHOOSECOLORW, lpCustColors) == 32);
static_assert(offsetof(CHOOSECOLORW, Flags) == 40);
static_assert(offsetof(CHOOSECOLORW, lpTemplateName) == 64);

// CHOOSECOLORW.Flags.
inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;
inline constexpr DWORD CC_SHOWHELP = 0x00000008;
inline constexpr DWORD CC_ENABLEHOOK = 0x00000010;
inline constexpr DWORD CC_ENABLETEMPLATE = 0x00000020;
inline constexpr DWORD CC_ENABLETEMPLATEHANDLE = 0x00000040;
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;

// TRUE when the user chose a colour: rgbResult holds it; the custom colours stay as passed. FALSE
// when the user cancelled (CommDlgExtendedError 0) or the record is unusable: a wrong lStructSize
// gives CDERR_STRUCTSIZE, a missing record or custom colour array CDERR_INITIALIZATION.
BOOL ChooseColorW(LPCHOOSECOLORW lpcc);

// ---------------------------------------------------------------------------
// Errors of the common dialogs

// The calling thread's error of its last common dialog call: 0 after a cancel.
DWORD CommDlgExtendedError();

inline constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
inline constexpr DWORD CDERR_GENERALCODES = 0x0000;
inline constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
inline constexpr DWORD CDERR_INITIALIZATION = 0x0002;
inline constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
inline constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
inline constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
inline constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
inline constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
inline constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
inline constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
inline constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
inline constexpr DWORD CDERR_NOHOOK = 0x000B;
inline constexpr DWORD CDERR_REGISTERMSGFAIL = 0x000C;
