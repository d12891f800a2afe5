// Opening a file through the shell: nothing runs, the event log records the verb, the file and
// the result, and the scripted user's Shell step decides the result (success without one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_ui.h"

namespace {

constexpr char16_t kCommandFile[] = u"C:\\Users\\anna\\Documents\\XJ Label 1.txt";
// This is the command file as the event log writes it: quoted, with each backslash doubled.
constexpr char kCommandFileQuoted[] = "\"C:\\\\Users\\\\anna\\\\Documents\\\\XJ Label 1.txt\"";

class ShellExecuteTest : public ::testing::Test {
 protected:
  // Each test starts from an empty script and an empty event log.
  void SetUp() override { xjsim::ui::Reset(); }
  void TearDown() override {
    // Every test must end with no script errors and no unconsumed steps; a test that leaves steps
    // on purpose resets first.
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    xjsim::ui::Reset();
  }

  // The record a caller fills to open the command file in a normal window.
  static SHELLEXECUTEINFOW OpenRequest() {
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.lpVerb = u"open";
    request.lpFile = kCommandFile;
    request.nShow = SW_SHOWNORMAL;
    // A non-null marker, so the test can see the call clear hProcess.
    request.hProcess = reinterpret_cast<HANDLE>(0x1);
    return request;
  }
};

struct ShellCase {
  const char* name;
  xjsim::ui::Script script;
  BOOL result;
  // The hInstApp the call must report: the scripted number, or 42 when there is no Shell step.
  UINT_PTR hInstApp;
  DWORD lastError;  // after a failure
};
// Lets gtest print a case by its name.
void PrintTo(const ShellCase& c, std::ostream* out) { *out << c.name; }

class ShellAnswerTest : public ShellExecuteTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellAnswerTest, AnswersAsScripted) {
  const ShellCase& c = GetParam();
  xjsim::ui::Start(c.script);
  SHELLEXECUTEINFOW request = OpenRequest();
  // Clears the last error, so a failing case can only pass if the call itself sets the expected
  // error.
  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(ShellExecuteExW(&request), c.result);
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(request.hInstApp), c.hInstApp);
  EXPECT_EQ(request.hProcess, nullptr) << "no process is started";
  if (!c.result) {
    EXPECT_EQ(GetLastError(), c.lastError);
  }
  // Exactly one event per call, carrying the same number that hInstApp reports.
  EXPECT_EQ(xjsim::ui::Events(),
            std::vector<std::string>{std::string("ShellExecuteExW verb=\"open\" file=") +
                                     kCommandFileQuoted + " result=" + std::to_string(c.hInstApp)});
}

// A Shell number above 32 is a success (33). Numbers of 32 and below fail: 2, 5 and 31 expect
// SE_ERR_FNF, SE_ERR_ACCESSDENIED and SE_ERR_NOASSOC with their matching last errors, while 32
// comes back unchanged as both hInstApp and last error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellAnswerTest,
    ::testing::Values(ShellCase{"SuccessWithoutAStep", xjsim::ui::Script(), TRUE, 42, 0},
                      ShellCase{"ScriptedSuccess", xjsim::ui::Script().Shell(33), TRUE, 33, 0},
                      ShellCase{"FileNotFound", xjsim::ui::Script().Shell(2), FALSE, SE_ERR_FNF,
                                ERROR_FILE_NOT_FOUND},
                      ShellCase{"AccessDenied", xjsim::ui::Script().Shell(5), FALSE,
                                SE_ERR_ACCESSDENIED, ERROR_ACCESS_DENIED},
                      ShellCase{"NoAssociation", xjsim::ui::Script().Shell(31), FALSE,
                                SE_ERR_NOASSOC, ERROR_NO_ASSOCIATION},
                      ShellCase{"HighestFailure", xjsim::ui::Script().Shell(32), FALSE, 32, 32}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellExecuteTest, EachStepAnswersOneCallAndTheDefaultFollows) {
  xjsim::ui::Start(xjsim::ui::Script().Shell(2));
  SHELLEXECUTEINFOW request = OpenRequest();
  // A null verb is logged as an empty one.
  request.lpVerb = nullptr;
  EXPECT_FALSE(ShellExecuteExW(&request));
  request.lpVerb = u"edit";
  // The first call used up the only Shell step, so this call gets the default result 42.
  EXPECT_TRUE(ShellExecuteExW(&request));
  EXPECT_EQ(
      xjsim::ui::Events(),
      (std::vector<std::string>{
          std::string("ShellExecuteExW verb=\"\" file=") + kCommandFileQuoted + " result=2",
          std::string("ShellExecuteExW verb=\"edit\" file=") + kCommandFileQuoted + " result=42"}));
}

TEST_F(ShellExecuteTest, AShellStepWaitsBehindOtherSteps) {
  // The Answer(IDOK) step stands in front of the Shell step, so the shell call cannot reach the
  // Shell step.
  xjsim::ui::Start(xjsim::ui::Script().Answer(IDOK).Shell(5));
  SHELLEXECUTEINFOW request = OpenRequest();
  EXPECT_TRUE(ShellExecuteExW(&request)) << "the message box's answer comes first";
  // Neither step was consumed, because the call fell back to the default success.
  EXPECT_EQ(xjsim::ui::PendingSteps(), 2u);
  // Drops the leftover steps so that TearDown's check for pending steps passes.
  xjsim::ui::Reset();
}

TEST_F(ShellExecuteTest, AnUnusableRecordIsRefusedUnrecorded) {
  SHELLEXECUTEINFOW request = OpenRequest();
  // A record 8 bytes shorter than the structure is refused, just as a null record is.
  request.cbSize = sizeof request - 8;
  EXPECT_FALSE(ShellExecuteExW(&request));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(ShellExecuteExW(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Refused calls leave no event in the log.
  EXPECT_EQ(xjsim::ui::Events(), std::vector<std::string>());
}

TEST_F(ShellExecuteTest, TheJsonFormGivesTheResult) {
  // The parsed {"shell": 5} step must answer like Script().Shell(5): a failure with
  // SE_ERR_ACCESSDENIED.
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ParseScriptJson(R"([{"shell": 5}])");
  ASSERT_EQ(parsed.error, "");
  xjsim::ui::Start(parsed.script);
  SHELLEXECUTEINFOW request = OpenRequest();
  EXPECT_FALSE(ShellExecuteExW(&request));
  EXPECT_EQ(reinterpret_cast<UINT_PTR>(request.hInstApp), SE_ERR_ACCESSDENIED);
}

}  // namespace
