// The print-job view of the print-settings page: the job mode that makes the other controls
// usable, the print order shown and stored, the copies of each page within 0 to 9999 while typed
// and when taken over, the limit text, the rights, the collation picture and the view's texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/print_view_fixture.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/sheets/page_framework.h"

namespace {

// Control ids of the job-mode list, the collation list and the print-order edit; the copies edit
// of page index n (0 to 9) is kCopies1 plus n.
constexpr int kJobList = 6220;
constexpr int kCollateList = 6221;
constexpr int kOrderEdit = 6112;
constexpr int kCopies1 = IDC_PRINT_COPIES_EDIT_1;

// Record offsets of the private DEVMODE.
constexpr size_t kFlagsAt = 12, kCopiesAt = 56, kPrintOrderAt = 308;

// The controls that only job mode makes usable (besides the limit box, which the view enables
// while the print order is typed).
std::vector<int> JobModeControls() {
  // Two fixed controls plus one copies edit and one copies label for each of the ten pages, so 22
  // ids; page n's ids are the first page's ids plus n.
  std::vector<int> ids = {kCollateList, kOrderEdit};
  for (int page = 0; page < 10; ++page) {
    ids.push_back(IDC_PRINT_COPIES_EDIT_1 + page);
    ids.push_back(IDC_PRINT_COPIES_LABEL_1 + page);
  }
  return ids;
}

// Adds three things to PrintViewTest: opening the job group, reading enable states in bulk, and
// reading the stored print order back from the record.
class JobViewTest : public xjuitest::PrintViewTest {
 protected:
  // Every test opens the page and then clicks tab 4; the assertion stops the helper unless that
  // tab shows the kJobView group.
  void OpenJobView() {
    OpenPage();
    Click(IDC_PRINT_TAB_4);
    ASSERT_EQ(ShownPageGroup(page_), kJobView);
  }
  // Returns the enable states in the order of ids, so a whole group can be compared with one
  // EXPECT_EQ against a vector that is all true or all false.
  std::vector<bool> EnabledOf(const std::vector<int>& ids) const {
    std::vector<bool> enabled;
    for (const int id : ids) enabled.push_back(Enabled(id));
    return enabled;
  }
  // Reads at most 32 two-byte characters from kPrintOrderAt on and stops at the first zero. For
  // example, a stored "1;3" returns three characters, and an order with no zero in the first 32
  // characters returns all 32.
  std::u16string StoredOrder() const {
    std::u16string order;
    for (size_t i = 0; i < 32; ++i) {
      const auto c = static_cast<char16_t>(StoredField(kPrintOrderAt + 2 * i, 2));
      if (c == 0) break;
      order.push_back(c);
    }
    return order;
  }
};

TEST_F(JobViewTest, ShowsTheStoredJob) {
  // Both job flags, the order "2;1", 3 copies of the first page and 12 of the tenth page must all
  // come back as the two list selections and the two edits' texts.
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT;
  std::u16string order = u"2;1";
  // u16string::copy writes no terminating zero, so the order ends wherever szPrintOrder already
  // holds a zero.
  order.copy(devmode_.szPrintOrder, order.size());
  devmode_.wKopienProSeite[0] = 3;
  devmode_.wKopienProSeite[9] = 12;
  OpenJobView();
  EXPECT_EQ(Items(kJobList), (std::vector<std::u16string>{u"Aus", u"Ein"}));
  EXPECT_EQ(Items(kCollateList), (std::vector<std::u16string>{u"Nein", u"Ja"}));
  // Selection 1 is the second entry of each list, so it is chosen by the set flag.
  EXPECT_EQ(Selection(kJobList), 1);
  EXPECT_EQ(Selection(kCollateList), 1);
  EXPECT_EQ(Text(kOrderEdit), u"2;1");
  EXPECT_EQ(Text(kCopies1), u"3");
  EXPECT_EQ(Text(kCopies1 + 9), u"12");
  EXPECT_EQ(Text(6150), u"Mehrseitenverwaltung:");
  EXPECT_EQ(Text(6153), u"Kopien pro Seite:");
  EXPECT_EQ(Text(6261), u"Max.");
  // 6261 is the control that JobOrderTest finds enabled after the print order is pasted; right
  // after opening it must still be disabled.
  EXPECT_FALSE(Enabled(6261));
  EXPECT_FALSE(Shown(6110));
  EXPECT_FALSE(Shown(6226));
  EXPECT_FALSE(Shown(IDC_PRINT_PWM_EDIT));
  // The streamed id names the control that fails.
  for (const int id : JobModeControls()) EXPECT_TRUE(Shown(id)) << id;
}

struct OrderShownCase {
  const char* name;
  std::u16string stored;
  std::u16string shown;
};
// Lets gtest print a parameter by its case name rather than by its bytes.
void PrintTo(const OrderShownCase& c, std::ostream* out) { *out << c.name; }

class JobOrderShownTest : public JobViewTest,
                          public ::testing::WithParamInterface<OrderShownCase> {};

TEST_P(JobOrderShownTest, ShowsThePrintableOrder) {
  const OrderShownCase& c = GetParam();
  c.stored.copy(devmode_.szPrintOrder, c.stored.size());
  OpenJobView();
  EXPECT_EQ(Text(kOrderEdit), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, JobOrderShownTest,
    ::testing::Values(OrderShownCase{"EmptyShowsTheFirstPage", u"", u"1"},
                      OrderShownCase{"Stored", u"3;1;2", u"3;1;2"},
                      OrderShownCase{"CutAtAControlCharacter", u"3;1\u0007;2", u"3;1"},
                      OrderShownCase{"NothingPrintableShowsTheFirstPage", u"\u00e4;2", u"1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Picking entry 0 of the job list must disable all 22 controls, keep the job list itself enabled
// and count one change. Apply must then clear only PDMFLAG_JOBDRUCK and keep the second page's 4
// copies, both in the record and in its edit.
TEST_F(JobViewTest, WithoutJobModeTheJobControlsAreDisabledButKeepTheirValues) {
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT;
  devmode_.wKopienProSeite[1] = 4;
  OpenJobView();
  const std::vector<int> ids = JobModeControls();
  EXPECT_EQ(EnabledOf(ids), std::vector<bool>(ids.size(), true));
  Pick(kJobList, 0);
  EXPECT_EQ(EnabledOf(ids), std::vector<bool>(ids.size(), false));
  EXPECT_TRUE(Enabled(kJobList));
  EXPECT_EQ(Changes(), 1);
  Apply();
  // The mask tests only the two job flags: the collation flag must survive and the job flag must
  // be gone.
  EXPECT_EQ(StoredField(kFlagsAt, 4) & (PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT),
            PDMFLAG_JOBDRUCK_SORTIERT);
  // Page index 1 sits two bytes past kCopiesAt, because each page's count takes two bytes.
  EXPECT_EQ(StoredField(kCopiesAt + 2, 2), 4u);
  EXPECT_EQ(Text(kCopies1 + 1), u"4");
}

TEST_F(JobViewTest, OpenedOutsideJobModeTheJobControlsAreDisabled) {
  // Without PDMFLAG_JOBDRUCK in the record, the job controls are disabled as soon as the view
  // opens.
  OpenJobView();
  const std::vector<int> ids = JobModeControls();
  EXPECT_EQ(EnabledOf(ids), std::vector<bool>(ids.size(), false));
}

// ---------------------------------------------------------------------------
// The print order

struct OrderCase {
  const char* name;
  std::u16string typed;
  std::u16string stored;
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class JobOrderTest : public JobViewTest, public ::testing::WithParamInterface<OrderCase> {};

// While an order is being pasted, 6265 shows "10" and both 6265 and 6261 are enabled. Apply then
// stores the renderer's form: ',', '.' and ':' become ';', a page above 10 is stored as 10
// ("1;12;3" becomes "1;10;3"), and the three-digit "1;120" is stored as "1;10;".
TEST_P(JobOrderTest, StoresTheOrderAsTheRendererReadsIt) {
  const OrderCase& c = GetParam();
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  OpenJobView();
  Paste(kOrderEdit, c.typed);
  EXPECT_EQ(Text(6265), u"10");
  EXPECT_TRUE(Enabled(6265));
  EXPECT_TRUE(Enabled(6261));
  Apply();
  EXPECT_EQ(StoredOrder(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Orders, JobOrderTest,
                         ::testing::Values(OrderCase{"Separators", u"1,3.2:5", u"1;3;2;5"},
                                           OrderCase{"PageAboveTen", u"1;12;3", u"1;10;3"},
                                           OrderCase{"ThreeDigits", u"1;120", u"1;10;"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike EmptyShowsTheFirstPage, which shows "1" for an empty stored order, an edit emptied by
// SetDlgItemTextW is stored as an empty order.
TEST_F(JobViewTest, AnEmptyOrderIsStoredEmpty) {
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  std::u16string order = u"2;1";
  order.copy(devmode_.szPrintOrder, order.size());
  OpenJobView();
  SetDlgItemTextW(page_, kOrderEdit, u"");
  Apply();
  EXPECT_EQ(StoredOrder(), u"");
}

// ---------------------------------------------------------------------------
// Copies: one bound, 9999, while typed and when taken over

struct CopiesCase {
  const char* name;
  std::u16string typed;
  std::u16string shown;  // at once
  DWORD stored;
};
void PrintTo(const CopiesCase& c, std::ostream* out) { *out << c.name; }

class JobCopiesTest : public JobViewTest, public ::testing::WithParamInterface<CopiesCase> {};

// Page index 2 starts at 1 copy. The pasted count is held within 0 to 9999 in the edit at once
// ("12345" becomes 9999 and "-5" becomes 0), and Apply stores the same number two bytes a page
// from kCopiesAt, so at kCopiesAt + 4.
TEST_P(JobCopiesTest, KeepsTheCountWithinTheBound) {
  const CopiesCase& c = GetParam();
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  devmode_.wKopienProSeite[2] = 1;
  OpenJobView();
  Paste(kCopies1 + 2, c.typed);
  EXPECT_EQ(Text(kCopies1 + 2), c.shown);
  // Unlike the order edit, which makes 6265 read "10", typing copies leaves 6265 as a single space
  // and disabled.
  EXPECT_EQ(Text(6265), u" ");
  EXPECT_FALSE(Enabled(6265));
  Apply();
  EXPECT_EQ(StoredField(kCopiesAt + 4, 2), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, JobCopiesTest,
    ::testing::Values(CopiesCase{"Plain", u"7", u"7", 7},
                      CopiesCase{"Bound", u"9999", u"9999", 9999},
                      // The whole number counts: 12345 is not cut to its first four digits.
                      CopiesCase{"AboveTheBound", u"12345", u"9999", 9999},
                      CopiesCase{"Negative", u"-5", u"0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobViewTest, TypingAboveTheBoundStopsAtTheBound) {
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  OpenJobView();
  // The bound holds for Type as well as for Paste: "10000" stops at 9999.
  Type(kCopies1, u"10000");
  EXPECT_EQ(Text(kCopies1), u"9999");
}

// The empty copies field is followed by a collation pick before Apply; the first page's stored
// count stays 6 and does not become 0.
TEST_F(JobViewTest, AnEmptyCopiesFieldKeepsTheStoredCount) {
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  devmode_.wKopienProSeite[0] = 6;
  OpenJobView();
  SetDlgItemTextW(page_, kCopies1, u"");
  Pick(kCollateList, 1);
  Apply();
  EXPECT_EQ(StoredField(kCopiesAt, 2), 6u);
}

// ---------------------------------------------------------------------------
// Rights and the printer that takes no parameters

struct RightsCase {
  const char* name;
  DWORD rights;
  DWORD transmit;
  bool enabled;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class JobRightsTest : public JobViewTest, public ::testing::WithParamInterface<RightsCase> {};

// With kRightsFull and no transmit flag, the two lists, the order edit and 6150 are enabled; with
// no rights, or with kTransmitNoParameters, all four are disabled.
TEST_P(JobRightsTest, DisablesTheJobModeWithoutTheRight) {
  const RightsCase& c = GetParam();
  block_.dwBerechtigung = c.rights;
  block_.dwTransmitParameter = c.transmit;
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  OpenJobView();
  EXPECT_EQ(Enabled(kJobList), c.enabled);
  EXPECT_EQ(Enabled(kCollateList), c.enabled);
  EXPECT_EQ(Enabled(kOrderEdit), c.enabled);
  EXPECT_EQ(Enabled(6150), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Users, JobRightsTest,
                         ::testing::Values(RightsCase{"FullRights", kRightsFull, 0, true},
                                           RightsCase{"NoDocumentsRight", 0, 0, false},
                                           RightsCase{"PrinterTakesNoParameters", kRightsFull,
                                                      kTransmitNoParameters, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The collation picture

struct PictureCase {
  const char* name;
  int pick;  // collate choice, -1 for none
  UINT picture;
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class JobPictureTest : public JobViewTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(JobPictureTest, ShowsTheCollationChosen) {
  const PictureCase& c = GetParam();
  devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  OpenJobView();
  if (c.pick >= 0) Pick(kCollateList, c.pick);
  // combofeld tells JobPicture which list changed last: 2 after a collation pick and 1 otherwise.
  // For 1 the expected picture is 0, whatever the collation.
  const WORD combofeld = c.pick >= 0 ? 2 : 1;
  EXPECT_EQ(JobPicture(page_, combofeld), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Choices, JobPictureTest,
                         ::testing::Values(PictureCase{"Collated", 1, IDB_COLLATED},
                                           PictureCase{"NotCollated", 0, IDB_NOT_COLLATED},
                                           PictureCase{"JobModeChangedLast", -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without the tab click the job group is not shown, and JobPicture gives 0 even for the collation
// list.
TEST_F(JobViewTest, NoCollationPictureOutsideTheView) {
  OpenPage();
  EXPECT_EQ(JobPicture(page_, 2), 0u);
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(JobViewTest, EveryTextOfTheViewExistsInEachLanguage) {
  ExpectTextsInEveryLanguage({IDS_MULTIPAGE_JOB, IDS_COLLATE, IDS_PRINT_ORDER, IDS_COPIES_PER_PAGE,
                              IDS_OFF, IDS_ON, IDS_NO, IDS_YES});
}

TEST_F(JobViewTest, TheEnglishSheetShowsEnglishRows) {
  // 6150 and 6153 are the same rows that ShowsTheStoredJob reads with the default language offset.
  block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
  OpenJobView();
  EXPECT_EQ(Text(6150), u"Multiple page administration:");
  EXPECT_EQ(Text(6151), u"Collate:");
  EXPECT_EQ(Text(6152), u"Print order:");
  EXPECT_EQ(Text(6153), u"Copies per page:");
  EXPECT_EQ(Items(kJobList), (std::vector<std::u16string>{u"Off", u"On"}));
}

}  // namespace
