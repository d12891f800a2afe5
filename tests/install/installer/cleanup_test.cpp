// The print-server clean-up of the main dialog's lower panel and the removal of an installed
// printer, in a fresh simulated system with family and other drivers, printers, jobs and OEM INF
// files of the tests' own.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "install/installer/install_commands.h"
#include "install/installer/print_server.h"
#include "installer_fixture.h"
#include "platform/sim_processes.h"
#include "platform/sim_services.h"
#include "platform/sim_setup.h"

namespace xjtest {
namespace {

using ::testing::HasSubstr;
using xjsim::ui::Script;

// Drivers registered with exactly this provider are treated as the family's: their printers go to
// the installed list and their names to the driver list. A provider written without the legal form
// only ever shows up as an unused driver.
constexpr char kMaker[] = "Pell Quorvant GmbH";  // the provider of the family's drivers

// Builds on the simulated system of InstallerTest. Each helper sets the system up through the
// simulation and checks the result, so a failed setup is reported at its cause and not later as a
// wrong list.
class CleanupTest : public InstallerTest {
 protected:
  void TearDown() override {
    // The services simulation is reset before the base tear-down, because the spooler test leaves
    // the spooler set stuck in the stop-pending state.
    xjsim::services::Reset();
    InstallerTest::TearDown();
  }

  // Every driver gets the same driver file, so only the name and the provider tell drivers apart.
  // An ASSERT failure here returns only from this helper, and the test goes on.
  static void RegisterDriver(const std::string& name, const std::string& provider) {
    xjsim::Driver driver;
    driver.name = name;
    driver.driverFile = "XJDRVUNI-260.DLL";
    driver.provider = provider;
    ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
  }

  static void AddPrinter(const std::string& name, const std::string& driver) {
    xjsim::Printer printer;
    printer.name = name;
    printer.driver = driver;
    // Every printer uses the same port, so several printers can share LPT1: at once.
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // This uses EXPECT rather than ASSERT because ASSERT can only stand in a function returning
  // void. If adding the job fails, the id stays 0 and the test is marked failed.
  static DWORD AddJob(const std::string& printer) {
    DWORD id = 0;
    EXPECT_EQ(xjsim::AddJob(printer, "Label", "anna", {1, 2, 3}, &id),
              static_cast<DWORD>(ERROR_SUCCESS));
    return id;
  }

  static bool DriverExists(const std::string& name) {
    for (const DRIVER_INFO_6W& driver : EnumerateDrivers()) {
      // Names are compared as exact narrowed text, so a name that differs only in case counts as a
      // different driver.
      if (Narrow(driver.pName) == name) return true;
    }
    return false;
  }

  static bool PrinterExists(const std::string& name) {
    xjsim::Printer printer;
    // Any error from the lookup counts as absent, not only a missing printer.
    return xjsim::GetPrinter(name, printer) == ERROR_SUCCESS;
  }

  static size_t JobCount() {
    std::vector<xjsim::Job> jobs;
    // Counts the jobs of every printer together, not of one printer.
    EXPECT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
    return jobs.size();
  }

  // The text of a printer INF whose manufacturer line (its text: the models section and the
  // platform) names the maker's word.
  static std::string FamilyInf(const std::string& section = "Quorvant") {
    // With the default argument the manufacturer line reads %Maker%=Quorvant,NTx86 and the models
    // section is [Quorvant.NTx86] with the single model XJ T400. Passing "Othermaker" gives a file
    // the clean-up must leave alone.
    return "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n\r\n[Manufacturer]\r\n"
           "%Maker%=" +
           section + ",NTx86\r\n\r\n[" + section + ".NTx86]\r\n\"XJ T400\"=Model.Install\r\n";
  }

  // Writes an OEM INF file straight into the system's INF folder, as a copy no installation
  // registered.
  static void PutOemInf(int number, const std::string& text) {
    // For number 7 this gives C:\Windows\INF\oem7, written as oem7.inf and oem7.pnf. The .pnf only
    // holds a marker text, so a test can check that it goes together with its .inf.
    const std::u16string name = u"C:\\Windows\\INF\\oem" + xjsim::ToUtf16(std::to_string(number));
    ASSERT_TRUE(MakeFolders(u"C:\\Windows\\INF"));
    ASSERT_TRUE(WriteFile(name + u".inf", text));
    ASSERT_TRUE(WriteFile(name + u".pnf", "pnf"));
  }

  static bool Enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)); }
};

