// Spooler area: access rights per user and printer, printer data seen three ways, the records of
// GetPrinterW, GetXJInstallW, EnumFormsW and GetJobW with their size probes, the enumerations of
// printers and drivers, the DEVMODEs of levels 8 and 9, and RAW jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Tests the simulated print spooler through its Win32-style calls. A fixture builds a fresh system
// per test in its own folder, registers a driver, a printer and two forms, and pins the current
// user. Each test then drives OpenPrinterW, the printer-data calls, GetPrinterW and SetPrinterW,
// the enumerations, the port monitors and the document calls against that system. The size probes
// share two helpers, ProbeAndFill and ProbeAndEnumerate. They check the small-buffer answer, check
// that the reported size is exact and nothing is written past it, and return a buffer whose
// embedded pointers Inside can test. Parameterized suites take case tables whose fields name the
// expected result or error.
constexpr DWORD kJunk = 0xdeadbeef;
// kJunk preloads out-values and the last error, so a call that leaves one unset is caught. kFill
// pre-fills buffers, so any byte a call writes, or writes beyond what it was given, shows up in a
// comparison.
constexpr BYTE kFill = 0xbd;
// The printer SpoolerTest installs and most tests open. Names are matched ignoring case, but the
// records report this spelling.
constexpr char16_t kPrinter[] = u"XJ Label";
// The registry key that holds the plain printer data of kPrinter. GetPrinterDataW reaches it
// without a key name, and GetPrinterDataExW reaches it with the key name DodadovIvizuvData.
constexpr char16_t kPrinterDataPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\XJ Label\\DodadovIvizuvData";

// A printer of the driver "XJ Driver" on LPT1:.
xjsim::Printer PrinterOf(const char* name, const char* share) {
  // An empty share means the printer is not shared. Only a printer made with a share name carries
  // PRINTER_ATTRIBUTE_SHARED and comes back for PRINTER_ENUM_SHARED.
  xjsim::Printer printer;
  printer.name = name;
  printer.driver = "XJ Driver";
  printer.port = "LPT1:";
  printer.share = share;
  return printer;
}

// A fresh simulated system per test, in a folder named for the test.
class FreshSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test gets its own subfolder of the folder set before it, named by the test, so
    // CreateSystem starts from nothing and tests share no files. The previous folder is kept so
    // TearDown can restore it.
    original_ = xjsim::SystemDir();
    xjsim::SetSystemDir(original_ + "/" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An ASSERT here returns only from SetUp, so the derived fixtures check HasFatalFailure before
    // going on.
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  }
  // gtest calls TearDown after a failed SetUp too, so the previous system folder is put back in
  // either case.
  void TearDown() override { xjsim::SetSystemDir(original_); }

  std::string original_;
};

// A fresh system with the driver "XJ Driver", the printer "XJ Label" on LPT1: and two forms; the
// current user is the administrator anna.
class SpoolerTest : public FreshSystemTest {
 protected:
  void SetUp() override {
    FreshSystemTest::SetUp();
    // An ASSERT that failed in the base SetUp returned only from that function. Stopping here
    // keeps the driver and printer from being registered into a system that was never created.
    if (HasFatalFailure()) return;
    // These file names come back as full paths under the x64 version-3 driver folder, through
    // GetXJInstallW and EnumDodadovIvizuvsW.
    xjsim::Driver driver;
    driver.name = "XJ Driver";
    driver.dataFile = "XJ4000.GPD";
    driver.configFile = "XJDRVUI-260.DLL";
    driver.driverFile = "XJDRVUNI-260.DLL";
    driver.helpFile = "XJDRV-260.CHM";
    driver.dependentFiles = {"XJDRVICO.DLL", "XJ4000.xml"};
    driver.version = "2.4.1.0";
    driver.date = "3/17/2025";
    driver.manufacturer = "XJ";
    driver.provider = "XJ Provider";
    ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
    // The only printer of the base system: on LPT1:, not shared, so its attributes are
    // PRINTER_ATTRIBUTE_LOCAL alone.
    ASSERT_EQ(xjsim::AddPrinter(PrinterOf("XJ Label", "")), ERROR_SUCCESS);
    // Forms are enumerated in the order they are added here. Sizes are in thousandths of a
    // millimetre, so 100000 by 60000 is a 100 by 60 mm label. AddForm marks them FORM_USER.
    ASSERT_EQ(xjsim::AddForm({"Label 100 x 60", 100000, 60000}), ERROR_SUCCESS);
    ASSERT_EQ(xjsim::AddForm({"Label 50 x 30", 50000, 30000}), ERROR_SUCCESS);
    // anna is the administrator. Tests that need a plain user pin ben, and the access cases also
    // use carl, whom they expect to be denied administer access.
    xjsim::PinUser(u"anna");
  }

  void TearDown() override {
    // Unpins the user before the system folder is restored, so no user of this test stays pinned
    // for the next.
    xjsim::PinUser(nullptr);
    FreshSystemTest::TearDown();
  }

  // Opens a printer as the current user with the given rights; null when that fails.
  static HANDLE Open(const char16_t* name, ACCESS_MASK access) {
    // OpenPrinterW takes a writable name, so the literal is copied into a string that lives
    // through the call.
    std::u16string copy(name);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    // On failure, callers read GetLastError, which the failed open set.
    return OpenPrinterW(copy.data(), &printer, &defaults) ? printer : nullptr;
  }
};

// Asks a Get call for its size with a small buffer, then fills an exact buffer and checks that
// the call wrote nothing behind the size it reported. Returns the filled buffer.
template <typename Call>
std::vector<BYTE> ProbeAndFill(Call call) {
  // First probe: a four-byte buffer of kFill must come back untouched. The call must fail with
  // ERROR_INSUFFICIENT_BUFFER and report a need above four bytes, which every record probed here
  // has.
  std::vector<BYTE> small(4, kFill);
  DWORD needed = kJunk;
  SetLastError(kJunk);
  EXPECT_FALSE(call(small.data(), 4, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small, std::vector<BYTE>(4, kFill));
  EXPECT_GT(needed, 4u);
  // Without a usable size there is nothing to fill. The empty result makes the callers' size
  // asserts fail instead of reading a record that was never written.
  if (needed == kJunk || needed <= 4) return {};

  std::vector<BYTE> tooSmall(needed, kFill);
  DWORD again = kJunk;
  // One byte short of the reported size must still fail and report the same size, so the reported
  // size is the least that works, not just an upper bound.
  EXPECT_FALSE(call(tooSmall.data(), needed - 1, &again));
  EXPECT_EQ(again, needed);

  // The sixteen spare kFill bytes past the reported size catch a call that writes beyond the size
  // it was handed. The first of them is checked.
  std::vector<BYTE> buffer(needed + 16, kFill);
  DWORD filled = kJunk;
  EXPECT_TRUE(call(buffer.data(), needed, &filled));
  EXPECT_EQ(filled, needed);
  EXPECT_EQ(buffer[needed], kFill);
  buffer.resize(needed);  // keeps the data where the record's pointers point
  // Returning moves the vector or elides the copy, so the storage, and with it the record's
  // internal pointers, stays where it was for the caller.
  return buffer;
}

// True when a pointer of a returned record points into the buffer the record came in.
bool Inside(const void* pointer, const std::vector<BYTE>& buffer) {
  // A half-open range: a pointer at data() + size() is outside. Used to require that a record's
  // strings sit behind its fixed part in the same buffer.
  const auto* p = static_cast<const BYTE*>(pointer);
  return p >= buffer.data() && p < buffer.data() + buffer.size();
}

// ----------------------------------------------------------------------------------------------
// Access rights

struct AccessCase {
  // Also the suffix of the test name, through the name generator of the instantiation.
  const char* name;
  const char16_t* user;
  const char16_t* printer;
  ACCESS_MASK desired;
  DWORD error;  // ERROR_SUCCESS when the open succeeds
};

// Beside the printer, a key below the printers key that holds printer data written by someone
// else than the spooler: no printer of the spooler's.
class StrayPrinterKeyTest : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    // Written with the shell registry call straight to a key named like a printer's data key,
    // without AddPrinter. IsNotListed and the KeyWithPrinterDataOnly case show the spooler does
    // not treat such a key as a printer.
    const DWORD value = 1;
    ASSERT_EQ(SHSetValueW(HKEY_LOCAL_MACHINE,
                          u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Lost Label\\"
                          u"DodadovIvizuvData",
                          u"Value", REG_DWORD, &value, sizeof(value)),
              ERROR_SUCCESS);
  }
};

// Derives from StrayPrinterKeyTest so the stray key exists in every access case, including the one
// that opens it by name.
class OpenPrinterTest : public StrayPrinterKeyTest,
                        public ::testing::WithParamInterface<AccessCase> {};

TEST_F(StrayPrinterKeyTest, IsNotListed) {
  std::vector<xjsim::Printer> printers;
  // ListPrinters sees only XJ Label, though the registry now has a second key below the printers
  // key.
  ASSERT_EQ(xjsim::ListPrinters(printers), ERROR_SUCCESS);
  ASSERT_EQ(printers.size(), 1u);
  EXPECT_EQ(printers[0].name, "XJ Label");
}

TEST_P(OpenPrinterTest, GrantsWhatTheUserMayHave) {
  const AccessCase& c = GetParam();
  // Replaces the user SetUp pinned for this case; TearDown unpins it.
  xjsim::PinUser(c.user);
  // A null printer name opens the server. The copy only gives OpenPrinterW a writable name when
  // one is given.
  std::u16string name = c.printer != nullptr ? c.printer : u"";
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, c.desired};
  // A non-null junk handle proves that a failed open sets the handle to null rather than leaving
  // it as it was.
  HANDLE printer = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kJunk));
  SetLastError(kJunk);
  const BOOL opened =
      OpenPrinterW(c.printer != nullptr ? name.data() : nullptr, &printer, &defaults);
  // The BOOL must be exactly TRUE or FALSE, not just any nonzero value.
  EXPECT_EQ(opened, c.error == ERROR_SUCCESS ? TRUE : FALSE);
  if (opened) {
    EXPECT_NE(printer, nullptr);
    // A successful open must hand back a handle that ClosePrinter accepts.
    EXPECT_TRUE(ClosePrinter(printer));
  } else {
    // On failure the error must be the case's, and the junk handle must have been cleared to null.
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(printer, nullptr);
  }
}

