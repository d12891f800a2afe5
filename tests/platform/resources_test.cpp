// String tables and the resource calls: the test module loaded as a data file (German texts with
// their English twins 10000 above), and resource-only modules written from small scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "../data/platform/test_module_ids.h"
#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr DWORD kUntouched = 0xdeadbeef;
constexpr WCHAR kFill = 0xbdbd;
constexpr int kBufferChars = 128;

// The test module, loaded as a data file for each test.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_TEST_MODULE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  void TearDown() override { EXPECT_TRUE(FreeLibrary(module_)); }

  HMODULE module_ = nullptr;
};

// A resource-only module in the simulated system, loaded; the script must compile.
HMODULE LoadScript(const char* fileName, std::string_view script) {
  const std::string hostPath = xjtest::MakeTempDir("resources") + "/" + fileName;
  const std::string error = xjsim::WriteResourceOnlyModule(hostPath, script);
  EXPECT_EQ(error, "");
  return LoadLibraryExW(xjtest::HostFileAsPlatformPath(hostPath).c_str(), nullptr, 0);
}

struct LoadStringCase {
  const char* name;
  UINT id;
  int bufferChars;
  int expectedResult;
  std::u16string_view
      expectedText;  // written before the null; nothing written when the result is 0
  DWORD expectedError;
};
void PrintTo(const LoadStringCase& c, std::ostream* out) { *out << c.name; }

class LoadStringTest : public ResourcesTest,
                       public ::testing::WithParamInterface<LoadStringCase> {};

TEST_P(LoadStringTest, CopiesCutsAndTerminates) {
  const LoadStringCase& c = GetParam();
  WCHAR buffer[kBufferChars];
  std::fill(std::begin(buffer), std::end(buffer), kFill);
  SetLastError(kUntouched);
  const int result = LoadStringW(module_, c.id, buffer, c.bufferChars);
  EXPECT_EQ(result, c.expectedResult);
  EXPECT_EQ(GetLastError(), c.expectedError);
  if (c.expectedError == ERROR_RESOURCE_NAME_NOT_FOUND) {
    EXPECT_EQ(buffer[0], kFill);
    return;
  }
  EXPECT_EQ(std::u16string_view(buffer, static_cast<size_t>(result)), c.expectedText);
  EXPECT_EQ(buffer[result], 0);
  EXPECT_EQ(buffer[result + 1], kFill);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, LoadStringTest,
    ::testing::Values(
        LoadStringCase{"Exact", IDS_TRAY_NAME, 15, 14, u"Etikettenrolle", kUntouched},
        LoadStringCase{"LargeBuffer", IDS_TRAY_NAME, kBufferChars - 1, 14, u"Etikettenrolle",
                       kUntouched},
        LoadStringCase{"OneShort", IDS_TRAY_NAME, 14, 13, u"Etikettenroll", kUntouched},
        LoadStringCase{"Truncated", IDS_TRAY_NAME, 5, 4, u"Etik", kUntouched},
        LoadStringCase{"RoomForNullOnly", IDS_TRAY_NAME, 1, 0, u"", kUntouched},
        LoadStringCase{"Umlauts", IDS_SIZE, 64, 16,
                       u"Gr\u00f6\u00dfe: \u00c4\u00d6\u00dc \u00e4\u00f6\u00fc \u00df",
                       kUntouched},
        LoadStringCase{"Escapes", IDS_ESCAPES, 64, 30, u"Sag \"Hallo\" \\ Ende\tTab\nZeile 2",
                       kUntouched},
        LoadStringCase{"OctalHexWide", IDS_OCTAL_HEX, 64, 3, u"AB\u20ac", kUntouched},
        LoadStringCase{"EnglishTwin", IDS_TRAY_NAME + IDS_ENGLISH_OFFSET, 64, 10, u"Label roll",
                       kUntouched},
        LoadStringCase{"MissingInExistingBlock", IDS_SIZE + 1, 64, 0, u"",
                       ERROR_RESOURCE_NAME_NOT_FOUND},
        LoadStringCase{"MissingBlock", 12345, 64, 0, u"", ERROR_RESOURCE_NAME_NOT_FOUND},
        LoadStringCase{"IdAbove16Bits", 0x10000 + IDS_TRAY_NAME, 64, 0, u"",
                       ERROR_RESOURCE_NAME_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, SizeZeroGivesAPointerIntoTheBlock) {
  LPCWSTR text = nullptr;
  SetLastError(kUntouched);
  const int length = LoadStringW(module_, IDS_ERROR_TEXT, reinterpret_cast<LPWSTR>(&text), 0);
  EXPECT_EQ(GetLastError(), kUntouched);
  const std::u16string_view expected =
      u"Achtung, es ist ein Fehler aufgetreten. M\u00f6glicherweise werden einzelne Optionen nicht komplett "
      u"angezeigt.";
  ASSERT_EQ(length, static_cast<int>(expected.size()));
  EXPECT_EQ(std::u16string_view(text, expected.size()), expected);
  // The text lies in the string block itself, just behind its length word.
  HRSRC block = FindResourceW(module_, MAKEINTRESOURCEW(IDS_ERROR_TEXT / 16 + 1), RT_STRING);
  const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module_, block)));
  const auto* at = reinterpret_cast<const BYTE*>(text);
  EXPECT_TRUE(at > start && at < start + SizeofResource(module_, block));
  WORD lengthWord = 0;
  std::memcpy(&lengthWord, at - 2, 2);
  EXPECT_EQ(lengthWord, expected.size());
}