// One driver and one printer per maker. No family driver is without a printer, so the old-driver
// combo stays empty and its option is disabled.
TEST_F(CleanupTest, ListsTheFamilysPrintersApartFromTheOthers) {
  RegisterDriver("XJ T400", kMaker);
  RegisterDriver("Office Laser", "Othermaker Inc");
  AddPrinter("XJ Label 1", "XJ T400");
  AddPrinter("Office", "Office Laser");
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  EXPECT_EQ(ItemsOf(window, IDC_INSTALLED_LIST), std::vector<std::u16string>{u"XJ Label 1"});
  EXPECT_EQ(ItemsOf(window, IDC_DRIVER_NAME_LIST), std::vector<std::u16string>{u"XJ T400"});
  EXPECT_EQ(ItemsOf(window, IDC_OTHER_PRINTER_LIST), std::vector<std::u16string>{u"Office"});
  EXPECT_TRUE(ItemsOf(window, IDC_OLD_DRIVER_COMBO).empty());
  EXPECT_FALSE(Enabled(window, IDC_OPTION_OLD_DRIVERS));
}

// The warning line under the printer controls holds the clean-up warning or nothing: never the
// template's placeholder, in no language.
TEST_F(CleanupTest, TheWarningLineHoldsTheWarningOrNothing) {
  // With no family driver there is nothing to warn about, so both the control's text and the
  // dialog's member string must be empty for every language.
  for (const WORD offset : {kGermanOffset, kEnglishOffset, kSpanishOffset, kFrenchOffset}) {
    CKestrinDlg* dialog = OpenDialog(offset);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(TextOf(dialog->m_hWnd, IDC_WARNING_TEXT), u"") << offset;
    EXPECT_EQ(Narrow(static_cast<LPCWSTR>(dialog->m_warningText)), "") << offset;
    ::DestroyWindow(dialog->m_hWnd);
  }
  // Two family drivers and a printer only on XJ T400: XJ C600 is unused, and that alone brings up
  // the warning.
  RegisterDriver("XJ T400", kMaker);
  RegisterDriver("XJ C600", kMaker);
  AddPrinter("XJ Label 1", "XJ T400");
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(TextOf(dialog->m_hWnd, IDC_WARNING_TEXT),
            u"Attention: Unused, old drivers are installed on the system.");
}

TEST_F(CleanupTest, AnUnusedFamilyDriverIsOfferedThenDeleted) {
  RegisterDriver("XJ T400", kMaker);
  RegisterDriver("XJ C600", "Pell Quorvant");  // the maker without legal form: unused only
  AddPrinter("XJ Label 1", "XJ T400");
  // The first Call runs before any click, so the combo shows what opening the dialog counted. The
  // option is clicked only after the size toggle, as in every clean-up script in this file.
  const INT_PTR result =
      RunDialog(Script()
                    .Call([this] {
                      const HWND window = xjsim::ui::ActiveWindow();
                      EXPECT_EQ(ItemsOf(window, IDC_OLD_DRIVER_COMBO),
                                std::vector<std::u16string>{u"XJ C600"});
                      EXPECT_TRUE(Enabled(window, IDC_OPTION_OLD_DRIVERS));
                      // Counting changed nothing.
                      EXPECT_TRUE(DriverExists("XJ C600"));
                    })
                    .Click(IDC_SIZE_TOGGLE)
                    .Click(IDC_OPTION_OLD_DRIVERS)
                    .Click(IDC_CLEANUP)
                    .Answer(IDOK)
                    .Call([this] {
                      EXPECT_EQ(ItemsOf(xjsim::ui::ActiveWindow(), IDC_RESULT_LIST),
                                std::vector<std::u16string>{u"1 unused drivers deleted"});
                    })
                    .Click(IDCANCEL));
  // The dialog itself ends with Cancel. The deletion had already happened when the confirmation
  // was answered with OK.
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(DriverExists("XJ C600"));
  EXPECT_TRUE(DriverExists("XJ T400"));
}

