// The common property sheet service: the reasons each sheet function hears, nested sheet
// functions, what pfnComPropSheet answers, the caption, and the options page with its callback
// (hidden and disabled items, selection changes with REINIT_ITEMS, APPLYNOW per changed item,
// revert).
#include "sheet_fixture.h"

namespace {

using xjsim::ui::SheetButton;
using xjtest::FakePage;
using xjtest::FakePageRecord;

using Log = std::vector<std::string>;

// What the sheet functions and the option callback of a test do; they reach it through this.
struct Plan {
  Log reasons;
  Log callbacks;
  std::function<void(PPROPSHEETUI_INFO)> rootInit;
  std::function<void(PPROPSHEETUI_INFO)> childInit;
  LPARAM childInitParam = 77;
  WORD headerFlags = 0;
  std::function<LONG(PCPSUICBPARAM)> onCallback;
};
// The sheet functions and the option callback are plain callbacks with no pointer to the test, so
// they reach the current Plan through this. The fixture sets it in SetUp and clears it in
// TearDown.
Plan* plan = nullptr;

// Reasons without a name are logged as their number.
std::string ReasonName(WORD reason) {
  switch (reason) {
    case PROPSHEETUI_REASON_INIT:
      return "INIT";
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      return "GET_INFO_HEADER";
    case PROPSHEETUI_REASON_DESTROY:
      return "DESTROY";
    case PROPSHEETUI_REASON_SET_RESULT:
      return "SET_RESULT";
    default:
      return std::to_string(reason);
  }
}

// Logs the reason with what it carries: INIT its lParam, SET_RESULT the result, DESTROY its
// lParam and the UserData kept since INIT.
void LogReason(const char* name, PPROPSHEETUI_INFO info, LPARAM lParam) {
  std::string line = std::string(name) + " " + ReasonName(info->Reason);
  if (info->Reason == PROPSHEETUI_REASON_INIT) line += " " + std::to_string(lParam);
  if (info->Reason == PROPSHEETUI_REASON_SET_RESULT)
    line += " " + std::to_string(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
  if (info->Reason == PROPSHEETUI_REASON_DESTROY)
    line += " " + std::to_string(lParam) + " data=" + std::to_string(info->UserData);
  plan->reasons.push_back(line);
}

// Returns 1 for every reason; only INIT runs the plan's childInit. It never sets UserData, so its
// DESTROY logs "data=0".
LONG CALLBACK Child(PPROPSHEETUI_INFO info, LPARAM lParam) {
  LogReason("child", info, lParam);
  if (info->Reason == PROPSHEETUI_REASON_INIT && plan->childInit) plan->childInit(info);
  return 1;
}

LONG CALLBACK Root(PPROPSHEETUI_INFO info, LPARAM lParam) {
  LogReason("root", info, lParam);
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    // Set before rootInit runs; it comes back as "data=7" in the root's DESTROY line.
    info->UserData = 7;
    if (plan->rootInit) plan->rootInit(info);
  } else if (info->Reason == PROPSHEETUI_REASON_GET_INFO_HEADER) {
    auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
    header->pTitle = const_cast<LPWSTR>(u"XJ Label 1");
    // The plan's flags decide how the service builds the caption from this title.
    header->Flags = plan->headerFlags;
  }
  return 1;
}

// Calls through the service function with the handle the service gave this sheet function, so what
// is added belongs to the caller.
LONG_PTR Add(PPROPSHEETUI_INFO info, UINT function, LPARAM lParam1, LPARAM lParam2 = 0) {
  return info->pfnComPropSheet(info->hComPropSheet, function, lParam1, lParam2);
}

LONG CALLBACK OptionCallback(PCPSUICBPARAM param) {
  // The item index is the distance of pCurItem from the start of pOptItem, so "0 item 0 old=0" is
  // reason 0 on orientation with OldSel 0.
  plan->callbacks.push_back(std::to_string(param->Reason) + " item " +
                            std::to_string(param->pCurItem - param->pOptItem) +
                            " old=" + std::to_string(param->OldSel));
  return plan->onCallback ? plan->onCallback(param) : CPSUICB_ACTION_NONE;
}

// The universal driver's own items as the options page gets them: orientation, copies (up-down
// 1..9999), a disabled paper source, a hidden form list and colour with a control id of its own.
struct Items {
  // The enum values are the positions in items, and kCount is the item count given to the page.
  enum Index { kOrientation, kCopies, kSource, kForm, kColor, kCount };

