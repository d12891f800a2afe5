// Property sheets with fake plug-in pages: a page is made when first shown, leaving a page asks it,
// Apply and OK reach only the pages made so far, Cancel resets them, PSM_CHANGED enables Apply,
// and the title is the sheet's own copy.
#include <algorithm>
#include <iterator>

#include "sheet_fixture.h"

namespace {

using xjsim::ui::SheetButton;
using xjtest::FakePage;
using xjtest::FakePageRecord;

using Log = std::vector<std::string>;

// Helpers shared by the tests below: Run shows a modal sheet driven by a script. CurrentPage and
// ApplyEnabled read the running sheet, so they are only meaningful inside a script's Call steps.
class PropertySheetTest : public xjtest::SheetTest {
 protected:
  // A modal sheet of the given pages, driven by the script.
  INT_PTR Run(std::vector<PROPSHEETPAGEW> pages, const xjsim::ui::Script& script, DWORD flags = 0) {
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE is always added so the sheet reads ppsp as an array of PROPSHEETPAGEW
    // records rather than page handles; flags from the caller, such as PSH_NOAPPLYNOW, are
    // combined with it.
    header.dwFlags = flags | PSH_PROPSHEETPAGE;
    header.pszCaption = u"Fixture";
    header.nPages = static_cast<UINT>(pages.size());
    // pages is held by value, so the array ppsp points into stays alive until Run returns, which
    // covers the whole modal PropertySheetW call.
    header.ppsp = pages.data();
    // The script has to be started first, because the modal PropertySheetW call only returns once
    // a script step closes the sheet.
    xjsim::ui::Start(script);
    // In the tests below this is 1 after OK or after a successful Apply, 0 after Cancel, and -1
    // when no sheet is made.
    return PropertySheetW(&header);
  }

  // The current page's index (0-based) of the running sheet; -1 when none.
  static int CurrentPage() {
    const std::vector<xjsim::ui::SheetPageState> pages =
        xjsim::ui::SheetPages(xjsim::ui::CurrentSheet());
    // The index is 0-based while script Page steps count from 1, so after Page(2) this returns 1.
    for (size_t i = 0; i < pages.size(); ++i) {
      if (pages[i].current) return static_cast<int>(i);
    }
    return -1;
  }

  static bool ApplyEnabled() {
    // Comparing with FALSE turns the BOOL into a plain bool for the EXPECT macros.
    return IsWindowEnabled(GetDlgItem(xjsim::ui::CurrentSheet(), ID_APPLY_NOW)) != FALSE;
  }
};

// Every event for a page must come after its WM_INITDIALOG, and OK must notify the pages in order:
// a kill-active for the current page, then PSN_APPLY with lParam 1 to each page that has been
// made.
TEST_F(PropertySheetTest, PagesAreMadeWhenFirstShownAndApplyComesAtOk) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  const INT_PTR result =
      Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
           FakePageRecord(module_, IDD_PAGE_SECOND, second, 0, MAKEINTRESOURCEW(IDS_TITLE_SECOND))},
          xjsim::ui::Script().Page(u"sec").Page(1).Button(SheetButton::Ok));
  // 1 is the modal result when OK closes the sheet.
  EXPECT_EQ(result, 1);
  EXPECT_EQ(log_,
            (Log{"First WM_INITDIALOG \"First\"", "First PSN_SETACTIVE", "First PSN_KILLACTIVE",
                 "Second WM_INITDIALOG \"Second\"", "Second PSN_SETACTIVE", "Second PSN_KILLACTIVE",
                 "First PSN_SETACTIVE", "First PSN_KILLACTIVE", "First PSN_APPLY 1",
                 "Second PSN_APPLY 1", "First WM_DESTROY", "Second WM_DESTROY"}));
}

