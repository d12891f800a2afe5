// Module library: the GetInfo answers with their trace lines, the user's log folder for ordinary
// users, the system account and a missing My Documents folder, the foreign-documents test, and a
// printer's level-4 information.
#include "settings/library/module_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/library/trace_output.h"
#include "support/test_support.h"

namespace {

constexpr DWORD kJunk = 0xdeadbeef;
constexpr BYTE kFill = 0xbd;
constexpr char16_t kJobTrace[] = u"C:\\job-cc-dbg.txt";
// The opening line as the trace file holds it (its final LF dropped, "ö" in code page 1252).
constexpr char kJobOpened[] =
    "xjdrvlib:  OpenDebugFile() Datei C:\\job-cc-dbg.txt ge\xf6"
    "ffnet \r";

// A fresh system with its default users; every test leaves the trace closed.
class ModuleLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  }
  void TearDown() override {
    CloseDebugFile();
    xjsim::PinUser(nullptr);
  }

  static std::u16string LogFolderOf(const char16_t* user) {
    xjsim::PinUser(user);
    WCHAR folder[MAX_PATH];
    std::memset(folder, kFill, sizeof folder);
    GetMyDocDriverDirectory(folder);
    return folder;
  }
};

struct GetInfoCase {
  const char* name;
  DWORD mode;
  DWORD bufferSize;  // 0: a null buffer
  DWORD cbSize;
  bool withNeeded;
  HRESULT result;
  DWORD needed;  // as the probe left it, kJunk when not given
  DWORD lastError;
  std::string_view written;  // the buffer's bytes before the untouched fill
  // The trace line as the file holds it: the writer drops the final LF of "...\r\r\n".
  const char* trace;
};

class GetInfoTest : public ModuleLibraryTest, public ::testing::WithParamInterface<GetInfoCase> {};

TEST_P(GetInfoTest, AnswersAndTraces) {
  const GetInfoCase& c = GetParam();
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  BYTE buffer[8];
  std::memset(buffer, kFill, sizeof buffer);
  DWORD needed = kJunk;
  SetLastError(kJunk);
  EXPECT_EQ(hrGetInfo(c.mode, c.bufferSize != 0 ? buffer : nullptr, c.cbSize,
                      c.withNeeded ? &needed : nullptr),
            c.result);
  EXPECT_EQ(needed, c.needed);
  EXPECT_EQ(GetLastError(), c.lastError);
  const std::string expectedBuffer =
      std::string(c.written) + std::string(sizeof buffer - c.written.size(), '\xbd');
  EXPECT_EQ(xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(buffer), sizeof buffer)),
            xjtest::HexDump(expectedBuffer));
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(kJobTrace)),
            xjtest::HexDump(std::string(kJobOpened) + c.trace));
}