  static OPTPARAM Param(const char16_t* text, ULONG_PTR iconId = 0, LPARAM lParam = 0) {
    return {sizeof(OPTPARAM), 0, 0, const_cast<LPWSTR>(text), iconId, lParam, {0, 0}};
  }
  // firstId becomes BegCtrlID. Only colour sets one (1234); the other items end up with the ids
  // 1000 + index that the tests use.
  static OPTTYPE Type(BYTE type, WORD count, OPTPARAM* params, WORD firstId = 0) {
    return {sizeof(OPTTYPE), type, 0, count, firstId, params, 0, {0, 0, 0}, {0, 0, 0}};
  }
  void Item(Index index, const char16_t* name, BYTE dmPub, LONG sel, OPTTYPE* type,
            DWORD flags = 0) {
    OPTITEM& item = items[index];
    // Reset to all zeros first, so that every field not set below is zero.
    item = OPTITEM{};
    item.cbSize = sizeof(OPTITEM);
    item.Flags = flags;
    item.pName = const_cast<LPWSTR>(name);
    item.Sel = sel;
    item.pOptType = type;
    item.DMPubID = dmPub;
  }

  // ui and the OPTTYPEs hold addresses of this object's own arrays, so a copy would still point
  // into the original; an Items must stay where it was built.
  Items() {
    Item(kOrientation, u"Orientation", DMPUB_ORIENTATION, 0, &orientationType);
    Item(kCopies, u"Copies", DMPUB_COPIES_COLLATE, 1, &copiesType);
    Item(kSource, u"Paper source", DMPUB_DEFSOURCE, 0, &sourceType, OPTIF_DISABLED);
    Item(kForm, u"Paper size", DMPUB_FORMNAME, 1, &formType, OPTIF_HIDE);
    Item(kColor, u"Colour", DMPUB_COLOR, 0, &colorType);
    ui.cbSize = sizeof ui;
    ui.pCallerName = const_cast<LPWSTR>(u"Universal driver");
    ui.pOptItemName = const_cast<LPWSTR>(u"Advanced");
    ui.pfnCallBack = OptionCallback;
    ui.pOptItem = items;
    ui.cOptItem = kCount;
  }

  OPTPARAM orientationParams[2] = {Param(u"Portrait"), Param(u"Landscape")};
  OPTPARAM copiesParams[2] = {Param(u""), Param(nullptr, 1, 9999)};
  OPTPARAM sourceParams[1] = {Param(u"Tray")};
  OPTPARAM formParams[3] = {Param(u"A4"), Param(u"Label 100 x 60"), Param(u"Letter")};
  OPTPARAM colorParams[2] = {Param(u"Monochrome"), Param(u"Colour")};
  OPTTYPE orientationType = Type(TVOT_2STATES, 2, orientationParams);
  OPTTYPE copiesType = Type(TVOT_UDARROW, 2, copiesParams);
  OPTTYPE sourceType = Type(TVOT_LISTBOX, 1, sourceParams);
  OPTTYPE formType = Type(TVOT_LISTBOX, 3, formParams);
  OPTTYPE colorType = Type(TVOT_2STATES, 2, colorParams, 1234);
  OPTITEM items[kCount];
  COMPROPSHEETUI ui{};
};

constexpr int kOrientationId = 1000;
constexpr int kCopiesId = 1001;
constexpr int kSourceId = 1002;
constexpr int kFormId = 1003;
constexpr int kColorId = 1234;

class CommonPropertySheetTest : public xjtest::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    // Set after the base SetUp and cleared before the base TearDown, so the callbacks never see a
    // stale Plan.
    plan = &plan_;
  }
  void TearDown() override {
    plan = nullptr;
    SheetTest::TearDown();
  }

  // Runs the service with the script; its return value, the result in result_.
  LONG Run(const xjsim::ui::Script& script) {
    xjsim::ui::Start(script);
    result_ = 0xdeadbeef;
    return CommonPropertySheetUIW(nullptr, Root, 5, &result_);
  }

  // The root adds the options page of items_ and then the first fake page.
  void OptionsThenFirstPage() {
    // record is local to the lambda, so the service must take what it needs from it during the
    // add.
    plan_.rootInit = [this](PPROPSHEETUI_INFO info) {
      EXPECT_GT(Add(info, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&items_.ui)), 0);
      PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first_);
      Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record));
    };
  }

  // Null when the item has no control, as for a hidden item.
  static HWND Control(int id) { return GetDlgItem(xjsim::ui::ActiveWindow(), id); }

  Plan plan_;
  Items items_;
  FakePage first_ = Page("First");
  FakePage second_ = Page("Second");
  DWORD result_ = 0;
};