// Page(3) jumps straight from the first page to the third, so the second page is never made.
TEST_F(PropertySheetTest, PagesNeverShownHearNothing) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  FakePage third = Page("Third");
  const std::vector<PROPSHEETPAGEW> pages = {FakePageRecord(module_, IDD_PAGE_FIRST, first),
                                             FakePageRecord(module_, IDD_PAGE_SECOND, second),
                                             FakePageRecord(module_, IDD_PAGE_THIRD, third)};
  EXPECT_EQ(Run(pages, xjsim::ui::Script().Page(3).Button(SheetButton::Ok)), 1);
  // Only the first and third pages are applied; a page that was never shown gets no PSN_APPLY.
  EXPECT_EQ(EventsStartingWith("PSN_APPLY"),
            (Log{"PSN_APPLY page=1 result=0", "PSN_APPLY page=3 result=0"}));
  // rfind with a start of 0 can only match at position 0, so this checks that no log line begins
  // with "Second".
  for (const std::string& line : log_) EXPECT_EQ(line.rfind("Second", 0), std::string::npos);
}

// The sheet is the top-level window that hears of the application's activation; its page shown,
// and no other, hears it from the sheet.
TEST_F(PropertySheetTest, TheCurrentPageHearsOfTheApplicationsActivation) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
                 FakePageRecord(module_, IDD_PAGE_SECOND, second)},
                xjsim::ui::Script()
                    .Page(2)
                    .Activate(false)
                    .Activate()
                    .Call([&] { log_.push_back("activated"); })
                    .Button(SheetButton::Cancel)),
            0);
  const auto activation = [](const std::string& line) {
    return line.find("WM_ACTIVATEAPP") != std::string::npos || line == "activated";
  };
  Log seen;
  std::copy_if(log_.begin(), log_.end(), std::back_inserter(seen), activation);
  // The first page was made but is no longer current, so it gets neither notice.
  EXPECT_EQ(seen, (Log{"Second WM_ACTIVATEAPP 0", "Second WM_ACTIVATEAPP 1", "activated"}));
}

TEST_F(PropertySheetTest, CancelResetsTheShownPagesAndAppliesNothing) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
                 FakePageRecord(module_, IDD_PAGE_SECOND, second)},
                xjsim::ui::Script().Button(SheetButton::Cancel)),
            0);
  // Cancel asks the current page with PSN_QUERYCANCEL and then resets it; Cancel sends no
  // PSN_KILLACTIVE, and the second page, never made, hears nothing.
  EXPECT_EQ(log_, (Log{"First WM_INITDIALOG \"First\"", "First PSN_SETACTIVE",
                       "First PSN_QUERYCANCEL", "First PSN_RESET", "First WM_DESTROY"}));
}

TEST_F(PropertySheetTest, QueryCancelCanRefuse) {
  FakePage first = Page("First");
  // A TRUE answer to PSN_QUERYCANCEL refuses, so the first Cancel leaves the sheet open. The Call
  // then lowers the answer, and the second Cancel closes the sheet.
  first.queryCancelAnswer = TRUE;
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)},
                xjsim::ui::Script()
                    .Button(SheetButton::Cancel)
                    .Call([&] { first.queryCancelAnswer = FALSE; })
                    .Button(SheetButton::Cancel)),
            0);
  // Only one query is logged as refused; the second Cancel is the one that closes the sheet.
  EXPECT_EQ(EventsStartingWith("PSN_QUERYCANCEL"), Log{"PSN_QUERYCANCEL page=1 refused"});
}

TEST_F(PropertySheetTest, KillActiveTrueKeepsThePage) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  // A TRUE answer to PSN_KILLACTIVE keeps the first page in front, so the Page(2) step cannot
  // leave it.
  first.killActiveAnswer = TRUE;
  // -2 is neither a page index nor the -1 for no page, so a Call step that never ran fails the
  // check.
  int shown = -2;
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
       FakePageRecord(module_, IDD_PAGE_SECOND, second)},
      xjsim::ui::Script()
          .Page(2)
          .Call([&] { shown = CurrentPage(); })
          .Call([&] { first.killActiveAnswer = FALSE; })
          .Button(SheetButton::Cancel));
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(EventsStartingWith("PSN_KILLACTIVE"), Log{"PSN_KILLACTIVE page=1 kept the page"});
  // A page that refuses to be left also stops OK and Apply; the second page was never made.
  for (const std::string& line : log_) EXPECT_EQ(line.rfind("Second", 0), std::string::npos);
}

