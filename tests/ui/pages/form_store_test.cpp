// The stored form values of the layout page: the bytes of the tray table, where the stored form
// name is read from, the writes of "FormName", "TrayFormTable" and "Variant" (none into the
// printer data of a printer on another server), a printer whose per-user key would not fit, and
// writes that fail.
#include "ui/pages/layout/form_store.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sim_spooler.h"
#include "printer_fixture.h"
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "ui/resource_ids.h"

namespace {

using namespace std::string_view_literals;

constexpr char kPrinter[] = "XJ Store";
constexpr char16_t kPrinterW[] = u"XJ Store";
constexpr char kUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Store";
constexpr char kRemote[] = "\\\\PRNSRV\\XJ Remote";
constexpr char16_t kRemoteW[] = u"\\\\PRNSRV\\XJ Remote";
constexpr char kRemoteUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\PRNSRV\\XJ Remote";

// The little-endian bytes of UTF-16 text, every null included.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

std::string Hex(std::u16string_view text) { return xjtest::HexDump(Utf16Bytes(text)); }

struct TrayTableCase {
  const char* name;
  const char16_t* tray;
  const char16_t* form;
  std::u16string_view expected;  // the value's characters, its nulls included
};

class TrayTableTest : public ::testing::TestWithParam<TrayTableCase> {};

// Tray, form, "0", each with its null, and the closing null: 2 x (L1 + L2 + 5) bytes.
TEST_P(TrayTableTest, HoldsTrayFormAndZero) {
  const TrayTableCase& c = GetParam();
  const std::vector<BYTE> bytes = TrayFormTableBytes(c.tray, c.form);
  EXPECT_EQ(xjtest::HexDump(bytes), Hex(c.expected));
  // In the German case, 14 tray characters plus 2 form characters plus 5 make 21 characters, which
  // is 42 bytes.
  EXPECT_EQ(bytes.size(),
            2 * (std::u16string_view(c.tray).size() + std::u16string_view(c.form).size() + 5));
}

// Each literal is split before the "0" because "\0" followed directly by "0" would be read as one
// octal escape. EmptyTexts then holds five nulls and a digit, 10 bytes.
INSTANTIATE_TEST_SUITE_P(Bytes, TrayTableTest,
                         ::testing::Values(TrayTableCase{"German", u"Etikettenrolle", u"A4",
                                                         u"Etikettenrolle\0A4\0"
                                                         u"0\0\0"sv},
                                           TrayTableCase{"English", u"Label roll",
                                                         u"Standardetikett 100 x 50",
                                                         u"Label roll\0Standardetikett 100 x 50\0"
                                                         u"0\0\0"sv},
                                           TrayTableCase{"EmptyTexts", u"", u"",
                                                         u"\0\0"
                                                         u"0\0\0"sv}),
                         [](const auto& info) { return std::string(info.param.name); });

// SetUp adds two printers of the same bare driver to the simulated spooler: one local, and one
// whose name carries a server part. The loaded resource module is handed to SaveTrayFormTable.
class FormStoreTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    module_ = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str());
    ASSERT_NE(module_, nullptr);
    ASSERT_EQ(xjtest::AddPrinterOfBareDriver(kPrinter, "XJ Bare"),
              static_cast<DWORD>(ERROR_SUCCESS));
    AddPrinterOf(kRemote, "XJ Bare");
  }

  void TearDown() override {
    // TearDown still runs when the assertion in SetUp stops with module_ null, so the handle is
    // checked before it is freed.
    if (module_ != nullptr) FreeLibrary(module_);
    PrinterTest::TearDown();
  }

  // SetUserText writes straight into a simulated per-user key. It seeds values that the code under
  // test should find, or should leave alone.
  static void SetUserText(const std::string& key, const std::string& name,
                          std::u16string_view text) {
    ASSERT_EQ(xjsim::WriteRegistryValue(key, {name, REG_SZ, xjsettest::TextBytes(text)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The stored value's type and bytes as "type: hex", or "missing".
  static std::string Stored(const std::string& printer, const std::string& name) {
    // Stored returns "missing" for any failed read, so an absent value and a read error look the
    // same. The type is printed as its number.
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(printer, name, value) != ERROR_SUCCESS) return "missing";
    return std::to_string(value.type) + ": " + xjtest::HexDump(value.data);
  }
  static std::string StoredForUser(const std::string& key, const std::string& name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadRegistryValue(key, name, value) != ERROR_SUCCESS) return "missing";
    return std::to_string(value.type) + ": " + xjtest::HexDump(value.data);
  }
  // Callers pass sv literals that end in a null, because the stored REG_SZ data holds its
  // terminator.
  static std::string Text(DWORD type, std::u16string_view text) {
    return std::to_string(type) + ": " + Hex(text);
  }

  HMODULE module_ = nullptr;
};

struct ReadCase {
  const char* name;
  // An empty text means the value is not written at all, so a stored empty name cannot be set up
  // with these cases.
  std::u16string userValue;     // empty: none
  std::u16string printerValue;  // empty: none
  std::u16string expected;
  // TRUE when some stored value was taken. FALSE when only the public DEVMODE answered, as the
  // PublicDevmode case shows.
  BOOL result;
};

class FormNameReadTest : public FormStoreTest, public ::testing::WithParamInterface<ReadCase> {};

// The per-user value first, then the printer data, then the public DEVMODE; a value too long for
// its read counts as missing.
TEST_P(FormNameReadTest, TakesTheFirstStoreThatHoldsTheName) {
  const ReadCase& c = GetParam();
  if (!c.userValue.empty()) SetUserText(kUserKey, "FormName", c.userValue);
  if (!c.printerValue.empty()) SetText(kPrinter, "FormName", c.printerValue);
  DEVMODEW publicDm{};
  // The public DEVMODE holds "Letter", so a fallback to it shows in the result.
  StringCchCopyW(publicDm.dmFormName, CCHFORMNAME, u"Letter");
  WCHAR formName[kStoredFormNameChars];
  // The buffer starts out filled with '#', so the expected text can only come from what the call
  // writes.
  std::fill(std::begin(formName), std::end(formName), u'#');
  EXPECT_EQ(GetRegistry_FormName(formName, Open(kPrinterW), &publicDm), c.result);
  EXPECT_EQ(std::u16string(formName), c.expected);
}

// 129 characters are still read and 130 are not, so with 130 the next store answers.
const std::u16string k129 = std::u16string(129, u'u');
const std::u16string k130 = std::u16string(130, u'u');

// PrinterDataTooLong falls through to the DEVMODE text but still returns TRUE, unlike
// PublicDevmode, where no store held a name.
INSTANTIATE_TEST_SUITE_P(Read, FormNameReadTest,
                         ::testing::Values(ReadCase{"UserValueFirst", u"A5", u"A4", u"A5", TRUE},
                                           ReadCase{"UserValueOf129", k129, u"A4", k129, TRUE},
                                           ReadCase{"UserValueTooLong", k130, u"A4", u"A4", TRUE},
                                           ReadCase{"PrinterData", u"", u"A4", u"A4", TRUE},
                                           ReadCase{"PrinterDataTooLong", u"", k130, u"Letter",
                                                    TRUE},
                                           ReadCase{"PublicDevmode", u"", u"", u"Letter", FALSE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormStoreTest, FormNameGoesToPrinterDataAndPerUserCopy) {
  // The handle has full access, so the printer-data write succeeds. Both copies hold "A4" with its
  // closing null as REG_SZ.
  SaveFormName(Open(kPrinterW, PRINTER_ALL_ACCESS), kPrinterW, u"A4");
  EXPECT_EQ(Stored(kPrinter, "FormName"), Text(REG_SZ, u"A4\0"sv));
  EXPECT_EQ(StoredForUser(kUserKey, "FormName"), Text(REG_SZ, u"A4\0"sv));
}

TEST_F(FormStoreTest, PrinterOnAnotherServerKeepsFormValuesPerUser) {
  // For the printer on another server, all three saves leave its printer data untouched. Only the
  // per-user key, which keeps the server as a key level, gets the form name.
  HANDLE remote = Open(kRemoteW);
  SaveFormName(remote, kRemoteW, u"A4");
  SaveTrayFormTable(remote, kRemoteW, u"A4", module_, IDS_OFFSET_ENGLISH);
  // With DEVOPTFLAG_VARIANT and alignment 1, a local printer gets Variant written, as the next
  // tests show. So its absence here comes from the printer being remote.
  SaveFormVariant(remote, kRemoteW, DEVOPTFLAG_VARIANT, 1);
  EXPECT_EQ(StoredForUser(kRemoteUserKey, "FormName"), Text(REG_SZ, u"A4\0"sv));
  for (const char* name : {"FormName", "TrayFormTable", "Variant"})
    EXPECT_EQ(Stored(kRemote, name), "missing") << name;
}

TEST_F(FormStoreTest, TrayTableNamesTheTrayInTheSheetsLanguage) {
  HANDLE printer = Open(kPrinterW, PRINTER_ALL_ACCESS);
  // IDS_OFFSET_ENGLISH picks the English tray text and offset 0 the German one. Each save replaces
  // the whole REG_MULTI_SZ table.
  SaveTrayFormTable(printer, kPrinterW, u"A4", module_, IDS_OFFSET_ENGLISH);
  EXPECT_EQ(Stored(kPrinter, "TrayFormTable"), Text(REG_MULTI_SZ,
                                                    u"Label roll\0A4\0"
                                                    u"0\0\0"sv));
  SaveTrayFormTable(printer, kPrinterW, u"A5", module_, 0);
  EXPECT_EQ(Stored(kPrinter, "TrayFormTable"), Text(REG_MULTI_SZ,
                                                    u"Etikettenrolle\0A5\0"
                                                    u"0\0\0"sv));
}

TEST_F(FormStoreTest, VariantZeroForModelInTwoVariantsAlignedOneOrTwo) {
  HANDLE printer = Open(kPrinterW, PRINTER_ALL_ACCESS);
  struct Case {
    DWORD deviceOptions;
    DWORD alignment;
    bool written;
  };
  // Variant is written only when DEVOPTFLAG_VARIANT is set and the alignment is 1 or 2. A cutter
  // flag beside it does not matter; the cutter flag alone, alignment 0 or alignment 3 leave the
  // value as it is.
  for (const Case c :
       {Case{DEVOPTFLAG_VARIANT, 1, true}, Case{DEVOPTFLAG_VARIANT, 2, true},
        Case{DEVOPTFLAG_VARIANT | DEVOPTFLAG_CUTTER, 2, true}, Case{DEVOPTFLAG_VARIANT, 0, false},
        Case{DEVOPTFLAG_VARIANT, 3, false}, Case{DEVOPTFLAG_CUTTER, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.deviceOptions) + "/" + std::to_string(c.alignment));
    // Variant is reset to 5 before each case, so an unwritten value reads 5 and a written one
    // reads 0.
    SetData(kPrinter, "Variant", REG_DWORD, xjsettest::DwordBytes(5));
    SaveFormVariant(printer, kPrinterW, c.deviceOptions, c.alignment);
    EXPECT_EQ(Stored(kPrinter, "Variant"),
              std::to_string(REG_DWORD) + ": " +
                  xjtest::HexDump(xjsettest::DwordBytes(c.written ? 0 : 5)));
  }
}

// A user without the right to change the printer: the refused write is traced and the per-user
// copy still gets the name.
TEST_F(FormStoreTest, RefusedPrinterDataWriteIsTracedAndTheSaveGoesOn) {
  // The pinned user opens the printer with use access only, so the printer-data write is refused
  // with error 5. The per-user write does not depend on it.
  xjsim::PinUser(u"ben");
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\store-dlg-dbg.txt"));
  SaveFormName(Open(kPrinterW, PRINTER_ACCESS_USE), kPrinterW, u"A4");
  CloseDebugFile();
  EXPECT_EQ(Stored(kPrinter, "FormName"), "missing");
  EXPECT_EQ(StoredForUser(kUserKey, "FormName"), Text(REG_SZ, u"A4\0"sv));
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\store-dlg-dbg.txt");
  // The search matches the trace line exactly as written, framed by carriage returns and with two
  // spaces after the colon.
  EXPECT_NE(trace.find("\rERROR UI(LayoutPage.cpp):  SetPrinterDataEx() FormName ERROR: 5 \r"),
            std::string::npos)
      << trace;
}

// A printer name too long for the per-user key's buffer: the per-user value is neither written
// nor read, least of all under a key cut short, which names another printer.
TEST_F(FormStoreTest, PerUserKeyThatDoesNotFitIsSkipped) {
  // The 240-character name does not fit in the per-user key buffer once the key prefix is added.
  const std::string longName(240, 'p');
  const std::u16string longNameW(240, u'p');
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver(longName, "XJ Bare"), static_cast<DWORD>(ERROR_SUCCESS));
  const std::string prefix = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\";
  // The key cut to the buffer: 259 characters without "HKCU\".
  const std::string cutKey = prefix + longName.substr(0, MAX_PATH - 1 - (prefix.size() - 5));
  // "A5" is seeded under the cut key. A read through that key would return it, and a write would
  // replace it.
  SetUserText(cutKey, "FormName", u"A5");

  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\long-dlg-dbg.txt"));
  HANDLE printer = Open(longNameW, PRINTER_ALL_ACCESS);
  SaveFormName(printer, longNameW.c_str(), u"A4");
  DEVMODEW publicDm{};
  WCHAR formName[kStoredFormNameChars] = {};
  // TRUE with "A4" shows that the per-user key was skipped and the name came from the printer data
  // written by SaveFormName.
  EXPECT_TRUE(GetRegistry_FormName(formName, printer, &publicDm));
  CloseDebugFile();
  EXPECT_EQ(std::u16string(formName), u"A4");  // from the printer data
  // The seeded "A5" is unchanged, and the full key that could not be formed holds no value.
  EXPECT_EQ(StoredForUser(cutKey, "FormName"), Text(REG_SZ, u"A5\0"sv));
  EXPECT_EQ(StoredForUser(prefix + longName, "FormName"), "missing");
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\long-dlg-dbg.txt");
  // The trace text is German and is matched as written, with the full 240-character name.
  EXPECT_NE(trace.find("\rERROR UI(LayoutPage.cpp):  GetFormUserKey() kein Benutzerschluessel "
                       "fuer " +
                       longName + " \r"),
            std::string::npos)
      << trace;
}

}  // namespace