struct CloseCase {
  const char* name;
  SheetButton button;
  DWORD result;
};

class CloseTest : public CommonPropertySheetTest,
                  public ::testing::WithParamInterface<CloseCase> {};

// INIT reaches the root and then the child that the root added; only the root is asked for the
// header; SET_RESULT and DESTROY go to the child first, then the root.
TEST_P(CloseTest, EveryFunctionHearsInitThenResultThenDestroyTheLastAddedFirst) {
  plan_.rootInit = [this](PPROPSHEETUI_INFO info) {
    PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first_);
    EXPECT_GT(Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record)), 0);
    EXPECT_GT(Add(info, CPSFUNC_ADD_PFNPROPSHEETUIW, reinterpret_cast<LPARAM>(&Child),
                  plan_.childInitParam),
              0);
  };
  plan_.childInit = [this](PPROPSHEETUI_INFO info) {
    PROPSHEETPAGEW record =
        FakePageRecord(module_, IDD_PAGE_SECOND, second_, 0, MAKEINTRESOURCEW(IDS_TITLE_SECOND));
    EXPECT_GT(Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record)), 0);
  };
  std::vector<xjsim::ui::SheetPageState> pages;
  // The service returns 1 for both OK and Cancel; only result_ tells the two apart.
  EXPECT_EQ(Run(xjsim::ui::Script()
                    .Call([&] { pages = xjsim::ui::SheetPages(xjsim::ui::CurrentSheet()); })
                    .Button(GetParam().button)),
            1);
  EXPECT_EQ(result_, GetParam().result);
  const std::string result = std::to_string(GetParam().result);
  EXPECT_EQ(plan_.reasons, (Log{"root INIT 5", "child INIT 77", "root GET_INFO_HEADER",
                                "child SET_RESULT " + result, "root SET_RESULT " + result,
                                "child DESTROY 1 data=0", "root DESTROY 1 data=7"}));
  // The nested function's page joins after the pages added before it.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].title, u"First");
  EXPECT_EQ(pages[1].title, u"Second");
}

