// The paper-form list of the layout page on stand-in controls and a simulated spooler: the list
// filled from the universal driver's form item, the form ids, duplicates and relabelled label
// forms written back into the item, the choice of the selected form, the size adopted from the
// wanted form, and the id and size shown for the selected form.
#include "ui/pages/layout/paper_forms.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pages/strings_module_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "ui/resource_ids.h"

namespace {

constexpr char kPrinter[] = "XJ Forms";
constexpr char16_t kPrinterW[] = u"XJ Forms";
constexpr size_t kMaxOptions = 6;
// Room of each name in the universal driver's item; what lies behind a name must stay as it is.
constexpr size_t kItemNameChars = 40;
constexpr WCHAR kUntouched = u'#';

// Spooler forms in thousandths of a millimetre.
const xjsim::Form kA4{"A4", 210000, 297000};
const xjsim::Form kA5{"A5", 148000, 210000};
const xjsim::Form kGermanEnvelope10{"Umschlag 10", 104775, 241300};

// What the selected entry answered.
struct Selection {
  SHORT index = 0;
  DWORD id = 7;
  INT width = 7;
  INT length = 7;
  std::u16string name = u"unchanged";
};

class PaperFormsTest : public xjuitest::StringsModuleTest {
 protected:
  void SetUp() override {
    StringsModuleTest::SetUp();
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver(kPrinter, "XJ Bare"),
              static_cast<DWORD>(ERROR_SUCCESS));
    Changes().clear();
    CreateWindows();
    param_.cbSize = sizeof param_;
    param_.hPrinter = Open(kPrinterW);
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &devmode_;
    devmode_.dmPaperWidth = 1000;
    devmode_.dmPaperLength = 600;
    item_.cbSize = sizeof item_;
    item_.DMPubID = DMPUB_FORMNAME;
    item_.pOptType = &type_;
    type_.pOptParam = options_.data();
  }

  void TearDown() override {
    DestroyWindow(sheet_);
    UnregisterClassW(u"XjFormsSheet", nullptr);
    UnregisterClassW(u"XjFormsPage", nullptr);
    StringsModuleTest::TearDown();
  }

  static void AddForms(const std::vector<xjsim::Form>& forms) {
    for (const xjsim::Form& form : forms)
      ASSERT_EQ(xjsim::AddForm(form), static_cast<DWORD>(ERROR_SUCCESS)) << form.name;
  }

  // The universal driver's form item with these names; the room behind each is filled.
  void SetItemNames(const std::vector<std::u16string>& names) {
    ASSERT_LE(names.size(), kMaxOptions);
    for (size_t i = 0; i < names.size(); ++i) {
      itemNames_[i].fill(kUntouched);
      std::copy(names[i].begin(), names[i].end(), itemNames_[i].begin());
      itemNames_[i][names[i].size()] = 0;
      options_[i].cbSize = sizeof(OPTPARAM);
      options_[i].pData = itemNames_[i].data();
    }
    type_.Count = static_cast<WORD>(names.size());
  }

  BOOL List(LPCWSTR wanted, BOOL userDefinedForm = FALSE, BOOL* userDefinedSelected = nullptr) {
    return ListUnidrvForms(page_, &param_, &item_, wanted, module_, userDefinedForm,
                           IDS_OFFSET_ENGLISH, userDefinedSelected, buffers_);
  }

  Selection Selected(HANDLE printer) {
    Selection answer;
    WCHAR name[kFormNameBufferChars] = u"unchanged";
    answer.index = GetSelectedFormData(page_, printer, name, &answer.id, &answer.width,
                                       &answer.length, module_, IDS_OFFSET_ENGLISH);
    answer.name = name;
    return answer;
  }
  Selection Selected() { return Selected(param_.hPrinter); }

