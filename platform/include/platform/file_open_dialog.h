// The shell's file-open dialog object, as a folder picker takes it: created by CoCreateInstance
// (platform/com.h), shown without a screen. The scripted user's Folder step answers Show
// (platform/sim_ui.h), and the event log records it as
// 'IFileOpenDialog options=0x1828 answer="C:\\Users\\anna\\Documents\\logs"' (or answer=cancel).
// Only the methods the deliverables call are declared.
#pragma once

#include "platform/base.h"
#include "platform/com.h"

// {DC1C5A9C-E88A-4DDE-A5A1-60F82A20AEF7}
inline constexpr CLSID CLSID_FileOpenDialog = {
    0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
// {D57C7288-D4AD-4768-BE02-9D969532D960}
inline constexpr IID IID_IFileOpenDialog = {
    0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};
// {43826D1E-E718-42EE-BC55-A1E261C37BFE}
inline constexpr IID IID_IShellItem = {
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};

// The dialog's options. A new dialog has FOS_NOCHANGEDIR | FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST.
using FILEOPENDIALOGOPTIONS = DWORD;
inline constexpr FILEOPENDIALOGOPTIONS FOS_NOCHANGEDIR = 0x00000008;
inline constexpr FILEOPENDIALOGOPTIONS FOS_PICKFOLDERS = 0x00000020;
inline constexpr FILEOPENDIALOGOPTIONS FOS_PATHMUSTEXIST = 0x00000800;
inline constexpr FILEOPENDIALOGOPTIONS FOS_FILEMUSTEXIST = 0x00001000;

// The forms of an item's name.
enum SIGDN : DWORD {
  SIGDN_FILESYSPATH = 0x80058000,  // the item's path in the file system
};

struct IShellItem : IUnknown {
  // The item's name in that form into *ppszName, which the caller frees with CoTaskMemFree.
  // E_INVALIDARG (and null) for a form the item lacks, E_POINTER without ppszName.
  STDMETHOD(GetDisplayName)(SIGDN sigdnName, LPWSTR* ppszName) = 0;

 protected:
  ~IShellItem() = default;
};

struct IModalWindow : IUnknown {
  // S_OK when the user chose, HRESULT_FROM_WIN32(ERROR_CANCELLED) when the user cancelled or the
  // script holds no answer.
  STDMETHOD(Show)(HWND hwndOwner) = 0;

 protected:
  ~IModalWindow() = default;
};

struct IFileDialog : IModalWindow {
  STDMETHOD(SetOptions)(FILEOPENDIALOGOPTIONS fos) = 0;
  STDMETHOD(GetOptions)(FILEOPENDIALOGOPTIONS* pfos) = 0;
  // The item chosen in the last Show, with a reference of the caller's; E_UNEXPECTED when the
  // last Show chose nothing.
  STDMETHOD(GetResult)(IShellItem** ppsi) = 0;

 protected:
  ~IFileDialog() = default;
};

struct IFileOpenDialog : IFileDialog {
 protected:
  ~IFileOpenDialog() = default;
};
