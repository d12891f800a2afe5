// The colour chooser: answered by the script's colour step, cancelled, refused for a bad record,
// and cancelled with a warning when the script holds no answer for it.
#include <array>

#include "dialog_ids.h"
#include "support/ui_fixture.h"

namespace {

constexpr COLORREF kStart = RGB(0x10, 0x20, 0x30);
constexpr COLORREF kOrange = RGB(0xFF, 0x80, 0x00);
constexpr COLORREF kUntouched = 0xDEADBEEF;

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

struct ColorCase {
  const char* name;
  xjsim::ui::Script script;  // what the user does; steps after the chooser stay for the dialog
  DWORD structSize;
  bool customColors;
  BOOL result;
  DWORD extendedError;
  COLORREF rgbResult;
  std::vector<std::string> events;
};
void PrintTo(const ColorCase& c, std::ostream* out) { *out << c.name; }

class ColorTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }
};

class ColorChooserTest : public ColorTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorChooserTest, AnswersFromTheScript) {
  const ColorCase& c = GetParam();
  const HWND owner =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, QuietProc, 0);
  ASSERT_NE(owner, nullptr);
  ShowWindow(owner, SW_SHOW);
  std::array<COLORREF, 16> custom{};
  for (size_t i = 0; i < custom.size(); ++i) custom[i] = RGB(i, 2 * i, 3 * i);
  const std::array<COLORREF, 16> customBefore = custom;
  CHOOSECOLORW request{};
  request.lStructSize = c.structSize;
  request.hwndOwner = owner;
  request.rgbResult = kStart;
  request.lpCustColors = c.customColors ? custom.data() : nullptr;
  request.Flags = CC_RGBINIT | CC_FULLOPEN;
  xjsim::ui::Start(c.script);
  xjsim::ui::ClearEvents();

  EXPECT_EQ(ChooseColorW(&request), c.result);
  EXPECT_EQ(CommDlgExtendedError(), c.extendedError);
  EXPECT_EQ(request.rgbResult, c.rgbResult);
  EXPECT_EQ(custom, customBefore) << "the custom colours stay as passed";
  EXPECT_EQ(EventsStartingWith("ChooseColorW"), c.events);
  xjsim::ui::Run(xjsim::ui::Script());  // the steps left act on the dialog
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColorChooserTest,
    ::testing::Values(
        ColorCase{.name = "Answered",
                  .script = xjsim::ui::Script().Color(kOrange),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = TRUE,
                  .extendedError = 0,
                  .rgbResult = kOrange,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=#FF8000"}},
        ColorCase{.name = "Cancelled",
                  .script = xjsim::ui::Script().Color(std::nullopt),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = 0,
                  .rgbResult = kStart,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=cancel"}},
        ColorCase{.name = "WrongSize",
                  .script = xjsim::ui::Script(),
                  .structSize = sizeof(CHOOSECOLORW) - 8,
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = CDERR_STRUCTSIZE,
                  .rgbResult = kStart,
                  .events = {}},
        ColorCase{.name = "NoCustomColours",
                  .script = xjsim::ui::Script(),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = false,
                  .result = FALSE,
                  .extendedError = CDERR_INITIALIZATION,
                  .rgbResult = kStart,
                  .events = {}},
        ColorCase{.name = "NoAnswerScripted",
                  .script = xjsim::ui::Script().Click(IDC_AUTOCHECK),
                  .structSize = sizeof(CHOOSECOLORW),
                  .customColors = true,
                  .result = FALSE,
                  .extendedError = 0,
                  .rgbResult = kStart,
                  .events = {"ChooseColorW owner=100 rgb=#102030 flags=0x3 has no scripted "
                             "answer: step 1 is next",
                             "ChooseColorW owner=100 rgb=#102030 flags=0x3 answer=cancel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed call sets the extended error; the next cancel clears it again.
TEST_F(ColorTest, ACancelAfterAFailureReportsNoError) {
  CHOOSECOLORW request{};
  request.lStructSize = 1;
  ASSERT_FALSE(ChooseColorW(&request));
  ASSERT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  COLORREF custom[16] = {};
  request.lStructSize = sizeof request;
  request.lpCustColors = custom;
  xjsim::ui::Start(xjsim::ui::Script().Color(std::nullopt));
  EXPECT_FALSE(ChooseColorW(&request));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(ColorTest, TheJsonFormNamesTheColourAsRedGreenBlue) {
  const xjsim::ui::ParsedScript parsed =
      xjsim::ui::ParseScriptJson(R"([{"color": "#ff8000"}, {"color": null}])");
  ASSERT_EQ(parsed.error, "");
  xjsim::ui::Start(parsed.script);
  COLORREF custom[16] = {};
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.lpCustColors = custom;
  request.rgbResult = kUntouched;
  EXPECT_TRUE(ChooseColorW(&request));
  EXPECT_EQ(request.rgbResult, 0x000080FFu) << "red in the low byte";
  EXPECT_FALSE(ChooseColorW(&request));
  EXPECT_EQ(
      EventsStartingWith("ChooseColorW"),
      (std::vector<std::string>{"ChooseColorW owner=none rgb=#EFBEAD flags=0x0 answer=#FF8000",
                                "ChooseColorW owner=none rgb=#FF8000 flags=0x0 answer=cancel"}));
}

}  // namespace