INSTANTIATE_TEST_SUITE_P(Buttons, CloseTest,
                         ::testing::Values(CloseCase{"Ok", SheetButton::Ok, CPSUI_OK},
                                           CloseCase{"Cancel", SheetButton::Cancel, CPSUI_CANCEL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommonPropertySheetTest, WithoutPagesThereIsNoSheet) {
  // With no page added, the sheet is not shown: no header request and no SET_RESULT, DESTROY
  // carries 0, and result_ keeps its marker.
  EXPECT_EQ(Run(xjsim::ui::Script()), ERR_CPSUI_NO_PROPSHEETPAGE);
  EXPECT_EQ(result_, 0xdeadbeefu);
  EXPECT_EQ(plan_.reasons, (Log{"root INIT 5", "root DESTROY 0 data=7"}));
}

struct CaptionCase {
  const char* name;
  WORD flags;
  std::u16string caption;
};

class CaptionTest : public CommonPropertySheetTest,
                    public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, ComesFromTheFirstFunctionsHeader) {
  plan_.headerFlags = GetParam().flags;
  plan_.rootInit = [this](PPROPSHEETUI_INFO info) {
    PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first_);
    Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record));
  };
  std::u16string caption;
  Run(xjsim::ui::Script()
          .Call([&] { caption = xjsim::ui::StateOf(xjsim::ui::CurrentSheet()).text; })
          .Button(SheetButton::Cancel));
  EXPECT_EQ(caption, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CaptionTest,
    ::testing::Values(CaptionCase{"Exact", PSUIHDRF_EXACT_PTITLE, u"XJ Label 1"},
                      CaptionCase{"PropTitle", PSUIHDRF_PROPTITLE, u"XJ Label 1 Properties"},
                      CaptionCase{"Default", 0, u"XJ Label 1 Printing Preferences"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommonPropertySheetTest, TheSheetFunctionsCallsAnswer) {
  std::vector<LONG_PTR> answers;
  DWORD badHandleError = 0;
  plan_.rootInit = [&](PPROPSHEETUI_INFO info) {
    answers.push_back(Add(info, CPSFUNC_GET_PAGECOUNT, 0));
    PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first_);
    const HPROPSHEETPAGE made = CreatePropertySheetPageW(&record);
    // A real page handle is compared with > 0, so success logs 1; the made-up handle 0x1234 is
    // refused with ERR_CPSUI_INVALID_LPARAM.
    answers.push_back(Add(info, CPSFUNC_ADD_HPROPSHEETPAGE, reinterpret_cast<LPARAM>(made)) > 0);
    answers.push_back(Add(info, CPSFUNC_ADD_HPROPSHEETPAGE, 0x1234));
    answers.push_back(Add(info, CPSFUNC_GET_PAGECOUNT, 0));
    PROPSHEETPAGEW missing = FakePageRecord(module_, IDD_PAGE_MISSING, second_);
    // A page whose dialog is missing fails with ERR_CPSUI_GETLASTERROR, unknown function 42 with
    // ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED, and a handle the service did not give out with
    // ERR_CPSUI_GETLASTERROR plus ERROR_INVALID_HANDLE.
    answers.push_back(Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&missing)));
    answers.push_back(Add(info, 42, 0));
    answers.push_back(
        info->pfnComPropSheet(reinterpret_cast<HANDLE>(0x99), CPSFUNC_GET_PAGECOUNT, 0, 0));
    badHandleError = GetLastError();
    Add(info, CPSFUNC_ADD_PFNPROPSHEETUIW, reinterpret_cast<LPARAM>(&Child), 9);
  };
  plan_.childInit = [&](PPROPSHEETUI_INFO info) {
    // SET_RESULT goes to the function named and then its parents.
    answers.push_back(Add(info, CPSFUNC_SET_RESULT, 0, 4));
  };
  Run(xjsim::ui::Script().Button(SheetButton::Cancel));
  EXPECT_EQ(answers,
            (std::vector<LONG_PTR>{0, 1, ERR_CPSUI_INVALID_LPARAM, 1, ERR_CPSUI_GETLASTERROR,
                                   ERR_CPSUI_FUNCTION_NOT_IMPLEMENTED, ERR_CPSUI_GETLASTERROR, 2}));
  EXPECT_EQ(badHandleError, static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // Items 2 and 3 of reasons follow the two INIT lines: the child's SET_RESULT with 4, then the
  // root's.
  EXPECT_EQ(std::vector<std::string>(plan_.reasons.begin() + 2, plan_.reasons.begin() + 4),
            (Log{"child SET_RESULT 4", "root SET_RESULT 4"}));
  EXPECT_EQ(EventsStartingWith("CPSUI function"), Log{"CPSUI function 42 is not implemented"});
}