// The option follows its check box, and a refresh that finds nothing for it clears the flag and
// unchecks the box, so that a later clean-up cannot act on an option the user no longer sees.
TEST_F(CleanupTest, AnOptionClearedByTheRefreshUnchecksItsBox) {
  // The only driver is an unused one under the shorter maker name, so the option starts out
  // enabled and can be checked.
  RegisterDriver("XJ C600", "Pell Quorvant");
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  xjsim::ui::Run(Script().Click(IDC_SIZE_TOGGLE).Click(IDC_OPTION_OLD_DRIVERS));
  EXPECT_EQ(dialog->m_oldDriverOption, 1);
  EXPECT_EQ(IsDlgButtonChecked(window, IDC_OPTION_OLD_DRIVERS), static_cast<UINT>(BST_CHECKED));
  EXPECT_TRUE(Enabled(window, IDC_CLEANUP));

  std::u16string driver = u"XJ C600";
  // The driver is deleted outside the dialog, so only RefreshCleanupState can notice that the
  // option has nothing left to act on. With no other option set, the clean-up button goes disabled
  // too.
  ASSERT_TRUE(DeleteXJInstallExW(nullptr, nullptr, driver.data(), DPD_DELETE_UNUSED_FILES, 0));
  dialog->RefreshCleanupState();
  EXPECT_EQ(dialog->m_oldDriverOption, 0);
  EXPECT_EQ(IsDlgButtonChecked(window, IDC_OPTION_OLD_DRIVERS), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_FALSE(Enabled(window, IDC_OPTION_OLD_DRIVERS));
  EXPECT_FALSE(Enabled(window, IDC_CLEANUP));
}

// While the removal waits for the system's printer interface, the dialog takes no input, so no
// second removal or clean-up can start inside the wait.
TEST_F(CleanupTest, TheDialogIsDisabledWhileTheRemovalWaits) {
  RegisterDriver("XJ T400", kMaker);
  AddPrinter("XJ Label 1", "XJ T400");
  // Makes the next started process take a while to run, so the Call after the confirmation lands
  // inside the removal's wait.
  xjsim::processes::SetNextRunTime(500);
  RunDialog(Script()
                .Pick(IDC_INSTALLED_LIST, 0)
                .Click(IDC_DELETE_INSTALLED)
                .Answer(IDOK)
                .Call([] {
                  // The active window may be a child or a box, so the root window is looked up and
                  // checked by its template id to be the main dialog.
                  const HWND main = GetAncestor(xjsim::ui::ActiveWindow(), GA_ROOT);
                  EXPECT_EQ(xjsim::ui::TemplateIdOf(main), IDD_KESTRIN_DIALOG);
                  EXPECT_FALSE(IsWindowEnabled(main));
                })
                .Click(IDCANCEL));
  EXPECT_FALSE(PrinterExists("XJ Label 1"));
}

TEST_F(CleanupTest, TheInfWalkStopsAfterFiftyMissingNumbers) {
  struct Case {
    int lastNumber;
    size_t listed;
  };
  // Files 0 to 10 and one more: number 59 lies within the gap of 48, number 61 after 50 misses.
  for (const Case c : {Case{59, 12}, Case{61, 11}}) {
    // Files 0 to 10 are written again in each case, replacing those of the case before.
    for (int n = 0; n <= 10; ++n) PutOemInf(n, FamilyInf());
    PutOemInf(c.lastNumber, FamilyInf());
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ItemsOf(dialog->m_hWnd, IDC_OLD_INF_COMBO).size(), c.listed) << c.lastNumber;
    ::DestroyWindow(dialog->m_hWnd);
    // Only the extra .inf is deleted between the cases, so the second case does not also find 59.
    DeleteFileW((u"C:\\Windows\\INF\\oem" + xjsim::ToUtf16(std::to_string(c.lastNumber)) + u".inf")
                    .c_str());
  }
}

