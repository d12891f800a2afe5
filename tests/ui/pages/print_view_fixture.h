// The print-settings page with the printer's features chosen by the test, the stored private
// DEVMODE read back at its record offsets, the focus moved by the scripted user, and the strings
// of a view checked in the four languages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pages/print_page_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "settings/records/printer_records.h"

namespace xjuitest {

class PrintViewTest : public PrintPageTest {
 protected:
  // Stores the printer's feature words: FEATURE_PRINT and FEATURE_PHOTOCELL as given, the others 0.
  static void SetFeatures(DWORD print, DWORD photocell) {
    SUPP_FEATURES features{};
    features.dwFeature[FEATURE_PRINT] = print;
    features.dwFeature[FEATURE_PHOTOCELL] = photocell;
    const auto* bytes = reinterpret_cast<const BYTE*>(&features);
    SetData("Label", "SuppFeatures", REG_BINARY, std::vector<BYTE>(bytes, bytes + sizeof features));
  }

  static void Focus(int id) {
    xjsim::ui::Run(xjsim::ui::Script().Focus(id).Within(IDD_PRINT_PAGE));
  }

  // A field of the private DEVMODE that Apply stored as the printer's, read at its offset.
  static DWORD StoredField(size_t offset, size_t width) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue("Label", "PrivateDevmode", value) != ERROR_SUCCESS) return 0;
    DWORD field = 0;
    if (value.data.size() >= offset + width) std::memcpy(&field, value.data.data() + offset, width);
    return field;
  }

  // The texts of the string ids in each language of the string table; a missing one fails.
  void ExpectTextsInEveryLanguage(const std::vector<UINT>& ids) const {
    constexpr UINT kOffsets[] = {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH};
    for (const UINT offset : kOffsets) {
      for (const UINT id : ids) {
        WCHAR text[128] = {};
        EXPECT_GT(LoadStringW(module_, offset + id, text, 128), 0) << "string " << offset + id;
      }
    }
  }
};

}  // namespace xjuitest
