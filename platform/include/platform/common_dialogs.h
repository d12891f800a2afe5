// The common dialogs of the stand-in layer: the colour chooser, the file dialogs and the shell's
// folder browser. Nothing is shown: the scripted user answers each call (platform/sim_ui.h,
// Script::Color, Script::File and Script::Folder),
// and the event log records it, as "ChooseColorW owner=5117 rgb=#RRGGBB flags=0x3 answer=#RRGGBB"
// (or "answer=cancel") and as 'GetOpenFileNameW owner=5117 flags=0x1004 filter="Bitmap
// (*.bmp)|*.bmp" dir="C:\\x" file="a.bmp" ext="bmp" title="Open" answer="C:\\x\\a.bmp"'.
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
// The file dialogs

using LPOFNHOOKPROC = UINT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;  // pairs of description and pattern, each null-ended, then a null
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;  // in: the initial file name; out: the chosen path
  DWORD nMaxFile;    // characters of lpstrFile, the null included
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;     // out: where the file name starts in lpstrFile
  WORD nFileExtension;  // out: where the extension starts (after the dot); 0 for none
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
};
using LPOPENFILENAMEW = OPENFILENAMEW*;
static_assert(std::is_trivially_copyable_v<OPENFILENAMEW>);
static_assert(sizeof(OPENFILENAMEW) == 152);
static_assert(offsetof(OPENFILENAMEW, lpstrFile) == 48);
static_assert(offsetof(OPENFILENAMEW, lpstrInitialDir) == 80);
static_assert(offsetof(OPENFILENAMEW, Flags) == 96);
static_assert(offsetof(OPENFILENAMEW, nFileExtension) == 102);
static_assert(offsetof(OPENFILENAMEW, lpstrDefExt) == 104);
static_assert(offsetof(OPENFILENAMEW, FlagsEx) == 148);
// The record's size without its last three members, as older callers pass it.
inline constexpr DWORD OPENFILENAME_SIZE_VERSION_400W = offsetof(OPENFILENAMEW, pvReserved);

// OPENFILENAMEW.Flags.
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_SHOWHELP = 0x00000010;
inline constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
inline constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
inline constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
inline constexpr DWORD OFN_NOVALIDATE = 0x00000100;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
inline constexpr DWORD OFN_SHAREAWARE = 0x00004000;
inline constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
inline constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;
inline constexpr DWORD OFN_NONETWORKBUTTON = 0x00020000;
inline constexpr DWORD OFN_NOLONGNAMES = 0x00040000;
inline constexpr DWORD OFN_EXPLORER = 0x00080000;
inline constexpr DWORD OFN_NODEREFERENCELINKS = 0x00100000;
inline constexpr DWORD OFN_LONGNAMES = 0x00200000;
inline constexpr DWORD OFN_ENABLEINCLUDENOTIFY = 0x00400000;
inline constexpr DWORD OFN_ENABLESIZING = 0x00800000;
inline constexpr DWORD OFN_DONTADDTORECENT = 0x02000000;
inline constexpr DWORD OFN_FORCESHOWHIDDEN = 0x10000000;
// OPENFILENAMEW.FlagsEx.
inline constexpr DWORD OFN_EX_NOPLACESBAR = 0x00000001;

// TRUE when the user chose a file: lpstrFile holds its path (the default extension added when the
// name has none), nFileOffset and nFileExtension point into it, lpstrFileTitle (when given) holds
// the name. FALSE when the user cancelled (CommDlgExtendedError 0) or the record is unusable: a
// wrong lStructSize gives CDERR_STRUCTSIZE, a missing record or file buffer CDERR_INITIALIZATION,
// and a path that does not fit nMaxFile FNERR_BUFFERTOOSMALL with the characters needed (the null
// included) in the first WORD of lpstrFile. Nothing checks that the chosen file exists.
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);

// ---------------------------------------------------------------------------
// The shell's folder browser

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;

// An item list names a folder; the caller frees one that it was given with CoTaskMemFree.
struct _ITEMIDLIST;
using PIDLIST_ABSOLUTE = _ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const _ITEMIDLIST*;
using LPITEMIDLIST = _ITEMIDLIST*;
using LPCITEMIDLIST = const _ITEMIDLIST*;

using BFFCALLBACK = int(CALLBACK*)(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

struct BROWSEINFOW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPWSTR pszDisplayName;  // MAX_PATH characters: the chosen folder's last name
  LPCWSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;  // not called: nothing is shown
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

// The folder the scripted user picks (Script::Folder): its item list, or null when the user cancels
// or the script holds no answer (then an event says so). The event log records
// 'SHBrowseForFolderW flags=0x241 title="True Type Font Directory" answer="D:\Fonts"' (or
// answer=cancel). A picked folder must exist in the simulated system, else it is a script error and
// the browser is cancelled.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW lpbi);
// The folder's path into pszPath (MAX_PATH characters); FALSE for a list that names none.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath);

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
inline constexpr DWORD FNERR_FILENAMECODES = 0x3000;
inline constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
inline constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