// One case for the parameterized test below: the second page's PSN_APPLY answer and the outcome
// expected from OK.
struct ApplyAnswerCase {
  const char* name;
  LRESULT secondAnswer;  // PSN_APPLY result of the second page, while the first is current
  // Whether OK ends the sheet with result 1; when it doesn't, Cancel ends it with 0.
  bool closes;
  // 0-based current page read after a refused OK; -1 when the sheet closes, because it is never
  // read then.
  int currentAfterOk;
};

class ApplyAnswerTest : public PropertySheetTest,
                        public ::testing::WithParamInterface<ApplyAnswerCase> {};

TEST_P(ApplyAnswerTest, DecidesWhetherTheSheetCloses) {
  const ApplyAnswerCase& c = GetParam();
  FakePage first = Page("First");
  FakePage second = Page("Second");
  // The script shows page 2 so that it is made, then goes back to page 1, so the second page
  // answers PSN_APPLY while it is not current.
  second.applyAnswer = c.secondAnswer;
  int current = -2;
  const INT_PTR result = Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
                              FakePageRecord(module_, IDD_PAGE_SECOND, second)},
                             c.closes ? xjsim::ui::Script().Page(2).Page(1).Button(SheetButton::Ok)
                                      : xjsim::ui::Script()
                                            .Page(2)
                                            .Page(1)
                                            .Button(SheetButton::Ok)
                                            .Call([&] { current = CurrentPage(); })
                                            .Button(SheetButton::Cancel));
  EXPECT_EQ(result, c.closes ? 1 : 0);
  if (!c.closes) {
    EXPECT_EQ(current, c.currentAfterOk);
  }
}

// PSNRET_INVALID brings the refusing second page to the front (index 1);
// PSNRET_INVALID_NOCHANGEPAGE keeps the first page current (index 0); PSNRET_NOERROR lets OK close
// the sheet.
INSTANTIATE_TEST_SUITE_P(Answers, ApplyAnswerTest,
                         ::testing::Values(ApplyAnswerCase{.name = "NoError",
                                                           .secondAnswer = PSNRET_NOERROR,
                                                           .closes = true,
                                                           .currentAfterOk = -1},
                                           ApplyAnswerCase{.name = "InvalidShowsThatPage",
                                                           .secondAnswer = PSNRET_INVALID,
                                                           .closes = false,
                                                           .currentAfterOk = 1},
                                           ApplyAnswerCase{
                                               .name = "InvalidNoChangePageStays",
                                               .secondAnswer = PSNRET_INVALID_NOCHANGEPAGE,
                                               .closes = false,
                                               .currentAfterOk = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertySheetTest, ChangedPagesEnableApplyUntilApplied) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  // Each flag starts at the opposite of its expected value, so a Call step that never ran fails
  // the check.
  bool enabledBefore = true;
  bool enabledAfterTyping = false;
  bool enabledAfterApply = true;
  const INT_PTR result = Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
                              FakePageRecord(module_, IDD_PAGE_SECOND, second)},
                             xjsim::ui::Script()
                                 .Call([&] { enabledBefore = ApplyEnabled(); })
                                 .Type(IDC_PAGE_EDIT, u"7")
                                 .Call([&] { enabledAfterTyping = ApplyEnabled(); })
                                 .Call([&] { log_.clear(); })
                                 .Button(SheetButton::Apply)
                                 .Call([&] { enabledAfterApply = ApplyEnabled(); })
                                 .Button(SheetButton::Cancel));
  EXPECT_FALSE(enabledBefore);
  EXPECT_TRUE(enabledAfterTyping);
  EXPECT_FALSE(enabledAfterApply);
  // Apply: leave, apply with lParam FALSE, and the page in front is active again.
  EXPECT_EQ(std::vector<std::string>(log_.begin(), log_.begin() + 3),
            (Log{"First PSN_KILLACTIVE", "First PSN_APPLY 0", "First PSN_SETACTIVE"}));
  // The typing sent PSM_CHANGED once; Apply itself sends no PSM_ message.
  EXPECT_EQ(EventsStartingWith("PSM_"), Log{"PSM_CHANGED page=1"});
  // The button is enabled by the change and disabled again once Apply succeeds.
  EXPECT_EQ(EventsStartingWith("Apply"), (Log{"Apply enabled", "Apply disabled"}));
  // Cancel after a successful Apply still reports the applied changes.
  EXPECT_EQ(result, 1);
}

