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

// Sentinel put into the last-error slot before a call; finding it still there afterwards shows
// that the call set no error code.
constexpr DWORD kUntouched = 0xdeadbeef;
// Pattern that prefills every output buffer, so a test can tell the characters the call wrote from
// the ones it left alone.
constexpr WCHAR kFill = 0xbdbd;
// Size of the stack buffers; the count passed to the call can be smaller, and the test reads up to
// two places past the returned length.
constexpr int kBufferChars = 128;

// The test module, loaded as a data file for each test.
class ResourcesTest : public ::testing::Test {
 protected:
  // Loads the module with LOAD_LIBRARY_AS_DATAFILE, so its resources can be read without running
  // its code; a null handle fails SetUp and the test body is skipped.
  void SetUp() override {
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_TEST_MODULE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << GetLastError();
  }
  // Releases the handle from SetUp, one free for the one load; a failed free is a test failure.
  void TearDown() override { EXPECT_TRUE(FreeLibrary(module_)); }

  HMODULE module_ = nullptr;
};

// A resource-only module in the simulated system, loaded; the script must compile.
HMODULE LoadScript(const char* fileName, std::string_view script) {
  // Each module is written to a temp directory made for the test, under the given file name.
  const std::string hostPath = xjtest::MakeTempDir("resources") + "/" + fileName;
  // WriteResourceOnlyModule returns an empty string on success, otherwise the compile error text.
  // The load below is still tried, so callers must check the handle for null.
  const std::string error = xjsim::WriteResourceOnlyModule(hostPath, script);
  EXPECT_EQ(error, "");
  return LoadLibraryExW(xjtest::HostFileAsPlatformPath(hostPath).c_str(), nullptr, 0);
}

// One row of the LoadStringW table: the string id and the character count handed to the call, with
// the length, text and last error the call should produce.
struct LoadStringCase {
  const char* name;
  UINT id;
  int bufferChars;
  int expectedResult;
  // Only the first result characters are compared; the test checks separately for the null after
  // them.
  std::u16string_view
      expectedText;  // written before the null; nothing written when the result is 0
  // kUntouched here means the call must succeed without touching the last error.
  DWORD expectedError;
};
// Lets gtest print a failing case by its name rather than as raw struct bytes.
void PrintTo(const LoadStringCase& c, std::ostream* out) { *out << c.name; }

class LoadStringTest : public ResourcesTest,
                       public ::testing::WithParamInterface<LoadStringCase> {};

// Checks that the call writes exactly result characters, then one null, and nothing past that
// null.
TEST_P(LoadStringTest, CopiesCutsAndTerminates) {
  const LoadStringCase& c = GetParam();
  WCHAR buffer[kBufferChars];
  std::fill(std::begin(buffer), std::end(buffer), kFill);
  SetLastError(kUntouched);
  // bufferChars counts WCHARs including the null, so at most bufferChars - 1 characters of text
  // can come back.
  const int result = LoadStringW(module_, c.id, buffer, c.bufferChars);
  EXPECT_EQ(result, c.expectedResult);
  EXPECT_EQ(GetLastError(), c.expectedError);
  // A missing string writes nothing at all, not even a null, so the first fill character must
  // survive.
  if (c.expectedError == ERROR_RESOURCE_NAME_NOT_FOUND) {
    EXPECT_EQ(buffer[0], kFill);
    return;
  }
  EXPECT_EQ(std::u16string_view(buffer, static_cast<size_t>(result)), c.expectedText);
  EXPECT_EQ(buffer[result], 0);
  // The slot after the null still holds the fill pattern, which shows the call wrote no more than
  // result + 1 characters.
  EXPECT_EQ(buffer[result + 1], kFill);
}