constexpr char kInvalidMode0[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INVALID_PARAMETER dwMode: 0 \r\r";
constexpr char kInvalidMode1[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INVALID_PARAMETER dwMode: 1 \r\r";
constexpr char kInvalidMode2[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INVALID_PARAMETER dwMode: 2 \r\r";
constexpr char kInvalidMode5[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INVALID_PARAMETER dwMode: 5 \r\r";
constexpr char kTooSmall0[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INSUFFICIENT_BUFFER cbSize: 0 \r\r";
constexpr char kTooSmall3[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INSUFFICIENT_BUFFER cbSize: 3 \r\r";
constexpr char kTooSmall4[] =
    "ERROR LIB(getinfo.cpp):  hrGetInfo() ERROR_INSUFFICIENT_BUFFER cbSize: 4 \r\r";
constexpr char kPublisher[] =
    "LIB(getinfo.cpp):  hrGetInfo() OEMGI_GETPUBLISHERINFO ERROR_NOT_SUPPORTED \r\r";
constexpr char kSignature[] = "LIB(getinfo.cpp):  hrGetInfo() dwMode: 1, Wert: 0x4d444a58 \r\r";
constexpr char kVersion[] = "LIB(getinfo.cpp):  hrGetInfo() dwMode: 3, Wert: 0x251 \r\r";

INSTANTIATE_TEST_SUITE_P(Modes, GetInfoTest,
                         ::testing::Values(GetInfoCase{.name = "SignatureExact",
                                                       .mode = 1,
                                                       .bufferSize = 8,
                                                       .cbSize = 4,
                                                       .withNeeded = true,
                                                       .result = S_OK,
                                                       .needed = 4,
                                                       .lastError = kJunk,
                                                       .written = "XJDM",
                                                       .trace = kSignature},
                                           GetInfoCase{.name = "SignatureLarge",
                                                       .mode = 1,
                                                       .bufferSize = 8,
                                                       .cbSize = 8,
                                                       .withNeeded = true,
                                                       .result = S_OK,
                                                       .needed = 4,
                                                       .lastError = kJunk,
                                                       .written = "XJDM",
                                                       .trace = kSignature},
                                           GetInfoCase{.name = "SignatureTooSmall",
                                                       .mode = 1,
                                                       .bufferSize = 8,
                                                       .cbSize = 3,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 4,
                                                       .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                       .written = "",
                                                       .trace = kTooSmall3},
                                           GetInfoCase{.name = "SignatureEmpty",
                                                       .mode = 1,
                                                       .bufferSize = 8,
                                                       .cbSize = 0,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 4,
                                                       .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                       .written = "",
                                                       .trace = kTooSmall0},
                                           GetInfoCase{.name = "SignatureNullBuffer",
                                                       .mode = 1,
                                                       .bufferSize = 0,
                                                       .cbSize = 4,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 4,
                                                       .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                       .written = "",
                                                       .trace = kTooSmall4},
                                           GetInfoCase{.name = "SignatureNullNeeded",
                                                       .mode = 1,
                                                       .bufferSize = 8,
                                                       .cbSize = 4,
                                                       .withNeeded = false,
                                                       .result = E_FAIL,
                                                       .needed = kJunk,
                                                       .lastError = ERROR_INVALID_PARAMETER,
                                                       .written = "",
                                                       .trace = kInvalidMode1},
                                           GetInfoCase{
                                               .name = "Version",
                                               .mode = 3,
                                               .bufferSize = 8,
                                               .cbSize = 4,
                                               .withNeeded = true,
                                               .result = S_OK,
                                               .needed = 4,
                                               .lastError = kJunk,
                                               .written = std::string_view("\x51\x02\x00\x00", 4),
                                               .trace = kVersion},
                                           GetInfoCase{.name = "VersionTooSmall",
                                                       .mode = 3,
                                                       .bufferSize = 8,
                                                       .cbSize = 3,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 4,
                                                       .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                       .written = "",
                                                       .trace = kTooSmall3},
                                           GetInfoCase{.name = "PublisherInfo",
                                                       .mode = 4,
                                                       .bufferSize = 8,
                                                       .cbSize = 8,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 0,
                                                       .lastError = ERROR_NOT_SUPPORTED,
                                                       .written = "",
                                                       .trace = kPublisher},
                                           GetInfoCase{.name = "PublisherInfoTooSmall",
                                                       .mode = 4,
                                                       .bufferSize = 8,
                                                       .cbSize = 3,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 4,
                                                       .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                       .written = "",
                                                       .trace = kTooSmall3},
                                           GetInfoCase{.name = "Mode0",
                                                       .mode = 0,
                                                       .bufferSize = 8,
                                                       .cbSize = 8,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 0,
                                                       .lastError = ERROR_INVALID_PARAMETER,
                                                       .written = "",
                                                       .trace = kInvalidMode0},
                                           GetInfoCase{.name = "InterfaceVersion",
                                                       .mode = 2,
                                                       .bufferSize = 8,
                                                       .cbSize = 8,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 0,
                                                       .lastError = ERROR_INVALID_PARAMETER,
                                                       .written = "",
                                                       .trace = kInvalidMode2},
                                           GetInfoCase{.name = "Mode5",
                                                       .mode = 5,
                                                       .bufferSize = 8,
                                                       .cbSize = 8,
                                                       .withNeeded = true,
                                                       .result = E_FAIL,
                                                       .needed = 0,
                                                       .lastError = ERROR_INVALID_PARAMETER,
                                                       .written = "",
                                                       .trace = kInvalidMode5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModuleLibraryTest, TheLogFolderLiesInTheUsersDocumentsAndIsCreated) {
  const std::u16string folder = LogFolderOf(u"ben");
  EXPECT_EQ(xjtest::Narrow(folder),
            "C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles");
  EXPECT_EQ(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            FILE_ATTRIBUTE_DIRECTORY);
  // A second call finds the folders and leaves them as they are.
  FILE* kept = _wfopen((folder + u"\\kept.txt").c_str(), u"w");
  ASSERT_NE(kept, nullptr);
  std::fclose(kept);
  EXPECT_EQ(LogFolderOf(u"ben"), folder);
  EXPECT_TRUE(PathFileExistsW((folder + u"\\kept.txt").c_str()));
}

TEST_F(ModuleLibraryTest, TheSystemAccountHasNoLogFolder) {
  // The system profile's Documents folder exists, as on a running system.
  xjsim::PinUser(u"SYSTEM");
  WCHAR documents[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr,
                             SHGFP_TYPE_CURRENT, documents),
            S_OK);
  EXPECT_EQ(xjtest::Narrow(LogFolderOf(u"SYSTEM")), "");
  EXPECT_FALSE(PathFileExistsW(
      u"C:\\Windows\\system32\\config\\systemprofile\\Documents\\Pell Quorvant GmbH"));
}

TEST_F(ModuleLibraryTest, WithoutMyDocumentsTheLogFolderIsOnDriveC) {
  xjsim::PinUser(u"anna");
  WCHAR documents[MAX_PATH];
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents),
            S_OK);
  ASSERT_TRUE(RemoveDirectoryW(documents));
  EXPECT_EQ(xjtest::Narrow(LogFolderOf(u"anna")), "C:\\logfiles");
  EXPECT_EQ(GetFileAttributesW(u"C:\\logfiles") & FILE_ATTRIBUTE_DIRECTORY,
            FILE_ATTRIBUTE_DIRECTORY);
}

struct ForeignCase {
  const char* name;
  const char16_t* user;  // who asks
  const char16_t* path;
  BOOL foreign;
};

class ForeignDocumentsTest : public ModuleLibraryTest,
                             public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignDocumentsTest, Answers) {
  const ForeignCase& c = GetParam();
  xjsim::PinUser(c.user);
  EXPECT_EQ(IsFremdeEigeneDateien(c.path), c.foreign);
}

constexpr char16_t kBensLogFolder[] =
    u"C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles";

INSTANTIATE_TEST_SUITE_P(
    Paths, ForeignDocumentsTest,
    ::testing::Values(
        ForeignCase{
            .name = "OwnLogFolder", .user = u"ben", .path = kBensLogFolder, .foreign = FALSE},
        ForeignCase{.name = "AnotherUsersLogFolder",
                    .user = u"anna",
                    .path = kBensLogFolder,
                    .foreign = TRUE},
        ForeignCase{.name = "OwnDocumentsFolder",
                    .user = u"ben",
                    .path = u"C:\\Users\\ben\\Documents",
                    .foreign = FALSE},
        ForeignCase{.name = "OwnDriverFolder",
                    .user = u"ben",
                    .path = u"C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver",
                    .foreign = FALSE},
        ForeignCase{.name = "OwnLogFolderInOtherCase",
                    .user = u"ben",
                    .path = u"c:\\users\\BEN\\documents\\pell quorvant gmbh",
                    .foreign = FALSE},
        ForeignCase{.name = "OtherFolderInOwnDocuments",
                    .user = u"ben",
                    .path = u"C:\\Users\\ben\\Documents\\Etiketten",
                    .foreign = TRUE},
        ForeignCase{.name = "BelowOwnLogFolder",
                    .user = u"ben",
                    .path = u"C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles\\alt",
                    .foreign = TRUE},
        ForeignCase{.name = "OldMyDocuments",
                    .user = u"ben",
                    .path = u"C:\\Dokumente\\ben\\My Documents\\logs",
                    .foreign = TRUE},
        ForeignCase{.name = "GermanDocuments",
                    .user = u"ben",
                    .path = u"C:\\Dokumente und Einstellungen\\ben\\Eigene Dateien",
                    .foreign = TRUE},
        ForeignCase{.name = "NoDocumentsFolder",
                    .user = u"ben",
                    .path = u"D:\\Logs\\Treiber",
                    .foreign = FALSE},
        ForeignCase{.name = "SystemAccountOwnsNoDocuments",
                    .user = u"SYSTEM",
                    .path = u"C:\\Windows\\system32\\config\\systemprofile\\Documents",
                    .foreign = TRUE},
        ForeignCase{.name = "NullPath", .user = u"ben", .path = nullptr, .foreign = FALSE}),
    [](const auto& info) { return std::string(info.param.name); });

// A printer "XJ Label" of the driver "XJ Driver" on LPT1:.
class PrinterInfoTest : public ModuleLibraryTest {
 protected:
  void SetUp() override {
    ModuleLibraryTest::SetUp();
    xjsim::Driver driver;
    driver.name = "XJ Driver";
    driver.dataFile = "XJ4000.GPD";
    driver.driverFile = "XJDRVUNI-260.DLL";
    driver.configFile = "XJDRVUI-260.DLL";
    ASSERT_EQ(xjsim::RegisterDriver(driver), ERROR_SUCCESS);
    xjsim::Printer printer;
    printer.name = "XJ Label";
    printer.driver = "XJ Driver";
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);
    xjsim::PinUser(u"ben");
  }
};

TEST_F(PrinterInfoTest, ReadsLevelFourIntoACountedBlock) {
  std::u16string name = u"XJ Label";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  const LONG before = iNewZaehler;
  PRINTER_INFO_4W* info = GetPrinterInfo_new(printer);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(iNewZaehler, before + 1);
  EXPECT_EQ(xjtest::Narrow(info->pPrinterName), "XJ Label");
  EXPECT_EQ(info->pServerName, nullptr);
  EXPECT_NE(info->Attributes & PRINTER_ATTRIBUTE_LOCAL, 0u);
  delete[] reinterpret_cast<BYTE*>(info);
  InterlockedDecrement(&iNewZaehler);
  EXPECT_EQ(iNewZaehler, before);
  ClosePrinter(printer);
}

TEST_F(PrinterInfoTest, ABadHandleGivesNullAndCountsNothing) {
  const LONG before = iNewZaehler;
  EXPECT_EQ(GetPrinterInfo_new(nullptr), nullptr);
  EXPECT_EQ(iNewZaehler, before);
}

}  // namespace