// anna opens with all rights. ben opens with use or read rights, or with none asked, but not with
// administer, all or generic-all. Names match ignoring case and with this computer's server
// prefix. An unknown printer, a data-only key, another server and a server name with no printer
// are all ERROR_INVALID_PRINTER_NAME. A null or empty name opens the server, and only anna may
// administer it.
INSTANTIATE_TEST_SUITE_P(Rights, OpenPrinterTest,
                         ::testing::Values(AccessCase{.name = "AdminAll",
                                                      .user = u"anna",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ALL_ACCESS,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "AdminAdminister",
                                                      .user = u"anna",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ACCESS_ADMINISTER,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "UserUse",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "UserRead",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_READ,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "UserNothingAsked",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = 0,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "UserAll",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ALL_ACCESS,
                                                      .error = ERROR_ACCESS_DENIED},
                                           AccessCase{.name = "UserAdminister",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ACCESS_ADMINISTER,
                                                      .error = ERROR_ACCESS_DENIED},
                                           AccessCase{.name = "UserGenericAll",
                                                      .user = u"ben",
                                                      .printer = kPrinter,
                                                      .desired = GENERIC_ALL,
                                                      .error = ERROR_ACCESS_DENIED},
                                           AccessCase{.name = "UnknownUserAdminister",
                                                      .user = u"carl",
                                                      .printer = kPrinter,
                                                      .desired = PRINTER_ACCESS_ADMINISTER,
                                                      .error = ERROR_ACCESS_DENIED},
                                           AccessCase{.name = "NameInOtherCase",
                                                      .user = u"ben",
                                                      .printer = u"xj LABEL",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "ThisComputerByName",
                                                      .user = u"ben",
                                                      .printer = u"\\\\xjpc01\\XJ Label",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "UnknownPrinter",
                                                      .user = u"anna",
                                                      .printer = u"No Such Printer",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_INVALID_PRINTER_NAME},
                                           AccessCase{.name = "KeyWithPrinterDataOnly",
                                                      .user = u"anna",
                                                      .printer = u"Lost Label",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_INVALID_PRINTER_NAME},
                                           AccessCase{.name = "UnknownServer",
                                                      .user = u"anna",
                                                      .printer = u"\\\\OTHER\\XJ Label",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_INVALID_PRINTER_NAME},
                                           AccessCase{.name = "MalformedName",
                                                      .user = u"anna",
                                                      .printer = u"\\\\OTHER",
                                                      .desired = PRINTER_ACCESS_USE,
                                                      .error = ERROR_INVALID_PRINTER_NAME},
                                           AccessCase{.name = "ServerForUser",
                                                      .user = u"ben",
                                                      .printer = nullptr,
                                                      .desired = SERVER_ACCESS_ENUMERATE,
                                                      .error = ERROR_SUCCESS},
                                           AccessCase{.name = "ServerAdministerForUser",
                                                      .user = u"ben",
                                                      .printer = nullptr,
                                                      .desired = SERVER_ACCESS_ADMINISTER,
                                                      .error = ERROR_ACCESS_DENIED},
                                           AccessCase{.name = "ServerAdministerForAdmin",
                                                      .user = u"anna",
                                                      .printer = u"",
                                                      .desired = SERVER_ACCESS_ADMINISTER,
                                                      .error = ERROR_SUCCESS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoolerTest, WritesThroughAHandleWithoutAdministerAccessAreDenied) {
  // ben's handle gets PRINTER_ACCESS_USE only, so every write below that needs administer access
  // must be refused.
  xjsim::PinUser(u"ben");
  // The open must still succeed; the refusals come from the writes, not from OpenPrinterW.
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  DWORD value = 1;
  std::u16string name = u"Variant";
  // The printer-data setters return their error code directly. SetPrinterW below reports through
  // its BOOL and GetLastError instead.
  EXPECT_EQ(SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(SetPrinterDataExW(printer, u"DsDriver", u"printMediaReady", REG_MULTI_SZ,
                              reinterpret_cast<BYTE*>(&value), 4),
            ERROR_ACCESS_DENIED);
  DEVMODEW devmode{};
  devmode.dmSize = sizeof devmode;
  // The level 8 record is reused for level 9, since each level's record holds only a DEVMODE
  // pointer.
  PRINTER_INFO_8W info{&devmode};
  SetLastError(kJunk);
  // Level 8 sets the default DEVMODE for all users, so it needs the administer access this handle
  // lacks.
  EXPECT_FALSE(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The user's own DEVMODE needs no administer access.
  EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0));
  ClosePrinter(printer);

  // A grant on the printer gives the user administer access.
  ASSERT_EQ(xjsim::GrantPrinterAccess("xj label", "BEN", PRINTER_ACCESS_ADMINISTER), ERROR_SUCCESS);
  printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(SetPrinterDataW(printer, name.data(), REG_DWORD, reinterpret_cast<BYTE*>(&value), 4),
            ERROR_SUCCESS);
  ClosePrinter(printer);
}

// ----------------------------------------------------------------------------------------------
// Printer data

TEST_F(SpoolerTest, PrinterDataIsOneValueSeenThreeWays) {
  // anna's handle with all rights, so every write below is allowed.
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::vector<BYTE> record(2216);
  // Each byte is its index times seven, cut to a byte. A value cut short, shifted or padded
  // therefore compares unequal.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<BYTE>(i * 7);
  std::u16string name = u"PrivateDevmode";
  // A REG_BINARY of 2216 bytes written through the plain call lands in the printer's
  // DodadovIvizuvData key.
  ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, record.data(), 2216), ERROR_SUCCESS);

  std::vector<BYTE> viaData(2216), viaDataEx(2216), viaRegistry(2216);
  DWORD type = kJunk, needed = kJunk;
  std::u16string upper = u"PRIVATEDEVMODE";
  // The value name is given in upper case: names are matched ignoring case.
  EXPECT_EQ(GetPrinterDataW(printer, upper.data(), &type, viaData.data(), 2216, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(needed, 2216u);
  // The key name is given in lower case and still reaches the value just written.
  EXPECT_EQ(GetPrinterDataExW(printer, u"dodadovivizuvdata", u"PrivateDevmode", &type,
                              viaDataEx.data(), 2216, &needed),
            ERROR_SUCCESS);
  DWORD size = 2216;
  // The raw registry view under kPrinterDataPath gives the same bytes, so all three calls reach
  // one store.
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, kPrinterDataPath, u"PrivateDevmode", &type,
                        viaRegistry.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(viaData, record);
  EXPECT_EQ(viaDataEx, record);
  EXPECT_EQ(viaRegistry, record);

  // A value written through the registry is the same printer data.
  HKEY key = nullptr;
  // The reverse direction: a value written with the registry is read back through GetPrinterDataW.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPrinterDataPath, 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  const DWORD variant = 3;
  ASSERT_EQ(
      RegSetValueExW(key, u"Variant", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&variant), 4),
      ERROR_SUCCESS);
  RegCloseKey(key);
  DWORD read = 0;
  std::u16string variantName = u"Variant";
  EXPECT_EQ(GetPrinterDataW(printer, variantName.data(), &type, reinterpret_cast<BYTE*>(&read), 4,
                            &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(read, 3u);

  // Other keys below the printer's key.
  const std::vector<BYTE> forms{'A', 0, 0, 0, 0, 0};
  // SetPrinterDataExW with another key name creates that key beside DodadovIvizuvData, below the
  // printer's own key.
  ASSERT_EQ(SetPrinterDataExW(printer, u"DsDriver", u"printMediaReady", REG_MULTI_SZ,
                              const_cast<BYTE*>(forms.data()), 6),
            ERROR_SUCCESS);
  size = 6;
  std::vector<BYTE> published(6);
  // The path spells the printer in lower case, and the registry matches key names ignoring case.
  // The same six bytes come back with their REG_MULTI_SZ type.
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE,
                        u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\xj label\\DsDriver",
                        u"printMediaReady", &type, published.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(published, forms);
  EXPECT_EQ(type, REG_MULTI_SZ);
  WCHAR published_name[64] = {};
  // DsSpooler printerName is not written by this test. The spooler publishes it for the printer.
  EXPECT_EQ(
      GetPrinterDataExW(printer, u"DsSpooler", u"printerName", &type,
                        reinterpret_cast<BYTE*>(published_name), sizeof published_name, &needed),
      ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(published_name), u"XJ Label");
  // needed counts bytes with the null: eight characters plus one, times two, is 18.
  EXPECT_EQ(needed, 18u);
  ClosePrinter(printer);
}

struct DataCase {
  const char* name;
  // The buffer size passed to the call, not the size of the buffer itself, which is always 32
  // bytes.
  DWORD size;
  // The return value expected: ERROR_MORE_DATA below eight bytes, ERROR_SUCCESS from eight on.
  DWORD result;
  size_t written;  // bytes of the value in the buffer afterwards
};

class GetPrinterDataTest : public SpoolerTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(GetPrinterDataTest, ReportsSizeAndFillsBuffer) {
  const DataCase& c = GetParam();
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::vector<BYTE> value{1, 2, 3, 4, 5, 6, 7, 8};
  std::u16string name = u"ChooseColor";
  // An eight-byte value, so cases below eight bytes must fail and cases at eight or more must
  // write exactly eight.
  ASSERT_EQ(SetPrinterDataW(printer, name.data(), REG_BINARY, value.data(), 8), ERROR_SUCCESS);

  std::vector<BYTE> buffer(32, kFill);
  DWORD type = kJunk, needed = kJunk;
  // Even on ERROR_MORE_DATA the type and the size needed come back, as the next two checks
  // require.
  EXPECT_EQ(GetPrinterDataW(printer, name.data(), &type, buffer.data(), c.size, &needed), c.result);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(needed, 8u);
  std::vector<BYTE> expected(32, kFill);
  // expected is kFill everywhere except the bytes the case says were written. For Large, the 24
  // bytes after the value stay kFill.
  std::copy(value.begin(), value.begin() + static_cast<long>(c.written), expected.begin());
  // Comparing hex dumps makes a mismatch print readable bytes.
  EXPECT_EQ(xjtest::HexDump(buffer), xjtest::HexDump(expected));

  std::u16string missing = u"Missing";
  type = kJunk;
  // A missing value fails with ERROR_FILE_NOT_FOUND and leaves type as it was.
  EXPECT_EQ(GetPrinterDataW(printer, missing.data(), &type, buffer.data(), c.size, &needed),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(type, kJunk);
  // A missing key fails the same way, though the value name exists under DodadovIvizuvData.
  EXPECT_EQ(GetPrinterDataExW(printer, u"NoSuchKey", u"ChooseColor", &type, buffer.data(), c.size,
                              &needed),
            ERROR_FILE_NOT_FOUND);
  ClosePrinter(printer);
}

// Sizes 0 and 4 must fail without touching the buffer; 8 and 32 must write the eight bytes and
// nothing more.
INSTANTIATE_TEST_SUITE_P(
    Probes, GetPrinterDataTest,
    ::testing::Values(DataCase{.name = "Empty", .size = 0, .result = ERROR_MORE_DATA, .written = 0},
                      DataCase{
                          .name = "TooSmall", .size = 4, .result = ERROR_MORE_DATA, .written = 0},
                      DataCase{.name = "Exact", .size = 8, .result = ERROR_SUCCESS, .written = 8},
                      DataCase{.name = "Large", .size = 32, .result = ERROR_SUCCESS, .written = 8}),
    [](const auto& info) { return std::string(info.param.name); });

// The pages store their values with SetPrinterDataExW under the key "DodadovIvizuvData" and read
// them back either way: both pairs of calls reach the same value.
struct DataExCase {
  const char* name;
  const char16_t* value;
  DWORD type;
  // The bytes as stored, with the null characters of the string types included.
  std::vector<BYTE> data;
  bool writeEx;  // written through SetPrinterDataExW and read through GetPrinterDataW, or back
};

// The bytes of a UTF-16 text of known length (embedded nulls kept), with a closing null.
std::vector<BYTE> WideBytes(std::u16string_view text) {
  // The copy supplies a terminating null after size() characters, and the range takes size() + 1
  // characters, so embedded nulls are kept. For kTrayFormTableBytes, 31 characters become 32,
  // which is 64 bytes.
  std::u16string copy(text);
  const auto* bytes = reinterpret_cast<const BYTE*>(copy.c_str());
  return {bytes, bytes + (copy.size() + 1) * sizeof(char16_t)};
}

class PrinterDataExTest : public SpoolerTest, public ::testing::WithParamInterface<DataExCase> {};

TEST_P(PrinterDataExTest, ReachesTheValuesOfThePlainCalls) {
  const DataExCase& c = GetParam();
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::u16string name = c.value;
  std::vector<BYTE> data = c.data;
  // The size of the stored value in bytes, which needed must report on both reads.
  const DWORD size = static_cast<DWORD>(data.size());
  // writeEx picks the setter. The read lambda below takes the getter of the other pair, so each
  // value crosses from one API to the other.
  const DWORD written = c.writeEx
                            ? SetPrinterDataExW(printer, u"DodadovIvizuvData", name.c_str(), c.type,
                                                data.data(), size)
                            : SetPrinterDataW(printer, name.data(), c.type, data.data(), size);
  ASSERT_EQ(written, ERROR_SUCCESS);

  const auto read = [&](BYTE* buffer, DWORD bufferSize, DWORD* type, DWORD* needed) {
    return c.writeEx ? GetPrinterDataW(printer, name.data(), type, buffer, bufferSize, needed)
                     : GetPrinterDataExW(printer, u"DodadovIvizuvData", name.c_str(), type, buffer,
                                         bufferSize, needed);
  };
  // One byte short: ERROR_MORE_DATA with the size needed, the buffer untouched.
  std::vector<BYTE> buffer(size + 8, kFill);
  DWORD type = kJunk, needed = kJunk;
  // One byte short in every case: 35 bytes for FormName, 63 for the table and 3 for the DWORD.
  EXPECT_EQ(read(buffer.data(), size - 1, &type, &needed), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, size);
  // The whole buffer, spare bytes included, must still be kFill after the short read.
  EXPECT_EQ(buffer, std::vector<BYTE>(size + 8, kFill));

  type = kJunk;
  needed = kJunk;
  // With eight spare bytes, success reports the value's size in needed, not the buffer's.
  EXPECT_EQ(read(buffer.data(), size + 8, &type, &needed), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(needed, size);
  // Cut to the value's size, so any write into the spare bytes would already have been caught by
  // needed.
  buffer.resize(size);
  EXPECT_EQ(xjtest::HexDump(buffer), xjtest::HexDump(c.data));
  ClosePrinter(printer);
}

// 17 characters and the null: 36 bytes.
const std::vector<BYTE> kFormNameBytes = WideBytes(u"Label 100 x 60 mm");
// Tray, form, "0", each ending in a null, and the closing null.
const std::vector<BYTE> kTrayFormTableBytes =
    WideBytes(std::u16string_view(u"Label roll\0Label 100 x 60 mm\0"
                                  u"0\0",
                                  31));
// A REG_DWORD of four bytes, all zero.
const std::vector<BYTE> kVariantBytes{0, 0, 0, 0};

// Each of the three value types is covered in both directions.
INSTANTIATE_TEST_SUITE_P(
    Values, PrinterDataExTest,
    ::testing::Values(
        DataExCase{"SzWrittenEx", u"FormName", REG_SZ, kFormNameBytes, true},
        DataExCase{"SzReadEx", u"FormName", REG_SZ, kFormNameBytes, false},
        DataExCase{"MultiSzWrittenEx", u"TrayFormTable", REG_MULTI_SZ, kTrayFormTableBytes, true},
        DataExCase{"MultiSzReadEx", u"TrayFormTable", REG_MULTI_SZ, kTrayFormTableBytes, false},
        DataExCase{"DwordWrittenEx", u"Variant", REG_DWORD, kVariantBytes, true},
        DataExCase{"DwordReadEx", u"Variant", REG_DWORD, kVariantBytes, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpoolerTest, BadHandlesAndArguments) {
  // A handle value that no call of this test got from OpenPrinterW.
  const HANDLE junk = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1234));
  SetLastError(kJunk);
  EXPECT_FALSE(ClosePrinter(junk));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  DWORD needed = kJunk;
  std::u16string name = u"x";
  // GetPrinterDataW returns its error. The handle is refused before the null type and buffer
  // matter.
  EXPECT_EQ(GetPrinterDataW(junk, name.data(), nullptr, nullptr, 0, &needed), ERROR_INVALID_HANDLE);

  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  SetLastError(kJunk);
  // GetPrinterW refuses level 5, though SetPrinterW takes level 5 to move a printer to another
  // port.
  EXPECT_FALSE(GetPrinterW(printer, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  // An empty key name is ERROR_INVALID_PARAMETER, while a key that doesn't exist is
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetPrinterDataExW(printer, u"", u"x", nullptr, nullptr, 0, &needed),
            ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(ClosePrinter(printer));
  SetLastError(kJunk);
  // Once closed, the handle is invalid, even though its value was valid a moment before.
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  // A printer removed while a handle is open.
  printer = Open(kPrinter, PRINTER_ACCESS_USE);
  // The printer is removed in the simulation while the handle is still open. Calls through the
  // handle then see ERROR_PRINTER_DELETED, and closing it still succeeds.
  ASSERT_EQ(xjsim::RemovePrinter("XJ Label"), ERROR_SUCCESS);
  EXPECT_EQ(GetPrinterDataW(printer, name.data(), nullptr, nullptr, 0, &needed),
            ERROR_PRINTER_DELETED);
  EXPECT_TRUE(ClosePrinter(printer));
}

// ----------------------------------------------------------------------------------------------
// GetPrinterW and SetPrinterW

TEST_F(SpoolerTest, Level2AndLevel4DescribeTheLocalPrinter) {
  // Opened by its name in lower case; the records report the stored spelling.
  HANDLE printer = Open(u"xj label", PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  // Level 2 goes through the full probe, so its strings must sit behind PRINTER_INFO_2W in the
  // same buffer.
  const std::vector<BYTE> two = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 2, buffer, size, needed);
  });
  ASSERT_GE(two.size(), sizeof(PRINTER_INFO_2W));
  const auto* info2 = reinterpret_cast<const PRINTER_INFO_2W*>(two.data());
  // A local printer has no server name. pDevMode is null because no default DEVMODE was set
  // through level 8.
  EXPECT_EQ(info2->pServerName, nullptr);
  EXPECT_TRUE(Inside(info2->pPrinterName, two));
  EXPECT_EQ(std::u16string(info2->pPrinterName), u"XJ Label");
  EXPECT_EQ(std::u16string(info2->pDriverName), u"XJ Driver");
  EXPECT_EQ(std::u16string(info2->pPortName), u"LPT1:");
  EXPECT_EQ(std::u16string(info2->pDatatype), u"RAW");
  EXPECT_EQ(info2->pDevMode, nullptr);
  // No share name, so the printer is local and not shared, and no job is queued yet.
  EXPECT_EQ(info2->Attributes, PRINTER_ATTRIBUTE_LOCAL);
  EXPECT_EQ(info2->cJobs, 0u);

  const std::vector<BYTE> four = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 4, buffer, size, needed);
  });
  ASSERT_GE(four.size(), sizeof(PRINTER_INFO_4W));
  const auto* info4 = reinterpret_cast<const PRINTER_INFO_4W*>(four.data());
  EXPECT_TRUE(Inside(info4->pPrinterName, four));
  EXPECT_EQ(std::u16string(info4->pPrinterName), u"XJ Label");
  EXPECT_EQ(info4->pServerName, nullptr);
  ClosePrinter(printer);
}

TEST_F(SpoolerTest, PrinterOnAnotherServerCarriesItsServerName) {
  // A connection named with its server. The share name makes it shared.
  ASSERT_EQ(xjsim::AddPrinter(PrinterOf("\\\\PRINTSRV\\Shipping", "ship")), ERROR_SUCCESS);
  // Server and printer parts both match ignoring case.
  HANDLE printer = Open(u"\\\\printsrv\\SHIPPING", PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  const std::vector<BYTE> four = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 4, buffer, size, needed);
  });
  ASSERT_GE(four.size(), sizeof(PRINTER_INFO_4W));
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(four.data());
  EXPECT_EQ(std::u16string(info->pPrinterName), u"\\\\PRINTSRV\\Shipping");
  // pServerName is the name's server part. The attributes mark the printer as network and shared,
  // not local.
  EXPECT_EQ(std::u16string(info->pServerName), u"\\\\PRINTSRV");
  EXPECT_EQ(info->Attributes, PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_SHARED);
  WCHAR name[64] = {};
  DWORD needed = 0;
  // Unlike the full name in the records, DsSpooler printerName holds the bare printer name without
  // the server.
  EXPECT_EQ(GetPrinterDataExW(printer, u"DsSpooler", u"printerName", nullptr,
                              reinterpret_cast<BYTE*>(name), sizeof name, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Shipping");
  ClosePrinter(printer);
  // The connection is not the local printer of that name.
  EXPECT_EQ(Open(u"Shipping", PRINTER_ACCESS_USE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

// A DEVMODE with eight bytes of private data behind it.
std::vector<BYTE> SampleDevMode(SHORT paperLength) {
  // sizeof(DEVMODEW) for the public part plus the eight private bytes. dmSize + dmDriverExtra
  // gives the whole length, which DevModeOfLevel uses to cut its copy.
  std::vector<BYTE> data(sizeof(DEVMODEW) + 8, 0);
  DEVMODEW devmode{};
  // 18 bytes: eight UTF-16 characters and their null.
  std::memcpy(devmode.dmDeviceName, u"XJ Label", 18);
  devmode.dmSpecVersion = DM_SPECVERSION;
  devmode.dmSize = sizeof(DEVMODEW);
  devmode.dmDriverExtra = 8;
  devmode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH;
  devmode.dmOrientation = DMORIENT_LANDSCAPE;
  devmode.dmPaperSize = DMPAPER_USER;
  // The tests pass different lengths, 600 and 300, so one test's DEVMODE is never mistaken for
  // another's.
  devmode.dmPaperLength = paperLength;
  devmode.dmPaperWidth = 1000;
  std::memcpy(data.data(), &devmode, sizeof devmode);
  // The eight private bytes, copied without the literal's null.
  std::memcpy(data.data() + sizeof devmode, "XJDM\x01\x02\x03\x04", 8);
  return data;
}

// The DEVMODE of GetPrinterW level 8 or 9; empty when pDevMode is null.
std::vector<BYTE> DevModeOfLevel(HANDLE printer, DWORD level) {
  const std::vector<BYTE> info = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, level, buffer, size, needed);
  });
  // PRINTER_INFO_8W and PRINTER_INFO_9W each hold only a DEVMODE pointer, so level 8's record is
  // read through the level 9 layout.
  if (info.size() < sizeof(PRINTER_INFO_9W)) return {};
  const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_9W*>(info.data())->pDevMode;
  if (devmode == nullptr) return {};
  // The DEVMODE must sit in the same buffer as the record that points to it.
  EXPECT_TRUE(Inside(devmode, info));
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  // The copy is dmSize + dmDriverExtra bytes from the pointer: the public and private parts
  // together.
  return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
}

TEST_F(SpoolerTest, Level9KeepsTheDevModeOfEachUserInTheirOwnTree) {
  // ben holds only use access, which is enough for his own DEVMODE.
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  std::vector<BYTE> devmode = SampleDevMode(600);
  PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  // Level 9 stores a DEVMODE for the current user only.
  ASSERT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0));

  // Four spare bytes, so the read reports the stored size rather than simply filling the buffer.
  std::vector<BYTE> stored(devmode.size() + 4, kFill);
  DWORD size = static_cast<DWORD>(stored.size());
  DWORD type = kJunk;
  HKEY key = nullptr;
  // The per-user store is HKEY_CURRENT_USER\Printers\DevModePerUser, with one REG_BINARY value
  // named after the printer.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, u"XJ Label", nullptr, &type, stored.data(), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, REG_BINARY);
  // The public DEVMODE plus the eight private bytes.
  EXPECT_EQ(size, sizeof(DEVMODEW) + 8);
  stored.resize(size);
  EXPECT_EQ(xjtest::HexDump(stored), xjtest::HexDump(devmode));
  EXPECT_EQ(DevModeOfLevel(printer, 9), devmode);
  // Level 8 stays empty: a user's own DEVMODE does not become the default for all users.
  EXPECT_TRUE(DevModeOfLevel(printer, 8).empty());

  // HKEY_CURRENT_USER follows the pinned user. anna has no value, and level 9 through the same
  // handle shows her none.
  xjsim::PinUser(u"anna");
  size = 4;
  EXPECT_EQ(SHGetValueW(HKEY_CURRENT_USER, u"Printers\\DevModePerUser", u"XJ Label", nullptr,
                        nullptr, &size),
            ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(DevModeOfLevel(printer, 9).empty());

  // A null DEVMODE removes the user's own.
  xjsim::PinUser(u"ben");
  info.pDevMode = nullptr;
  // Setting a null DEVMODE at level 9 must still succeed, and afterwards ben sees no DEVMODE at
  // level 9 either.
  EXPECT_TRUE(SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_TRUE(DevModeOfLevel(printer, 9).empty());
  ClosePrinter(printer);
}

TEST_F(SpoolerTest, Level8SetsTheDefaultForAllUsers) {
  // anna, with administer access for level 8.
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::vector<BYTE> devmode = SampleDevMode(300);
  PRINTER_INFO_8W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  // Level 8 needs the administer access anna has.
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<BYTE*>(&info), 0));
  ClosePrinter(printer);

  xjsim::PinUser(u"ben");
  // Opened as ben with use access only. Reading the default needs no more.
  printer = Open(kPrinter, PRINTER_ACCESS_USE);
  EXPECT_EQ(DevModeOfLevel(printer, 8), devmode);
  const std::vector<BYTE> two = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetPrinterW(printer, 2, buffer, size, needed);
  });
  ASSERT_GE(two.size(), sizeof(PRINTER_INFO_2W));
  // Level 2's pDevMode is that same default, private bytes included (dmDriverExtra 8), inside the
  // level 2 buffer.
  const DEVMODEW* inTwo = reinterpret_cast<const PRINTER_INFO_2W*>(two.data())->pDevMode;
  ASSERT_NE(inTwo, nullptr);
  EXPECT_TRUE(Inside(inTwo, two));
  EXPECT_EQ(inTwo->dmPaperLength, 300);
  EXPECT_EQ(inTwo->dmDriverExtra, 8);

  // A DEVMODE whose size no DEVMODE has is refused.
  devmode[offsetof(DEVMODEW, dmSize)] = 10;
  devmode[offsetof(DEVMODEW, dmSize) + 1] = 0;
  info.pDevMode = reinterpret_cast<DEVMODEW*>(devmode.data());
  SetLastError(kJunk);
  // The bad size is refused at level 9, which this use handle may call, with
  // ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ClosePrinter(printer);
}