TEST(StringBlockTest, HoldsSixteenLengthPrefixedStrings) {
  HMODULE module =
      LoadScript("block.dll", "STRINGTABLE\nBEGIN\n  17 \"ab\"\n  31 \"\xc3\xa4\"\nEND\n");
  ASSERT_NE(module, nullptr);
  // Block 2 holds the ids 16 to 31: empty slots are a zero length, no string has a null.
  HRSRC block = FindResourceW(module, MAKEINTRESOURCEW(2), RT_STRING);
  ASSERT_NE(block, nullptr);
  std::string expected(
      "\x00\x00"
      "\x02\x00"
      "a\x00"
      "b\x00",
      8);
  expected += std::string(13 * 2, '\0');
  expected += std::string(
      "\x01\x00"
      "\xe4\x00",
      4);
  ASSERT_EQ(SizeofResource(module, block), expected.size());
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, block)));
  EXPECT_EQ(xjtest::HexDump(std::string_view(bytes, expected.size())), xjtest::HexDump(expected));
  EXPECT_TRUE(FreeLibrary(module));
}

struct FindResourceCase {
  const char* name;
  LPCWSTR type;
  LPCWSTR resourceName;
  WORD language;
  DWORD expectedError;  // ERROR_SUCCESS: found
};
void PrintTo(const FindResourceCase& c, std::ostream* out) { *out << c.name; }

class FindResourceTest : public ResourcesTest,
                         public ::testing::WithParamInterface<FindResourceCase> {};

TEST_P(FindResourceTest, FindsByTypeNameAndLanguage) {
  const FindResourceCase& c = GetParam();
  SetLastError(kUntouched);
  HRSRC found = FindResourceExW(module_, c.type, c.resourceName, c.language);
  if (c.expectedError == ERROR_SUCCESS) {
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(GetLastError(), kUntouched);
  } else {
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(GetLastError(), c.expectedError);
  }
}

// Block of the German texts 11056-11071 is 692, of their English twins 1317.
INSTANTIATE_TEST_SUITE_P(
    Lookups, FindResourceTest,
    ::testing::Values(
        FindResourceCase{"AnyLanguage", RT_STRING, MAKEINTRESOURCEW(692), 0, ERROR_SUCCESS},
        FindResourceCase{"German", RT_STRING, MAKEINTRESOURCEW(692), 0x0407, ERROR_SUCCESS},
        FindResourceCase{"NumberAsText", RT_STRING, u"#692", 0x0407, ERROR_SUCCESS},
        FindResourceCase{"TypeAsText", u"#6", MAKEINTRESOURCEW(1317), 0x0409, ERROR_SUCCESS},
        FindResourceCase{"OtherLanguage", RT_STRING, MAKEINTRESOURCEW(692), 0x0409,
                         ERROR_RESOURCE_LANG_NOT_FOUND},
        FindResourceCase{"MissingName", RT_STRING, MAKEINTRESOURCEW(2), 0,
                         ERROR_RESOURCE_NAME_NOT_FOUND},
        FindResourceCase{"NameText", RT_STRING, u"STRINGS", 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        FindResourceCase{"MissingType", MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(1), 0,
                         ERROR_RESOURCE_TYPE_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceModuleTest, ModuleWithoutResourcesHasNoData) {
  // The test program itself has no resource section.
  SetLastError(kUntouched);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  WCHAR buffer[8];
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

TEST(ResourceModuleTest, RefusesAnotherModulesResource) {
  HMODULE first = LoadScript("first.dll", "STRINGTABLE { 1 \"one\" }");
  HMODULE second = LoadScript("second.dll", "STRINGTABLE { 1 \"two\" }");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  HRSRC ofFirst = FindResourceW(first, MAKEINTRESOURCEW(1), RT_STRING);
  ASSERT_NE(ofFirst, nullptr);
  SetLastError(kUntouched);
  EXPECT_EQ(SizeofResource(second, ofFirst), 0u);
  EXPECT_EQ(LoadResource(second, ofFirst), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(second));
}

}  // namespace
