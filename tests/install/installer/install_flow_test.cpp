// The install flow: the printer installed through the system's printer user interface with the
// progress dialog while it runs, the name check, the font library, the default printer, the
// documentation, and the buttons that start the font setup and the print server's properties.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "installer_fixture.h"
#include "platform/sim_processes.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using xjsim::ui::Script;
using xjtest::InstallerTest;
using xjtest::kPackageFolder;
using xjtest::kPackageRoot;
using xjtest::Narrow;

constexpr char kTestModel[] = "XJ T400";
constexpr char16_t kTestModelText[] = u"XJ T400";
// The INF path the flow passes after /f: the package folder that the fixture copies the package
// into, plus the INF's file name.
constexpr char kTestInf[] = R"(D:\XJ Driver\WinDRV\XJTSERIES.INF)";

// What the flow does to the progress dialog while it waits: the positions it gives the bar and
// the notes it shows. Attached to the dialog's bar and note when the wait begins.
struct ProgressRecord {
  // Each value that a PBM_SETPOS message gave the bar, in order.
  std::vector<int> positions;
  // Each text that WM_SETTEXT put into the note, in order, converted to narrow strings so they
  // compare with literals.
  std::vector<std::string> notes;
};
// The record that both hooks write into. It is null outside a recording, so the hooks must only be
// attached after it is set. RecordProgress sets it first, and TearDown clears it.
ProgressRecord* record = nullptr;
// The bar's procedure from before the hook; RecordBar passes every message on to it.
WNDPROC barProc = nullptr;
// The note's procedure from before the hook; RecordNote passes every message on to it.
WNDPROC noteProc = nullptr;

// Records only the position of PBM_SETPOS. It then forwards every message, so the bar still draws
// and answers as before.
LRESULT CALLBACK RecordBar(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PBM_SETPOS) record->positions.push_back(static_cast<int>(wParam));
  return CallWindowProcW(barProc, window, message, wParam, lParam);
}

// For WM_SETTEXT, lParam points to the new wide text, which is recorded before the control gets
// the message.
LRESULT CALLBACK RecordNote(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT) record->notes.push_back(Narrow(reinterpret_cast<LPCWSTR>(lParam)));
  return CallWindowProcW(noteProc, window, message, wParam, lParam);
}

class InstallFlowTest : public InstallerTest {
 protected:
  // Resets the current folder because some tests change it, and clears the record so no hook
  // writes into a finished test's fixture. Both happen before the base class destroys the dialog.
  void TearDown() override {
    xjsim::processes::ResetCurrentDirectory();
    record = nullptr;
    InstallerTest::TearDown();
  }

  // The user picks the test model and names the printer (the port stays at LPT1:).
  static Script Choose(const std::u16string& name) {
    return Script().PickText(IDC_MODEL_LIST, kTestModelText).Type(IDC_PRINTER_NAME, name);
  }