TEST_F(CleanupTest, AFamilyInfThatIsNoInstalledOemInfIsDeletedWithItsPnf) {
  // oem0 names the family's section and oem1 another maker's. Neither was registered by an
  // installation, so only the maker's word decides which one goes.
  PutOemInf(0, FamilyInf());
  PutOemInf(1, FamilyInf("Othermaker"));
  RunDialog(Script()
                .Click(IDC_SIZE_TOGGLE)
                .Click(IDC_OPTION_OLD_INF)
                .Click(IDC_CLEANUP)
                .Answer(IDOK)
                .Call([this] {
                  EXPECT_THAT(ItemsOf(xjsim::ui::ActiveWindow(), IDC_RESULT_LIST),
                              ::testing::Contains(u"1 INF files deleted"));
                })
                .Click(IDCANCEL));
  EXPECT_FALSE(PathFileExistsW(u"C:\\Windows\\INF\\oem0.inf"));
  EXPECT_FALSE(PathFileExistsW(u"C:\\Windows\\INF\\oem0.pnf"));
  EXPECT_TRUE(PathFileExistsW(u"C:\\Windows\\INF\\oem1.inf"));
}

TEST_F(CleanupTest, RemovingTheLastPrinterOfADriverRemovesOnlyThatDriver) {
  RegisterDriver("XJ T400", kMaker);
  RegisterDriver("XJ C600", kMaker);
  // With three drivers, removing the printer on XJ T400 frees exactly that driver. XJ C600 still
  // has a printer, and XJ E200 was unused before the removal.
  RegisterDriver("XJ E200", "Pell Quorvant");  // unused before: it stays
  AddPrinter("XJ Label 1", "XJ T400");
  AddPrinter("XJ Label 2", "XJ C600");
  AddJob("XJ Label 1");
  const DWORD otherJob = AddJob("XJ Label 2");
  RunDialog(Script()
                .Click(IDC_SIZE_TOGGLE)
                .Pick(IDC_INSTALLED_LIST, 0)
                .Click(IDC_DELETE_INSTALLED)
                .Answer(IDOK)
                // After the removal's wait, when the dialog takes input again.
                .In(IDD_KESTRIN_DIALOG)
                .Call([this] {
                  EXPECT_EQ(ItemsOf(xjsim::ui::ActiveWindow(), IDC_INSTALLED_LIST),
                            std::vector<std::u16string>{u"XJ Label 2"});
                })
                .Click(IDCANCEL));
  // The last process started is the removal, run through the system's rundll32 by its full path,
  // with the two blanks between the removal's switches.
  EXPECT_EQ(EventsStartingWith("CreateProcessW").back(),
            "CreateProcessW app=\"C:\\\\Windows\\\\system32\\\\rundll32.exe\" cmd=\"rundll32.exe "
            "printui.dll,PrintUIEntry /dl  /n \\\"XJ Label 1\\\"\" flags=0x4000000");
  EXPECT_FALSE(PrinterExists("XJ Label 1"));
  EXPECT_FALSE(DriverExists("XJ T400"));
  EXPECT_TRUE(DriverExists("XJ C600"));
  EXPECT_TRUE(DriverExists("XJ E200"));
  // Only the removed printer's job went.
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].id, otherJob);
}

TEST_F(CleanupTest, CountModeLeavesTheDriverOfAPrinterPendingDeletion) {
  RegisterDriver("XJ T400", kMaker);
  AddPrinter("XJ Label 1", "XJ T400");
  AddJob("XJ Label 1");
  // The printer is marked for deletion but stays, held by its pending job.
  ASSERT_EQ(xjsim::DeletePrinterPendingJobs("XJ Label 1"), static_cast<DWORD>(ERROR_SUCCESS));
  // Opening the dialog only counts. The printer is listed with the "# " prefix and its driver is
  // offered as old, yet the driver and the job both stay.
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  EXPECT_TRUE(DriverExists("XJ T400"));
  EXPECT_EQ(ItemsOf(window, IDC_INSTALLED_LIST), std::vector<std::u16string>{u"# XJ Label 1"});
  EXPECT_EQ(ItemsOf(window, IDC_OLD_DRIVER_COMBO), std::vector<std::u16string>{u"XJ T400"});
  EXPECT_EQ(JobCount(), 1u);
}

