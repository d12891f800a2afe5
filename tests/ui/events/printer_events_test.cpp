// Printer events and the driver upgrade on the simulated spooler: which names import the model's
// settings, which per-user copy a deletion removes (also of a client-side rendering connection,
// whose description must fit its buffer), the port "NUL:" of a model that splits colour jobs, and a
// connection that leaves nothing behind.
#include "ui/events/printer_events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim_spooler.h"
#include "printer_fixture.h"
#include "xml_fixture.h"

namespace {

using xjsettest::PrinterTest;

// The printer the name and port cases look for; the event names below are reduced to this short
// name before it is looked up.
constexpr char kPrinter[] = "XJ Label";
// Root of the per-user copies; the key below it is the printer's name, or server and printer name
// joined by a backslash for a printer on a server.
constexpr char kUserCopyRoot[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\";
// Root of the client-side rendering servers; below it, Servers\<server>\Printers\<key> holds a
// Description value with the printer's full name.
constexpr char kClientSideServers[] =
    "HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Print\\Providers\\Client Side "
    "Rendering Print Provider\\Servers\\";

// Adds helpers on top of the printer fixture: install a sample model, raise an event, and read
// back the port, the imported settings and the per-user copies.
class PrinterEventTest : public PrinterTest {
 protected:
  // A printer of a sample model of the driver package (GPD and settings file beside the driver).
  void InstallModel(const std::string& printer, const std::string& driver,
                    const std::string& file) {
    InstallPrinter(printer, driver,
                   {xjsettest::ModelFile(file + ".GPD"), xjsettest::ModelFile(file + ".XML")});
  }

  // The event entry point takes a non-const PWSTR, so the test string's buffer is passed through
  // const_cast; the last two arguments are zero in every call here.
  static HRESULT Raise(const std::u16string& name, INT event) {
    return hrOEMPrinterEvent(const_cast<PWSTR>(name.c_str()), event, 0, 0);
  }

  // A printer counts as imported when its PrivateDevmode value reads as anything but "missing";
  // the other imported values are checked only in the initialize test.
  static bool Imported(const std::string& printer) {
    return PrinterValue(printer, "PrivateDevmode") != "missing";
  }

  static std::string PortOf(const std::string& printer) {
    xjsim::Printer found;
    // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value;
    // on failure the default port of the empty record is returned.
    EXPECT_EQ(xjsim::GetPrinter(printer, found), static_cast<DWORD>(ERROR_SUCCESS));
    return found.port;
  }

  // Gives a printer a per-user copy with one value.
  static void MakeUserCopy(const std::string& keyBelowDriver) {
    // ASSERT works here because the helper returns void; a failure aborts only this helper, so
    // callers carry on with the copy absent.
    ASSERT_EQ(xjsim::WriteRegistryValue(kUserCopyRoot + keyBelowDriver,
                                        {"EkOfficeFlag", REG_DWORD, xjsettest::DwordBytes(1)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  static bool HasUserCopy(const std::string& keyBelowDriver) {
    std::vector<xjsim::RegistryValue> values;
    // The result depends only on whether the key can be read, not on which values it holds.
    return xjsim::ReadRegistryKey(kUserCopyRoot + keyBelowDriver, values) == ERROR_SUCCESS;
  }
};

TEST_F(PrinterEventTest, InitializeStoresTheModelsSettings) {
  InstallModel(kPrinter, "XJ T400", "XJT400");
  EXPECT_EQ(Raise(u"XJ Label", PRINTER_EVENT_INITIALIZE), S_OK);
  // DriverName holds the model file's name "XJT400", not the driver name "XJ T400", stored as the
  // hex dump of its UTF-16 bytes.
  EXPECT_EQ(PrinterValue(kPrinter, "DriverName"), xjtest::HexDump(xjsettest::TextBytes(u"XJT400")));
  for (const char* value : {"PrivateDevmode", "DevmodeFtkn", "FixedPrinterData", "BarCodes1D",
                            "BarCodes2D", "SuppFeatures", "PrinterInterface", "PrinterOptions",
                            "VectorFontMax", "ShowHelpButton", "EkOffice"}) {
    EXPECT_NE(PrinterValue(kPrinter, value), "missing") << value;
  }
  // A model that prints on its port keeps it.
  EXPECT_EQ(PortOf(kPrinter), "LPT1:");
}

// One name case; name becomes the test's suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct NameCase {
  const char* name;
  const char16_t* printerName;
  INT event;
  bool imported;
};

class EventNameTest : public PrinterEventTest, public ::testing::WithParamInterface<NameCase> {};

// Every case returns S_OK, so only the import tells the cases apart.
TEST_P(EventNameTest, ImportsUnderTheShortName) {
  InstallModel(kPrinter, "XJ T400", "XJT400");
  EXPECT_EQ(Raise(GetParam().printerName, GetParam().event), S_OK);
  EXPECT_EQ(Imported(kPrinter), GetParam().imported);
}

// A server path and a ",LocalsplOnly" suffix are stripped, so "\\PRNSRV\XJ Label,LocalsplOnly"
// becomes "XJ Label" and imports. A brace suffix is kept, so no printer of that name exists. A
// server path with no name after it imports nothing. A cache refresh does not import.
INSTANTIATE_TEST_SUITE_P(Events, EventNameTest,
                         ::testing::Values(NameCase{.name = "Plain",
                                                    .printerName = u"XJ Label",
                                                    .event = PRINTER_EVENT_INITIALIZE,
                                                    .imported = true},
                                           NameCase{
                                               .name = "ServerPathAndSuffix",
                                               .printerName = u"\\\\PRNSRV\\XJ Label,LocalsplOnly",
                                               .event = PRINTER_EVENT_INITIALIZE,
                                               .imported = true},
                                           NameCase{.name = "Brace",
                                                    .printerName = u"XJ Label{4F2A}",
                                                    .event = PRINTER_EVENT_INITIALIZE,
                                                    .imported = false},
                                           NameCase{.name = "Empty",
                                                    .printerName = u"\\\\PRNSRV\\",
                                                    .event = PRINTER_EVENT_INITIALIZE,
                                                    .imported = false},
                                           NameCase{.name = "CacheRefresh",
                                                    .printerName = u"XJ Label",
                                                    .event = PRINTER_EVENT_CACHE_REFRESH,
                                                    .imported = false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrinterEventTest, UnknownEventFails) {
  InstallModel(kPrinter, "XJ T400", "XJT400");
  // An event number outside the handled ones fails with E_FAIL and stores nothing.
  EXPECT_EQ(Raise(u"XJ Label", 7), E_FAIL);
  EXPECT_FALSE(Imported(kPrinter));
}

// One upgrade case: the info level, the printer name handed to the upgrade, the expected HRESULT
// and whether "XJ T400 Dock" ends up imported.
struct UpgradeCase {
  const char* name;
  DWORD level;
  const char16_t* printerName;
  HRESULT result;
  bool imported;
};

class UpgradeTest : public PrinterEventTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, ImportsForPrintersNamedAfterTheDriver) {
  InstallModel("XJ T400 Dock", "XJ T400", "XJT400");
  std::u16string printer = GetParam().printerName;
  std::u16string driver = u"XJ T400";
  // Zero-initialised, so every field except the printer name and the driver name stays null.
  DRIVER_UPGRADE_INFO_2W info{};
  info.pPrinterName = printer.data();
  info.pName = driver.data();
  EXPECT_EQ(hrOEMUpgradePrinter(GetParam().level, reinterpret_cast<PBYTE>(&info), nullptr),
            GetParam().result);
  EXPECT_EQ(Imported("XJ T400 Dock"), GetParam().imported);
}

// Level 2 imports only for a printer whose name starts with the driver name "XJ T400". "Dock
// Printer" succeeds without importing, and "XJ T400 Gone" has that prefix but no such printer, so
// it fails. Level 1 succeeds without importing, and level 3 fails.
INSTANTIATE_TEST_SUITE_P(Upgrade, UpgradeTest,
                         ::testing::Values(UpgradeCase{.name = "Level2Named",
                                                       .level = 2,
                                                       .printerName = u"XJ T400 Dock",
                                                       .result = S_OK,
                                                       .imported = true},
                                           UpgradeCase{.name = "Level2OtherName",
                                                       .level = 2,
                                                       .printerName = u"Dock Printer",
                                                       .result = S_OK,
                                                       .imported = false},
                                           UpgradeCase{.name = "Level2Unknown",
                                                       .level = 2,
                                                       .printerName = u"XJ T400 Gone",
                                                       .result = E_FAIL,
                                                       .imported = false},
                                           UpgradeCase{.name = "Level1",
                                                       .level = 1,
                                                       .printerName = u"XJ T400 Dock",
                                                       .result = S_OK,
                                                       .imported = false},
                                           UpgradeCase{.name = "Level3",
                                                       .level = 3,
                                                       .printerName = u"XJ T400 Dock",
                                                       .result = E_FAIL,
                                                       .imported = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One deletion case: the name the event receives and which of the two per-user copies, named as
// below the driver key, it must remove.
struct DeleteCase {
  const char* name;
  const char16_t* printerName;
  INT event;
  const char* deletedCopy;  // below the driver key
};

class DeleteTest : public PrinterEventTest, public ::testing::WithParamInterface<DeleteCase> {};

// Both copies exist beforehand, so each case shows that only the matching copy goes and the other
// survives.
TEST_P(DeleteTest, RemovesThatPrintersUserCopy) {
  MakeUserCopy("XJ Label");
  MakeUserCopy("PRNSRV\\XJ Label");
  EXPECT_EQ(Raise(GetParam().printerName, GetParam().event), S_OK);
  const std::string deleted = GetParam().deletedCopy;
  EXPECT_EQ(HasUserCopy("XJ Label"), deleted != "XJ Label");
  EXPECT_EQ(HasUserCopy("PRNSRV\\XJ Label"), deleted != "PRNSRV\\XJ Label");
}

// The local name and the LocalsplOnly name on the local machine XJPC01 remove "XJ Label". A
// printer on PRNSRV, whether deleted or disconnected, removes "PRNSRV\XJ Label".
INSTANTIATE_TEST_SUITE_P(Events, DeleteTest,
                         ::testing::Values(DeleteCase{.name = "Local",
                                                      .printerName = u"XJ Label",
                                                      .event = PRINTER_EVENT_DELETE,
                                                      .deletedCopy = "XJ Label"},
                                           DeleteCase{
                                               .name = "LocalsplOnly",
                                               .printerName = u"\\\\XJPC01\\XJ Label,LocalsplOnly",
                                               .event = PRINTER_EVENT_DELETE,
                                               .deletedCopy = "XJ Label"},
                                           DeleteCase{.name = "ServerPrinter",
                                                      .printerName = u"\\\\PRNSRV\\XJ Label",
                                                      .event = PRINTER_EVENT_DELETE,
                                                      .deletedCopy = "PRNSRV\\XJ Label"},
                                           DeleteCase{.name = "Connection",
                                                      .printerName = u"\\\\PRNSRV\\XJ Label",
                                                      .event = PRINTER_EVENT_DELETE_CONNECTION,
                                                      .deletedCopy = "PRNSRV\\XJ Label"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One client-side case: the Description written for the connection and whether the copy "PRNSRV\XJ
// Label" is then removed.
struct ClientSideCase {
  const char* name;
  std::string description;
  bool deleted;
};

class ClientSideDeleteTest : public PrinterEventTest,
                             public ::testing::WithParamInterface<ClientSideCase> {};

// The event name "csr|PRNSRV\{4F2A-11}" leads to the key Servers\PRNSRV\Printers\{4F2A-11}. Its
// description gives the full name, whose text after the comma is ignored, and that name selects
// the copy to delete.
TEST_P(ClientSideDeleteTest, TakesTheNameFromTheDescription) {
  MakeUserCopy("PRNSRV\\XJ Label");
  const std::u16string description = xjsim::ToUtf16(GetParam().description);
  ASSERT_EQ(
      xjsim::WriteRegistryValue(std::string(kClientSideServers) + "PRNSRV\\Printers\\{4F2A-11}",
                                {"Description", REG_SZ, xjsettest::TextBytes(description)}),
      static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(Raise(u"\\\\XJPC01\\csr|PRNSRV\\{4F2A-11},LocalsplOnly", PRINTER_EVENT_DELETE), S_OK);
  EXPECT_EQ(HasUserCopy("PRNSRV\\XJ Label"), !GetParam().deleted);
}

// "\\PRNSRV\XJ Label," is 18 characters. Longest adds 241 x's for 259 characters and still
// deletes. TooLong adds 242 for 260 and deletes nothing, yet the event still returns S_OK.
INSTANTIATE_TEST_SUITE_P(
    Events, ClientSideDeleteTest,
    ::testing::Values(
        ClientSideCase{"Fits", "\\\\PRNSRV\\XJ Label", true},
        ClientSideCase{"Longest", "\\\\PRNSRV\\XJ Label," + std::string(241, 'x'), true},
        ClientSideCase{"TooLong", "\\\\PRNSRV\\XJ Label," + std::string(242, 'x'), false}),
    [](const auto& info) { return std::string(info.param.name); });

// This model splits colour jobs, so initializing imports its settings and moves the printer from
// its port to NUL:.
TEST_F(PrinterEventTest, ColourSplitModelMovesToTheNulPort) {
  InstallModel(kPrinter, "XJ C600D", "XJC600D");
  EXPECT_EQ(Raise(u"XJ Label", PRINTER_EVENT_INITIALIZE), S_OK);
  EXPECT_TRUE(Imported(kPrinter));
  EXPECT_EQ(PortOf(kPrinter), "NUL:");
  std::vector<std::string> ports;
  ASSERT_EQ(xjsim::ListPorts(ports), static_cast<DWORD>(ERROR_SUCCESS));
  // NUL: appears exactly once, so the port is created without being duplicated.
  EXPECT_EQ(std::count(ports.begin(), ports.end(), "NUL:"), 1);
}

// NUL: already exists here, so no AddPort error may be traced. The first SetPrinter fails with
// ERROR_INVALID_PARAMETER (87) and is logged, and the printer still ends on NUL:, which shows a
// second SetPrinter succeeded.
TEST_F(PrinterEventTest, RefusedPortChangeIsTriedOnceMoreAfterAddPort) {
  InstallModel(kPrinter, "XJ C600D", "XJC600D");
  ASSERT_EQ(xjsim::AddPort("NUL:"), static_cast<DWORD>(ERROR_SUCCESS));
  xjsim::FailNextSetPrinterForTesting(ERROR_INVALID_PARAMETER);
  xjsettest::TraceCapture trace;
  EXPECT_EQ(Raise(u"XJ Label", PRINTER_EVENT_INITIALIZE), S_OK);
  // The trace is closed before the checks so it holds everything the event wrote.
  const std::string text = trace.Close();
  // Resets the injected failure so that later tests' SetPrinter calls are not affected.
  xjsim::FailNextSetPrinterForTesting(ERROR_SUCCESS);
  EXPECT_NE(text.find("PrinterEvent() SetPrinter NUL: ERROR 87"), std::string::npos) << text;
  EXPECT_EQ(text.find("XcvData AddPort ERROR"), std::string::npos) << text;
  EXPECT_EQ(PortOf(kPrinter), "NUL:");
}

// Adding a connection writes the per-user copy under "PRNSRV\XJ Label" but imports nothing into
// the printer itself. Deleting the connection removes that copy again.
TEST_F(PrinterEventTest, ConnectionLeavesNoUserCopy) {
  InstallModel(kPrinter, "XJ T400", "XJT400");
  AddPrinterOf("\\\\PRNSRV\\XJ Label", "XJ T400");
  EXPECT_EQ(Raise(u"\\\\PRNSRV\\XJ Label", PRINTER_EVENT_ADD_CONNECTION), S_OK);
  EXPECT_NE(UserValue(std::string(kUserCopyRoot) + "PRNSRV\\XJ Label", "PrivateDevmode"),
            "missing");
  EXPECT_FALSE(Imported("\\\\PRNSRV\\XJ Label"));
  EXPECT_EQ(Raise(u"\\\\PRNSRV\\XJ Label", PRINTER_EVENT_DELETE_CONNECTION), S_OK);
  EXPECT_FALSE(HasUserCopy("PRNSRV\\XJ Label"));
}

}  // namespace