TEST_F(PropertySheetTest, UnchangedFromTheLastChangedPageDisablesApply) {
  FakePage first = Page("First");
  bool enabled = true;
  // GetParent of a page is the sheet, and wParam names the page that is now unchanged.
  first.onButton = [](HWND page) {
    SendMessageW(GetParent(page), PSM_UNCHANGED, reinterpret_cast<WPARAM>(page), 0);
  };
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)}, xjsim::ui::Script()
                                                            .Type(IDC_PAGE_EDIT, u"1")
                                                            .Click(IDC_PAGE_BUTTON)
                                                            .Call([&] { enabled = ApplyEnabled(); })
                                                            .Button(SheetButton::Cancel));
  // The first page was the only changed page, so its PSM_UNCHANGED leaves no reason to keep Apply
  // enabled.
  EXPECT_FALSE(enabled);
  EXPECT_EQ(EventsStartingWith("PSM_"), (Log{"PSM_CHANGED page=1", "PSM_UNCHANGED page=1"}));
}

TEST_F(PropertySheetTest, APageMayMarkItselfChangedWhileItIsMade) {
  FakePage first = Page("First");
  // The fake page sends PSM_CHANGED while it is being made, before the script's first step runs.
  first.changedAtInit = true;
  bool enabled = false;
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)},
      xjsim::ui::Script().Call([&] { enabled = ApplyEnabled(); }).Button(SheetButton::Cancel));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(EventsStartingWith("PSM_"), Log{"PSM_CHANGED page=1"});
}

TEST_F(PropertySheetTest, PressingADisabledApplyIsAScriptErrorThatCancelsTheSheet) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
                 FakePageRecord(module_, IDD_PAGE_SECOND, second)},
                xjsim::ui::Script().Button(SheetButton::Apply).Page(2)),
            0);
  EXPECT_EQ(xjsim::ui::ScriptErrors(), Log{"step 1: Apply is disabled"});
  // A sheet cancelled by a script error resets the current page with PSN_RESET, without asking
  // PSN_QUERYCANCEL first.
  EXPECT_EQ(log_, (Log{"First WM_INITDIALOG \"First\"", "First PSN_SETACTIVE", "First PSN_RESET",
                       "First WM_DESTROY"}));
  // Reset is called only after the recorded script error has been checked above.
  xjsim::ui::Reset();
}

TEST_F(PropertySheetTest, NoApplyNowLeavesOutTheButton) {
  FakePage first = Page("First");
  // The non-null start value lets the check tell a null from GetDlgItem apart from a Call step
  // that never ran.
  HWND apply = reinterpret_cast<HWND>(1);
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)},
      xjsim::ui::Script()
          .Call([&] { apply = GetDlgItem(xjsim::ui::CurrentSheet(), ID_APPLY_NOW); })
          .Button(SheetButton::Cancel),
      PSH_NOAPPLYNOW);
  EXPECT_EQ(apply, nullptr);
}

TEST_F(PropertySheetTest, PressButtonActsAfterTheHandler) {
  FakePage first = Page("First");
  // The page asks the sheet to press Cancel while it is still handling its own button click.
  first.onButton = [&](HWND page) {
    SendMessageW(GetParent(page), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    log_.push_back("handler done");
  };
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)},
                xjsim::ui::Script().Click(IDC_PAGE_BUTTON)),
            0);
  // Skipping the first two entries (WM_INITDIALOG and PSN_SETACTIVE) leaves the part that matters:
  // the handler finishes before the pressed Cancel is processed.
  EXPECT_EQ(std::vector<std::string>(log_.begin() + 2, log_.end()),
            (Log{"handler done", "First PSN_QUERYCANCEL", "First PSN_RESET", "First WM_DESTROY"}));
}

