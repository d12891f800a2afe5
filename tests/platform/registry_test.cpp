// Registry area: result codes, size probes, enumeration, names regardless of case, deleted keys,
// access rights of handles, the shell helpers and the per-user trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_security.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Put into output variables before a call, so a test can see whether the call wrote them.
constexpr DWORD kJunk = 0xdeadbeef;
// Fill of result buffers: a byte still 0xbd was not written.
constexpr BYTE kFill = 0xbd;

// The name of a user's tree below HKEY_USERS: the user's SID.
std::u16string ProfileKey(const std::string& user) {
  xjsim::UserToken token;
  // EXPECT rather than ASSERT, because ASSERT only works in functions that return void.
  EXPECT_EQ(xjsim::ReadUserToken(user, token), ERROR_SUCCESS);
  // The SID text becomes the UTF-16 key name used below HKEY_USERS.
  return xjsim::ToUtf16(token.userSid);
}

// Bytes of a wide text, with its null when withNull is set.
std::vector<BYTE> WideBytes(std::u16string_view text, bool withNull) {
  // Two bytes per char16_t. The vector starts zeroed, so with withNull its last two bytes are the
  // terminator and only the text is copied. abc gives 8 bytes with the null and 6 without.
  std::vector<BYTE> bytes((text.size() + (withNull ? 1 : 0)) * 2, 0);
  std::memcpy(bytes.data(), text.data(), text.size() * 2);
  return bytes;
}

// The buffer starts with `written` and the byte behind it is still 0xbd.
void ExpectWritten(const std::vector<BYTE>& buffer, const std::vector<BYTE>& written) {
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(buffer.begin(),
                                              buffer.begin() + static_cast<long>(written.size()))),
            xjtest::HexDump(written));
  // The buffer must be longer than written: every buffer here has 64 bytes and no case writes more
  // than 8. So an overrun of a single byte is caught.
  EXPECT_EQ(buffer[written.size()], kFill);
}

// A fresh key below HKEY_CURRENT_USER for one test, closed and removed afterwards.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinning anna makes HKEY_CURRENT_USER name anna's tree for the whole test, as
    // RegistryUserTest shows.
    xjsim::PinUser(u"anna");
    // RegCreateKeyExW also opens the key if it already exists.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\XJTest", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    RegCloseKey(key_);
    // SHDeleteKeyW removes the key together with every subkey a test made, which RegDeleteKeyW
    // refuses to do.
    SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\XJTest");
    // Unpinned so that later tests do not inherit anna.
    xjsim::PinUser(nullptr);
  }

  void Set(const char16_t* name, DWORD type, const std::vector<BYTE>& data) {
    // An ASSERT in a void helper ends only the helper, not the calling test, whose own checks then
    // fail.
    ASSERT_EQ(RegSetValueExW(key_, name, 0, type, data.data(), static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
  }

  HKEY key_ = nullptr;
};

// One size-probe case of RegQueryValueExW: the value, the buffer offered, and what comes back.
struct QueryCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> stored;
  // False passes a null data pointer, the pure size probe; size still holds bufferSize on entry.
  bool withBuffer;
  DWORD bufferSize;
  // The expected return code of RegQueryValueExW.
  LSTATUS result;
  std::vector<BYTE> written;  // the buffer's start afterwards; the byte behind it must be 0xbd
};

class RegQueryValueExTest : public RegistryTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(RegQueryValueExTest, ReportsSizeAndFillsBuffer) {
  const QueryCase& c = GetParam();
  Set(u"Value", c.type, c.stored);
  std::vector<BYTE> buffer(64, kFill);
  DWORD type = kJunk;
  DWORD size = c.bufferSize;
  SetLastError(kJunk);
  const LSTATUS result = RegQueryValueExW(key_, u"Value", nullptr, &type,
                                          c.withBuffer ? buffer.data() : nullptr, &size);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(size, c.stored.size());
  ExpectWritten(buffer, c.written);
}

const std::vector<BYTE> kBinary{1, 2, 3, 4, 5, 6, 7, 8};
const std::vector<BYTE> kTextWithNull = WideBytes(u"abc", true);
const std::vector<BYTE> kTextWithoutNull = WideBytes(u"abc", false);
// What a buffer of 4 looks like when the call wrote nothing into it.
const std::vector<BYTE> kUntouched4(4, kFill);