// Cut-offs traced for the 14-character IDS_TRAY_NAME: a count of 15 fits it whole, 14 gives 13
// characters plus the null, 5 gives 4, and 1 leaves room for the null alone, so the result is 0
// with no error code set. The ids that miss are IDS_SIZE + 1 (an empty slot in a block that
// exists), 12345 (a block that does not exist) and 0x10000 + IDS_TRAY_NAME. That last one proves
// the id is not cut to 16 bits, since a cut id would find IDS_TRAY_NAME.
INSTANTIATE_TEST_SUITE_P(
    Strings, LoadStringTest,
    ::testing::Values(
        LoadStringCase{.name = "Exact",
                       .id = IDS_TRAY_NAME,
                       .bufferChars = 15,
                       .expectedResult = 14,
                       .expectedText = u"Etikettenrolle",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "LargeBuffer",
                       .id = IDS_TRAY_NAME,
                       .bufferChars = kBufferChars - 1,
                       .expectedResult = 14,
                       .expectedText = u"Etikettenrolle",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "OneShort",
                       .id = IDS_TRAY_NAME,
                       .bufferChars = 14,
                       .expectedResult = 13,
                       .expectedText = u"Etikettenroll",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "Truncated",
                       .id = IDS_TRAY_NAME,
                       .bufferChars = 5,
                       .expectedResult = 4,
                       .expectedText = u"Etik",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "RoomForNullOnly",
                       .id = IDS_TRAY_NAME,
                       .bufferChars = 1,
                       .expectedResult = 0,
                       .expectedText = u"",
                       .expectedError = kUntouched},
        LoadStringCase{
            .name = "Umlauts",
            .id = IDS_SIZE,
            .bufferChars = 64,
            .expectedResult = 16,
            .expectedText = u"Gr\u00f6\u00dfe: \u00c4\u00d6\u00dc \u00e4\u00f6\u00fc \u00df",
            .expectedError = kUntouched},
        LoadStringCase{.name = "Escapes",
                       .id = IDS_ESCAPES,
                       .bufferChars = 64,
                       .expectedResult = 30,
                       .expectedText = u"Sag \"Hallo\" \\ Ende\tTab\nZeile 2",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "OctalHexWide",
                       .id = IDS_OCTAL_HEX,
                       .bufferChars = 64,
                       .expectedResult = 3,
                       .expectedText = u"AB\u20ac",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "EnglishTwin",
                       .id = IDS_TRAY_NAME + IDS_ENGLISH_OFFSET,
                       .bufferChars = 64,
                       .expectedResult = 10,
                       .expectedText = u"Label roll",
                       .expectedError = kUntouched},
        LoadStringCase{.name = "MissingInExistingBlock",
                       .id = IDS_SIZE + 1,
                       .bufferChars = 64,
                       .expectedResult = 0,
                       .expectedText = u"",
                       .expectedError = ERROR_RESOURCE_NAME_NOT_FOUND},
        LoadStringCase{.name = "MissingBlock",
                       .id = 12345,
                       .bufferChars = 64,
                       .expectedResult = 0,
                       .expectedText = u"",
                       .expectedError = ERROR_RESOURCE_NAME_NOT_FOUND},
        LoadStringCase{.name = "IdAbove16Bits",
                       .id = 0x10000 + IDS_TRAY_NAME,
                       .bufferChars = 64,
                       .expectedResult = 0,
                       .expectedText = u"",
                       .expectedError = ERROR_RESOURCE_NAME_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

// With a count of 0, the buffer argument receives a pointer to the read-only text, and the return
// value is the text length.
TEST_F(ResourcesTest, SizeZeroGivesAPointerIntoTheBlock) {
  LPCWSTR text = nullptr;
  SetLastError(kUntouched);
  // The address of the pointer is passed, cast to LPWSTR, because the call writes the pointer
  // there and not into a text buffer.
  const int length = LoadStringW(module_, IDS_ERROR_TEXT, reinterpret_cast<LPWSTR>(&text), 0);
  EXPECT_EQ(GetLastError(), kUntouched);
  const std::u16string_view expected =
      u"Achtung, es ist ein Fehler aufgetreten. M\u00f6glicherweise werden einzelne Optionen nicht komplett "
      u"angezeigt.";
  ASSERT_EQ(length, static_cast<int>(expected.size()));
  // Only length characters are compared, since this form does not promise a null after the text.
  EXPECT_EQ(std::u16string_view(text, expected.size()), expected);
  // The text lies in the string block itself, just behind its length word.
  HRSRC block = FindResourceW(module_, MAKEINTRESOURCEW(IDS_ERROR_TEXT / 16 + 1), RT_STRING);
  // Block numbers are id / 16 + 1, so ids 0 to 15 lie in block 1.
  const auto* start = static_cast<const BYTE*>(LockResource(LoadResource(module_, block)));
  const auto* at = reinterpret_cast<const BYTE*>(text);
  // The returned pointer must lie strictly inside the block's bytes, which shows the call hands
  // out a pointer into the block rather than a copy.
  EXPECT_TRUE(at > start && at < start + SizeofResource(module_, block));
  WORD lengthWord = 0;
  // memcpy reads the length word just before the text without assuming it is aligned; the word
  // counts UTF-16 units, not bytes.
  std::memcpy(&lengthWord, at - 2, 2);
  EXPECT_EQ(lengthWord, expected.size());
}

TEST(StringBlockTest, HoldsSixteenLengthPrefixedStrings) {
  // Ids 17 and 31 both fall in block 2, since 17 / 16 + 1 = 2 and 31 / 16 + 1 = 2.
  HMODULE module =
      LoadScript("block.dll", "STRINGTABLE\nBEGIN\n  17 \"ab\"\n  31 \"\xc3\xa4\"\nEND\n");
  ASSERT_NE(module, nullptr);
  // Block 2 holds the ids 16 to 31: empty slots are a zero length, no string has a null.
  HRSRC block = FindResourceW(module, MAKEINTRESOURCEW(2), RT_STRING);
  ASSERT_NE(block, nullptr);
  // The explicit length of 8 keeps the embedded zero bytes, which a plain char-pointer constructor
  // would stop at. The bytes are slot 16 empty, then slot 17 as length 2 and "ab" in UTF-16LE.
  std::string expected(
      "\x00\x00"
      "\x02\x00"
      "a\x00"
      "b\x00",
      8);
  // Slots 18 to 30 are thirteen empty slots, one zero length word each.
  expected += std::string(13 * 2, '\0');
  // Slot 31 has length 1. The two UTF-8 bytes in the script become the single unit 0x00E4, giving
  // 2 + 6 + 26 + 4 = 38 bytes in all.
  expected += std::string(
      "\x01\x00"
      "\xe4\x00",
      4);
  ASSERT_EQ(SizeofResource(module, block), expected.size());
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(module, block)));
  // Comparing hex dumps gives a readable difference when the bytes do not match.
  EXPECT_EQ(xjtest::HexDump(std::string_view(bytes, expected.size())), xjtest::HexDump(expected));
  EXPECT_TRUE(FreeLibrary(module));
}

struct FindResourceCase {
  const char* name;
  LPCWSTR type;
  LPCWSTR resourceName;
  WORD language;
  // Any other value is the code that FindResourceExW must leave when it returns null.
  DWORD expectedError;  // ERROR_SUCCESS: found
};
void PrintTo(const FindResourceCase& c, std::ostream* out) { *out << c.name; }

class FindResourceTest : public ResourcesTest,
                         public ::testing::WithParamInterface<FindResourceCase> {};

// A found resource must also leave the last error untouched.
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
    ::testing::Values(FindResourceCase{.name = "AnyLanguage",
                                       .type = RT_STRING,
                                       .resourceName = MAKEINTRESOURCEW(692),
                                       .language = 0,
                                       .expectedError = ERROR_SUCCESS},
                      FindResourceCase{.name = "German",
                                       .type = RT_STRING,
                                       .resourceName = MAKEINTRESOURCEW(692),
                                       .language = 0x0407,
                                       .expectedError = ERROR_SUCCESS},
                      FindResourceCase{.name = "NumberAsText",
                                       .type = RT_STRING,
                                       .resourceName = u"#692",
                                       .language = 0x0407,
                                       .expectedError = ERROR_SUCCESS},
                      FindResourceCase{.name = "TypeAsText",
                                       .type = u"#6",
                                       .resourceName = MAKEINTRESOURCEW(1317),
                                       .language = 0x0409,
                                       .expectedError = ERROR_SUCCESS},
                      FindResourceCase{.name = "OtherLanguage",
                                       .type = RT_STRING,
                                       .resourceName = MAKEINTRESOURCEW(692),
                                       .language = 0x0409,
                                       .expectedError = ERROR_RESOURCE_LANG_NOT_FOUND},
                      FindResourceCase{.name = "MissingName",
                                       .type = RT_STRING,
                                       .resourceName = MAKEINTRESOURCEW(2),
                                       .language = 0,
                                       .expectedError = ERROR_RESOURCE_NAME_NOT_FOUND},
                      FindResourceCase{.name = "NameText",
                                       .type = RT_STRING,
                                       .resourceName = u"STRINGS",
                                       .language = 0,
                                       .expectedError = ERROR_RESOURCE_NAME_NOT_FOUND},
                      FindResourceCase{.name = "MissingType",
                                       .type = MAKEINTRESOURCEW(2),
                                       .resourceName = MAKEINTRESOURCEW(1),
                                       .language = 0,
                                       .expectedError = ERROR_RESOURCE_TYPE_NOT_FOUND}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResourceModuleTest, ModuleWithoutResourcesHasNoData) {
  // The test program itself has no resource section.
  SetLastError(kUntouched);
  // A null module means the running program, which has no resource section, so this gives a
  // data-not-found error rather than a type or name error.
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_STRING), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
  WCHAR buffer[8];
  // LoadStringW on the same module handle must also give 0 with the same error code.
  EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), 1, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_DATA_NOT_FOUND);
}

// Both scripts have the same layout and differ only in their text, yet the second module must
// reject a handle found in the first.
TEST(ResourceModuleTest, RefusesAnotherModulesResource) {
  HMODULE first = LoadScript("first.dll", "STRINGTABLE { 1 \"one\" }");
  HMODULE second = LoadScript("second.dll", "STRINGTABLE { 1 \"two\" }");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  HRSRC ofFirst = FindResourceW(first, MAKEINTRESOURCEW(1), RT_STRING);
  ASSERT_NE(ofFirst, nullptr);
  SetLastError(kUntouched);
  // A foreign handle gives size 0 and no data, with ERROR_INVALID_HANDLE as the last error.
  EXPECT_EQ(SizeofResource(second, ofFirst), 0u);
  EXPECT_EQ(LoadResource(second, ofFirst), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_TRUE(FreeLibrary(second));
}

}  // namespace