  // The selected entry's answer, and the texts of the id, width and length it shows.
  void ExpectSelected(const Selection& expected, const std::array<std::u16string, 3>& shown) {
    const Selection selected = Selected();
    EXPECT_EQ(selected.index, expected.index);
    EXPECT_EQ(selected.id, expected.id);
    EXPECT_EQ(selected.width, expected.width);
    EXPECT_EQ(selected.length, expected.length);
    EXPECT_EQ(selected.name, expected.name);
    EXPECT_EQ(Text(IDC_FORM_ID_TEXT), shown[0]);
    EXPECT_EQ(Text(IDC_LAYOUT_WIDTH_EDIT), shown[1]);
    EXPECT_EQ(Text(IDC_LAYOUT_LENGTH_EDIT), shown[2]);
  }

  // The list's entries as "text=item value", in the list's order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const xjsim::ui::ItemState& item : ListState().items)
      entries.push_back(xjtest::Narrow(item.text) + "=" + std::to_string(item.data));
    return entries;
  }

  std::u16string SelectedText() const {
    const xjsim::ui::WindowState list = ListState();
    return list.curSel >= 0 ? list.items[static_cast<size_t>(list.curSel)].text : u"(none)";
  }

  std::u16string Text(int id) const { return xjsim::ui::StateOf(GetDlgItem(page_, id)).text; }

  // The option's name as the universal driver reads it.
  std::u16string OptionName(size_t i) const { return options_[i].pData; }

  // Whether the storage of the item's i-th name still holds the name it was given and nothing
  // was written behind it.
  bool ItemStorageIntact(size_t i, std::u16string_view name) const {
    const auto& storage = itemNames_[i];
    if (std::u16string_view(storage.data()) != name) return false;
    return std::all_of(storage.begin() + static_cast<std::ptrdiff_t>(name.size()) + 1,
                       storage.end(), [](WCHAR c) { return c == kUntouched; });
  }

  static std::vector<HWND>& Changes() {
    static std::vector<HWND> changes;
    return changes;
  }

  HWND sheet_ = nullptr;
  HWND page_ = nullptr;
  OEMCUIPPARAM param_{};
  DEVMODEW publicDm_{};
  XJ_DEVMODE devmode_{};
  OPTITEM item_{};
  OPTTYPE type_{};
  std::array<OPTPARAM, kMaxOptions> options_{};
  std::array<std::array<WCHAR, kItemNameChars>, kMaxOptions> itemNames_{};
  std::array<FormNameBuffer, kMaxOptions> buffers_{};

 private:
  xjsim::ui::WindowState ListState() const {
    return xjsim::ui::StateOf(GetDlgItem(page_, IDC_LAYOUT_FORM_COMBO));
  }

  static LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PSM_CHANGED) {
      Changes().push_back(reinterpret_cast<HWND>(wParam));
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  // A sheet that records PSM_CHANGED and a page with the size group's form controls.
  void CreateWindows() {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = SheetProc;
    cls.lpszClassName = u"XjFormsSheet";
    RegisterClassExW(&cls);
    cls.lpfnWndProc = DefWindowProcW;
    cls.lpszClassName = u"XjFormsPage";
    RegisterClassExW(&cls);
    sheet_ = CreateWindowExW(0, u"XjFormsSheet", u"Sheet", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    page_ = CreateWindowExW(0, u"XjFormsPage", u"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, sheet_,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(page_, nullptr);
    Control(WC_COMBOBOXW, CBS_DROPDOWNLIST | CBS_SORT, IDC_LAYOUT_FORM_COMBO);
    Control(u"Static", SS_LEFT, IDC_FORM_ID_TEXT);
    Control(u"Edit", ES_AUTOHSCROLL, IDC_LAYOUT_WIDTH_EDIT);
    Control(u"Edit", ES_AUTOHSCROLL, IDC_LAYOUT_LENGTH_EDIT);
  }

  void Control(LPCWSTR className, DWORD style, int id) {
    const HWND control = CreateWindowExW(
        0, className, u"", WS_CHILD | WS_VISIBLE | style, 10, 10 + id % 100, 150, 20, page_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    ASSERT_NE(control, nullptr) << id;
  }
};

TEST_F(PaperFormsTest, ListsDriverFormsTheSpoolerKnowsWithTheirIds) {
  AddForms({kA4, kA5, kGermanEnvelope10});
  SetItemNames({u"A4", u"A", u"A5", u"Custom 1", u"Envelope #10"});
  EXPECT_FALSE(List(u"Envelope #10"));
  // "A" is the beginning of "A4": emptied in the item and not listed; "Custom 1" is removed; the
  // English envelope has the German spooler form's id.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A4=1", "A5=2", "Envelope #10=3"}));
  EXPECT_EQ(OptionName(1), u"");
  EXPECT_EQ(OptionName(3), u"Custom 1");
  EXPECT_EQ(SelectedText(), u"Envelope #10");

  // 104.775 mm rounded to tenths.
  ExpectSelected({.index = 2, .id = 3, .width = 1048, .length = 2413, .name = u"Umschlag 10"},
                 {u"ID: 3", u"104.8", u"241.3"});
}

// The wanted form is listed under the driver's name of a spooler form of another name: no
// spooler form gave its size, so the DEVMODE keeps its own.
TEST_F(PaperFormsTest, WantedFormWithoutSpoolerFormOfItsNameKeepsTheSize) {
  AddForms({kA4, kGermanEnvelope10});
  SetItemNames({u"A4", u"Envelope #10"});
  EXPECT_FALSE(List(u"Envelope #10"));
  EXPECT_EQ(SelectedText(), u"Envelope #10");
  EXPECT_EQ(devmode_.dmPaperWidth, 1000);
  EXPECT_EQ(devmode_.dmPaperLength, 600);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(PaperFormsTest, WantedFormSizeAdoptedWhenItDiffersByMoreThanATenth) {
  AddForms({kA4, kA5});
  SetItemNames({u"A4", u"A5"});
  struct Case {
    SHORT width;
    SHORT length;
    bool adopted;
  };
  for (const Case c : {Case{2099, 2970, false}, Case{2100, 2971, false}, Case{2095, 2970, true},
                       Case{2100, 2968, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.length));
    Changes().clear();
    devmode_.dmPaperWidth = c.width;
    devmode_.dmPaperLength = c.length;
    EXPECT_EQ(List(u"A4"), c.adopted ? TRUE : FALSE);
    EXPECT_EQ(SelectedText(), u"A4");
    EXPECT_EQ(devmode_.dmPaperWidth, c.adopted ? 2100 : c.width);
    EXPECT_EQ(devmode_.dmPaperLength, c.adopted ? 2970 : c.length);
    EXPECT_EQ(Changes(), c.adopted ? std::vector<HWND>{page_} : std::vector<HWND>{});
  }
}

// A label form of the GPD that the spooler does not know keeps its place under a German name,
// which the page's buffer holds; the driver's storage of the old name is left as it was.
TEST_F(PaperFormsTest, UnknownLabelFormRelabelledInThePagesBuffer) {
  AddForms({kA4});
  SetItemNames({u"A4", u"Default label 100 x 50"});
  for (int showing = 1; showing <= 2; ++showing) {
    SCOPED_TRACE(showing);
    EXPECT_FALSE(List(u"Standardetikett 100 x 50"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A4=1", "Standardetikett 100 x 50=0"}));
    EXPECT_EQ(options_[1].pData, buffers_[1].data());
    EXPECT_EQ(OptionName(1), u"Standardetikett 100 x 50");
    EXPECT_TRUE(ItemStorageIntact(1, u"Default label 100 x 50"));
    EXPECT_EQ(SelectedText(), u"Standardetikett 100 x 50");
  }
  ExpectSelected({.index = 1, .id = 19, .width = 984, .length = 2254, .name = u"unchanged"},
                 {u"ID: ---", u" ", u" "});
}

// A label form the spooler does not know whose name holds the label word further on stays
// listed under the driver's name, without a form id.
TEST_F(PaperFormsTest, UnknownLabelFormWithTheWordFurtherOnKeepsItsName) {
  AddForms({kA4});
  SetItemNames({u"A4", u"Shipping Label 4x6"});
  EXPECT_FALSE(List(u"Shipping Label 4x6"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A4=1", "Shipping Label 4x6=0"}));
  EXPECT_NE(options_[1].pData, buffers_[1].data());
  EXPECT_EQ(OptionName(1), u"Shipping Label 4x6");
  EXPECT_EQ(SelectedText(), u"Shipping Label 4x6");
  ExpectSelected({.index = 1, .id = 19, .width = 984, .length = 2254, .name = u"unchanged"},
                 {u"ID: ---", u" ", u" "});
}

TEST_F(PaperFormsTest, UserDefinedEntrySelectedWhenNeitherNameIsListed) {
  AddForms({kA4});
  SetItemNames({u"A4"});
  StringCchCopyW(publicDm_.dmFormName, CCHFORMNAME, u"Letter");
  BOOL userDefinedSelected = FALSE;
  EXPECT_FALSE(List(u"B5", TRUE, &userDefinedSelected));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A4=1", "User defined=256"}));
  EXPECT_EQ(SelectedText(), u"User defined");
  EXPECT_TRUE(userDefinedSelected);

  ExpectSelected({.index = 1, .id = 256, .width = 0, .length = 0, .name = u"User defined"},
                 {u"ID: 256", u"", u""});
}

TEST_F(PaperFormsTest, SelectionFallsBackToThePublicFormName) {
  AddForms({kA4, kA5});
  SetItemNames({u"A4", u"A5"});
  StringCchCopyW(publicDm_.dmFormName, CCHFORMNAME, u"A5");
  BOOL userDefinedSelected = TRUE;
  EXPECT_FALSE(List(u"B5", TRUE, &userDefinedSelected));
  EXPECT_EQ(SelectedText(), u"A5");
  EXPECT_FALSE(userDefinedSelected);

  // A wanted name that holds the user-defined text selects nothing else.
  StringCchCopyW(publicDm_.dmFormName, CCHFORMNAME, u"Letter");
  EXPECT_FALSE(List(u"Old User defined", TRUE, &userDefinedSelected));
  EXPECT_EQ(SelectedText(), u"(none)");
  EXPECT_FALSE(userDefinedSelected);
}

TEST_F(PaperFormsTest, UnreadableSpoolerListLeavesEveryNameWithoutId) {
  AddForms({kA4});
  SetItemNames({u"A4", u"Custom 1"});
  param_.hPrinter = nullptr;
  EXPECT_FALSE(List(u"A4"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A4=0", "Custom 1=0"}));
  EXPECT_EQ(SelectedText(), u"A4");
}

TEST_F(PaperFormsTest, NothingAnsweredWithoutSelectionOrSpoolerList) {
  AddForms({kA4});
  SetItemNames({u"A4"});
  StringCchCopyW(publicDm_.dmFormName, CCHFORMNAME, u"Letter");
  List(u"B5");
  Selection selected = Selected();
  EXPECT_EQ(selected.index, static_cast<SHORT>(CB_ERR));
  EXPECT_EQ(selected.id, 7u);

  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\forms-dlg-dbg.txt"));
  List(u"A4");
  selected = Selected(nullptr);
  CloseDebugFile();
  EXPECT_EQ(selected.index, 0);
  EXPECT_EQ(selected.id, 7u);
  EXPECT_EQ(selected.width, 7);
  EXPECT_EQ(selected.name, u"unchanged");
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\forms-dlg-dbg.txt");
  EXPECT_NE(trace.find("\rERROR LIB(Forms.cpp):  EnumForms() failed: 6 \r"), std::string::npos)
      << trace;
}

}  // namespace
