// Stored values: the key of the per-user copy, which store a value is read from and written to,
// deleting a printer's per-user settings, and reading a stored value into a record.
#include "settings/stored/registry_storage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/stored/user_copy_version.h"

namespace {

using xjsettest::DwordBytes;
using xjsettest::PrinterTest;

// Preset into size and count outputs, so finding it unchanged after a call proves the call never
// wrote that output.
constexpr DWORD kUntouched = 0xdeadbeef;
constexpr char kLocal[] = "XJ 4T";
constexpr char16_t kLocalW[] = u"XJ 4T";
// A server printer name is two backslashes, the server, one backslash and the printer; the tests
// expect its per-user copy to sit one subkey deeper, under the server.
constexpr char kRemote[] = "\\\\srv01\\XJ 4T";
constexpr char16_t kRemoteW[] = u"\\\\srv01\\XJ 4T";
// These are the HKCU paths where per-user copies are expected. GetUserCopyKey returns the same
// path without the HKCU prefix, as the key cases below show.
constexpr char kLocalUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ 4T";
constexpr char kRemoteUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\XJ 4T";

// ---------------------------------------------------------------------------
// The key of the per-user copy

struct KeyCase {
  const char* name;
  const char16_t* printer;
  const char16_t* key;  // null: no key
};

class UserCopyKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(UserCopyKeyTest, BuildsTheKeyOrRefusesTheName) {
  const KeyCase& c = GetParam();
  // The fill makes any character the call did not write stand out from a written null.
  WCHAR key[kUserCopyKeyChars];
  std::fill(std::begin(key), std::end(key), 0xbdbd);
  // The call must return TRUE exactly for the cases that list a key, and FALSE for every refused
  // name.
  EXPECT_EQ(GetUserCopyKey(c.printer, key, kUserCopyKeyChars), c.key != nullptr ? TRUE : FALSE);
  // For a refused name the buffer must start with a null, so a refusal clears the first character
  // rather than leaving the fill in place.
  EXPECT_EQ(std::u16string(key), std::u16string(c.key != nullptr ? c.key : u""));
}

// A local name maps to the driver key plus the printer name. A \\server\printer name maps to the
// server and the printer as two subkeys. Null, empty, an empty server or printer part, a server
// alone, a single leading backslash, and a backslash inside the printer part are all refused.
INSTANTIATE_TEST_SUITE_P(
    Names, UserCopyKeyTest,
    ::testing::Values(KeyCase{"LocalPrinter", u"XJ 4T",
                              u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ 4T"},
                      KeyCase{"PrinterOnAnotherServer", u"\\\\srv01\\XJ 4T",
                              u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\XJ 4T"},
                      KeyCase{"Null", nullptr, nullptr}, KeyCase{"Empty", u"", nullptr},
                      KeyCase{"EmptyServer", u"\\\\\\XJ 4T", nullptr},
                      KeyCase{"EmptyPrinter", u"\\\\srv01\\", nullptr},
                      KeyCase{"ServerAlone", u"\\\\srv01", nullptr},
                      KeyCase{"OneLeadingBackslash", u"\\srv01\\XJ 4T", nullptr},
                      KeyCase{"BackslashInPrinter", u"\\\\srv01\\XJ\\4T", nullptr},
                      KeyCase{"BackslashInLocalName", u"XJ\\4T", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The size counts characters including the null: the expected key has 46 characters, so a size of
// 47 succeeds and a size of 46 is refused.
TEST(UserCopyKeySizeTest, ExactBufferFitsAndOneLessFails) {
  constexpr std::u16string_view kKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\XJ 4T";
  WCHAR key[kUserCopyKeyChars];
  std::fill(std::begin(key), std::end(key), 0xbdbd);
  EXPECT_TRUE(GetUserCopyKey(kRemoteW, key, kKey.size() + 1));
  EXPECT_EQ(std::u16string_view(key), kKey);
  // Index 47 lies just past the size that was passed; its untouched fill shows the call stays
  // inside the size it is given.
  EXPECT_EQ(key[kKey.size() + 1], 0xbdbd);

  std::fill(std::begin(key), std::end(key), 0xbdbd);
  // With one character too few the whole key is refused rather than cut short.
  EXPECT_FALSE(GetUserCopyKey(kRemoteW, key, kKey.size()));
  // The refusal clears the first character, while the character at index 46, the last one the size
  // allowed, still holds the fill.
  EXPECT_EQ(key[0], 0);
  EXPECT_EQ(key[kKey.size()], 0xbdbd);
}

// A null name and a plain local name are not server names; the name that starts with two
// backslashes is.
TEST(UserCopyKeySizeTest, ServerNamesAreThoseWithABackslash) {
  EXPECT_FALSE(IsServerPrinterName(nullptr));
  EXPECT_FALSE(IsServerPrinterName(kLocalW));
  EXPECT_TRUE(IsServerPrinterName(kRemoteW));
}

// ---------------------------------------------------------------------------
// Reading and writing

class StorageTest : public PrinterTest {
 protected:
  // Each test gets a local printer installed from the GPD file, and a second printer on the same
  // driver that is reached by its server name.
  void SetUp() override {
    PrinterTest::SetUp();
    InstallPrinter(kLocal, "XJ 4T", {xjsettest::DataFile("gpd/XJ4T.GPD")});
    AddPrinterOf(kRemote, "XJ 4T");
  }

  // Writes straight into the simulated registry as REG_BINARY, without going through the code
  // under test. A failed ASSERT returns only from this helper, so the test keeps running and its
  // later expectations then fail.
  static void SetUserValue(const std::string& key, const std::string& name,
                           std::vector<BYTE> data) {
    ASSERT_EQ(xjsim::WriteRegistryValue(key, {name, REG_BINARY, std::move(data)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // GetRegistryBuffer_New as bytes, or "null".
  static std::string BufferOf(LPCWSTR printer, LPCWSTR name, HANDLE handle) {
    // If the call returns null, this preset lets the helper check that the size was never written.
    DWORD size = kUntouched;
    const xjsettest::HeapBlock<BYTE> buffer(GetRegistryBuffer_New(printer, name, handle, &size));
    if (buffer == nullptr) {
      EXPECT_EQ(size, kUntouched);
      return "null";
    }
    // The dump covers only as many bytes as the call reported in size.
    return xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(buffer.get()), size));
  }
};

// A four-byte value is returned as its number. A missing value, an eight-byte value and a null
// handle all give 0, so a result of 0 cannot tell a stored zero from a failure.
TEST_F(StorageTest, GetRegistryDataReadsFourByteValuesAndZeroForTheRest) {
  SetData(kLocal, "VectorFontMax", REG_DWORD, DwordBytes(20));
  SetData(kLocal, "TooLong", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8});
  const HANDLE printer = Open(kLocalW);
  EXPECT_EQ(GetRegistryData(printer, u"VectorFontMax"), 20u);
  EXPECT_EQ(GetRegistryData(printer, u"Missing"), 0u);
  EXPECT_EQ(GetRegistryData(printer, u"TooLong"), 0u);
  EXPECT_EQ(GetRegistryData(nullptr, u"VectorFontMax"), 0u);
}

// inUserCopy puts two bytes in the per-user copy, inPrinterData puts six bytes in the printer
// data, and withName decides whether the printer name or null is passed.
struct PrecedenceCase {
  const char* name;
  bool inUserCopy;
  bool inPrinterData;
  bool withName;
  const char* expected;  // bytes, or "null"
};

class PrecedenceTest : public StorageTest, public ::testing::WithParamInterface<PrecedenceCase> {};

// The per-user copy is only consulted when a name is passed. Without a name the printer data is
// returned even though the copy holds the value, and with only the copy present the result is
// null.
TEST_P(PrecedenceTest, PerUserCopyWinsWheneverItHoldsTheValue) {
  const PrecedenceCase& c = GetParam();
  if (c.inUserCopy) SetUserValue(kLocalUserKey, "PrinterOptions", {0xaa, 0xaa});
  if (c.inPrinterData)
    SetData(kLocal, "PrinterOptions", REG_BINARY, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66});
  // A newer driver's version in the per-user copy changes nothing: no version test is made.
  SetUserValue(kLocalUserKey, "DriverVersion", {'9', 0});
  // The handle is always opened on the local printer; only the name argument changes between
  // cases.
  EXPECT_EQ(BufferOf(c.withName ? kLocalW : nullptr, u"PrinterOptions", Open(kLocalW)), c.expected);
}

// For example, BothStores gives the copy's "aa aa", while BothStoresWithoutName gives the printer
// data's six bytes.
INSTANTIATE_TEST_SUITE_P(Stores, PrecedenceTest,
                         ::testing::Values(PrecedenceCase{.name = "BothStores",
                                                          .inUserCopy = true,
                                                          .inPrinterData = true,
                                                          .withName = true,
                                                          .expected = "aa aa"},
                                           PrecedenceCase{.name = "BothStoresWithoutName",
                                                          .inUserCopy = true,
                                                          .inPrinterData = true,
                                                          .withName = false,
                                                          .expected = "11 22 33 44 55 66"},
                                           PrecedenceCase{.name = "OnlyPrinterData",
                                                          .inUserCopy = false,
                                                          .inPrinterData = true,
                                                          .withName = true,
                                                          .expected = "11 22 33 44 55 66"},
                                           PrecedenceCase{.name = "OnlyUserCopy",
                                                          .inUserCopy = true,
                                                          .inPrinterData = false,
                                                          .withName = true,
                                                          .expected = "aa aa"},
                                           PrecedenceCase{.name = "OnlyUserCopyWithoutName",
                                                          .inUserCopy = true,
                                                          .inPrinterData = false,
                                                          .withName = false,
                                                          .expected = "null"},
                                           PrecedenceCase{.name = "Neither",
                                                          .inUserCopy = false,
                                                          .inPrinterData = false,
                                                          .withName = true,
                                                          .expected = "null"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EkOfficeFlagCase {
  const char* name;
  std::vector<BYTE> userCopy;  // empty: no per-user value
  bool inPrinterData;          // the printer data holds 7
  DWORD expected;
};

class EkOfficeFlagTest : public StorageTest,
                         public ::testing::WithParamInterface<EkOfficeFlagCase> {};

// GetEkOfficeFlag is given both a handle and a name, and should prefer the per-user value.
TEST_P(EkOfficeFlagTest, PerUserValueFirstUnlessItIsMissing) {
  const EkOfficeFlagCase& c = GetParam();
  // An empty vector means nothing is written at all, which is how the absent case differs from a
  // stored zero.
  if (!c.userCopy.empty()) SetUserValue(kLocalUserKey, "EkOfficeFlag", c.userCopy);
  if (c.inPrinterData) SetData(kLocal, "EkOfficeFlag", REG_DWORD, DwordBytes(7));
  EXPECT_EQ(GetEkOfficeFlag(Open(kLocalW), kLocalW), c.expected);
}

// PerUserZero gives 0 and not the printer data's 7, so a stored zero counts as found. Only
// PrinterData, where the copy holds nothing, falls back to 7, and Neither gives 0.
INSTANTIATE_TEST_SUITE_P(
    Stores, EkOfficeFlagTest,
    ::testing::Values(
        EkOfficeFlagCase{
            .name = "PerUser", .userCopy = DwordBytes(2), .inPrinterData = true, .expected = 2},
        EkOfficeFlagCase{
            .name = "PerUserZero", .userCopy = DwordBytes(0), .inPrinterData = true, .expected = 0},
        EkOfficeFlagCase{
            .name = "PrinterData", .userCopy = {}, .inPrinterData = true, .expected = 7},
        // A per-user value too large for a DWORD counts as read: the printer data is not asked.
        EkOfficeFlagCase{.name = "PerUserTooLarge",
                         .userCopy = {1, 0, 0, 0, 0, 0, 0, 0},
                         .inPrinterData = true,
                         .expected = 0},
        EkOfficeFlagCase{.name = "Neither", .userCopy = {}, .inPrinterData = false, .expected = 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoredVersionCase {
  const char* name;
  DWORD type;
  std::u16string text;  // stored without its null
  std::u16string expected;
};

class StoredVersionTest : public StorageTest,
                          public ::testing::WithParamInterface<StoredVersionCase> {};

// ReadUserCopyVersion reads DriverVersion from the printer's per-user copy into a buffer with room
// for kStoredVersionChars characters plus a null.
TEST_P(StoredVersionTest, ReadsThirtyCharactersAtMost) {
  const StoredVersionCase& c = GetParam();
  // The text's UTF-16 units are stored as raw bytes with no terminator, so the reader has to
  // supply the null itself.
  const auto* bytes = reinterpret_cast<const BYTE*>(c.text.data());
  ASSERT_EQ(
      xjsim::WriteRegistryValue(
          kLocalUserKey, {"DriverVersion", c.type,
                          std::vector<BYTE>(bytes, bytes + c.text.size() * sizeof(char16_t))}),
      static_cast<DWORD>(ERROR_SUCCESS));
  // The extra element holds the null behind a thirty-character version; the fill makes any
  // unwritten character visible.
  WCHAR version[kStoredVersionChars + 1];
  std::fill(std::begin(version), std::end(version), 0xbdbd);
  ReadUserCopyVersion(kLocalW, version);
  EXPECT_EQ(std::u16string(version), c.expected);
}

// ThirtyOneCharacters gives an empty string rather than the first thirty, so an over-long value is
// dropped whole. NotAText is refused by its REG_DWORD type even though its bytes could be read as
// text.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredVersionTest,
    ::testing::Values(StoredVersionCase{"Version", REG_SZ, u"2.6.0.3", u"2.6.0.3"},
                      StoredVersionCase{"ThirtyCharacters", REG_SZ, std::u16string(30, u'7'),
                                        std::u16string(30, u'7')},
                      StoredVersionCase{"ThirtyOneCharacters", REG_SZ, std::u16string(31, u'7'),
                                        u""},
                      StoredVersionCase{"NotAText", REG_DWORD, u"\x0002\x0000", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, StoredVersionOfAPrinterWithoutCopyIsEmpty) {
  // Only the first element is 'x' and the rest start as zero, so checking element 0 shows the call
  // wrote an empty string rather than leaving the buffer alone.
  WCHAR version[kStoredVersionChars + 1] = {u'x'};
  ReadUserCopyVersion(kLocalW, version);
  EXPECT_EQ(version[0], 0);
  // An empty printer name also yields an empty version instead of leaving the previous contents.
  ReadUserCopyVersion(u"", version);
  EXPECT_EQ(version[0], 0);
}

// Both copies hold EkOffice with different bytes, and each printer must get its own. The server
// printer must not fall back to the local key that shares its printer part.
TEST_F(StorageTest, GetRegistryBufferFindsTheServerPrintersCopyBelowItsServer) {
  SetUserValue(kRemoteUserKey, "EkOffice", {0x01, 0x02, 0x03});
  SetUserValue(kLocalUserKey, "EkOffice", {0x09});
  EXPECT_EQ(BufferOf(kRemoteW, u"EkOffice", Open(kRemoteW)), "01 02 03");
  EXPECT_EQ(BufferOf(kLocalW, u"EkOffice", Open(kLocalW)), "09");
}

// A zero-length value gives null rather than an empty buffer, and so does a null value name.
TEST_F(StorageTest, GetRegistryBufferGivesNullForEmptyValuesAndShortMemory) {
  SetData(kLocal, "Empty", REG_BINARY, {});
  SetData(kLocal, "ChooseColor", REG_BINARY, {1, 2, 3, 4});
  const HANDLE printer = Open(kLocalW);
  EXPECT_EQ(BufferOf(kLocalW, u"Empty", printer), "null");
  EXPECT_EQ(BufferOf(kLocalW, nullptr, printer), "null");
  // With the failure count set to 1 the read gives null with size untouched; setting it back to 0
  // restores the normal four-byte read.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(BufferOf(kLocalW, u"ChooseColor", printer), "null");
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(BufferOf(kLocalW, u"ChooseColor", printer), "01 02 03 04");
}

struct WriteCase {
  const char* name;
  // printer is the one whose handle is opened; nameArg is passed on its own, so the two can
  // differ.
  const char* printer;      // the printer written through
  const char16_t* nameArg;  // the name passed, or null
  BOOL bServer;
  // For null, neither per-user copy may hold the value.
  const char* userKey;  // where the per-user copy must hold the value, or null
  bool inPrinterData;
};

class SetBufferTest : public StorageTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(SetBufferTest, WritesTheStoresTheNameAndServerFlagChoose) {
  const WriteCase& c = GetParam();
  const BYTE data[] = {0x10, 0x20, 0x30};
  // The handle is opened with full access so that a refused printer-data write comes from the code
  // under test and not from the handle.
  EXPECT_TRUE(SetBufferToRegistry(c.nameArg, u"EkOffice",
                                  Open(xjsim::ToUtf16(c.printer), PRINTER_ALL_ACCESS), data,
                                  sizeof(data), c.bServer));
  // Both per-user keys are checked, so a write that lands in the wrong copy is caught as well as a
  // missing one.
  for (const char* key : {kLocalUserKey, kRemoteUserKey}) {
    SCOPED_TRACE(key);
    const bool expected = c.userKey != nullptr && std::string(c.userKey) == key;
    EXPECT_EQ(UserValue(key, "EkOffice"), expected ? "10 20 30" : "missing");
  }
  EXPECT_EQ(PrinterValue(c.printer, "EkOffice"), c.inPrinterData ? "10 20 30" : "missing");
}

// With a name, that name's copy is always written. A local name writes the printer data even when
// bServer is TRUE. Without a name no copy is written and bServer alone decides whether the printer
// data is written. A server name writes only its copy.
INSTANTIATE_TEST_SUITE_P(Stores, SetBufferTest,
                         ::testing::Values(WriteCase{.name = "LocalName",
                                                     .printer = kLocal,
                                                     .nameArg = kLocalW,
                                                     .bServer = FALSE,
                                                     .userKey = kLocalUserKey,
                                                     .inPrinterData = true},
                                           WriteCase{.name = "LocalNameServerFlagReplaced",
                                                     .printer = kLocal,
                                                     .nameArg = kLocalW,
                                                     .bServer = TRUE,
                                                     .userKey = kLocalUserKey,
                                                     .inPrinterData = true},
                                           WriteCase{.name = "NoName",
                                                     .printer = kLocal,
                                                     .nameArg = nullptr,
                                                     .bServer = FALSE,
                                                     .userKey = nullptr,
                                                     .inPrinterData = true},
                                           WriteCase{.name = "NoNameServerFlag",
                                                     .printer = kLocal,
                                                     .nameArg = nullptr,
                                                     .bServer = TRUE,
                                                     .userKey = nullptr,
                                                     .inPrinterData = false},
                                           WriteCase{.name = "ServerName",
                                                     .printer = kRemote,
                                                     .nameArg = kRemoteW,
                                                     .bServer = FALSE,
                                                     .userKey = kRemoteUserKey,
                                                     .inPrinterData = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the simulated user pinned and the handle opened without full access, the printer-data write
// is refused. The call returns FALSE, yet the per-user copy already holds 0x42, because that copy
// is written first and is not undone.
TEST_F(StorageTest, SetBufferReportsARefusedPrinterDataWriteAfterWritingTheUserCopy) {
  xjsim::PinUser(u"ben");
  const BYTE data[] = {0x42};
  EXPECT_FALSE(
      SetBufferToRegistry(kLocalW, u"ChooseColor", Open(kLocalW), data, sizeof(data), FALSE));
  EXPECT_EQ(UserValue(kLocalUserKey, "ChooseColor"), "42");
  EXPECT_EQ(PrinterValue(kLocal, "ChooseColor"), "missing");
}

// A server name with an empty printer part is refused before any write. Neither the printer data
// nor even the server's subkey exists afterwards, although the handle has full access.
TEST_F(StorageTest, SetBufferWithABrokenServerNameWritesNothing) {
  const BYTE data[] = {0x42};
  EXPECT_FALSE(SetBufferToRegistry(u"\\\\srv01\\", u"ChooseColor",
                                   Open(kLocalW, PRINTER_ALL_ACCESS), data, sizeof(data), FALSE));
  EXPECT_EQ(PrinterValue(kLocal, "ChooseColor"), "missing");
  std::vector<xjsim::RegistryValue> values;
  EXPECT_NE(xjsim::ReadRegistryKey("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01", values),
            static_cast<DWORD>(ERROR_SUCCESS));
}

// ---------------------------------------------------------------------------
// Deleting a printer's per-user settings

class DeleteUserSettingsTest : public StorageTest {
 protected:
  // Per-user copies are made for both printers and for a neighbour named Other at each level. The
  // local copy gets a subkey, and each of the two HKCU\Printers stores gets a devmode entry for
  // all three printer names.
  void SetUp() override {
    StorageTest::SetUp();
    for (const char* key :
         {kLocalUserKey, kRemoteUserKey, "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Other",
          "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\Other"}) {
      SetUserValue(key, "PrivateDevmode", {1, 2});
    }
    // Because of this subkey, the local copy can only count as gone if the deletion removes the
    // whole tree.
    SetUserValue(std::string(kLocalUserKey) + "\\Sub", "Nested", {3});
    for (const char* store : {"HKCU\\Printers\\DevModePerUser", "HKCU\\Printers\\DevModes2"}) {
      for (const char* printer : {kLocal, kRemote, "Other"}) SetUserValue(store, printer, {4, 5});
    }
  }

  // A key counts as existing when reading its values succeeds.
  static bool KeyExists(const std::string& key) {
    std::vector<xjsim::RegistryValue> values;
    return xjsim::ReadRegistryKey(key, values) == ERROR_SUCCESS;
  }
  // Only the value named after the printer in the given store is checked.
  static bool DevmodeExists(const char* store, const char* printer) {
    return UserValue(std::string("HKCU\\Printers\\") + store, printer) != "missing";
  }
};

// Only the printer's own entries go. The server printer's copy, the sibling Other key and the
// other printers' devmode entries all remain.
TEST_F(DeleteUserSettingsTest, LocalPrinterLosesItsCopyAndItsDevmodesOnly) {
  HCURegistryLoeschen(kLocalW);
  EXPECT_FALSE(KeyExists(kLocalUserKey));
  EXPECT_TRUE(KeyExists(kRemoteUserKey));
  EXPECT_TRUE(KeyExists("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Other"));
  for (const char* store : {"DevModePerUser", "DevModes2"}) {
    SCOPED_TRACE(store);
    EXPECT_FALSE(DevmodeExists(store, kLocal));
    EXPECT_TRUE(DevmodeExists(store, kRemote));
    EXPECT_TRUE(DevmodeExists(store, "Other"));
  }
}

// The server's subkey still holds Other, so deleting the printer's copy must leave the rest of
// that server key in place.
TEST_F(DeleteUserSettingsTest, ServerPrinterLosesItsCopyBelowItsServer) {
  HCURegistryLoeschen(kRemoteW);
  EXPECT_FALSE(KeyExists(kRemoteUserKey));
  EXPECT_TRUE(KeyExists("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\Other"));
  EXPECT_TRUE(KeyExists(kLocalUserKey));
  for (const char* store : {"DevModePerUser", "DevModes2"}) {
    SCOPED_TRACE(store);
    EXPECT_FALSE(DevmodeExists(store, kRemote));
    EXPECT_TRUE(DevmodeExists(store, kLocal));
  }
}

class DeleteNothingTest : public DeleteUserSettingsTest,
                          public ::testing::WithParamInterface<const char16_t*> {};

// Names that GetUserCopyKey refuses make deletion a no-op, including the devmode entries; every
// value keeps the bytes it got in setup.
TEST_P(DeleteNothingTest, NameWithAnEmptyPartDeletesNothing) {
  HCURegistryLoeschen(GetParam());
  for (const char* key :
       {kLocalUserKey, kRemoteUserKey, "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Other",
        "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\Other"}) {
    EXPECT_EQ(UserValue(key, "PrivateDevmode"), "01 02") << key;
  }
  for (const char* store : {"DevModePerUser", "DevModes2"}) {
    for (const char* printer : {kLocal, kRemote, "Other"})
      EXPECT_TRUE(DevmodeExists(store, printer)) << printer;
  }
}

INSTANTIATE_TEST_SUITE_P(Names, DeleteNothingTest,
                         ::testing::Values(nullptr, u"", u"\\\\srv01\\", u"\\\\\\XJ 4T",
                                           u"\\\\srv01"));

// ---------------------------------------------------------------------------
// Records from stored values

struct GuardedRecord {
  BYTE record[32];
  // The guard follows the record directly, so any byte written past the 32-byte record changes it.
  BYTE guard[4];
};

TEST(CopyStoredRecordTest, ZeroFillsBehindAShortValueAndCutsALongOne) {
  GuardedRecord target;
  std::memset(&target, 0xbd, sizeof(target));
  const BYTE shortValue[] = {1, 2, 3};
  // Three bytes are copied, the other 29 bytes of the record become zero, and the guard keeps
  // 0xbd.
  CopyStoredRecord(shortValue, sizeof(shortValue), target.record, sizeof(target.record));
  EXPECT_EQ(
      xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(&target), sizeof(target))),
      "01 02 03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "bd bd bd bd");

  std::vector<BYTE> longValue(40);
  // The value bytes run from 0x40 to 0x67. Only the first 32 fit, so the last record byte is 0x40
  // + 31 = 0x5f, and 0x60 must not reach the guard.
  for (size_t i = 0; i < longValue.size(); ++i) longValue[i] = static_cast<BYTE>(0x40 + i);
  CopyStoredRecord(longValue.data(), static_cast<DWORD>(longValue.size()), target.record,
                   sizeof(target.record));
  EXPECT_EQ(target.record[31], 0x5f);
  EXPECT_EQ(target.guard[0], 0xbd);
}

TEST_F(StorageTest, ReadStoredRecordFillsAFullRecordFromAShortValue) {
  std::vector<BYTE> shortDevmode(100, 0x11);
  SetData(kLocal, "PrivateDevmode", REG_BINARY, shortDevmode);
  XJ_DEVMODE record;
  std::memset(&record, 0xbd, sizeof(record));
  DWORD read = kUntouched;
  // No size is passed in this form; the call is given the XJ_DEVMODE record itself, and the null
  // name makes it read the printer data.
  ASSERT_TRUE(ReadStoredRecord(nullptr, kPrivateDevmode.name, Open(kLocalW), record, &read));
  EXPECT_EQ(read, 100u);
  // This field lies inside the first 100 bytes, so it holds four copied 0x11 bytes.
  EXPECT_EQ(record.dmOEMExtra.dwSize, 0x11111111u);
  EXPECT_EQ(record.dwContrast, 0u);  // offset 100, the first byte behind the value
  // A byte much further into the tail is zero too, so the zero fill runs past offset 100 and does
  // not stop there.
  EXPECT_EQ(record.reserved2204[11], 0);
}

// When nothing is stored the call returns FALSE and leaves both the count and the record
// untouched. Unlike the short-value case, nothing is zero-filled.
TEST_F(StorageTest, ReadStoredRecordLeavesTheRecordWhenNothingIsStored) {
  BYTE record[20];
  std::memset(record, 0xbd, sizeof(record));
  DWORD read = kUntouched;
  EXPECT_FALSE(
      ReadStoredRecord(kLocalW, kDevmodeFtkn.name, Open(kLocalW), record, sizeof(record), &read));
  EXPECT_EQ(read, kUntouched);
  EXPECT_EQ(record[0], 0xbd);
  EXPECT_EQ(record[19], 0xbd);
}

// ---------------------------------------------------------------------------
// The catalogue

TEST(StoredValuesTest, NamesAreUniqueAndRecordSizesMatch) {
  // The names collected so far, upper-cased, used to find duplicates.
  std::set<std::u16string> names;
  for (const StoredValue* value : kStoredValues) {
    std::u16string name(value->name);
    // ASCII lowercase letters are upper-cased, so two names that differ only in case count as
    // duplicates.
    for (char16_t& c : name) c = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    EXPECT_TRUE(names.insert(name).second) << xjsim::ToUtf8(value->name);
  }
  // The catalogue's record sizes must equal the sizes of the structures the records are read into.
  EXPECT_EQ(kPrivateDevmode.size, sizeof(XJ_DEVMODE));
  EXPECT_EQ(kFixedPrinterData.size, sizeof(FIXED_PRINTER_DATA));
}

}  // namespace
