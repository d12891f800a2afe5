// PathAppendW: one backslash between the parts, "." and ".." names, replacing paths, and the
// MAX_PATH limit.
#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

struct AppendCase {
  const char* name;
  const char16_t* path;
  const char16_t* more;
  const char16_t* expected;
};

class PathAppendTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(PathAppendTest, JoinsAndTidies) {
  const AppendCase& c = GetParam();
  WCHAR buffer[MAX_PATH] = {};
  // The buffer is zeroed first, so copying at most MAX_PATH - 1 units always leaves a terminating
  // null; std::u16string::copy writes none itself.
  std::u16string(c.path).copy(buffer, MAX_PATH - 1);
  ASSERT_TRUE(PathAppendW(buffer, c.more));
  EXPECT_EQ(xjtest::Narrow(buffer), xjtest::Narrow(c.expected));
}

// Each instance is named from the case's name field, so names must stay unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathAppendTest,
    ::testing::Values(
        AppendCase{"SystemFolderAndFile", u"C:\\Windows\\system32", u"XJSetup.dll",
                   u"C:\\Windows\\system32\\XJSetup.dll"},
        AppendCase{"PathEndsInBackslash", u"C:\\Windows\\", u"INF", u"C:\\Windows\\INF"},
        AppendCase{"MoreStartsWithBackslash", u"C:\\Windows", u"\\INF\\oem1.inf",
                   u"C:\\Windows\\INF\\oem1.inf"},
        AppendCase{"BothBackslashes", u"C:\\Windows\\", u"\\INF", u"C:\\Windows\\INF"},
        AppendCase{"EmptyMore", u"C:\\Windows", u"", u"C:\\Windows"},
        AppendCase{"EmptyPath", u"", u"INF", u"INF"},
        AppendCase{"FinalBackslashStays", u"C:\\Windows", u"INF\\", u"C:\\Windows\\INF\\"},
        AppendCase{"DotDropped", u"C:\\Windows", u".\\INF", u"C:\\Windows\\INF"},
        AppendCase{"DotDotRemovesTheNameBefore", u"C:\\Windows\\system32", u"..\\INF",
                   u"C:\\Windows\\INF"},
        AppendCase{"DotDotInThePath", u"C:\\Windows\\system32\\..", u"INF", u"C:\\Windows\\INF"},
        AppendCase{"DotDotStopsAtTheRoot", u"C:\\", u"..\\..\\INF", u"C:\\INF"},
        AppendCase{"RootAlone", u"C:\\Windows", u"..", u"C:\\"},
        AppendCase{"RelativeStartDropped", u"..\\path1\\path2", u"path3", u"\\path1\\path2\\path3"},
        AppendCase{"DriveReplaces", u"C:\\Windows", u"D:\\Drivers\\x.inf", u"D:\\Drivers\\x.inf"},
        AppendCase{"UncReplaces", u"C:\\Windows", u"\\\\server\\share\\..\\x",
                   u"\\\\server\\share\\x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathAppendLimitTest, FailsWhenTheResultExceedsMaxPath) {
  // 250 characters and "\" and 8 make 259: the longest path that fits with its null.
  const std::u16string base = u"C:\\" + std::u16string(247, u'a');
  WCHAR buffer[MAX_PATH] = {};
  base.copy(buffer, MAX_PATH - 1);
  EXPECT_TRUE(PathAppendW(buffer, u"12345678"));
  // The result is 259 units: the separator is inserted once and nothing else is added or removed.
  EXPECT_EQ(std::u16string(buffer).size(), MAX_PATH - 1u);

  // copy writes no null, and the buffer still holds the 259-unit result, so the base is ended by
  // hand at index 250.
  base.copy(buffer, MAX_PATH - 1);
  buffer[base.size()] = u'\0';
  // Nine characters make 260, which needs 261 units with the null, one more than MAX_PATH, so the
  // append must fail.
  EXPECT_FALSE(PathAppendW(buffer, u"123456789"));
  EXPECT_EQ(std::u16string(buffer), base);  // untouched

  // Either argument being null makes the call return false.
  EXPECT_FALSE(PathAppendW(nullptr, u"x"));
  EXPECT_FALSE(PathAppendW(buffer, nullptr));
}

}  // namespace