  // A Call step for the moment the wait begins: records the progress dialog's bar and note.
  Script& RecordProgress(Script& script) {
    // The lambda runs when the script reaches this step, after the OK click, so the status dialog
    // already exists. A failed ASSERT leaves only the lambda. The record is set before the
    // subclassing, so the first recorded message has a target. SetWindowLongPtrW returns the old
    // procedure, which is kept for forwarding.
    return script.Call([this] {
      const HWND status = StatusDialog();
      ASSERT_NE(status, nullptr);
      record = &progress_;
      barProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(GetDlgItem(status, IDC_STATUS_PROGRESS), GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(&RecordBar)));
      noteProc = reinterpret_cast<WNDPROC>(
          SetWindowLongPtrW(GetDlgItem(status, IDC_STATUS_NOTE), GWLP_WNDPROC,
                            reinterpret_cast<LONG_PTR>(&RecordNote)));
    });
  }

  // The progress dialog among the top-level windows beside the hidden main dialog.
  static HWND StatusDialog() {
    // Walks back with GW_HWNDPREV from the active window to the first window in z-order. Then it
    // checks each window forward for the IDD_STATUS template, and returns null when no window has
    // it.
    HWND window = GetActiveWindow();
    while (GetWindow(window, GW_HWNDPREV) != nullptr) window = GetWindow(window, GW_HWNDPREV);
    for (; window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
      if (xjsim::ui::TemplateIdOf(window) == IDD_STATUS) return window;
    }
    return nullptr;
  }

  // The event of a started command line, as the stand-in records it: the system's rundll32 as
  // the program, the line as the flow built it.
  static std::string Started(const std::string& commandLine) {
    // GetSystemDirectoryW gives the system folder, so the expected program path matches the
    // simulated system's rundll32.exe.
    WCHAR system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    return "CreateProcessW app=\"" + Escaped(Narrow(system) + "\\rundll32.exe") + "\" cmd=\"" +
           Escaped(commandLine) + "\" flags=0x4000000";
  }
  // Puts a backslash before each backslash and each quote, the way the event line quotes its
  // values. For example, a"b\c becomes a\"b\\c.
  static std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
    return out;
  }
  // The share switch keeps its leading space. The default " /z" is the unshared form, and the
  // shared case expects " /Z". The name and the port are each passed in quotes.
  static std::string InstallLine(const std::string& name, const std::string& port,
                                 const char* share = " /z") {
    return std::string("rundll32.exe printui.dll,PrintUIEntry /if /f \"") + kTestInf + "\" /m \"" +
           kTestModel + "\" /b \"" + name + "\" /r \"" + port + "\"" + share;
  }
  // The folder is quoted together with the library's file name. The entry VendorSetup receives the
  // argument Testprinter.
  static std::string FontSetupLine(const std::string& folder) {
    return "rundll32.exe \"" + folder + "\\XJSetup.dll\",VendorSetup Testprinter";
  }
  // The name follows /n with no space between them.
  static std::string DefaultLine(const std::string& name) {
    return "rundll32.exe printui.dll,PrintUIEntry /y /n\"" + name + "\"";
  }

  static std::vector<std::string> StartedLines() { return EventsStartingWith("CreateProcessW"); }
  static std::vector<std::string> MessageBoxes() { return EventsStartingWith("MessageBoxW"); }

  // The printer's driver, port and shared attribute, taken from PRINTER_INFO_2W.
  struct PrinterFacts {
    std::string driver;
    std::string port;
    bool shared = false;
  };
  // OpenPrinterW takes a non-const name, so a copy is passed. The result is nullopt only when the
  // printer cannot be opened. The first GetPrinterW call learns the buffer size. If the second
  // call fails, an open printer still comes back, with empty facts.
  static std::optional<PrinterFacts> Printer(const std::u16string& name) {
    std::u16string writable = name;
    HANDLE printer = nullptr;
    if (!OpenPrinterW(writable.data(), &printer, nullptr)) return std::nullopt;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    PrinterFacts facts;
    if (GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
      const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
      facts = {Narrow(info->pDriverName), Narrow(info->pPortName),
               (info->Attributes & PRINTER_ATTRIBUTE_SHARED) != 0};
    }
    ClosePrinter(printer);
    return facts;
  }
  // An empty string when GetDefaultPrinterW fails, for example when no default printer is set.
  static std::string DefaultPrinter() {
    WCHAR name[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    return GetDefaultPrinterW(name, &size) ? Narrow(name) : std::string();
  }

  // A file of the simulated system by its host path below the system's folder.
  static std::filesystem::path HostPathOf(const std::string& drivePath) {
    return std::filesystem::path(xjsim::SystemDir()) / drivePath;
  }
  // Creates the folder and copies the test's vendor library there as XJSetup.dll, replacing any
  // earlier copy. This gives the font setup a library to start from that folder.
  static void PlaceFontLibrary(const std::string& driveFolder) {
    std::filesystem::create_directories(HostPathOf(driveFolder));
    std::filesystem::copy_file(XJ_TEST_VENDOR_SETUP, HostPathOf(driveFolder) / "XJSetup.dll",
                               std::filesystem::copy_options::overwrite_existing);
  }

  // The record that RecordProgress attaches, one per test.
  ProgressRecord progress_;
};

// ---------------------------------------------------------------------------
// The whole installation

struct OptionsCase {
  // Both the gtest suffix and the name that PrintTo prints.
  const char* name;
  bool share;
  bool setDefault;
  // The switch that the install line is expected to end with.
  const char* shareSwitch;
  // The default printer expected after the run; empty when none is set.
  std::string defaultPrinter;
  friend void PrintTo(const OptionsCase& c, std::ostream* out) { *out << c.name; }
};

class InstallOptionsTest : public InstallFlowTest,
                           public ::testing::WithParamInterface<OptionsCase> {};

