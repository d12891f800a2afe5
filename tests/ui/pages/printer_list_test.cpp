// The partner printers of the colour split: which driver and printer pairs qualify, the family's
// provider names, and the list filled from the simulated spooler.
#include "ui/pages/print/printer_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/models/family_providers.h"

namespace {

// ---------------------------------------------------------------------------
// The pair's rule

struct QualifyCase {
  const char* name;
  // Driver whose name is tested. The cases show it qualifies when it contains printerDriver and
  // not the reverse: "XJ C600 Colour" holds "XJ C600", but "XJ C600" does not hold "XJ C600
  // Colour".
  std::u16string_view driverName;
  // Provider of that driver. The cases show the match is case sensitive, needs the full name with
  // legal form, and fails when the provider is empty.
  std::u16string_view provider;
  std::u16string_view printerDriver;
  // Expected result. A label model never qualifies, even when driver and provider would otherwise
  // pass.
  bool qualifies;
};
// Prints only the case name, so a failing parameter is reported by its label instead of gtest's
// default dump of the struct.
void PrintTo(const QualifyCase& c, std::ostream* out) { *out << c.name; }

class PartnerQualifyTest : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(PartnerQualifyTest, DriverNameProviderAndLabelModelDecide) {
  const QualifyCase& c = GetParam();
  // Arguments go in field order: driver name, provider, then the printer's driver.
  EXPECT_EQ(PartnerPrinterQualifies(c.driverName, c.provider, c.printerDriver), c.qualifies);
}

// The lambda names each instance after c.name, so every case name must be unique and a valid gtest
// name.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PartnerQualifyTest,
    ::testing::Values(QualifyCase{"OwnDriver", u"XJ C600", u"Pell Quorvant GmbH", u"XJ C600", true},
                      QualifyCase{"DriverNameContainsThePrintersDriver", u"XJ C600 Colour",
                                  u"Pell Quorvant GmbH", u"XJ C600", true},
                      QualifyCase{"PrintersDriverLongerThanTheDriver", u"XJ C600",
                                  u"Pell Quorvant GmbH", u"XJ C600 Colour", false},
                      QualifyCase{"ProviderContainsAPartner", u"XJ C600",
                                  u"Vertrieb Kestrova Europa", u"XJ C600", true},
                      QualifyCase{"ProviderIsCaseSensitive", u"XJ C600", u"pell quorvant gmbh",
                                  u"XJ C600", false},
                      QualifyCase{"MakerWithoutLegalFormIsNotEnough", u"XJ C600", u"Pell Quorvant",
                                  u"XJ C600", false},
                      QualifyCase{"OtherProvider", u"XJ C600", u"Another Vendor", u"XJ C600",
                                  false},
                      QualifyCase{"NoProvider", u"XJ C600", u"", u"XJ C600", false},
                      QualifyCase{"SystemDriverOfAFamilyProvider", u"Microsoft Print Class",
                                  u"Pell Quorvant GmbH", u"Generic Text", true},
                      QualifyCase{"LabelModelNeverListed", u"XJ Label 1", u"Pell Quorvant GmbH",
                                  u"XJ Label 1", false},
                      QualifyCase{"LabelModelOfASystemDriver", u"Microsoft Print Class",
                                  u"Pell Quorvant GmbH", u"Label Writer", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FamilyProvidersTest, NineDistinctNamesTheFirstTheMakersFullName) {
  // ASSERT rather than EXPECT, so a table of another size ends the test before the per-entry
  // checks.
  ASSERT_EQ(std::size(FamilyProvidersInUse), 9u);
  EXPECT_EQ(std::u16string_view(FamilyProvidersInUse[0]), u"Pell Quorvant GmbH");
  // Each entry must be accepted by IsFamilyProviderInUse. Starting j at i + 1 compares each pair
  // once, which makes 36 comparisons for nine names.
  for (size_t i = 0; i < std::size(FamilyProvidersInUse); ++i) {
    EXPECT_TRUE(IsFamilyProviderInUse(FamilyProvidersInUse[i])) << i;
    for (size_t j = i + 1; j < std::size(FamilyProvidersInUse); ++j)
      EXPECT_NE(std::u16string_view(FamilyProvidersInUse[i]),
                std::u16string_view(FamilyProvidersInUse[j]));
  }
}

// ---------------------------------------------------------------------------
// The list from the spooler

class PrinterListTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    // Stops SetUp if the base fixture failed fatally, so no window is made over a broken printer
    // setup.
    ASSERT_NO_FATAL_FAILURE(PrinterTest::SetUp());
    // Resets the simulated UI here and again in TearDown, so the items one test leaves are not
    // seen by the next.
    xjsim::ui::Reset();
    // No CBS_SORT is given, so items keep the order they were added in, which
    // AppendsBehindWhatTheListHolds relies on.
    list_ = CreateWindowExW(0, u"ComboBox", u"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100,
                            nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(list_);
    xjsim::ui::Reset();
    PrinterTest::TearDown();
  }

  // Reads the texts from the simulated UI state in insertion order rather than through combo box
  // messages.
  std::vector<std::u16string> Entries() const {
    std::vector<std::u16string> texts;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(list_).items)
      texts.push_back(item.text);
    return texts;
  }
  // Sorting makes the comparison independent of the order in which the spooler enumerates
  // printers.
  static std::vector<std::u16string> Sorted(std::vector<std::u16string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
  }

  HWND list_ = nullptr;
};

TEST_F(PrinterListTest, ListsThePrintersOfFamilyDriversOncePerMatchingDriver) {
  RegisterDriverOf("XJ C600", "Pell Quorvant GmbH");
  RegisterDriverOf("XJ C600 Colour", "Marivelt Print Systems Ltd.");
  RegisterDriverOf("XJ Label 1", "Pell Quorvant GmbH");
  RegisterDriverOf("Office Laser", "Another Vendor");
  AddPrinterOf("Black", "XJ C600");
  AddPrinterOf("Colour", "XJ C600 Colour");
  AddPrinterOf("Shelf labels", "XJ Label 1");
  AddPrinterOf("Office", "Office Laser");
  // Four printers go in and three entries come out: two for "Black", one for "Colour", none for
  // "Shelf labels" or "Office".
  EXPECT_EQ(DruckerListeFuellen(list_), TRUE);
  // "Black" qualifies with both drivers whose names contain "XJ C600"; the label model and the
  // other vendor's printer never.
  EXPECT_EQ(Sorted(Entries()), (std::vector<std::u16string>{u"Black", u"Black", u"Colour"}));
}

TEST_F(PrinterListTest, AppendsBehindWhatTheListHolds) {
  RegisterDriverOf("XJ C600", "Pell Quorvant GmbH");
  AddPrinterOf("Black", "XJ C600");
  // The entry placed before filling must stay first, so filling appends and does not clear the
  // list.
  SendMessageW(list_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Nicht drucken"));
  DruckerListeFuellen(list_);
  EXPECT_EQ(Entries(), (std::vector<std::u16string>{u"Nicht drucken", u"Black"}));
}

TEST_F(PrinterListTest, NoPrinterAddsNothing) {
  RegisterDriverOf("XJ C600", "Pell Quorvant GmbH");
  // A matching driver without any printer still returns TRUE and leaves the list empty.
  EXPECT_EQ(DruckerListeFuellen(list_), TRUE);
  EXPECT_TRUE(Entries().empty());
}

}  // namespace