// A buffer too small, as in BinaryTooSmall and TextTooSmall, is left as it was. For
// BareTextOneMore the 6 stored bytes fit with one byte to spare, too few for a two-byte null, so
// none is added. BareTextLarge gets the 8 bytes of kTextWithNull while size still reports 6. An
// empty value succeeds with size 0.
INSTANTIATE_TEST_SUITE_P(
    Probes, RegQueryValueExTest,
    ::testing::Values(QueryCase{.name = "BinaryNoBuffer",
                                .type = REG_BINARY,
                                .stored = kBinary,
                                .withBuffer = false,
                                .bufferSize = 0,
                                .result = ERROR_SUCCESS,
                                .written = {}},
                      QueryCase{.name = "BinaryEmptyBuffer",
                                .type = REG_BINARY,
                                .stored = kBinary,
                                .withBuffer = true,
                                .bufferSize = 0,
                                .result = ERROR_MORE_DATA,
                                .written = {}},
                      QueryCase{.name = "BinaryTooSmall",
                                .type = REG_BINARY,
                                .stored = kBinary,
                                .withBuffer = true,
                                .bufferSize = 4,
                                .result = ERROR_MORE_DATA,
                                .written = kUntouched4},
                      QueryCase{.name = "BinaryExact",
                                .type = REG_BINARY,
                                .stored = kBinary,
                                .withBuffer = true,
                                .bufferSize = 8,
                                .result = ERROR_SUCCESS,
                                .written = kBinary},
                      QueryCase{.name = "BinaryLarge",
                                .type = REG_BINARY,
                                .stored = kBinary,
                                .withBuffer = true,
                                .bufferSize = 64,
                                .result = ERROR_SUCCESS,
                                .written = kBinary},
                      QueryCase{.name = "TextTooSmall",
                                .type = REG_SZ,
                                .stored = kTextWithNull,
                                .withBuffer = true,
                                .bufferSize = 4,
                                .result = ERROR_MORE_DATA,
                                .written = kUntouched4},
                      QueryCase{.name = "TextExact",
                                .type = REG_SZ,
                                .stored = kTextWithNull,
                                .withBuffer = true,
                                .bufferSize = 8,
                                .result = ERROR_SUCCESS,
                                .written = kTextWithNull},
                      QueryCase{.name = "TextLarge",
                                .type = REG_SZ,
                                .stored = kTextWithNull,
                                .withBuffer = true,
                                .bufferSize = 64,
                                .result = ERROR_SUCCESS,
                                .written = kTextWithNull},
                      // A string stored without its null: the size stays that of the stored bytes;
                      // a null is put behind them only when the buffer has room for it.
                      QueryCase{.name = "BareTextExact",
                                .type = REG_SZ,
                                .stored = kTextWithoutNull,
                                .withBuffer = true,
                                .bufferSize = 6,
                                .result = ERROR_SUCCESS,
                                .written = kTextWithoutNull},
                      QueryCase{.name = "BareTextOneMore",
                                .type = REG_SZ,
                                .stored = kTextWithoutNull,
                                .withBuffer = true,
                                .bufferSize = 7,
                                .result = ERROR_SUCCESS,
                                .written = kTextWithoutNull},
                      QueryCase{.name = "BareTextLarge",
                                .type = REG_SZ,
                                .stored = kTextWithoutNull,
                                .withBuffer = true,
                                .bufferSize = 64,
                                .result = ERROR_SUCCESS,
                                .written = kTextWithNull},
                      QueryCase{.name = "EmptyBinary",
                                .type = REG_BINARY,
                                .stored = {},
                                .withBuffer = true,
                                .bufferSize = 64,
                                .result = ERROR_SUCCESS,
                                .written = {}},
                      QueryCase{.name = "Dword",
                                .type = REG_DWORD,
                                .stored = {0x78, 0x56, 0x34, 0x12},
                                .withBuffer = true,
                                .bufferSize = 4,
                                .result = ERROR_SUCCESS,
                                .written = {0x78, 0x56, 0x34, 0x12}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, MissingKeysAndValuesAndBadArguments) {
  DWORD type = kJunk;
  DWORD size = kJunk;
  EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, &type, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // A missing value leaves type and size as they were.
  EXPECT_EQ(type, kJunk);
  EXPECT_EQ(size, kJunk);

  // Starts as junk so that the next check shows a failed open writes null.
  HKEY sub = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(kJunk));
  EXPECT_EQ(RegOpenKeyExW(key_, u"Missing\\Deeper", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(sub, nullptr);
  // A path starting with a backslash is refused as a bad path, not looked up.
  EXPECT_EQ(RegOpenKeyExW(key_, u"\\Leading", 0, KEY_READ, &sub), ERROR_BAD_PATHNAME);
  // A null result pointer is refused as a bad parameter.
  EXPECT_EQ(RegOpenKeyExW(key_, u"x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);

  BYTE data[4];
  // A data buffer without a size pointer is refused even though the value is missing, so this
  // argument check comes before the lookup.
  EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, nullptr, data, nullptr),
            ERROR_INVALID_PARAMETER);
  // Null data with a size of 4 counts as an unreadable buffer.
  EXPECT_EQ(RegSetValueExW(key_, u"v", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_EQ(RegDeleteValueW(key_, u"Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Missing"), ERROR_FILE_NOT_FOUND);

  // A number used as a handle that names no open key, so both calls report ERROR_INVALID_HANDLE.
  const HKEY junk = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
  EXPECT_EQ(RegQueryValueExW(junk, u"v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(junk), ERROR_INVALID_HANDLE);
  // Closing a predefined root key succeeds.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, NamesMatchRegardlessOfCaseAndKeepTheirSpelling) {
  HKEY created = nullptr;
  DWORD disposition = 0;
  // The second part begins with a non-ASCII capital, so the lookup below tests case folding beyond
  // ASCII.
  ASSERT_EQ(RegCreateKeyExW(key_, u"MixedCase\\Ümlaut", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &created, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  const DWORD value = 7;
  ASSERT_EQ(
      RegSetValueExW(created, u"ValueName", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
      ERROR_SUCCESS);
  RegCloseKey(created);

  HKEY opened = nullptr;
  // Every part of the path, the fixture's own key and the umlaut included, is spelled in another
  // case.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\xjtest\\MIXEDCASE\\üMLAUT", 0,
                          KEY_ALL_ACCESS, &opened),
            ERROR_SUCCESS);
  DWORD read = 0;
  DWORD size = sizeof read;
  EXPECT_EQ(RegQueryValueExW(opened, u"valuename", nullptr, nullptr, reinterpret_cast<BYTE*>(&read),
                             &size),
            ERROR_SUCCESS);
  EXPECT_EQ(read, 7u);
  // A value written again under another spelling is the same value and keeps its first name.
  ASSERT_EQ(
      RegSetValueExW(opened, u"VALUENAME", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
      ERROR_SUCCESS);
  WCHAR name[32];
  DWORD count = 32;
  EXPECT_EQ(RegEnumValueW(opened, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"ValueName");
  // count is in and out: the room in characters on entry, the characters written without the null
  // on return. So it is reset before each call.
  count = 32;
  EXPECT_EQ(RegEnumValueW(opened, 1, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);
  RegCloseKey(opened);

  // Creating under another spelling opens the existing key, and enumeration still shows the first
  // spelling.
  ASSERT_EQ(
      RegCreateKeyExW(key_, u"mixedcase", 0, nullptr, 0, KEY_READ, nullptr, &opened, &disposition),
      ERROR_SUCCESS);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(opened);
  count = 32;
  EXPECT_EQ(RegEnumKeyExW(key_, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"MixedCase");
}

TEST_F(RegistryTest, EnumeratesKeysByNameAndValuesByCreation) {
  // Created out of name order, so the enumeration below shows sorting by name rather than by
  // creation.
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma"}) {
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyExW(key_, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(sub);
  }
  Set(u"zulu", REG_BINARY, {1});
  Set(u"alpha", REG_BINARY, {1, 2});

  std::vector<std::u16string> keys;
  WCHAR name[16];
  for (DWORD i = 0;; ++i) {
    // Reset each pass, since the previous call left the name's length in it.
    DWORD count = 16;
    const LSTATUS result = RegEnumKeyExW(key_, i, name, &count, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(result, ERROR_SUCCESS);
    // On success count is the name's length without its null.
    EXPECT_EQ(count, std::u16string(name).size());
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"}));

  // A name buffer without room for the null: ERROR_MORE_DATA, the count stays as it was.
  DWORD count = 5;
  // Alpha needs 5 characters plus the null, 6 in all, so a room of 5 is one short.
  EXPECT_EQ(RegEnumKeyExW(key_, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_MORE_DATA);
  EXPECT_EQ(count, 5u);

  // A data buffer too small: the name comes back, the data size is reported.
  BYTE data[1] = {kFill};
  DWORD dataSize = 1;
  DWORD type = kJunk;
  count = 16;
  // Index 1 is alpha, the second value created: values come back in creation order. Its 2 bytes do
  // not fit the room of 1, so data keeps its fill.
  EXPECT_EQ(RegEnumValueW(key_, 1, name, &count, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(std::u16string(name), u"alpha");
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(dataSize, 2u);
  EXPECT_EQ(data[0], kFill);
  count = 16;
  EXPECT_EQ(RegEnumValueW(key_, 0, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"zulu");
  count = 16;
  EXPECT_EQ(RegEnumValueW(key_, 2, name, &count, nullptr, nullptr, nullptr, nullptr),
            ERROR_NO_MORE_ITEMS);

  // Lengths are in characters without the null: 5 for the longest subkeys, Alpha and gamma, and 5
  // for the value name alpha, since zulu has 4. The largest data is alpha's 2 bytes.
  DWORD subKeys = kJunk, longestKey = kJunk, values = kJunk, longestName = kJunk, largest = kJunk;
  EXPECT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &subKeys, &longestKey, nullptr,
                             &values, &longestName, &largest, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(longestKey, 5u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(longestName, 5u);
  EXPECT_EQ(largest, 2u);
}

TEST_F(RegistryTest, DeletesKeysWithoutSubkeysOnlyAndWholeTreesThroughTheShell) {
  HKEY deep = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(key_, u"Tree\\Leaf", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deep, nullptr),
      ERROR_SUCCESS);
  RegCloseKey(deep);
  // RegDeleteKeyW refuses a key that still has a subkey; once the leaf is removed, the parent can
  // go.
  EXPECT_EQ(RegDeleteKeyW(key_, u"Tree"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Tree\\Leaf"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(key_, u"Tree"), ERROR_SUCCESS);

  // SHSetValueW creates all three missing keys on the way to Deeper.
  ASSERT_EQ(SHSetValueW(key_, u"Tree\\Leaf\\Deeper", u"v", REG_BINARY, "\x01", 1), ERROR_SUCCESS);
  // SHDeleteKeyW removes the whole tree, which it finds regardless of case.
  EXPECT_EQ(SHDeleteKeyW(key_, u"TREE"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(key_, u"Tree", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  // A second delete finds nothing.
  EXPECT_EQ(SHDeleteKeyW(key_, u"Tree"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, HandleOfAKeyDeletedElsewhereFailsWithKeyDeleted) {
  HKEY first = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(key_, u"Doomed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &first, nullptr),
      ERROR_SUCCESS);
  // Deleted while first is still open on it.
  ASSERT_EQ(RegDeleteKeyW(key_, u"Doomed"), ERROR_SUCCESS);
  const DWORD value = 1;
  // The open handle outlives its key, and every call through it fails with ERROR_KEY_DELETED.
  EXPECT_EQ(RegSetValueExW(first, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_KEY_DELETED);
  // A new key of the same name is another key.
  HKEY second = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(key_, u"Doomed", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &second, nullptr),
      ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(first, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  // The handle of a deleted key still closes normally. The second close of second shows that a
  // closed handle is no longer valid.
  EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(second), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(second), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, HandleRightsLimitWhatItMayDo) {
  HKEY reading = nullptr;
  // A second handle on the fixture's key, with read rights only.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\XJTest", 0, KEY_READ, &reading),
            ERROR_SUCCESS);
  const DWORD value = 1;
  // KEY_READ includes neither KEY_SET_VALUE nor KEY_CREATE_SUB_KEY, so writing and creating are
  // both refused.
  EXPECT_EQ(RegSetValueExW(reading, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExW(reading, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(reading);

  HKEY writing = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\XJTest", 0, KEY_SET_VALUE, &writing),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(writing, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
  DWORD size = 0;
  // KEY_SET_VALUE alone lacks KEY_QUERY_VALUE, so even a size query is refused.
  EXPECT_EQ(RegQueryValueExW(writing, u"v", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(writing);
}

// SHGetValueW delivers strings with their null and expandable strings as REG_SZ.
struct ShellCase {
  const char* name;
  DWORD storedType;
  std::vector<BYTE> stored;
  DWORD bufferSize;
  LSTATUS result;
  // The type and size the shell reports, after a missing null is added and REG_EXPAND_SZ is
  // reported as REG_SZ.
  DWORD reportedType;
  DWORD reportedSize;
  std::vector<BYTE> written;
};

class SHGetValueTest : public RegistryTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(SHGetValueTest, ReportsTerminatedStrings) {
  const ShellCase& c = GetParam();
  // Stored through the fixture's handle and read back by path from HKEY_CURRENT_USER, which names
  // the same key.
  Set(u"Value", c.storedType, c.stored);
  std::vector<BYTE> buffer(64, kFill);
  DWORD type = kJunk;
  DWORD size = c.bufferSize;
  EXPECT_EQ(
      SHGetValueW(HKEY_CURRENT_USER, u"Software\\XJTest", u"Value", &type, buffer.data(), &size),
      c.result);
  EXPECT_EQ(type, c.reportedType);
  EXPECT_EQ(size, c.reportedSize);
  ExpectWritten(buffer, c.written);

  // A second read into a 4-byte buffer, with type left null, must report the same size as the full
  // read. Every case here reports 8, so it always expects ERROR_MORE_DATA.
  DWORD probe = 4;
  BYTE small[4];
  EXPECT_EQ(SHGetValueW(HKEY_CURRENT_USER, u"Software\\XJTest", u"Value", nullptr, small, &probe),
            c.reportedSize > 4 ? ERROR_MORE_DATA : ERROR_SUCCESS);
  EXPECT_EQ(probe, c.reportedSize);
}

// TextWithoutNull stores 6 bytes but gets 8 reported and delivered with the null. With a buffer of
// exactly 6 there is no room for that null, so the call fails and all 6 bytes keep their fill.
// Binary data is delivered as stored.
INSTANTIATE_TEST_SUITE_P(Strings, SHGetValueTest,
                         ::testing::Values(ShellCase{.name = "TextWithNull",
                                                     .storedType = REG_SZ,
                                                     .stored = kTextWithNull,
                                                     .bufferSize = 64,
                                                     .result = ERROR_SUCCESS,
                                                     .reportedType = REG_SZ,
                                                     .reportedSize = 8,
                                                     .written = kTextWithNull},
                                           ShellCase{.name = "TextWithoutNull",
                                                     .storedType = REG_SZ,
                                                     .stored = kTextWithoutNull,
                                                     .bufferSize = 64,
                                                     .result = ERROR_SUCCESS,
                                                     .reportedType = REG_SZ,
                                                     .reportedSize = 8,
                                                     .written = kTextWithNull},
                                           ShellCase{.name = "TextWithoutNullTooSmall",
                                                     .storedType = REG_SZ,
                                                     .stored = kTextWithoutNull,
                                                     .bufferSize = 6,
                                                     .result = ERROR_MORE_DATA,
                                                     .reportedType = REG_SZ,
                                                     .reportedSize = 8,
                                                     .written = std::vector<BYTE>(6, kFill)},
                                           ShellCase{.name = "Expandable",
                                                     .storedType = REG_EXPAND_SZ,
                                                     .stored = kTextWithNull,
                                                     .bufferSize = 64,
                                                     .result = ERROR_SUCCESS,
                                                     .reportedType = REG_SZ,
                                                     .reportedSize = 8,
                                                     .written = kTextWithNull},
                                           ShellCase{.name = "Binary",
                                                     .storedType = REG_BINARY,
                                                     .stored = kBinary,
                                                     .bufferSize = 64,
                                                     .result = ERROR_SUCCESS,
                                                     .reportedType = REG_BINARY,
                                                     .reportedSize = 8,
                                                     .written = kBinary}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, ShellHelpersCreateKeysAndReportMissingOnes) {
  // The text without its null: 6 bytes.
  const std::vector<BYTE> data = WideBytes(u"2.4", false);
  // SHSetValueW creates New and Key below the fixture's key on the way.
  ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, u"Software\\XJTest\\New\\Key", u"DriverVersion", REG_SZ,
                        data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
  // 15 characters are the 30 bytes offered in size, zero-filled so the text ends even if no null
  // were written.
  WCHAR text[15] = {};
  DWORD size = 30;
  // Read through key_ by a relative path, with path and value name in another case.
  EXPECT_EQ(SHGetValueW(key_, u"NEW\\KEY", u"driverversion", nullptr, text, &size), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"2.4");
  // 8: the 6 stored bytes plus the null the shell adds.
  EXPECT_EQ(size, 8u);
  DWORD type = kJunk;
  EXPECT_EQ(SHGetValueW(key_, u"Missing", u"x", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHGetValueW(key_, u"New\\Key", u"x", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // Neither a missing key nor a missing value writes type.
  EXPECT_EQ(type, kJunk);
}

TEST(RegistryUserTest, EachUserHasACurrentUserTreeOfTheirOwn) {
  const std::vector<BYTE> data{1, 2, 3};
  // No fixture here, so the test pins and unpins the user itself.
  xjsim::PinUser(u"anna");
  ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, u"Software\\Own", u"v", REG_BINARY, data.data(), 3),
            ERROR_SUCCESS);
  HKEY annas = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Own", 0, KEY_READ, &annas), ERROR_SUCCESS);

  // After switching to ben, HKEY_CURRENT_USER names ben's tree, where the value is missing. A
  // handle opened while anna was pinned still reads anna's key, and anna's value is also found by
  // path below HKEY_USERS under her SID.
  xjsim::PinUser(u"ben");
  DWORD size = 0;
  EXPECT_EQ(SHGetValueW(HKEY_CURRENT_USER, u"Software\\Own", u"v", nullptr, nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  // A handle opened by the first user still names that user's key.
  EXPECT_EQ(RegQueryValueExW(annas, u"v", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  RegCloseKey(annas);
  // Both trees lie below HKEY_USERS.
  EXPECT_EQ(SHGetValueW(HKEY_USERS, (ProfileKey("anna") + u"\\Software\\Own").c_str(), u"v",
                        nullptr, nullptr, &size),
            ERROR_SUCCESS);
  // Unpinned so that later tests do not inherit ben.
  xjsim::PinUser(nullptr);
}

// The names below HKEY_USERS, in enumeration order.
std::vector<std::u16string> LoadedProfiles() {
  std::vector<std::u16string> names;
  WCHAR name[256];
  DWORD length = 256;
  // length is in and out, so it is reset to 256 after every key. The loop stops at the first
  // result other than ERROR_SUCCESS, whether ERROR_NO_MORE_ITEMS or a failure.
  for (DWORD i = 0; RegEnumKeyExW(HKEY_USERS, i, name, &length, nullptr, nullptr, nullptr,
                                  nullptr) == ERROR_SUCCESS;
       ++i, length = 256) {
    names.push_back(name);
  }
  return names;
}

class UsersRootTest : public ::testing::Test {
 protected:
  void SetUp() override { xjtest::UseFreshSystem(); }
  // Unpins whatever user a test pinned.
  void TearDown() override { xjsim::PinUser(nullptr); }
};

// The system account's profile is there before any call of its own; a user's appears under the
// user's SID, never under the name.
TEST_F(UsersRootTest, HoldsTheSystemAccountAndEachUserBySid) {
  HKEY system = nullptr;
  // S-1-5-18 is the well-known SID of the local system account.
  ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, u"S-1-5-18", 0, KEY_READ, &system), ERROR_SUCCESS);
  RegCloseKey(system);

  xjsim::PinUser(u"anna");
  const DWORD one = 1;
  ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, u"Software\\Mine", u"v", REG_DWORD, &one, sizeof one),
            ERROR_SUCCESS);
  const std::u16string anna = ProfileKey("anna");
  // rfind with position 0 can only match at the start, so this checks a prefix. S-1-5-21- begins
  // the SIDs of ordinary accounts. The SID is printed if the check fails.
  EXPECT_EQ(anna.rfind(u"S-1-5-21-", 0), 0u) << xjtest::Narrow(anna);
  const std::vector<std::u16string> profiles = LoadedProfiles();
  EXPECT_NE(std::find(profiles.begin(), profiles.end(), anna), profiles.end());
  EXPECT_NE(std::find(profiles.begin(), profiles.end(), u"S-1-5-18"), profiles.end());
  for (const std::u16string& name : profiles) {
    EXPECT_EQ(name.rfind(u"S-1-5-", 0), 0u) << xjtest::Narrow(name);
  }
  HKEY byName = nullptr;
  // The user's name is not a key below HKEY_USERS.
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u"anna", 0, KEY_READ, &byName), ERROR_FILE_NOT_FOUND);
}

// A value written through one root is read through the other, both ways.
TEST_F(UsersRootTest, ProfileKeyIsTheUsersCurrentUserTree) {
  // SYSTEM is pinned like an ordinary user, and its profile key also comes from ProfileKey.
  struct Case {
    const char* user;
    const char16_t* pinned;
  } const cases[] = {{"ben", u"ben"}, {"SYSTEM", u"SYSTEM"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    xjsim::PinUser(c.pinned);
    // The same key as seen from HKEY_USERS.
    const std::u16string key = ProfileKey(c.user) + u"\\Software\\Maker\\Driver";
    const DWORD five = 5, seven = 7;
    ASSERT_EQ(SHSetValueW(HKEY_CURRENT_USER, u"Software\\Maker\\Driver", u"Copies", REG_DWORD,
                          &five, sizeof five),
              ERROR_SUCCESS);
    HKEY opened = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, key.c_str(), 0, KEY_ALL_ACCESS, &opened), ERROR_SUCCESS);
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExW(opened, u"Copies", nullptr, nullptr,
                               reinterpret_cast<LPBYTE>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 5u);
    // Written through HKEY_USERS and read back below through HKEY_CURRENT_USER, the other way
    // round.
    ASSERT_EQ(RegSetValueExW(opened, u"Darkness", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&seven), sizeof seven),
              ERROR_SUCCESS);
    RegCloseKey(opened);
    size = sizeof value;
    EXPECT_EQ(SHGetValueW(HKEY_CURRENT_USER, u"Software\\Maker\\Driver", u"Darkness", nullptr,
                          &value, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 7u);
  }
}

// Deleting a key through HKEY_USERS keeps the rule of every key: not while it has subkeys.
TEST_F(UsersRootTest, KeyWithSubkeysIsNotDeleted) {
  xjsim::PinUser(u"anna");
  HKEY leaf = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Maker\\Driver\\Old Printer", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &leaf, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(leaf);
  HKEY driver = nullptr;
  // driver is opened on Software\Maker through HKEY_USERS; Driver below it still holds the subkey
  // Old Printer.
  ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, (ProfileKey("anna") + u"\\Software\\Maker").c_str(), 0,
                          KEY_ALL_ACCESS, &driver),
            ERROR_SUCCESS);
  // Refused because Driver still has a subkey, just as through HKEY_CURRENT_USER.
  EXPECT_EQ(RegDeleteKeyW(driver, u"Driver"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(driver, u"Driver\\Old Printer"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(driver, u"Driver"), ERROR_SUCCESS);
  RegCloseKey(driver);
  // The roots' own keys stay.
  EXPECT_EQ(RegDeleteKeyW(HKEY_USERS, u"S-1-5-18"), ERROR_ACCESS_DENIED);
}

}  // namespace