TEST_F(PropertySheetTest, SetCurSelFromCodeChangesThePage) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  int current = -2;
  // PSM_SETCURSEL takes a 0-based index in wParam, so 1 selects the second page.
  first.onButton = [](HWND page) { SendMessageW(GetParent(page), PSM_SETCURSEL, 1, 0); };
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
       FakePageRecord(module_, IDD_PAGE_SECOND, second)},
      xjsim::ui::Script()
          .Click(IDC_PAGE_BUTTON)
          .Call([&] { current = CurrentPage(); })
          .Button(SheetButton::Cancel));
  EXPECT_EQ(current, 1);
}

TEST_F(PropertySheetTest, QuitMessageClosesTheSheetAsCancel) {
  FakePage first = Page("First");
  // The exit code 3 is checked below on the WM_QUIT message left in the queue.
  first.onButton = [](HWND) { PostQuitMessage(3); };
  EXPECT_EQ(Run({FakePageRecord(module_, IDD_PAGE_FIRST, first)},
                xjsim::ui::Script().Click(IDC_PAGE_BUTTON)),
            0);
  // The quit closes the sheet like Cancel: the result is 0 and the page is reset and destroyed,
  // with no PSN_QUERYCANCEL.
  EXPECT_EQ(EventsStartingWith("sheet closed"), Log{"sheet closed by WM_QUIT"});
  EXPECT_EQ(log_.back(), "First WM_DESTROY");
  // PSN_RESET must come just before WM_DESTROY, as the last two log entries.
  EXPECT_EQ(log_[log_.size() - 2], "First PSN_RESET");
  // WM_QUIT is left for the loop outside the sheet.
  MSG message;
  // PeekMessageW with no window and a 0 to 0 range takes any message left in the thread's queue.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
}

TEST_F(PropertySheetTest, HelpGoesToPagesThatHaveIt) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  bool firstHelp = true;
  // Only the second record sets PSP_HASHELP, so the Help button follows whichever page is current.
  Run({FakePageRecord(module_, IDD_PAGE_FIRST, first),
       FakePageRecord(module_, IDD_PAGE_SECOND, second, PSP_HASHELP)},
      xjsim::ui::Script()
          .Call([&] { firstHelp = IsWindowEnabled(GetDlgItem(xjsim::ui::CurrentSheet(), IDHELP)); })
          .Page(2)
          .Button(SheetButton::Help)
          .Button(SheetButton::Cancel));
  // The Help button is disabled while the first page is current, because that page has no
  // PSP_HASHELP.
  EXPECT_FALSE(firstHelp);
  // After Page(2), pressing Help sends PSN_HELP to the second page.
  EXPECT_NE(std::find(log_.begin(), log_.end(), "Second PSN_HELP"), log_.end());
}

TEST_F(PropertySheetTest, APageIsAChildOfTheSheetInItsPageArea) {
  FakePage popup = Page("Popup");
  HWND sheet = nullptr;
  HWND page = nullptr;
  // The popup template still becomes a child page of the sheet; the checks below confirm it has
  // WS_CHILD and no caption.
  Run({FakePageRecord(module_, IDD_PAGE_POPUP, popup)},
      xjsim::ui::Script()
          .Call([&] {
            sheet = xjsim::ui::CurrentSheet();
            page = xjsim::ui::ActiveWindow();
            const xjsim::ui::WindowState state = xjsim::ui::StateOf(page);
            EXPECT_EQ(GetParent(page), sheet);
            EXPECT_NE(state.style & WS_CHILD, 0u);
            EXPECT_EQ(state.style & WS_CAPTION, 0u);
            // These are the expected coordinates of the page area's corner within the sheet.
            EXPECT_EQ(state.rect.left, 7);
            EXPECT_EQ(state.rect.top, 28);
            EXPECT_TRUE(state.visible);
          })
          .Button(SheetButton::Cancel));
  EXPECT_NE(sheet, nullptr);
  // Closing the sheet with Cancel destroys both the page and the sheet window.
  EXPECT_FALSE(IsWindow(page));
  EXPECT_FALSE(IsWindow(sheet));
}

