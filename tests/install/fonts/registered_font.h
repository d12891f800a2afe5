// What the simulated system's Fonts key holds for a printer font.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "install/printer_fonts/printer_font_table.h"
#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjtest {

inline constexpr char kFontsKey[] = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// The data of the face's value (a REG_SZ) below the Fonts key, with its terminating zero when
// stored; "missing" when there is none.
inline std::string RegisteredFontFile(const PrinterFontEntry& row) {
  xjsim::RegistryValue value;
  if (xjsim::ReadRegistryValue(kFontsKey, Narrow(row.face) + " (TrueType)", value) != ERROR_SUCCESS)
    return "missing";
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ));
  std::u16string text(value.data.size() / 2, u'\0');
  std::memcpy(text.data(), value.data.data(), text.size() * 2);
  return Narrow(text);
}

}  // namespace xjtest