TEST_F(CleanupTest, TheDriverCleanUpLeavesOtherPrintersJobs) {
  RegisterDriver("Office Laser", "Othermaker Inc");
  RegisterDriver("XJ C600", "Pell Quorvant");
  AddPrinter("Office", "Office Laser");
  // The job belongs to another maker's printer, and the driver clean-up must not touch it.
  AddJob("Office");
  RunDialog(Script()
                .Click(IDC_SIZE_TOGGLE)
                .Click(IDC_OPTION_OLD_DRIVERS)
                .Click(IDC_CLEANUP)
                .Answer(IDOK)
                .Click(IDCANCEL));
  EXPECT_FALSE(DriverExists("XJ C600"));
  EXPECT_EQ(JobCount(), 1u);
}

TEST_F(CleanupTest, ASpoolerThatDoesNotStopIsReportedAfterThirtySeconds) {
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // The call that succeeds leaves exactly one stop request in the events, since these are read
  // before the stuck state is set.
  EXPECT_TRUE(dialog->RestartSpooler());
  EXPECT_EQ(EventsStartingWith("ControlService"),
            std::vector<std::string>{"ControlService Spooler stop"});
  // The stop then never completes, so the restart waits at least 30000 ticks but less than 31000,
  // reports this in a box and leaves the dialog enabled again.
  xjsim::services::SetStuckIn(SERVICE_STOP_PENDING);
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(dialog->RestartSpooler());
  EXPECT_GE(GetTickCount64() - start, 30000u);
  EXPECT_LT(GetTickCount64() - start, 31000u);
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back().text, u"The print spooler could not be restarted within 30 seconds.");
  EXPECT_TRUE(IsWindowEnabled(dialog->m_hWnd));
}

// The printers and the drivers of the print server, by name.
std::vector<std::string> PrintServerState() {
  std::vector<std::string> state;
  std::vector<xjsim::Printer> printers;
  EXPECT_EQ(xjsim::ListPrinters(printers), static_cast<DWORD>(ERROR_SUCCESS));
  // Printers come first and drivers after, in the order the system lists them. The states are
  // compared as whole vectors, so that order must hold between calls.
  for (const xjsim::Printer& printer : printers) state.push_back("printer " + printer.name);
  for (const DRIVER_INFO_6W& driver : EnumerateDrivers())
    state.push_back("driver " + Narrow(driver.pName));
  return state;
}

// The installer installs a printer from the package; run again, it lists the printer as the
// family's, removes it and with it its driver, which the installation brought: the print server
// is as before.
TEST_F(CleanupTest, AnInstalledPrinterIsRemovedWithTheDriverItBrought) {
  // Taken before the installation, so the package's driver is not yet on the print server.
  const std::vector<std::string> before = PrintServerState();
  ASSERT_EQ(RunDialog(Script()
                          .PickText(IDC_MODEL_LIST, u"XJ T400")
                          .Type(IDC_PRINTER_NAME, u"Lager 1")
                          .Click(IDOK)),
            IDOK);
  ASSERT_TRUE(PrinterExists("Lager 1"));
  // Makes sure the installation changed the print server, so the final comparison really shows the
  // removal.
  ASSERT_NE(PrintServerState(), before);
  RunDialog(
      Script()

          .Call([] {
            EXPECT_EQ(ItemsOf(xjsim::ui::ActiveWindow(), IDC_INSTALLED_LIST),
                      std::vector<std::u16string>{u"Lager 1"});
          })
          .Pick(IDC_INSTALLED_LIST, 0)
          .Click(IDC_DELETE_INSTALLED)
          .Answer(IDOK)
          .In(IDD_KESTRIN_DIALOG)
          .Call([] { EXPECT_TRUE(ItemsOf(xjsim::ui::ActiveWindow(), IDC_INSTALLED_LIST).empty()); })
          .Click(IDCANCEL));
  EXPECT_EQ(PrintServerState(), before);
}

}  // namespace
}  // namespace xjtest