TEST_F(PropertySheetTest, TheTitleIsCopiedWhenThePageIsMade) {
  FakePage first = Page("First");
  char16_t title[16] = u"Mine";
  // The record points at the caller's own buffer as the page title.
  PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first, 0, title);
  const HPROPSHEETPAGE page = CreatePropertySheetPageW(&record);
  ASSERT_NE(page, nullptr);
  // The caller's buffer is changed after the page has been made; the sheet must still show "Mine".
  std::u16string(u"Overwritten").copy(title, 11);
  std::vector<xjsim::ui::SheetPageState> pages;
  // Without PSH_PROPSHEETPAGE in dwFlags the sheet reads its pages from the phpage array of
  // handles.
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.nPages = 1;
  HPROPSHEETPAGE handles[] = {page};
  header.phpage = handles;
  xjsim::ui::Start(xjsim::ui::Script()
                       .Page(u"mine")
                       .Call([&] { pages = xjsim::ui::SheetPages(xjsim::ui::CurrentSheet()); })
                       .Button(SheetButton::Cancel));
  EXPECT_EQ(PropertySheetW(&header), 0);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].title, u"Mine");
  EXPECT_EQ(pages[0].templateId, IDD_PAGE_FIRST);
  // The page's WM_INITDIALOG also sees the copied title, not the overwritten buffer.
  EXPECT_EQ(log_.front(), "First WM_INITDIALOG \"Mine\"");
}

// One malformed record: the dwSize to write into it, the template it names, and the last error
// expected when it is refused.
struct BadPageCase {
  const char* name;
  DWORD size;
  int templateId;
  DWORD error;
};

class BadPageTest : public PropertySheetTest, public ::testing::WithParamInterface<BadPageCase> {};

TEST_P(BadPageTest, IsRefusedWhenAdded) {
  FakePage page = Page("Bad");
  PROPSHEETPAGEW record = FakePageRecord(module_, GetParam().templateId, page);
  record.dwSize = GetParam().size;
  // The last error is set to a known value first, so the check proves the failing call wrote its
  // own error.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(CreatePropertySheetPageW(&record), nullptr);
  EXPECT_EQ(GetLastError(), GetParam().error);
}

// A dwSize one byte short of the first record version fails the size check. A full-size record
// that names a missing template fails only at the template lookup, so the template is checked when
// the page is made, not when it is shown.
INSTANTIATE_TEST_SUITE_P(Records, BadPageTest,
                         ::testing::Values(BadPageCase{.name = "ShorterThanTheFirstVersion",
                                                       .size = PROPSHEETPAGEW_V1_SIZE - 1,
                                                       .templateId = IDD_PAGE_FIRST,
                                                       .error = ERROR_INVALID_PARAMETER},
                                           BadPageCase{.name = "MissingTemplate",
                                                       .size = PROPSHEETPAGEW_V1_SIZE,
                                                       .templateId = IDD_PAGE_MISSING,
                                                       .error = ERROR_RESOURCE_NAME_NOT_FOUND}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertySheetTest, AModelessSheetRunsOnTheCallersLoop) {
  FakePage first = Page("First");
  FakePage second = Page("Second");
  PROPSHEETPAGEW pages[] = {FakePageRecord(module_, IDD_PAGE_FIRST, first),
                            FakePageRecord(module_, IDD_PAGE_SECOND, second)};
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE | PSH_MODELESS;
  header.nPages = 2;
  // nStartPage is 0-based, so the sheet opens on the second page, and the first page is never
  // made.
  header.nStartPage = 1;
  header.ppsp = pages;
  // With PSH_MODELESS, PropertySheetW returns the sheet's window handle instead of a result.
  const auto sheet = reinterpret_cast<HWND>(PropertySheetW(&header));
  ASSERT_TRUE(IsWindow(sheet));
  EXPECT_EQ(xjsim::ui::ActiveWindow(),
            reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)));
  // xjsim::ui::Run drives the script after PropertySheetW has returned, since a modeless sheet
  // does not run its own loop.
  xjsim::ui::Run(xjsim::ui::Script().Button(SheetButton::Ok));
  // After OK, the modeless sheet no longer reports a current page and is hidden, but the window is
  // not destroyed.
  EXPECT_EQ(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), 0);
  EXPECT_FALSE(IsWindowVisible(sheet));
  // The second page was given no title, so its WM_INITDIALOG sees the caption from its template.
  EXPECT_EQ(log_, (Log{"Second WM_INITDIALOG \"Second from the template\"", "Second PSN_SETACTIVE",
                       "Second PSN_KILLACTIVE", "Second PSN_APPLY 1", "Second WM_DESTROY"}));
  // The caller has to destroy a closed modeless sheet itself.
  EXPECT_TRUE(DestroyWindow(sheet));
}

