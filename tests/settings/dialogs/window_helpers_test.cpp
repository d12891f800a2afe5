// The window helpers on a property page of the fixture: placing a control at the screen's
// resolution, item data of combo and list box entries by string-table text, and the universal
// driver's option items by DMPUB id.
#include "settings/dialogs/window_helpers.h"

#include "page_fixture.h"
#include "ui/resource_ids.h"

namespace {

// One row per simulated screen: the DPI to set and the single SetWindowPos event the simulator
// must record for the same 96-DPI rectangle.
struct PlaceCase {
  const char* name;
  int dpi;
  const char* event;
};
// Lets gtest show a failing row by its name and not as a byte dump of the struct.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

class WindowPosExTest : public xjtest::PageTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WindowPosExTest, ScalesTheRectangleToTheScreen) {
  ASSERT_TRUE(xjsim::ui::SetScreenDpi(GetParam().dpi));
  // Drops the events recorded so far, such as those from building the page, so the comparison sees
  // only this call's SetWindowPos.
  xjsim::ui::ClearEvents();
  EXPECT_TRUE(SetWindowPosEx(page_, IDC_TRAY_COMBO, 10, 70, 100, 21));
  // The rectangle is given in 96-DPI units, so each row's event holds every value multiplied by
  // dpi/96 and rounded.
  EXPECT_EQ(EventsStartingWith("SetWindowPos"), std::vector<std::string>{GetParam().event});
}

// At 144 DPI the factor is 1.5: 10, 70 and 100 scale exactly to 15, 105 and 150, and 21 gives
// 31.5, which rounds up to 32.
INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPosExTest,
    ::testing::Values(PlaceCase{"Dpi96", 96, "SetWindowPos id=6221 x=10 y=70 w=100 h=21"},
                      // 1.25: 12.5 and 87.5 round away from zero, 26.25 down.
                      PlaceCase{"Dpi120", 120, "SetWindowPos id=6221 x=13 y=88 w=125 h=26"},
                      PlaceCase{"Dpi144", 144, "SetWindowPos id=6221 x=15 y=105 w=150 h=32"}),
    [](const auto& info) { return std::string(info.param.name); });

class ItemDataTest : public xjtest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The resource module is loaded as a data file only, so its string table can be read without
    // running its code; param_ hands that module to the helpers, which load the string-table texts
    // from it.
    strings_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str(),
                              nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(strings_, nullptr);
    param_.cbSize = sizeof param_;
    param_.hModule = strings_;
    // Both controls get the same three entries, at indices 0, 1 and 2 in this order, and no entry
    // has item data until a helper sets it.
    for (const char16_t* text : {u"Endlos", u"ETIKETTENROLLE 2", u"Etikettenrolle"}) {
      SendDlgItemMessageW(page_, IDC_TRAY_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      SendDlgItemMessageW(page_, IDC_TRAY_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  void TearDown() override {
    FreeLibrary(strings_);
    PageTest::TearDown();
  }

  // Reads back one entry's item data; the message picks the control kind, CB_GETITEMDATA for the
  // combo and LB_GETITEMDATA for the list.
  ULONG_PTR Data(int id, UINT message, int index) const {
    return static_cast<ULONG_PTR>(SendDlgItemMessageW(page_, id, message, index, 0));
  }

  HMODULE strings_ = nullptr;
  OEMCUIPPARAM param_{};
};

TEST_F(ItemDataTest, ComboEntryFoundByItsTextsBeginningRegardlessOfCase) {
  const HWND combo = GetDlgItem(page_, IDC_TRAY_COMBO);
  // "Etikettenrolle" begins the second entry already.
  EXPECT_EQ(SetComboItemDataByString(combo, IDS_TRAY_LABEL_ROLL, 0x1234, &param_), 0x1234);
  EXPECT_EQ(Data(IDC_TRAY_COMBO, CB_GETITEMDATA, 1), 0x1234u);
  // Only the first entry whose text matches gets the data, although the third entry begins with
  // the same word.
  EXPECT_EQ(Data(IDC_TRAY_COMBO, CB_GETITEMDATA, 2), 0u);
  // A string that begins no entry and an id with no string both give -1.
  EXPECT_EQ(SetComboItemDataByString(combo, IDS_FORM_USER_DEFINED, 7, &param_), -1);
  EXPECT_EQ(SetComboItemDataByString(combo, 9999, 7, &param_), -1) << "no such string";
}

TEST_F(ItemDataTest, ListEntryTheSameAlwaysTrue) {
  const HWND list = GetDlgItem(page_, IDC_TRAY_LIST);
  // Adding IDS_OFFSET_ENGLISH selects the English text of the same string; it begins no entry, yet
  // the helper still returns TRUE and sets nothing.
  EXPECT_TRUE(SetListItemDataByString(list, IDS_TRAY_LABEL_ROLL + IDS_OFFSET_ENGLISH, 5, &param_));
  EXPECT_EQ(Data(IDC_TRAY_LIST, LB_GETITEMDATA, 1), 0u) << "\"Label roll\" begins no entry";
  EXPECT_TRUE(SetListItemDataByString(list, IDS_TRAY_LABEL_ROLL, 5, &param_));
  EXPECT_EQ(Data(IDC_TRAY_LIST, LB_GETITEMDATA, 1), 5u);
}

TEST(FindDMPubOptItemTest, FirstItemOfTheIdOrNull) {
  OPTITEM items[4] = {};
  const BYTE ids[4] = {DMPUB_NONE, DMPUB_FORMNAME, DMPUB_ORIENTATION, DMPUB_FORMNAME};
  for (int i = 0; i < 4; ++i) items[i].DMPubID = ids[i];
  // DMPUB_FORMNAME sits at index 1 and at index 3, and the search returns the first.
  EXPECT_EQ(FindDMPubOptItem(items, 4, DMPUB_FORMNAME), &items[1]);
  EXPECT_EQ(FindDMPubOptItem(items, 4, DMPUB_COLOR), nullptr);
  EXPECT_EQ(FindDMPubOptItem(items, 1, DMPUB_FORMNAME), nullptr) << "only the count is searched";
  // A null array gives null even with a nonzero count.
  EXPECT_EQ(FindDMPubOptItem(nullptr, 4, DMPUB_FORMNAME), nullptr);
}

}  // namespace