TEST_F(CommonPropertySheetTest, TabTitlesAreCopiedFromTheSharedBuffer) {
  // The plug-in's string loader hands out one buffer that the next load overwrites.
  char16_t shared[260] = {};
  plan_.rootInit = [&](PPROPSHEETUI_INFO info) {
    // 7 characters copies "Layout" with its null, and 6 copies "Print" with its null; the
    // overwrite comes after both adds, so the titles shown must have been copied when each page
    // was added.
    std::u16string(u"Layout").copy(shared, 7);
    PROPSHEETPAGEW first = FakePageRecord(module_, IDD_PAGE_FIRST, first_, 0, shared);
    Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&first));
    std::u16string(u"Print\0", 6).copy(shared, 6);
    PROPSHEETPAGEW second = FakePageRecord(module_, IDD_PAGE_SECOND, second_, 0, shared);
    Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&second));
    std::u16string(u"Overwritten").copy(shared, 12);
  };
  std::vector<xjsim::ui::SheetPageState> pages;
  Run(xjsim::ui::Script()
          .Page(u"layout")
          .Call([&] { pages = xjsim::ui::SheetPages(xjsim::ui::CurrentSheet()); })
          .Button(SheetButton::Cancel));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].title, u"Layout");
  EXPECT_EQ(pages[1].title, u"Print");
  // The first page's WM_INITDIALOG already sees the copied title.
  EXPECT_EQ(log_.front(), "First WM_INITDIALOG \"Layout\"");
}