// The expected order is the installation, then the font library from the package root (not
// WinDRV), then the default printer only when it was chosen. The port stays LPT1:, and no message
// box appears.
TEST_P(InstallOptionsTest, InstallsThePrinterOnThePortWithTheChosenOptions) {
  const OptionsCase& c = GetParam();
  EXPECT_EQ(RunDialog(Choose(u"Lager 1")
                          .Check(IDC_SHARE, c.share)
                          .Check(IDC_SET_DEFAULT, c.setDefault)
                          .Click(IDOK)),
            IDOK);
  std::vector<std::string> expected = {Started(InstallLine("Lager 1", "LPT1:", c.shareSwitch)),
                                       Started(FontSetupLine(R"(D:\XJ Driver)"))};
  if (c.setDefault) expected.push_back(Started(DefaultLine("Lager 1")));
  EXPECT_EQ(StartedLines(), expected);
  const std::optional<PrinterFacts> printer = Printer(u"Lager 1");
  ASSERT_TRUE(printer.has_value());
  EXPECT_EQ(printer->driver, kTestModel);
  EXPECT_EQ(printer->port, "LPT1:");
  EXPECT_EQ(printer->shared, c.share);
  EXPECT_EQ(DefaultPrinter(), c.defaultPrinter);
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Options, InstallOptionsTest,
                         ::testing::Values(OptionsCase{"SharedAndDefault", true, true, " /Z",
                                                       "Lager 1"},
                                           OptionsCase{"Plain", false, false, " /z", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The port list entry carries a description in parentheses after the port. The install line's /r
// and the printer itself still get the bare "FILE:".
TEST_F(InstallFlowTest, APortEntryWithADescriptionPassesThePortNameAlone) {
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").PickText(IDC_PORT_LIST, u"FILE: (").Click(IDOK)), IDOK);
  EXPECT_THAT(StartedLines(), ::testing::Contains(Started(InstallLine("Lager 1", "FILE:"))));
  ASSERT_TRUE(Printer(u"Lager 1").has_value());
  EXPECT_EQ(Printer(u"Lager 1")->port, "FILE:");
}

// Index 6 of the sorted list is T400, counting from C600 at 0. The double click starts the
// installation at once, and the name falls back to the model's own name.
TEST_F(InstallFlowTest, ADoubleClickOnAModelInstallsItUnderItsName) {
  // The models of the package, sorted: C600, C600D, E200, GENERIC, M600, M600V, T400, T400U.
  EXPECT_EQ(RunDialog(Script().DoubleClick(IDC_MODEL_LIST, 6)), IDOK);
  EXPECT_THAT(StartedLines(), ::testing::Contains(Started(InstallLine(kTestModel, "LPT1:"))));
}

// ---------------------------------------------------------------------------
// The printer name

struct NameCase {
  const char* name;
  std::u16string printerName;  // as typed
  const char* installedAs;     // null: refused
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }
};

class PrinterNameTest : public InstallFlowTest, public ::testing::WithParamInterface<NameCase> {};

// An accepted name installs under its trimmed form. A refused name shows one box. After the box is
// answered, the name field has the focus with its whole text selected, nothing has started, and
// Cancel ends the dialog.
TEST_P(PrinterNameTest, RefusesABadNameAndPutsTheFocusBackOnIt) {
  const NameCase& c = GetParam();
  if (c.installedAs != nullptr) {
    EXPECT_EQ(RunDialog(Choose(c.printerName).Click(IDOK)), IDOK);
    EXPECT_THAT(StartedLines(), ::testing::Contains(Started(InstallLine(c.installedAs, "LPT1:"))));
    EXPECT_TRUE(Printer(xjsim::ToUtf16(c.installedAs)).has_value());
    return;
  }
  // Taken from the untrimmed text, so "   " expects a selection of 0 to 3.
  const DWORD length = static_cast<DWORD>(c.printerName.size());
  EXPECT_EQ(RunDialog(Choose(c.printerName)
                          .Click(IDOK)
                          .Answer(IDOK)
                          .Call([length] {
                            const xjsim::ui::WindowState name =
                                xjsim::ui::StateOf(GetDlgItem(GetActiveWindow(), IDC_PRINTER_NAME));
                            EXPECT_TRUE(name.focus);
                            EXPECT_EQ(name.selStart, 0u);
                            EXPECT_EQ(name.selEnd, length);
                          })
                          .Click(IDCANCEL)),
            IDCANCEL);
  EXPECT_EQ(StartedLines(), std::vector<std::string>());
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_THAT(MessageBoxes()[0], HasSubstr("The printer name should not include:"));
}

// The limit is 31 characters: "Lager 1 Halle 2 Rampe 3 Tor 456" has 31 and passes, and one more
// character is refused. With a trailing blank the typed text is 32 long but trims to 31 and
// passes, which shows that the trim comes before the length check.
INSTANTIATE_TEST_SUITE_P(
    Names, PrinterNameTest,
    ::testing::Values(NameCase{"ThirtyOneCharacters", u"Lager 1 Halle 2 Rampe 3 Tor 456",
                               "Lager 1 Halle 2 Rampe 3 Tor 456"},
                      NameCase{"ThirtyTwoCharacters", u"Lager 1 Halle 2 Rampe 3 Tor 4567", nullptr},
                      // The name is trimmed before it is checked and installed.
                      NameCase{"BlanksAroundAreCut", u"  Lager 1 ", "Lager 1"},
                      NameCase{"ThirtyOneCharactersAndABlank", u"Lager 1 Halle 2 Rampe 3 Tor 456 ",
                               "Lager 1 Halle 2 Rampe 3 Tor 456"},
                      NameCase{"BlanksOnly", u"   ", nullptr},
                      // White space and invisible format characters of any script count as
                      // blanks, so no name installs beside the same name without them.
                      NameCase{"NoBreakSpaceAfter", u"XJ Label 1\u00A0", "XJ Label 1"},
                      NameCase{"NoBreakSpaceOnly", u"\u00A0", nullptr},
                      NameCase{"IdeographicSpaceOnly", u"\u3000", nullptr},
                      NameCase{"ZeroWidthSpaceOnly", u"\u200B", nullptr},
                      NameCase{"NextLineOnly", u"\u0085", nullptr},
                      NameCase{"AtSign", u"Lager@1", nullptr},
                      NameCase{"Comma", u"Lager,1", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// folder_ must change before RunDialog, because the dialog is built over it. The 180-character
// folder lengthens the /f path beyond what the line allows, so nothing starts and one box explains
// the refusal.
TEST_F(InstallFlowTest, ACommandLineTooLongIsRefusedAndNothingStarts) {
  // The INF path alone nearly fills the line.
  folder_ =
      (std::u16string(kPackageRoot) + u"\\" + std::u16string(180, u'x') + u"\\WinDRV").c_str();
  ASSERT_TRUE(CopyPackageTo(static_cast<LPCWSTR>(folder_)));
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").Click(IDOK).Answer(IDOK).Click(IDCANCEL)), IDCANCEL);
  EXPECT_EQ(StartedLines(), std::vector<std::string>());
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_THAT(MessageBoxes()[0], HasSubstr("The printer cannot be installed"));
}

// ---------------------------------------------------------------------------
// Waiting for the installation

TEST_F(InstallFlowTest, ASlowInstallationShowsTheNoteOnceAndTheBarDropsTo120) {
  // A first pass lasts 250 ticks of 400 ms, which is 100 s. A run of 150 s therefore ends in the
  // second pass, which starts at position 120, and the note is shown once.
  xjsim::processes::SetNextRunTime(150000);
  Script user = Choose(u"Lager 1").Click(IDOK);
  EXPECT_EQ(RunDialog(RecordProgress(user)), IDOK);
  EXPECT_THAT(progress_.positions, ElementsAre(120));
  ASSERT_GE(progress_.notes.size(), 1u);
  EXPECT_EQ(progress_.notes[0], "It takes a little longer. Please wait ...");
  EXPECT_EQ(std::count(progress_.notes.begin(), progress_.notes.end(), progress_.notes[0]), 1);
  EXPECT_TRUE(Printer(u"Lager 1").has_value());
}

TEST_F(InstallFlowTest, AnInstallationWithin100SecondsShowsNoNote) {
  // At 99 s the run ends inside the first pass, which sets no position through PBM_SETPOS.
  xjsim::processes::SetNextRunTime(99000);
  Script user = Choose(u"Lager 1").Click(IDOK);
  EXPECT_EQ(RunDialog(RecordProgress(user)), IDOK);
  EXPECT_THAT(progress_.positions, ElementsAre());
  EXPECT_THAT(progress_.notes,
              ::testing::Not(::testing::Contains("It takes a little longer. Please wait ...")));
}

// With the GPD gone the system's installation adds no printer, and with an endless run the
// installer gives up. The font library still starts, but the default is never set.
TEST_F(InstallFlowTest, GivesUpAfter1600TicksAndTellsThatThePrinterIsMissing) {
  // The model's GPD is missing, so the system's installation adds no printer; and it never ends.
  ASSERT_TRUE(DeleteFileW((std::u16string(kPackageFolder) + u"\\XJT400.GPD").c_str()));
  xjsim::processes::SetNextRunTime(INFINITE);
  const ULONGLONG start = GetTickCount64();
  // The user answers the printer installation's error box, then the installer's.
  Script user = Choose(u"Lager 1").Check(IDC_SET_DEFAULT, true).Click(IDOK).Answer(IDOK);
  RecordProgress(user).Answer(IDOK);
  EXPECT_EQ(RunDialog(user), IDOK);
  // Nine more passes from 120 down to 80; the tenth would start at 75, and the wait ends there.
  EXPECT_THAT(progress_.positions, ElementsAre(120, 115, 110, 105, 100, 95, 90, 85, 80, 75));
  // 1600 ticks of 400 ms, then the bar filled from 75 in steps of 10 ms.
  const ULONGLONG waited = GetTickCount64() - start;
  // The lower bound is 640000 ms of ticks plus (250 - 75) steps of 10 ms, which is 1750 ms. The
  // upper bound allows less than one more 400 ms tick.
  EXPECT_GE(waited, 640000u + 1750u);
  EXPECT_LT(waited, 640000u + 1750u + 400u);
  EXPECT_FALSE(Printer(u"Lager 1").has_value());
  EXPECT_EQ(DefaultPrinter(), "");
  EXPECT_EQ(StartedLines().size(), 2u) << "the installation and the font library, no default";
  // The first box comes from the system's printer installation and names the missing file. The
  // second is the installer's own report.
  ASSERT_EQ(MessageBoxes().size(), 2u);
  EXPECT_THAT(MessageBoxes()[0], HasSubstr("is missing in"));
  EXPECT_THAT(MessageBoxes()[1], HasSubstr("The printer Lager 1 was not installed."));
}

// A damaged package: the system's installation registers no driver and adds no printer, and the
// installer says so as it does for a missing GPD.
struct DamagedInfCase {
  const char* name;
  // Gets the package INF's original text and returns the damaged text that is written back.
  std::function<std::string(const std::string&)> damage;  // the INF's text, damaged
  const char* reason;  // part of the printer installation's error box
  friend void PrintTo(const DamagedInfCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedInfTest : public InstallFlowTest,
                       public ::testing::WithParamInterface<DamagedInfCase> {};

TEST_P(DamagedInfTest, InstallsNothingAndSaysSo) {
  const std::u16string inf = std::u16string(kPackageFolder) + u"\\XJTSERIES.INF";
  const std::string text = xjtest::ReadPlatformFile(inf.c_str());
  // Makes sure the package INF still has the model's install section, which the damage cases alter
  // or cut into.
  ASSERT_NE(text.find("[XJT400.Install]"), std::string::npos);
  ASSERT_TRUE(WriteFile(inf, GetParam().damage(text)));
  // The printer installation's error box, then the installer's.
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").Click(IDOK).Answer(IDOK).Answer(IDOK)), IDOK);
  EXPECT_FALSE(Printer(u"Lager 1").has_value());
  // No driver may be left registered, not only no printer.
  EXPECT_EQ(xjtest::RegisteredDriverNames(), std::vector<std::string>());
  ASSERT_EQ(MessageBoxes().size(), 2u);
  EXPECT_THAT(MessageBoxes()[0], HasSubstr(GetParam().reason));
  EXPECT_THAT(MessageBoxes()[1], HasSubstr("The printer Lager 1 was not installed."));
}

// Replaces only the first occurrence. For example, "[XJT400.Install]" becomes "[XJT400.Lost]".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedInfTest,
    ::testing::Values(DamagedInfCase{"WithoutTheModelsInstallSection",
                                     [](const std::string& text) {
                                       return Replaced(text, "[XJT400.Install]", "[XJT400.Lost]");
                                     },
                                     "holds no install section [XJT400.Install]"},
                      // The half ends inside the model's install section.
                      DamagedInfCase{
                          "CutInHalf",
                          [](const std::string& text) { return text.substr(0, text.size() / 2); },
                          "holds no section [XJ.Shared]"},
                      // A single file from the package's root, which lies outside its folder.
                      DamagedInfCase{"CopyingAFileWithAPath",
                                     [](const std::string& text) {
                                       // Adds an entry that starts with @ and holds a relative
                                       // path, so CopyFiles names a single file instead of a
                                       // section.
                                       return Replaced(text, "CopyFiles=XJ.Shared,XJT400.Files",
                                                       "CopyFiles=XJ.Shared,XJT400.Files,"
                                                       "@..\\XJSetup.dll");
                                     },
                                     "of [XJT400.Install] is not a plain file name"},
                      DamagedInfCase{"NamingADataFileNotInThePackage",
                                     [](const std::string& text) {
                                       // The install section then names a data file that none of
                                       // its copy sections provide.
                                       return Replaced(text, "DataFile=XJT400.GPD",
                                                       "DataFile=XJT900.GPD");
                                     },
                                     "is not among the files that [XJT400.Install] copies"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallFlowTest, AFailedStartIsReportedWithTheSystemsTextAndNoProgress) {
  // Every start of a process now fails with error 2, so the installation line never runs.
  xjsim::ui::SetCreateProcessResult(ERROR_FILE_NOT_FOUND);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").Check(IDC_SET_DEFAULT, true).Click(IDOK).Answer(IDOK)),
            IDOK);
  // The clock is pinned, so an unchanged tick count shows that the flow never waited. The only box
  // carries the system's text for error 2, and the chosen default is not set.
  EXPECT_EQ(GetTickCount64(), start) << "no wait, so no progress dialog";
  ASSERT_EQ(MessageBoxes().size(), 1u);
  EXPECT_THAT(MessageBoxes()[0], HasSubstr("Error at the start of the installation."));
  EXPECT_THAT(MessageBoxes()[0], HasSubstr("The system cannot find the file specified."));
  EXPECT_FALSE(Printer(u"Lager 1").has_value());
}

// ---------------------------------------------------------------------------
// Fonts, default printer and documentation after the installation

TEST_F(InstallFlowTest, MissingFontsRunTheFontLibraryBeforeTheDefaultPrinterIsSet) {
  // The library is placed in the package root. The expected order shows that the font setup runs
  // between the installation and setting the default printer.
  PlaceFontLibrary("drive_d/XJ Driver");
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").Check(IDC_SET_DEFAULT, true).Click(IDOK)), IDOK);
  EXPECT_EQ(StartedLines(), (std::vector<std::string>{
                                Started(InstallLine("Lager 1", "LPT1:")),
                                Started(FontSetupLine(R"(D:\XJ Driver)")),
                                Started(DefaultLine("Lager 1")),
                            }));
  // The test library writes this log when it is started. The expected text shows one call with the
  // argument Testprinter and show 1.
  EXPECT_EQ(xjtest::ReadHostFile(xjsim::SystemDir() + "/vendor_setup.log"),
            "VendorSetup own=yes args=Testprinter show=1\n");
  EXPECT_EQ(DefaultPrinter(), "Lager 1");
}

TEST_F(InstallFlowTest, TheDocumentationBoxInstallsAndOpensTheDocumentation) {
  // The documentation folder exists only on the host side of drive D. The current folder is the
  // package root, and the flow opens the folder by its full drive path.
  std::filesystem::create_directories(HostPathOf("drive_d/XJ Driver/DeviceExperience"));
  ASSERT_TRUE(SetCurrentDirectoryW(kPackageRoot));
  EXPECT_EQ(RunDialog(Choose(u"Lager 1").Check(IDC_DOCUMENTATION, true).Click(IDOK)), IDOK);
  EXPECT_THAT(StartedLines(), ::testing::Contains(Started(InstallLine("Lager 1", "LPT1:"))));
  EXPECT_TRUE(Printer(u"Lager 1").has_value());
  EXPECT_THAT(EventsStartingWith("ShellExecuteExW"),
              ElementsAre(R"(ShellExecuteExW verb="open" file="D:\\XJ Driver\\DeviceExperience" )"
                          "result=42"));
}

// ---------------------------------------------------------------------------
// The font setup and print server buttons

// Where the font setup takes the font library from: beside the installer, else from the package's
// root folder, never from the current folder (which a user may start the installer from).
struct FontFolderCase {
  const char* name;
  bool besideInstaller;
  bool besideInstallerIsExpected;
  friend void PrintTo(const FontFolderCase& c, std::ostream* out) { *out << c.name; }
};

class FontLibraryFolderTest : public InstallFlowTest,
                              public ::testing::WithParamInterface<FontFolderCase> {
 protected:
  // The copy beside the installer lies in the host's test folder, not in the per-test simulated
  // system. It must be removed, or it would change where the next test's font setup looks. remove
  // does not throw when the file is absent.
  void TearDown() override {
    std::filesystem::remove(besideInstaller_);
    InstallFlowTest::TearDown();
  }
  // The test program plays the installer; it lies in a folder of its own.
  const std::filesystem::path besideInstaller_ =
      std::filesystem::path(XJ_INSTALLER_TEST_DIR) / "XJSetup.dll";
};

// Libraries are placed in the current folder, D:\Elsewhere, and in the package root. The expected
// folder is the installer's folder when a copy lies there, else the package root, and never the
// current folder.
TEST_P(FontLibraryFolderTest, TakesTheFontLibraryFromTheInstallersFolderOrThePackage) {
  const FontFolderCase& c = GetParam();
  if (c.besideInstaller) std::filesystem::copy_file(XJ_TEST_VENDOR_SETUP, besideInstaller_);
  PlaceFontLibrary("drive_d/Elsewhere");
  PlaceFontLibrary("drive_d/XJ Driver");
  ASSERT_TRUE(SetCurrentDirectoryW(u"D:\\Elsewhere"));
  EXPECT_EQ(RunDialog(Script().Click(IDC_FONT_SETUP).Click(IDCANCEL)), IDCANCEL);
  const std::string folder = c.besideInstallerIsExpected
                                 ? Narrow(xjtest::HostFileAsPlatformPath(XJ_INSTALLER_TEST_DIR))
                                 : std::string(R"(D:\XJ Driver)");
  EXPECT_EQ(StartedLines(), std::vector<std::string>{Started(FontSetupLine(folder))});
  EXPECT_EQ(xjtest::ReadHostFile(xjsim::SystemDir() + "/vendor_setup.log"),
            "VendorSetup own=yes args=Testprinter show=1\n");
}

INSTANTIATE_TEST_SUITE_P(Folders, FontLibraryFolderTest,
                         ::testing::Values(FontFolderCase{"BesideTheInstaller", true, true},
                                           FontFolderCase{"InThePackageRoot", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
  const char* name;
  // The error that the simulated CreateProcess returns; ERROR_SUCCESS lets the start go through.
  DWORD startError;
  std::vector<std::string> events;  // of the system's printer user interface
  std::vector<std::string> messages;
  friend void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }
};

class PrintServerButtonTest : public InstallFlowTest,
                              public ::testing::WithParamInterface<ButtonCase> {};

// The start line is recorded even when the start fails. A box is answered only in the failing
// case, where the system's printer user interface records no event.
TEST_P(PrintServerButtonTest, OpensThePrintServersProperties) {
  const ButtonCase& c = GetParam();
  xjsim::ui::SetCreateProcessResult(c.startError);
  Script user = Script().Click(IDC_PRINT_SERVER_PROPERTIES);
  if (!c.messages.empty()) user.Answer(IDOK);
  EXPECT_EQ(RunDialog(user.Click(IDCANCEL)), IDCANCEL);
  EXPECT_EQ(StartedLines(), std::vector<std::string>{
                                Started(R"(rundll32.exe printui.dll,PrintUIEntry /s /t "2")")});
  EXPECT_EQ(EventsStartingWith("PrintUIEntry"), c.events);
  ASSERT_EQ(MessageBoxes().size(), c.messages.size());
  for (size_t i = 0; i < c.messages.size(); ++i) {
    EXPECT_THAT(MessageBoxes()[i], HasSubstr(c.messages[i]));
  }
}

// The failing case expects the box to show the numeric code 2 after "Errorcode:".
INSTANTIATE_TEST_SUITE_P(
    Starts, PrintServerButtonTest,
    ::testing::Values(
        ButtonCase{
            "Started", ERROR_SUCCESS, {R"(PrintUIEntry print server properties page="2")"}, {}},
        ButtonCase{"NotStarted", ERROR_FILE_NOT_FOUND, {}, {"CreateProcess - Errorcode: 2 "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