// ----------------------------------------------------------------------------------------------
// Ports: level 5 and the local port monitor

TEST_F(SpoolerTest, Level5MovesThePrinterToAnInstalledPort) {
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::u16string port = u"NUL:";
  // PRINTER_INFO_5W in field order: a null printer name, the port, the attributes and the two
  // timeouts.
  PRINTER_INFO_5W info{nullptr, port.data(), PRINTER_ATTRIBUTE_LOCAL, 0, 0};
  SetLastError(kJunk);
  // NUL: is not installed yet, so the move is refused with ERROR_UNKNOWN_PORT.
  EXPECT_FALSE(SetPrinterW(printer, 5, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PORT);
  info.pPortName = nullptr;
  // A null port name is ERROR_INVALID_PARAMETER rather than leaving the printer's port as it was.
  EXPECT_FALSE(SetPrinterW(printer, 5, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // Once the port exists, level 5 moves the printer. The attributes asked for are network and
  // queued.
  ASSERT_EQ(xjsim::AddPort("NUL:"), ERROR_SUCCESS);
  info.pPortName = port.data();
  info.Attributes = PRINTER_ATTRIBUTE_NETWORK | PRINTER_ATTRIBUTE_QUEUED;
  EXPECT_TRUE(SetPrinterW(printer, 5, reinterpret_cast<BYTE*>(&info), 0));
  ClosePrinter(printer);
  xjsim::Printer moved;
  // Read back from the simulation itself, not through a spooler call.
  ASSERT_EQ(xjsim::GetPrinter("XJ Label", moved), ERROR_SUCCESS);
  EXPECT_EQ(moved.port, "NUL:");
  // Queued as asked; still a local printer, as the spooler keeps it.
  EXPECT_EQ(moved.attributes, PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_QUEUED);

  xjsim::PinUser(u"ben");
  printer = Open(kPrinter, PRINTER_ACCESS_USE);
  // ben's use handle may not change the port, even to one that exists.
  EXPECT_FALSE(SetPrinterW(printer, 5, reinterpret_cast<BYTE*>(&info), 0));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  ClosePrinter(printer);
}

TEST_F(SpoolerTest, LocalPortMonitorAddsAPortOnce) {
  // The Xcv handle of the local port monitor, opened by its name after a comma with server
  // administer access.
  HANDLE monitor = Open(u",XcvMonitor Local Port", SERVER_ACCESS_ADMINISTER);
  ASSERT_NE(monitor, nullptr);
  const char16_t port[] = u"NUL:";
  // XcvDataW's BOOL says whether the call reached the monitor. status holds the monitor's own
  // answer, so both are checked.
  auto addPort = [&](HANDLE handle, const void* input, DWORD size, DWORD& status) {
    DWORD needed = kJunk;
    status = kJunk;
    // XcvDataW takes a writable input pointer, hence the const_cast. No output buffer is asked
    // for.
    return XcvDataW(handle, u"AddPort", static_cast<PBYTE>(const_cast<void*>(input)), size, nullptr,
                    0, &needed, &status);
  };
  DWORD status = 0;
  // sizeof(port) is 10 bytes: four characters and the null.
  EXPECT_TRUE(addPort(monitor, port, sizeof(port), status));
  EXPECT_EQ(status, ERROR_SUCCESS);
  // The same port again: the call still succeeds, but the monitor answers ERROR_ALREADY_EXISTS.
  EXPECT_TRUE(addPort(monitor, port, sizeof(port), status));
  EXPECT_EQ(status, ERROR_ALREADY_EXISTS);
  // A name without its null, and an empty one, are refused by the monitor.
  EXPECT_TRUE(addPort(monitor, u"COM7:", 10, status));
  EXPECT_EQ(status, ERROR_INVALID_PARAMETER);
  // Two bytes hold only the null.
  EXPECT_TRUE(addPort(monitor, u"", 2, status));
  EXPECT_EQ(status, ERROR_INVALID_PARAMETER);
  std::vector<std::string> ports;
  ASSERT_EQ(xjsim::ListPorts(ports), ERROR_SUCCESS);
  // FILE: was there before. Only NUL: was added, once, and the refused names left no port.
  EXPECT_EQ(ports, (std::vector<std::string>{"LPT1:", "FILE:", "NUL:"}));
  ClosePrinter(monitor);

  // Only the monitor's handle takes the call; only an administrator opens it to administer.
  HANDLE printer = Open(kPrinter, PRINTER_ALL_ACCESS);
  SetLastError(kJunk);
  // A printer handle has no Xcv side, so the call fails through its BOOL with
  // ERROR_INVALID_HANDLE.
  EXPECT_FALSE(addPort(printer, port, sizeof(port), status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  ClosePrinter(printer);
  xjsim::PinUser(u"ben");
  // ben is refused at open time, not at the XcvDataW call.
  EXPECT_EQ(Open(u",XcvMonitor Local Port", SERVER_ACCESS_ADMINISTER), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

// ----------------------------------------------------------------------------------------------
// Drivers and forms

struct DriverCase {
  DWORD level;
  // The least size of the level's record, which the returned buffer must reach before it is read
  // as that struct.
  size_t recordSize;
};

class GetXJInstallTest : public SpoolerTest, public ::testing::WithParamInterface<DriverCase> {};

TEST_P(GetXJInstallTest, ReportsTheDriverWithFullPaths) {
  const DriverCase& c = GetParam();
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  // A null environment gets the driver of the local environment, Windows x64.
  const std::vector<BYTE> info = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetXJInstallW(printer, nullptr, c.level, buffer, size, needed);
  });
  ASSERT_GE(info.size(), c.recordSize);
  // Every level starts with the fields of DRIVER_INFO_2W.
  const auto* two = reinterpret_cast<const DRIVER_INFO_2W*>(info.data());
  // cVersion 3 matches the version-3 folder in every path.
  EXPECT_EQ(two->cVersion, 3u);
  EXPECT_EQ(std::u16string(two->pName), u"XJ Driver");
  EXPECT_EQ(std::u16string(two->pEnvironment), u"Windows x64");
  // Each file name from SetUp comes back joined to the driver folder.
  EXPECT_EQ(std::u16string(two->pDataFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJ4000.GPD");
  EXPECT_EQ(std::u16string(two->pConfigFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUI-260.DLL");
  EXPECT_EQ(std::u16string(two->pDriverPath),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUNI-260.DLL");
  if (c.level >= 3) {
    const auto* three = reinterpret_cast<const DRIVER_INFO_3W*>(info.data());
    EXPECT_EQ(std::u16string(three->pHelpFile),
              u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRV-260.CHM");
    const std::u16string folder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
    std::u16string expected = folder + u"XJDRVICO.DLL";
    expected += u'\0';
    expected += folder + u"XJ4000.xml";
    expected += u'\0';
    expected += u'\0';
    // Built with its length, so the comparison runs past the embedded nulls through the closing
    // null of the multi-string.
    EXPECT_EQ(std::u16string(three->pDependentFiles, expected.size()), expected);
  }
  if (c.level >= 4) {
    const auto* four = reinterpret_cast<const DRIVER_INFO_4W*>(info.data());
    // No previous names: an empty multi-string of two nulls.
    EXPECT_EQ(four->pszzPreviousNames[0], 0);
    EXPECT_EQ(four->pszzPreviousNames[1], 0);
  }
  if (c.level >= 6) {
    const auto* six = reinterpret_cast<const DRIVER_INFO_6W*>(info.data());
    // 17 March 2025, 00:00 UTC in 100-ns steps since 1601.
    const ULONGLONG ticks =
        (ULONGLONG{six->ftDriverDate.dwHighDateTime} << 32) | six->ftDriverDate.dwLowDateTime;
    // The driver date set in SetUp, in 100-ns steps.
    EXPECT_EQ(ticks, 133866432000000000ULL);
    EXPECT_EQ(six->dwlDriverVersion, 0x0002000400010000ULL);
    EXPECT_EQ(std::u16string(six->pszProvider), u"XJ Provider");
    EXPECT_EQ(std::u16string(six->pszMfgName), u"XJ");
  }
  if (c.level >= 8) {
    const auto* eight = reinterpret_cast<const DRIVER_INFO_8W*>(info.data());
    EXPECT_EQ(std::u16string(eight->pszPrintProcessor), u"winprint");
    // Whatever its text, the INF path must be a string in the record's buffer.
    EXPECT_TRUE(Inside(eight->pszInfPath, info));
  }
  ClosePrinter(printer);
}

// The record sizes come from the platform headers, one per level.
INSTANTIATE_TEST_SUITE_P(
    Levels, GetXJInstallTest,
    ::testing::Values(DriverCase{2, sizeof(DRIVER_INFO_2W)}, DriverCase{3, sizeof(DRIVER_INFO_3W)},
                      DriverCase{4, sizeof(DRIVER_INFO_4W)}, DriverCase{6, sizeof(DRIVER_INFO_6W)},
                      DriverCase{8, sizeof(DRIVER_INFO_8W)}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(SpoolerTest, DriverKeyHoldsVersionAndDateAsText) {
  WCHAR version[15] = {};
  DWORD size = 30;
  EXPECT_EQ(
      SHGetValueW(
          HKEY_LOCAL_MACHINE,
          u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3\\"
          u"XJ Driver",
          u"DriverVersion", nullptr, version, &size),
      ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(version), u"2.4.1.0");

  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  DWORD needed = kJunk;
  std::u16string x86 = u"Windows NT x86";
  SetLastError(kJunk);
  // An environment the driver isn't installed for is ERROR_UNKNOWN_PRINTER_DRIVER.
  EXPECT_FALSE(GetXJInstallW(printer, x86.data(), 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_UNKNOWN_PRINTER_DRIVER);
  SetLastError(kJunk);
  // Level 5 is refused for drivers, as it is for GetPrinterW.
  EXPECT_FALSE(GetXJInstallW(printer, nullptr, 5, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  ClosePrinter(printer);
}

// ----------------------------------------------------------------------------------------------
// Enumerations of printers and drivers

// What an enumeration gave: its buffer, cut to the size it reported, and its count.
struct Enumerated {
  std::vector<BYTE> buffer;
  // Zero by default, so an early return from ProbeAndEnumerate yields no records.
  DWORD count = 0;
};

// Asks an enumeration for its size with no buffer, then with one byte too few, then fills an
// exact buffer; checks that the probes return nothing and that nothing is written past the size.
template <typename Call>
Enumerated ProbeAndEnumerate(Call call) {
  DWORD needed = kJunk;
  DWORD returned = kJunk;
  SetLastError(kJunk);
  // A null buffer with size 0 must fail, report the size in needed and set returned to 0.
  EXPECT_FALSE(call(nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(returned, 0u);
  // Without a size there is nothing to fill, and the empty result fails the callers' count
  // asserts.
  if (needed == kJunk || needed == 0) return {};

  std::vector<BYTE> buffer(needed + 16, kFill);
  DWORD again = kJunk;
  returned = kJunk;
  SetLastError(kJunk);
  // One byte short must fail the same way and report the same size.
  EXPECT_FALSE(call(buffer.data(), needed - 1, &again, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(again, needed);
  EXPECT_EQ(returned, 0u);
  // The whole buffer, spare bytes included, must still be kFill after the short call.
  EXPECT_EQ(buffer, std::vector<BYTE>(needed + 16, kFill)) << "a short buffer stays untouched";

  DWORD filled = kJunk;
  Enumerated result;
  // The exact size succeeds. The count goes straight into the result.
  EXPECT_TRUE(call(buffer.data(), needed, &filled, &result.count));
  EXPECT_EQ(filled, needed);
  // The first spare byte shows nothing was written past the reported size.
  EXPECT_EQ(buffer[needed], kFill);
  buffer.resize(needed);
  result.buffer = std::move(buffer);
  return result;
}

// ----------------------------------------------------------------------------------------------
// Port monitors and the ports they add

std::vector<std::u16string> MonitorNames(const Enumerated& monitors) {
  // Each record is copied out with memcpy rather than read in place, so no alignment of the byte
  // buffer is assumed. Each name is copied into its own string.
  std::vector<std::u16string> names;
  for (DWORD i = 0; i < monitors.count; ++i) {
    MONITOR_INFO_1W info{};
    std::memcpy(&info, monitors.buffer.data() + i * sizeof info, sizeof info);
    names.push_back(info.pName);
  }
  return names;
}

// A null server means the local one. The lambda captures server by reference for the three probing
// calls.
Enumerated Monitors(LPWSTR server = nullptr) {
  return ProbeAndEnumerate([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
    return EnumMonitorsW(server, 1, buffer, size, needed, returned);
  });
}

// The monitor of each port, as level 2 of EnumPortsW names it.
std::vector<std::pair<std::u16string, std::u16string>> PortMonitors() {
  // Level 2 names each port's monitor. The records are read in the order the enumeration gives
  // them.
  const Enumerated ports =
      ProbeAndEnumerate([&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
        return EnumPortsW(nullptr, 2, buffer, size, needed, returned);
      });
  std::vector<std::pair<std::u16string, std::u16string>> result;
  for (DWORD i = 0; i < ports.count; ++i) {
    PORT_INFO_2W info{};
    std::memcpy(&info, ports.buffer.data() + i * sizeof info, sizeof info);
    result.emplace_back(info.pPortName, info.pMonitorName);
  }
  return result;
}

class PortMonitorTest : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    // The UI simulation is reset before and after each test, so one test's script or events never
    // reach another.
    xjsim::ui::Reset();
  }
  void TearDown() override {
    xjsim::ui::Reset();
    SpoolerTest::TearDown();
  }
};

TEST_F(PortMonitorTest, TheSystemHasItsThreeMonitorsUnlessSet) {
  // Three monitors by default, in this order.
  EXPECT_EQ(MonitorNames(Monitors()),
            (std::vector<std::u16string>{u"Local Port", u"Standard TCP/IP Port", u"WSD Port"}));
  std::u16string server = u"\\\\PRINTSRV";
  // A server name with leading backslashes gets the same three.
  EXPECT_EQ(Monitors(server.data()).count, 3u);
  // SetPortMonitors replaces the whole list; it does not add to it.
  ASSERT_EQ(xjsim::SetPortMonitors({"Local Port", "XJ Net Port"}), ERROR_SUCCESS);
  EXPECT_EQ(MonitorNames(Monitors()), (std::vector<std::u16string>{u"Local Port", u"XJ Net Port"}));

  DWORD needed = kJunk;
  DWORD returned = kJunk;
  SetLastError(kJunk);
  // Level 3 is refused for monitors.
  EXPECT_FALSE(EnumMonitorsW(nullptr, 3, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  std::u16string notAServer = u"PRINTSRV";
  // A server name without leading backslashes is ERROR_INVALID_NAME.
  EXPECT_FALSE(EnumMonitorsW(notAServer.data(), 1, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_NAME);
}

struct AddPortCase {
  const char* name;
  std::vector<xjsim::ui::Step> steps;  // what the user does in the monitor's dialog
  const char16_t* monitor;
  BOOL result;
  // Checked only when result is FALSE.
  DWORD error;
  std::vector<std::pair<std::u16string, std::u16string>> ports;  // afterwards, with their monitor
  const char* event;                                             // recorded for the call
};

class AddPortTest : public PortMonitorTest, public ::testing::WithParamInterface<AddPortCase> {};

TEST_P(AddPortTest, TheUserAnswersTheMonitorsDialog) {
  const AddPortCase& c = GetParam();
  xjsim::ui::Script script;
  script.steps = c.steps;
  // The steps answer, in order, the dialogs and message boxes the call opens.
  xjsim::ui::Start(script);
  std::u16string monitor = c.monitor;
  SetLastError(kJunk);
  // Null server and window, with a writable copy of the monitor name.
  EXPECT_EQ(AddPortW(nullptr, nullptr, monitor.data()), c.result);
  if (!c.result) {
    EXPECT_EQ(GetLastError(), c.error);
  }
  // The full port list afterwards, each port with its monitor, in enumeration order.
  EXPECT_EQ(PortMonitors(), c.ports);
  const std::vector<std::string> events = xjsim::ui::Events();
  // An empty event means the call must record nothing. The streamed front() runs only on failure,
  // when events has an element.
  if (c.event[0] == 0) {
    EXPECT_TRUE(events.empty()) << events.front();
  } else {
    // Otherwise the event must be among those recorded, not necessarily the only one.
    EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end())
        << ::testing::PrintToString(events);
  }
}

// The ports a fresh system has, both from the local port monitor.
const std::pair<std::u16string, std::u16string> kLpt1{u"LPT1:", u"Local Port"};
const std::pair<std::u16string, std::u16string> kFile{u"FILE:", u"Local Port"};

// Cancelled passes no port, as a user closing the dialog. Unanswered scripts a button where the
// dialog wants a port, and the call fails as cancelled. UnknownMonitor opens no dialog and records
// nothing. PortThere fails because port names are compared ignoring case, and across monitors. The
// control-character literal is split after the hex escape, which would otherwise take the 7 that
// follows as one of its digits.
INSTANTIATE_TEST_SUITE_P(
    Answers, AddPortTest,
    ::testing::Values(AddPortCase{"Answered",
                                  xjsim::ui::Script().Port(u"COM7:").steps,
                                  u"Local Port",
                                  TRUE,
                                  0,
                                  {kLpt1, kFile, {u"COM7:", u"Local Port"}},
                                  "AddPortW monitor=\"Local Port\" port=\"COM7:\""},
                      AddPortCase{"OtherMonitorCaseless",
                                  xjsim::ui::Script().Port(u"IP_10.0.0.7").steps,
                                  u"standard tcp/ip port",
                                  TRUE,
                                  0,
                                  {kLpt1, kFile, {u"IP_10.0.0.7", u"Standard TCP/IP Port"}},
                                  "AddPortW monitor=\"Standard TCP/IP Port\" port=\"IP_10.0.0.7\""},
                      AddPortCase{"Cancelled",
                                  xjsim::ui::Script().Port(std::nullopt).steps,
                                  u"Local Port",
                                  FALSE,
                                  ERROR_CANCELLED,
                                  {kLpt1, kFile},
                                  "AddPortW monitor=\"Local Port\" cancelled"},
                      AddPortCase{
                          "Unanswered",
                          xjsim::ui::Script().Answer(IDOK).steps,
                          u"Local Port",
                          FALSE,
                          ERROR_CANCELLED,
                          {kLpt1, kFile},
                          "AddPortW monitor=\"Local Port\" has no scripted answer: step 1 is next"},
                      AddPortCase{"UnknownMonitor",
                                  xjsim::ui::Script().Port(u"COM7:").steps,
                                  u"No Such Port",
                                  FALSE,
                                  ERROR_INVALID_PARAMETER,
                                  {kLpt1, kFile},
                                  ""},
                      AddPortCase{"PortThere",
                                  xjsim::ui::Script().Port(u"lpt1:").steps,
                                  u"WSD Port",
                                  FALSE,
                                  ERROR_ALREADY_EXISTS,
                                  {kLpt1, kFile},
                                  "AddPortW monitor=\"WSD Port\" port=\"lpt1:\""},
                      // A name with a control character is refused, and the dialog asks again.
                      AddPortCase{.name = "ControlCharacterRefusedThenRetyped",
                                  .steps = xjsim::ui::Script()
                                               .Port(u"COM\x01"
                                                     "7:")
                                               .Answer(IDOK)
                                               .Port(u"COM7:")
                                               .steps,
                                  .monitor = u"Local Port",
                                  .result = TRUE,
                                  .error = 0,
                                  .ports = {kLpt1, kFile, {u"COM7:", u"Local Port"}},
                                  .event = "MessageBoxW type=0x10 caption=\"Local Port\" "
                                           "text=\"A port name cannot hold control characters.\" "
                                           "answer=IDOK"},
                      AddPortCase{.name = "ControlCharacterRefusedThenCancelled",
                                  .steps = xjsim::ui::Script().Port(u"LPT\t2:").Answer(IDOK).steps,
                                  .monitor = u"Local Port",
                                  .result = FALSE,
                                  .error = ERROR_CANCELLED,
                                  .ports = {kLpt1, kFile},
                                  .event = "AddPortW monitor=\"Local Port\" cancelled"}),
    [](const ::testing::TestParamInfo<AddPortCase>& info) { return info.param.name; });

// The monitor's dialog refuses, besides C0 controls, C1 controls, line and paragraph separators
// and a blank of any script at either end, which would make a name look like another port's.
INSTANTIATE_TEST_SUITE_P(
    Refusals, AddPortTest,
    ::testing::Values(
        AddPortCase{.name = "C1Control",
                    .steps = xjsim::ui::Script().Port(u"COM\u009B7:").Answer(IDOK).steps,
                    .monitor = u"Local Port",
                    .result = FALSE,
                    .error = ERROR_CANCELLED,
                    .ports = {kLpt1, kFile},
                    .event = "MessageBoxW type=0x10 caption=\"Local Port\" "
                             "text=\"A port name cannot hold control characters.\" answer=IDOK"},
        AddPortCase{
            .name = "LineSeparator",
            .steps = xjsim::ui::Script().Port(u"COM\u20287:").Answer(IDOK).steps,
            .monitor = u"Local Port",
            .result = FALSE,
            .error = ERROR_CANCELLED,
            .ports = {kLpt1, kFile},
            .event = "MessageBoxW type=0x10 caption=\"Local Port\" "
                     "text=\"A port name cannot hold line or paragraph separators.\" answer=IDOK"},
        AddPortCase{.name = "NoBreakSpaceAtTheEnd",
                    .steps = xjsim::ui::Script().Port(u"COM7:\u00A0").Answer(IDOK).steps,
                    .monitor = u"Local Port",
                    .result = FALSE,
                    .error = ERROR_CANCELLED,
                    .ports = {kLpt1, kFile},
                    .event = "MessageBoxW type=0x10 caption=\"Local Port\" "
                             "text=\"A port name cannot begin or end with a blank.\" answer=IDOK"},
        AddPortCase{.name = "BlankAtTheStartThenRetyped",
                    .steps = xjsim::ui::Script().Port(u" COM7:").Answer(IDOK).Port(u"COM7:").steps,
                    .monitor = u"Local Port",
                    .result = TRUE,
                    .error = 0,
                    .ports = {kLpt1, kFile, {u"COM7:", u"Local Port"}},
                    .event = "MessageBoxW type=0x10 caption=\"Local Port\" "
                             "text=\"A port name cannot begin or end with a blank.\" answer=IDOK"}),
    [](const ::testing::TestParamInfo<AddPortCase>& info) { return info.param.name; });

// The SpoolerTest system with a second driver of another provider, a shared local printer on it
// and a connection to a printer of another server.
class EnumerationTest : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    // A fatal failure in the base SetUp stops the second driver and printers from being added.
    if (HasFatalFailure()) return;
    xjsim::Driver driver;
    driver.name = "Other Driver";
    // This driver sets no help or dependent files.
    driver.driverFile = "OTHER.DLL";
    driver.dataFile = "OTHER.GPD";
    driver.configFile = "OTHERUI.DLL";
    driver.version = "1.0";
    driver.date = "1/2/2020";
    driver.manufacturer = "Other Maker";
    driver.provider = "Other Provider";
    ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
    // Shared as "office", so it is the only printer PRINTER_ENUM_SHARED lists.
    xjsim::Printer office = PrinterOf("Office", "office");
    office.driver = "Other Driver";
    // The location and comment show up in level 1's description and comment.
    office.location = "Floor 2";
    office.comment = "Letters";
    ASSERT_EQ(xjsim::AddPrinter(office), ERROR_SUCCESS);
    // This connection has no share name, unlike the one PrinterOnAnotherServerCarriesItsServerName
    // adds.
    ASSERT_EQ(xjsim::AddPrinter(PrinterOf("\\\\PRINTSRV\\Shipping", "")), ERROR_SUCCESS);
  }
};

struct PrinterEnumCase {
  const char* name;
  DWORD flags;
  const char16_t* server;  // the Name argument
  DWORD level;
  // Each printer's name, driver and server (level 2), or its description (level 1), in order.
  std::vector<std::vector<std::u16string>> printers;
};
// Lets gtest print a case by its name rather than its bytes.
void PrintTo(const PrinterEnumCase& c, std::ostream* out) { *out << c.name; }

class EnumPrintersTest : public EnumerationTest,
                         public ::testing::WithParamInterface<PrinterEnumCase> {};

TEST_P(EnumPrintersTest, ListsThePrintersTheFlagsAskFor) {
  const PrinterEnumCase& c = GetParam();
  // A null server stays null. A given one is copied into a writable string.
  std::u16string server = c.server != nullptr ? c.server : u"";
  const Enumerated result =
      ProbeAndEnumerate([&](BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned) {
        return EnumPrintersW(c.flags, c.server != nullptr ? server.data() : nullptr, c.level,
                             buffer, size, needed, returned);
      });
  // The count must match the listed printers exactly, so no printer is missing or extra.
  ASSERT_EQ(result.count, c.printers.size());
  for (size_t i = 0; i < c.printers.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::u16string> seen;
    if (c.level == 1) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_1W*>(result.buffer.data()) + i;
      // Each level 1 record is flagged PRINTER_ENUM_ICON8.
      EXPECT_EQ(info->Flags, PRINTER_ENUM_ICON8);
      EXPECT_TRUE(Inside(info->pName, result.buffer));
      // pDescription joins name, driver and location with commas. XJ Label's location is empty, so
      // its description ends in a comma.
      seen = {info->pName, info->pDescription, info->pComment};
    } else {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(result.buffer.data()) + i;
      EXPECT_TRUE(Inside(info->pPrinterName, result.buffer));
      // "(none)" stands for a null server name, so local printers compare as text.
      seen = {info->pPrinterName, info->pDriverName,
              info->pServerName != nullptr ? info->pServerName : u"(none)"};
    }
    EXPECT_EQ(seen, c.printers[i]);
  }
}

// Office, though added after XJ Label, comes first, and connections follow the local printers. An
// empty name works like null. PRINTER_ENUM_NAME with this computer's name lists only the local
// printers, not the connection.
INSTANTIATE_TEST_SUITE_P(
    Flags, EnumPrintersTest,
    ::testing::Values(PrinterEnumCase{"LocalAndConnectionsAtLevel2",
                                      PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS,
                                      nullptr,
                                      2,
                                      {{u"Office", u"Other Driver", u"(none)"},
                                       {u"XJ Label", u"XJ Driver", u"(none)"},
                                       {u"\\\\PRINTSRV\\Shipping", u"XJ Driver", u"\\\\PRINTSRV"}}},
                      PrinterEnumCase{"LocalOnly",
                                      PRINTER_ENUM_LOCAL,
                                      u"",
                                      2,
                                      {{u"Office", u"Other Driver", u"(none)"},
                                       {u"XJ Label", u"XJ Driver", u"(none)"}}},
                      PrinterEnumCase{"ConnectionsOnly",
                                      PRINTER_ENUM_CONNECTIONS,
                                      nullptr,
                                      2,
                                      {{u"\\\\PRINTSRV\\Shipping", u"XJ Driver", u"\\\\PRINTSRV"}}},
                      PrinterEnumCase{"SharedLocalOnes",
                                      PRINTER_ENUM_LOCAL | PRINTER_ENUM_SHARED,
                                      nullptr,
                                      2,
                                      {{u"Office", u"Other Driver", u"(none)"}}},
                      PrinterEnumCase{"ThisComputerByName",
                                      PRINTER_ENUM_NAME,
                                      u"\\\\xjpc01",
                                      2,
                                      {{u"Office", u"Other Driver", u"(none)"},
                                       {u"XJ Label", u"XJ Driver", u"(none)"}}},
                      PrinterEnumCase{"Level1DescribesNameDriverAndLocation",
                                      PRINTER_ENUM_LOCAL,
                                      nullptr,
                                      1,
                                      {{u"Office", u"Office,Other Driver,Floor 2", u"Letters"},
                                       {u"XJ Label", u"XJ Label,XJ Driver,", u""}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnumerationTest, EnumPrintersRefusesOtherLevelsAndServers) {
  struct Case {
    DWORD flags;
    const char16_t* server;
    DWORD level;
    DWORD error;
  };
  // Level 4, which GetPrinterW takes, and level 5 are refused here. PRINTER_ENUM_NAME with another
  // server is refused although a connection to it exists, and so is this computer's name without
  // backslashes.
  const Case cases[] = {
      {PRINTER_ENUM_LOCAL, nullptr, 4, ERROR_INVALID_LEVEL},
      {PRINTER_ENUM_LOCAL, nullptr, 5, ERROR_INVALID_LEVEL},
      {PRINTER_ENUM_NAME, u"\\\\PRINTSRV", 2, ERROR_INVALID_NAME},
      {PRINTER_ENUM_LOCAL, u"XJPC01", 2, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::u16string server = c.server != nullptr ? c.server : u"";
    DWORD needed = kJunk;
    DWORD returned = kJunk;
    SetLastError(kJunk);
    // With a null buffer only the error is checked; no size is expected.
    EXPECT_FALSE(EnumPrintersW(c.flags, c.server != nullptr ? server.data() : nullptr, c.level,
                               nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(returned, 0u);
  }
}

TEST_F(EnumerationTest, DriversOfLevel6NameTheirProviders) {
  std::u16string environment = u"Windows x64";
  const Enumerated result =
      ProbeAndEnumerate([&](BYTE* buffer, DWORD size, DWORD* needed, DWORD* returned) {
        return EnumDodadovIvizuvsW(nullptr, environment.data(), 6, buffer, size, needed, returned);
      });
  // Both drivers of the x64 environment.
  ASSERT_EQ(result.count, 2u);
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_6W*>(result.buffer.data());
  struct Expected {
    const char16_t* name;
    const char16_t* driverPath;
    const char16_t* configFile;
    const char16_t* provider;
    const char16_t* manufacturer;
    DWORDLONG version;
  };
  // In the order of their keys; the versions with 16 bits a part.
  const Expected expected[] = {
      {u"Other Driver", u"OTHER.DLL", u"OTHERUI.DLL", u"Other Provider", u"Other Maker",
       0x0001000000000000ULL},
      {u"XJ Driver", u"XJDRVUNI-260.DLL", u"XJDRVUI-260.DLL", u"XJ Provider", u"XJ",
       0x0002000400010000ULL},
  };
  const std::u16string folder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const DRIVER_INFO_6W& driver = drivers[i];
    EXPECT_EQ(std::u16string(driver.pName), expected[i].name);
    EXPECT_EQ(std::u16string(driver.pEnvironment), u"Windows x64");
    // Driver and config files come back joined to the driver folder.
    EXPECT_EQ(std::u16string(driver.pDriverPath), folder + expected[i].driverPath);
    EXPECT_EQ(std::u16string(driver.pConfigFile), folder + expected[i].configFile);
    EXPECT_EQ(std::u16string(driver.pszProvider), expected[i].provider);
    EXPECT_EQ(std::u16string(driver.pszMfgName), expected[i].manufacturer);
    EXPECT_EQ(driver.dwlDriverVersion, expected[i].version);
    // The provider strings sit in the enumeration's buffer, like the records' other strings.
    EXPECT_TRUE(Inside(driver.pszProvider, result.buffer));
  }
  // 2 January 2020, 00:00 UTC: 134,774 days from 1601 to 1970, 18,262 to 2020 and one more, in
  // 100-ns steps.
  const ULONGLONG ticks = (ULONGLONG{drivers[0].ftDriverDate.dwHighDateTime} << 32) |
                          drivers[0].ftDriverDate.dwLowDateTime;
  // 864000000000 is the number of 100-ns steps in a day: 86,400 seconds times ten million.
  EXPECT_EQ(ticks, (134774ULL + 18262 + 1) * 864000000000ULL);
}

TEST_F(EnumerationTest, DriverEnumerationTakesItsLevelsEnvironmentsAndServers) {
  struct Case {
    const char16_t* server;
    const char16_t* environment;
    DWORD level;
    DWORD error;  // ERROR_INSUFFICIENT_BUFFER: the call would list the drivers
  };
  // The first three cases would list drivers: a null or empty server, this computer's server name,
  // and a null, "all" or lower-case environment. Levels 1 and 5 are refused, as are an environment
  // with no drivers and another server.
  const Case cases[] = {
      {nullptr, nullptr, 2, ERROR_INSUFFICIENT_BUFFER},
      {u"", u"all", 3, ERROR_INSUFFICIENT_BUFFER},
      {u"\\\\XJPC01", u"windows x64", 8, ERROR_INSUFFICIENT_BUFFER},
      {nullptr, nullptr, 1, ERROR_INVALID_LEVEL},
      {nullptr, nullptr, 5, ERROR_INVALID_LEVEL},
      {nullptr, u"Windows NT x86", 6, ERROR_INVALID_ENVIRONMENT},
      {u"\\\\PRINTSRV", nullptr, 6, ERROR_INVALID_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    std::u16string server = c.server != nullptr ? c.server : u"";
    std::u16string environment = c.environment != nullptr ? c.environment : u"";
    DWORD needed = kJunk;
    DWORD returned = kJunk;
    SetLastError(kJunk);
    EXPECT_FALSE(EnumDodadovIvizuvsW(c.server != nullptr ? server.data() : nullptr,
                                     c.environment != nullptr ? environment.data() : nullptr,
                                     c.level, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(returned, 0u);
  }
}

TEST_F(SpoolerTest, EnumFormsListsTheFormsInTheirOrder) {
  HANDLE server = nullptr;
  // The server handle, opened with a null name and no defaults.
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  DWORD returned = kJunk;
  // EnumFormsW has a needed out-parameter, so ProbeAndFill drives it. The lambda captures the
  // count, which the last, exact call sets.
  const std::vector<BYTE> forms = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return EnumFormsW(server, 1, buffer, size, needed, &returned);
  });
  ASSERT_EQ(returned, 2u);
  ASSERT_GE(forms.size(), 2 * sizeof(FORM_INFO_1W));
  const auto* info = reinterpret_cast<const FORM_INFO_1W*>(forms.data());
  EXPECT_EQ(std::u16string(info[0].pName), u"Label 100 x 60");
  EXPECT_EQ(info[0].Size.cx, 100000);
  EXPECT_EQ(info[0].Size.cy, 60000);
  // The imageable area runs to the full width.
  EXPECT_EQ(info[0].ImageableArea.right, 100000);
  // AddForm's forms are FORM_USER. The predefined ones below are FORM_BUILTIN.
  EXPECT_EQ(info[0].Flags, FORM_USER);
  EXPECT_EQ(std::u16string(info[1].pName), u"Label 50 x 30");
  EXPECT_TRUE(Inside(info[1].pName, forms));

  DWORD needed = kJunk;
  returned = kJunk;
  // Level 2 is refused for forms, and the count is still set to 0.
  EXPECT_FALSE(EnumFormsW(server, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_EQ(returned, 0u);
  ClosePrinter(server);
}

// A fresh system's form list with the predefined forms: each at the position of its paper-size
// number, of the size the platform documents, built in, its imageable area the whole sheet.
class PredefinedFormsTest : public FreshSystemTest {
 protected:
  void SetUp() override {
    FreshSystemTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(xjsim::AddPredefinedForms(), ERROR_SUCCESS);
  }
};

struct PredefinedForm {
  DWORD number;  // the paper-size number
  const char16_t* name;
  LONG width;  // thousandths of a millimetre
  LONG length;
};

TEST_F(PredefinedFormsTest, SitAtTheirPaperSizeNumbers) {
  HANDLE server = nullptr;
  ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr));
  DWORD needed = 0, returned = 0;
  // The first call only learns needed; its result is not checked.
  EnumFormsW(server, 1, nullptr, 0, &needed, &returned);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumFormsW(server, 1, buffer.data(), needed, &needed, &returned));
  ClosePrinter(server);
  // One form per paper-size number of the predefined set.
  ASSERT_EQ(returned, xjsim::kPredefinedFormCount);
  const auto* forms = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());

  for (const PredefinedForm& expected : {
           PredefinedForm{1, u"Letter", 215900, 279400},
           PredefinedForm{DMPAPER_A4, u"A4", 210000, 297000},
           PredefinedForm{19, u"Envelope #9", 98400, 225400},
           PredefinedForm{20, u"Envelope #10", 104800, 241300},
           PredefinedForm{28, u"Envelope C5", 162000, 229000},
           PredefinedForm{32, u"Envelope C65", 114000, 229000},
           PredefinedForm{50, u"Letter Extra", 241300, 304800},
           PredefinedForm{77, u"A4 Rotated", 297000, 210000},
           PredefinedForm{118, u"PRC Envelope #10 Rotated", 458000, 324000},
       }) {
    // number - 1: paper-size numbers start at 1, array positions at 0. Letter's 215900 by 279400
    // is 215.9 by 279.4 mm.
    const FORM_INFO_1W& form = forms[expected.number - 1];
    EXPECT_EQ(std::u16string(form.pName), expected.name) << expected.number;
    EXPECT_EQ(form.Size.cx, expected.width) << expected.number;
    EXPECT_EQ(form.Size.cy, expected.length) << expected.number;
  }
  std::set<std::u16string> names;
  for (DWORD i = 0; i < returned; ++i) {
    const std::u16string name = forms[i].pName;
    // A name given twice would fail the insert into the set.
    EXPECT_TRUE(names.insert(name).second) << "twice: " << xjsim::ToUtf8(name);
    // Shorter than CCHFORMNAME leaves room for the null in a fixed-size form-name field.
    EXPECT_LT(name.size(), static_cast<size_t>(CCHFORMNAME)) << xjsim::ToUtf8(name);
    EXPECT_EQ(forms[i].Flags, FORM_BUILTIN) << i + 1;
    const RECTL whole{0, 0, forms[i].Size.cx, forms[i].Size.cy};
    // memcmp against {0, 0, width, length}. RECTL is four LONGs with no padding.
    EXPECT_EQ(std::memcmp(&forms[i].ImageableArea, &whole, sizeof whole), 0) << i + 1;
  }
  // A second set would move no form to its number.
  EXPECT_EQ(xjsim::AddPredefinedForms(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

// ----------------------------------------------------------------------------------------------
// RAW jobs

TEST_F(SpoolerTest, RawJobKeepsItsBytes) {
  // A plain user may print with use access.
  xjsim::PinUser(u"ben");
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  std::u16string document = u"Reloaded Print-File";
  std::u16string raw = u"RAW";
  // Document name, no output file, datatype RAW.
  DOC_INFO_1W doc{document.data(), nullptr, raw.data()};
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
  // A job id of 0 means the document did not start.
  ASSERT_NE(job, 0u);
  EXPECT_TRUE(StartPagePrinter(printer));
  // The literal is split so each hex escape ends where intended. It holds an embedded null, so its
  // length is given: 1 + 15 + 1 + 2 + 3 = 22 bytes.
  const std::string bytes(
      "\x01"
      "FJDTS-r--------\x17"
      "\x00\xff"
      "end",
      22);
  DWORD written = kJunk;
  // Two writes, 10 bytes and then 12, must keep the bytes in order, with nothing lost or doubled
  // where they meet.
  EXPECT_TRUE(WritePrinter(printer, const_cast<char*>(bytes.data()), 10, &written));
  EXPECT_EQ(written, 10u);
  EXPECT_TRUE(WritePrinter(printer, const_cast<char*>(bytes.data()) + 10, 12, &written));
  EXPECT_EQ(written, 12u);
  EXPECT_TRUE(EndPagePrinter(printer));

  // GetJobW while the document is still open.
  const std::vector<BYTE> info = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetJobW(printer, job, 2, buffer, size, needed);
  });
  ASSERT_GE(info.size(), sizeof(JOB_INFO_2W));
  const auto* spooling = reinterpret_cast<const JOB_INFO_2W*>(info.data());
  EXPECT_EQ(spooling->JobId, job);
  EXPECT_EQ(std::u16string(spooling->pDocument), u"Reloaded Print-File");
  EXPECT_EQ(std::u16string(spooling->pUserName), u"ben");
  EXPECT_EQ(std::u16string(spooling->pPrinterName), u"XJ Label");
  EXPECT_EQ(std::u16string(spooling->pDatatype), u"RAW");
  // The machine name of this computer, with its backslashes.
  EXPECT_EQ(std::u16string(spooling->pMachineName), u"\\\\XJPC01");
  // Still spooling, with its 22 bytes, one page and the first place in the queue.
  EXPECT_EQ(spooling->Status, JOB_STATUS_SPOOLING);
  EXPECT_EQ(spooling->Size, 22u);
  EXPECT_EQ(spooling->TotalPages, 1u);
  EXPECT_EQ(spooling->Position, 1u);

  EXPECT_TRUE(EndDocPrinter(printer));
  SetLastError(kJunk);
  // A second EndDocPrinter finds no document open.
  EXPECT_FALSE(EndDocPrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  EXPECT_TRUE(ClosePrinter(printer));

  std::vector<BYTE> kept;
  // The simulation's copy of the job's bytes, compared byte for byte.
  ASSERT_EQ(xjsim::ReadJobBytes(job, kept), ERROR_SUCCESS);
  EXPECT_EQ(xjtest::HexDump(kept), xjtest::HexDump(bytes));
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  // Ending the document completes the job.
  EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
  EXPECT_EQ(jobs[0].document, "Reloaded Print-File");
}

// Starts a document of the given name on the printer; its job's id, 0 when it failed.
DWORD StartDocument(HANDLE printer, const char16_t* name) {
  std::u16string document = name;
  // A null datatype, which the spooler takes as RAW, as DocumentCallsNeedAnOpenDocument shows.
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  return StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
}

// A page started costs no commit of its own: the store's log stays as it was, this process sees the
// pages at once, and the job's record holds them from its end on.
TEST_F(SpoolerTest, PagesStartedWithoutBytesCountWithoutACommitEach) {
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  const DWORD job = StartDocument(printer, u"Labels");
  ASSERT_NE(job, 0u);
  // The store's write-ahead log in the system folder. Its size before and after the pages tells
  // whether any page wrote to it.
  const std::filesystem::path log = std::filesystem::path(xjsim::SystemDir()) / "system.db-wal";
  std::error_code missing;
  // file_size with an error_code doesn't throw. For a file that doesn't exist it returns
  // static_cast<uintmax_t>(-1).
  const auto logSize = [&] { return std::filesystem::file_size(log, missing); };
  const auto before = logSize();
  // Forty pages, each started and ended, with no bytes written.
  for (int page = 0; page < 40; ++page) {
    ASSERT_TRUE(StartPagePrinter(printer));
    ASSERT_TRUE(EndPagePrinter(printer));
  }
  EXPECT_EQ(logSize(), before);

  const std::vector<BYTE> info = ProbeAndFill([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return GetJobW(printer, job, 2, buffer, size, needed);
  });
  ASSERT_GE(info.size(), sizeof(JOB_INFO_2W));
  EXPECT_EQ(reinterpret_cast<const JOB_INFO_2W*>(info.data())->TotalPages, 40u);
  char bytes[] = "FJDTS";
  DWORD written = kJunk;
  // One more page with 5 bytes, then a page started and never ended. Both count: 40 + 2 = 42
  // pages.
  ASSERT_TRUE(StartPagePrinter(printer));
  ASSERT_TRUE(WritePrinter(printer, bytes, 5, &written));
  ASSERT_TRUE(StartPagePrinter(printer));
  ASSERT_TRUE(EndDocPrinter(printer));
  EXPECT_TRUE(ClosePrinter(printer));

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 42u);
  // Only the five bytes; the empty pages added none.
  EXPECT_EQ(jobs[0].size, 5u);
}

// An aborted job goes with its bytes; the document is no longer open, and the printer's other jobs
// stay.
TEST_F(SpoolerTest, AnAbortedJobIsDeleted) {
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  // A first job, ended normally, which must survive the abort of the second.
  const DWORD kept = StartDocument(printer, u"Label");
  ASSERT_NE(kept, 0u);
  EXPECT_TRUE(EndDocPrinter(printer));
  const DWORD aborted = StartDocument(printer, u"Label");
  ASSERT_NE(aborted, 0u);
  char bytes[] = "FJDTS";
  DWORD written = kJunk;
  EXPECT_TRUE(WritePrinter(printer, bytes, 5, &written));
  // Aborted after its bytes were written.
  EXPECT_TRUE(AbortPrinter(printer));

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, kept);
  std::vector<BYTE> left;
  // The aborted job's bytes are gone: ReadJobBytes refuses the id.
  EXPECT_EQ(xjsim::ReadJobBytes(aborted, left), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // After the abort no document is open for either call. Both functions take only the handle, so
  // their pointers share one loop.
  for (auto call : {&AbortPrinter, &EndDocPrinter}) {
    SetLastError(kJunk);
    EXPECT_FALSE(call(printer));
    EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  }
  EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(SpoolerTest, DocumentCallsNeedAnOpenDocument) {
  HANDLE printer = Open(kPrinter, PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  DWORD written = kJunk;
  char byte = 'x';
  SetLastError(kJunk);
  // No document has been started yet on this handle.
  EXPECT_FALSE(WritePrinter(printer, &byte, 1, &written));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);
  // A failed write still sets written, to 0.
  EXPECT_EQ(written, 0u);
  EXPECT_FALSE(StartPagePrinter(printer));
  EXPECT_EQ(GetLastError(), ERROR_SPL_NO_STARTDOC);

  std::u16string document = u"Doc";
  std::u16string emf = u"NT EMF 1.008";
  DOC_INFO_1W doc{document.data(), nullptr, emf.data()};
  SetLastError(kJunk);
  // Only RAW is taken; an EMF datatype is ERROR_INVALID_DATATYPE.
  EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATATYPE);
  // A null datatype starts a RAW job, as the job list at the end shows.
  doc.pDatatype = nullptr;
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
  ASSERT_NE(job, 0u);
  SetLastError(kJunk);
  // A second StartDocPrinterW while a document is open is ERROR_INVALID_PRINTER_STATE.
  EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_STATE);
  DWORD needed = kJunk;
  SetLastError(kJunk);
  // An id next to the open job's, which no job has.
  EXPECT_FALSE(GetJobW(printer, job + 1, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Closing the handle ends the document.
  EXPECT_TRUE(ClosePrinter(printer));
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  // Closing the handle completed the job, without any EndDocPrinter.
  EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
  EXPECT_EQ(jobs[0].datatype, "RAW");
}

}  // namespace

// Driver files installed from a read-only folder (a package copied from a read-only medium with
// its modes) carry no read-only attribute in the driver folder, as the printer installation's
// copies: a later installation replaces them and the clean-up deletes them.
TEST_F(FreshSystemTest, DriverFilesFromAReadOnlyFolderCarryNoReadOnlyAttribute) {
  namespace fs = std::filesystem;
  // The package folder lives in this test's system folder.
  const fs::path package = fs::path(xjsim::SystemDir()) / "read-only package";
  fs::create_directory(package);
  for (const char* name : {"XJT400.GPD", "XJDRVUI-260.DLL"}) {
    // Each file holds its own name as its content.
    std::ofstream((package / name).string()) << name;
    // Replaces the modes with read for owner and group only, so each file is read-only before
    // installation.
    fs::permissions(package / name, fs::perms::owner_read | fs::perms::group_read);
  }
  // Installs the driver from the package folder into the driver folder.
  ASSERT_EQ(xjsim::InstallDriver("XJ Driver", package.string(), "2.6.0.0", "12/13/2026"),
            ERROR_SUCCESS);
  for (const char16_t* name : {u"XJT400.GPD", u"XJDRVUI-260.DLL"}) {
    // The installed copy in the x64 version-3 driver folder.
    const std::u16string file =
        std::u16string(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\") + name;
    SCOPED_TRACE(xjtest::Narrow(name));
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    // The copy must not carry the read-only bit of its source.
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    // The delete must succeed, as the clean-up after an installation needs.
    EXPECT_TRUE(DeleteFileW(file.c_str()));
  }
}