TEST_F(CommonPropertySheetTest, OptionsPageShowsTheItemsThatAreNotHidden) {
  OptionsThenFirstPage();
  std::string dump;
  Run(xjsim::ui::Script()
          .Call([&] {
            EXPECT_NE(Control(kOrientationId), nullptr);
            // The hidden form item has no control; the disabled source has a control that is
            // turned off.
            EXPECT_EQ(Control(kFormId), nullptr);
            EXPECT_FALSE(IsWindowEnabled(Control(kSourceId)));
            EXPECT_TRUE(IsWindowEnabled(Control(kCopiesId)));
            const xjsim::ui::WindowState orientation = xjsim::ui::StateOf(Control(kOrientationId));
            ASSERT_EQ(orientation.items.size(), 2u);
            EXPECT_EQ(orientation.items[1].text, u"Landscape");
            EXPECT_EQ(orientation.curSel, 0);
            // Copies with Sel 1 shows as the text "1"; orientation shows its entries with Sel 0
            // selected.
            EXPECT_EQ(xjsim::ui::StateOf(Control(kCopiesId)).text, u"1");
            EXPECT_NE(Control(kColorId), nullptr);
            dump = xjsim::ui::Dump(xjsim::ui::CurrentSheet());
          })
          .Button(SheetButton::Cancel));
  EXPECT_NE(dump.find(" page 1 \"Advanced\" current"), std::string::npos) << dump;
  EXPECT_NE(dump.find("item 3 FORMNAME \"Paper size\" sel=1 id=1003 hidden\n"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("item 2 DEFSOURCE \"Paper source\" sel=0 id=1002 disabled\n"),
            std::string::npos)
      << dump;
}

TEST_F(CommonPropertySheetTest, SelectionChangeWithReinitRereadsTheFlags) {
  OptionsThenFirstPage();
  // The callback hides copies and enables source, then returns REINIT_ITEMS, so the page must
  // reread every item's flags.
  plan_.onCallback = [this](PCPSUICBPARAM param) {
    if (param->Reason != CPSUICB_REASON_SEL_CHANGED) return CPSUICB_ACTION_NONE;
    items_.items[Items::kCopies].Flags |= OPTIF_HIDE;
    items_.items[Items::kSource].Flags &= ~OPTIF_DISABLED;
    return CPSUICB_ACTION_REINIT_ITEMS;
  };
  bool applyEnabled = false;
  Run(xjsim::ui::Script()
          .PickText(kOrientationId, u"Land")
          .Call([&] {
            EXPECT_EQ(Control(kCopiesId), nullptr);
            EXPECT_TRUE(IsWindowEnabled(Control(kSourceId)));
            EXPECT_EQ(xjsim::ui::StateOf(Control(kOrientationId)).curSel, 1);
            applyEnabled =
                IsWindowEnabled(GetDlgItem(xjsim::ui::CurrentSheet(), ID_APPLY_NOW)) != FALSE;
          })
          .Button(SheetButton::Cancel));
  // Selecting Landscape sets Sel to 1 and OPTIF_CHANGED and enables Apply; the callback hears
  // reason 0 on item 0 with OldSel 0, and the event log records action 2.
  EXPECT_EQ(items_.items[Items::kOrientation].Sel, 1);
  EXPECT_NE(items_.items[Items::kOrientation].Flags & OPTIF_CHANGED, 0u);
  EXPECT_TRUE(applyEnabled);
  EXPECT_EQ(plan_.callbacks, Log{"0 item 0 old=0"});
  EXPECT_EQ(EventsStartingWith("CPSUI callback"),
            Log{"CPSUI callback reason=0 item=ORIENTATION action=2"});
}

TEST_F(CommonPropertySheetTest, OptifChangedRefreshesTheChangedItems) {
  OptionsThenFirstPage();
  plan_.onCallback = [this](PCPSUICBPARAM param) {
    if (param->Reason != CPSUICB_REASON_SEL_CHANGED) return CPSUICB_ACTION_NONE;
    // OPTIF_CHANGED as the action redraws only the items flagged changed, so the colour control
    // must show sel 1 and be disabled.
    items_.items[Items::kColor].Sel = 1;
    items_.items[Items::kColor].Flags |= OPTIF_CHANGED | OPTIF_DISABLED;
    return CPSUICB_ACTION_OPTIF_CHANGED;
  };
  Run(xjsim::ui::Script()
          .PickText(kOrientationId, u"Landscape")
          .Expect({.id = kColorId, .enabled = false, .sel = 1})
          .Button(SheetButton::Cancel));
}

TEST_F(CommonPropertySheetTest, ChoosingTheSameEntryAgainIsNoChange) {
  OptionsThenFirstPage();
  // Entry 0 is already selected, so there is no callback and no change flag.
  Run(xjsim::ui::Script().Pick(kOrientationId, 0).Button(SheetButton::Cancel));
  EXPECT_EQ(plan_.callbacks, Log{});
  EXPECT_EQ(items_.items[Items::kOrientation].Flags & OPTIF_CHANGED, 0u);
}

struct ApplyNowCase {
  const char* name;
  bool changeItems;
  Log callbacks;
};

class ApplyNowTest : public CommonPropertySheetTest,
                     public ::testing::WithParamInterface<ApplyNowCase> {};

TEST_P(ApplyNowTest, ComesOncePerChangedItemAfterThePagesApplied) {
  OptionsThenFirstPage();
  xjsim::ui::Script script;
  // Typing 3 into copies logs "0 item 1 old=1" and picking Landscape logs "0 item 0 old=0". On OK,
  // reason 6 comes once for each of them in item order, with their new values 1 and 3; with
  // nothing changed, reason 6 still comes once, for item 0.
  if (GetParam().changeItems) script.Type(kCopiesId, u"3").PickText(kOrientationId, u"Landscape");
  script.Button(SheetButton::Ok);
  EXPECT_EQ(Run(script), 1);
  EXPECT_EQ(result_, static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(plan_.callbacks, GetParam().callbacks);
  // After OK, every item's change flag is cleared.
  for (const OPTITEM& item : items_.items) EXPECT_EQ(item.Flags & OPTIF_CHANGED, 0u);
  // The options page applied before the items: every page's PSN_APPLY comes first.
  const Log events = xjsim::ui::Events();
  // The options page's PSN_APPLY must come before the first reason-6 callback.
  const auto apply = std::find(events.begin(), events.end(), "PSN_APPLY page=1 result=0");
  const auto callback = std::find_if(events.begin(), events.end(), [](const std::string& line) {
    return line.rfind("CPSUI callback reason=6", 0) == 0;
  });
  EXPECT_LT(apply, callback);
}

INSTANTIATE_TEST_SUITE_P(Items, ApplyNowTest,
                         ::testing::Values(ApplyNowCase{"TwoChanged", true,
                                                        Log{"0 item 1 old=1", "0 item 0 old=0",
                                                            "6 item 0 old=1", "6 item 1 old=3"}},
                                           ApplyNowCase{"NoneChanged", false,
                                                        Log{"6 item 0 old=0"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommonPropertySheetTest, RestoreDefaultsRevertsAndTellsTheCallback) {
  OptionsThenFirstPage();
  plan_.onCallback = [](PCPSUICBPARAM param) {
    if (param->Reason == CPSUICB_REASON_ITEMS_REVERTED) {
      const OPTITEM& color = param->pOptItem[Items::kColor];
      // On ITEMS_REVERTED the callback hides the colour control through its BegCtrlID; the check
      // then reads its own visibility.
      ShowWindow(GetDlgItem(param->hDlg, color.pOptType->BegCtrlID), SW_HIDE);
    }
    return CPSUICB_ACTION_NONE;
  };
  Run(xjsim::ui::Script()
          .PickText(kOrientationId, u"Landscape")
          .Type(kCopiesId, u"12")
          .Revert()
          .Call([&] {
            // Revert puts orientation back to 0 and copies back to "1", and the last callback is
            // reason 8 on item 0.
            EXPECT_EQ(xjsim::ui::StateOf(Control(kOrientationId)).curSel, 0);
            EXPECT_EQ(xjsim::ui::StateOf(Control(kCopiesId)).text, u"1");
            EXPECT_FALSE(xjsim::ui::StateOf(Control(kColorId)).ownVisible);
          })
          .Button(SheetButton::Cancel));
  EXPECT_EQ(items_.items[Items::kOrientation].Sel, 0);
  EXPECT_EQ(items_.items[Items::kCopies].Sel, 1);
  EXPECT_EQ(plan_.callbacks.back(), "8 item 0 old=0");
}

struct BadOptionsCase {
  const char* name;
  std::function<void(Items&)> spoil;
  LONG_PTR expected;
};

class BadOptionsTest : public CommonPropertySheetTest,
                       public ::testing::WithParamInterface<BadOptionsCase> {};

TEST_P(BadOptionsTest, AreRefusedWhenAdded) {
  // The record is spoiled before the run, so the add meets it while rootInit runs.
  GetParam().spoil(items_);
  LONG_PTR answer = 0;
  plan_.rootInit = [&](PPROPSHEETUI_INFO info) {
    answer = Add(info, CPSFUNC_ADD_PCOMPROPSHEETUIW, reinterpret_cast<LPARAM>(&items_.ui));
    PROPSHEETPAGEW record = FakePageRecord(module_, IDD_PAGE_FIRST, first_);
    Add(info, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record));
  };
  std::vector<xjsim::ui::SheetPageState> pages;
  Run(xjsim::ui::Script()
          .Call([&] { pages = xjsim::ui::SheetPages(xjsim::ui::CurrentSheet()); })
          .Button(SheetButton::Cancel));
  EXPECT_EQ(answer, GetParam().expected);
  // A refused options record adds no page, so only the fake page remains.
  EXPECT_EQ(pages.size(), 1u);
}

// An options record of 8 bytes, a null item array, an item 2 of 80 bytes and a form type without
// parameters are each refused with their own error.
INSTANTIATE_TEST_SUITE_P(
    Records, BadOptionsTest,
    ::testing::Values(BadOptionsCase{"ShortRecord", [](Items& items) { items.ui.cbSize = 8; },
                                     ERR_CPSUI_INVALID_LPARAM},
                      BadOptionsCase{"NoItems", [](Items& items) { items.ui.pOptItem = nullptr; },
                                     ERR_CPSUI_NULL_POPTITEM},
                      BadOptionsCase{"ItemSize", [](Items& items) { items.items[2].cbSize = 80; },
                                     ERR_CPSUI_INVALID_OPTITEM_CBSIZE},
                      BadOptionsCase{"NoParameters",
                                     [](Items& items) { items.formType.pOptParam = nullptr; },
                                     ERR_CPSUI_NULL_POPTPARAM}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
