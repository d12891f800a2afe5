// The dialog templates the resource compiler writes and the dialog manager reads: DLGTEMPLATEEX, a
// header followed by one DLGITEMTEMPLATEEX per control, each starting at a DWORD boundary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xj::ui {

// Atoms of the predefined control classes in a template.
inline constexpr WORD kButtonAtom = 0x0080;
inline constexpr WORD kEditAtom = 0x0081;
inline constexpr WORD kStaticAtom = 0x0082;
inline constexpr WORD kListBoxAtom = 0x0083;
inline constexpr WORD kScrollBarAtom = 0x0084;
inline constexpr WORD kComboBoxAtom = 0x0085;

// A name or an ordinal (0xFFFF followed by the number).
struct NameOrOrdinal {
  std::u16string name;
  WORD ordinal = 0;
  bool isOrdinal = false;
};

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0;
  SHORT y = 0;
  SHORT cx = 0;
  SHORT cy = 0;
  DWORD id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  std::vector<BYTE> creationData;
};

struct DialogTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  SHORT x = 0;
  SHORT y = 0;
  SHORT cx = 0;
  SHORT cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string title;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string typeface;
  std::vector<DialogItemTemplate> items;
};

// Reads a DLGTEMPLATEEX of at most `size` bytes; false when the bytes are not one (another
// version, a missing signature, or fields running past the end).
bool ReadDialogTemplate(const BYTE* bytes, size_t size, DialogTemplate& out);

// The DLGTEMPLATEEX bytes of a template (the font fields when its style has DS_SETFONT or
// DS_SHELLFONT), as the resource compiler writes them.
std::vector<BYTE> WriteDialogTemplate(const DialogTemplate& dialog);

}  // namespace xj::ui