TEST_F(PropertySheetTest, ABadHeaderMakesNoSheet) {
  PROPSHEETHEADERW header{};
  header.dwSize = sizeof header;
  header.dwFlags = PSH_PROPSHEETPAGE;
  header.nPages = 1;
  // With PSH_PROPSHEETPAGE and one page but a null ppsp, there is no page record to read.
  EXPECT_EQ(PropertySheetW(&header), -1);
  EXPECT_EQ(PropertySheetW(nullptr), -1);
  header.nPages = 0;
  // Zero pages also makes no sheet.
  EXPECT_EQ(PropertySheetW(&header), -1);
  EXPECT_EQ(EventsStartingWith("PropertySheetW"), Log{"PropertySheetW: no sheet"});
}

TEST_F(PropertySheetTest, DestroyPropertySheetPageFreesAPageNoSheetTook) {
  FakePage page = Page("First");
  PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, page);
  const HPROPSHEETPAGE made = CreatePropertySheetPageW(&record);
  ASSERT_NE(made, nullptr);
  // The page was never handed to a sheet, so the caller has to free it.
  EXPECT_TRUE(DestroyPropertySheetPage(made));
  SetLastError(0xdeadbeef);
  // Freeing the same handle twice fails and sets ERROR_INVALID_HANDLE.
  EXPECT_FALSE(DestroyPropertySheetPage(made));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace

namespace {

// One JSON script, with the exact parse error expected for it.
struct SheetStepCase {
  const char* name;
  const char* json;
  std::string error;  // "" when the step is read
};

class SheetStepJsonTest : public ::testing::TestWithParam<SheetStepCase> {};

TEST_P(SheetStepJsonTest, IsReadOrRefused) {
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ParseScriptJson(GetParam().json);
  // The full error text is compared, including the "step 1:" prefix and the quoted key or value.
  EXPECT_EQ(parsed.error, GetParam().error);
}

// Page numbers count from 1, so 0 is refused; "revert" accepts only true; button names must be one
// of the four listed in the error.
INSTANTIATE_TEST_SUITE_P(
    Steps, SheetStepJsonTest,
    ::testing::Values(SheetStepCase{"PageByTitle", R"([{"page": "Print"}])", ""},
                      SheetStepCase{"PageByNumber", R"([{"page": 3}])", ""},
                      SheetStepCase{"PageZero", R"([{"page": 0}])",
                                    "step 1: \"page\" needs a title or a number from 1"},
                      SheetStepCase{"Button", R"([{"button": "Apply"}])", ""},
                      SheetStepCase{"UnknownButton", R"([{"button": "Close"}])",
                                    "step 1: unknown button \"Close\" (OK, Cancel, Apply, Help)"},
                      SheetStepCase{"Revert", R"([{"revert": true}])", ""},
                      SheetStepCase{"RevertFalse", R"([{"revert": false}])",
                                    "step 1: \"revert\" is true"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SheetStepJson, PageAndButtonStepsActOnTheSheet) {
  const xjsim::ui::ParsedScript parsed =
      xjsim::ui::ParseScriptJson(R"([{"page": 2}, {"button": "OK"}, {"revert": true}])");
  ASSERT_EQ(parsed.script.steps.size(), 3u);
  EXPECT_EQ(parsed.script.steps[0].kind, xjsim::ui::Step::Kind::Page);
  // JSON page numbers count from 1 while the step stores a 0-based index, so "page": 2 becomes
  // index 1.
  EXPECT_EQ(parsed.script.steps[0].index, 1);
  EXPECT_EQ(parsed.script.steps[1].button, xjsim::ui::SheetButton::Ok);
  // A revert step is stored as a step carrying kRestoreDefaultsId.
  EXPECT_EQ(parsed.script.steps[2].id, xjsim::ui::kRestoreDefaultsId);
}

}  // namespace
