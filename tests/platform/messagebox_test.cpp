// Message boxes without a screen: default buttons, scripted answers in the process and from the
// environment of another process, and the record that hosts show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

class MessageBoxTest : public ::testing::Test {
 protected:
  // Resets the scripted answers, the in-process record and the log file, so each test sees only
  // the boxes it shows itself; the log is compared whole further down, so an earlier test's lines
  // would break it.
  void SetUp() override {
    xjsim::ScriptMessageBoxAnswers({});
    xjsim::ClearRecordedMessageBoxes();
    std::filesystem::remove(xjsim::MessageBoxLogPath());
  }
};

TEST_F(MessageBoxTest, AnswersWithTheDefaultButton) {
  struct Case {
    UINT type;
    int expected;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_ICONWARNING, IDYES},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // no second button: the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(MessageBoxW(nullptr, u"Text", u"Caption", c.type), c.expected);
  }
  // Every box is recorded, even one that gets its default button with no script at all, so the
  // record holds one entry per case.
  EXPECT_EQ(xjsim::RecordedMessageBoxes().size(), std::size(cases));
}

TEST_F(MessageBoxTest, RecordsWhatTheUserWouldHaveSeen) {
  xjsim::ScriptMessageBoxAnswers({IDNO});
  // Any non-null value serves as the owner, because the record keeps only whether one was given,
  // as hasOwner.
  HWND owner = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1234));
  EXPECT_EQ(MessageBoxW(owner, u"Wirklich l\u00f6schen?\r\n\"Ja\" oder nein", u"Frage",
                        MB_YESNO | MB_ICONQUESTION),
            IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Fehlt", nullptr, MB_ICONINFORMATION), IDOK);

  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(boxes[0].hasOwner);
  EXPECT_EQ(boxes[0].text, u"Wirklich l\u00f6schen?\r\n\"Ja\" oder nein");
  EXPECT_EQ(boxes[0].caption, u"Frage");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[0].answer, IDNO);
  EXPECT_FALSE(boxes[1].hasOwner);
  EXPECT_EQ(boxes[1].caption, u"Error");  // the platform's caption when none is given

  // The log writes the type as eight hex digits (MB_YESNO 0x4 with MB_ICONQUESTION 0x20 gives
  // 0x24; MB_ICONINFORMATION alone gives 0x40) and the text as UTF-8, with ö as C3 B6. It escapes
  // CR, LF and quotes with backslashes, so each box stays on one line.
  EXPECT_EQ(xjtest::ReadHostFile(xjsim::MessageBoxLogPath()),
            "answer=IDNO type=0x00000024 caption=\"Frage\" "
            "text=\"Wirklich l\xc3\xb6schen?\\r\\n\\\"Ja\\\" oder nein\"\n"
            "answer=IDOK type=0x00000040 caption=\"Error\" text=\"Fehlt\"\n");
}

TEST_F(MessageBoxTest, UsesScriptedAnswersInOrderThenDefaults) {
  xjsim::ScriptMessageBoxAnswers({IDCANCEL, IDRETRY});
  // Scripted answers are used one per box, in order, whatever the box's type. The third box finds
  // the script used up and gets MB_OKCANCEL's default, IDOK.
  EXPECT_EQ(MessageBoxW(nullptr, u"1", u"", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBoxW(nullptr, u"2", u"", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(MessageBoxW(nullptr, u"3", u"", MB_OKCANCEL), IDOK);
  // The record tells the answered boxes from the one that got its default button.
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_TRUE(boxes[0].answered);
  EXPECT_TRUE(boxes[1].answered);
  EXPECT_FALSE(boxes[2].answered);
}

// Run again as a child process with XJ_MESSAGEBOX_ANSWERS set, the child checks its answers and
// its record and reports through its exit status.
TEST(MessageBoxEnvironmentTest, TakesAnswersFromTheEnvironment) {
  // Only the child takes this branch. It shows three MB_YESNOCANCEL boxes, which appear as type
  // 0x00000003 in the log, and exits with 0 only when all the answers and the log match.
  if (std::getenv("XJ_MESSAGEBOX_CHILD") != nullptr) {
    const int first = MessageBoxW(nullptr, u"a", u"b", MB_YESNOCANCEL);
    const int second = MessageBoxW(nullptr, u"c", u"d", MB_YESNOCANCEL);
    // The script 'IDNO, 2' gives one answer by name and one as a number (IDCANCEL is 2), so this
    // third box falls back to the default IDYES.
    const int third = MessageBoxW(nullptr, u"e", u"f", MB_YESNOCANCEL);
    const bool logged = xjtest::ReadHostFile(xjsim::MessageBoxLogPath()) ==
                        "answer=IDNO type=0x00000003 caption=\"b\" text=\"a\"\n"
                        "answer=IDCANCEL type=0x00000003 caption=\"d\" text=\"c\"\n"
                        "answer=IDYES type=0x00000003 caption=\"f\" text=\"e\"\n";
    std::exit(first == IDNO && second == IDCANCEL && third == IDYES && logged ? 0 : 1);
  }
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // The child is this same test binary, filtered to this one test. Its output is discarded, so
  // only its exit status reaches the parent, and std::system returns 0 only when the child exited
  // with 0.
  const std::string command =
      "XJ_MESSAGEBOX_CHILD=1 XJ_MESSAGEBOX_ANSWERS='IDNO, 2' '" + self +
      "' --gtest_filter=MessageBoxEnvironmentTest.TakesAnswersFromTheEnvironment >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
