// Scenario tests of the font-installation library as the installer runs it: the built module and
// the package's fonts laid out in "D:\XJ Driver" of a fresh simulated system, VendorSetup run by
// the system's rundll32 under a scripted user, the worker on its own thread.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "install/fonts/resource_ids.h"
#include "install/printer_fonts/printer_font_table.h"
#include "platform.h"
#include "platform/sim_fonts.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "registered_font.h"
#include "support/pipe_watchdog.h"
#include "support/test_support.h"

namespace {

using xjsim::ui::Script;

// The package root holds the built module that the rundll32 line in RunLibrary names; the space in
// the name is why that line quotes the path.
constexpr char16_t kPackageRoot[] = u"D:\\XJ Driver";
// The trailing backslash lets a row's file name be appended directly, and the dialog's folder
// field is expected to show it with that backslash too.
constexpr char16_t kPackageFonts[] = u"D:\\XJ Driver\\TTF\\";
using xjtest::RegisteredFontFile;

const PrinterFontEntry& kSwiss = PrinterFontTable::TextFaces[0];  // first in the table
// With nothing preinstalled, list indices 0 and 1 are kSwiss and kZevor, so a Select of {0, 1}
// picks exactly these two.
const PrinterFontEntry& kZevor = PrinterFontTable::TextFaces[1];
const PrinterFontEntry& kCode128 = PrinterFontTable::BarcodeFaces[11];

// Lists text faces, then barcode faces: the order the dialog's list is expected to follow. The
// pointers point into the static table, so tests identify a row by pointer equality.
std::vector<const PrinterFontEntry*> AllRows() {
  std::vector<const PrinterFontEntry*> rows;
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) rows.push_back(&row);
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) rows.push_back(&row);
  return rows;
}

class FontDialogTest : public ::testing::Test {
 protected:
  // CreateSystem gives each test a fresh simulated system. Every CreateDirectoryW and CopyFileW
  // after it acts on that system, so the order matters. The clock is pinned so each run sees the
  // same time.
  void SetUp() override {
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
    const SYSTEMTIME now{2026, 12, 2, 15, 10, 30, 0, 0};
    ASSERT_TRUE(xjsim::PinClock(&now));
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    // Fonts an earlier test of the process loaded are gone with its system.
    xjsim::ui::SetInstalledFonts(std::nullopt);
    ASSERT_TRUE(xjsim::SetSystemSetting("Language", "0409"));  // English texts
    // Cleared so the denied-file test counts only the boxes of its own run.
    xjsim::ClearRecordedMessageBoxes();
    ASSERT_TRUE(CreateDirectoryW(kPackageRoot, nullptr));
    ASSERT_TRUE(CreateDirectoryW(kPackageFonts, nullptr));
    ASSERT_TRUE(CopyFromPackage(u"XJSetup.dll", std::u16string(kPackageRoot) + u"\\XJSetup.dll"));
    // Every row's file is copied, so an unchanged test sees all kFaceCount faces offered.
    for (const PrinterFontEntry* row : AllRows())
      ASSERT_TRUE(CopyFromPackage(row->file, std::u16string(kPackageFonts) + row->file));
  }

  // Fails any test whose script hit an error or left steps unconsumed. This catches a dialog that
  // ended early or never reached a scripted step.
  void TearDown() override {
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    xjsim::ui::Reset();
    // Done in TearDown because gtest runs it even after an ASSERT ends the test body early.
    SetDiskFullForTesting(false);
  }

  static bool CopyFromPackage(const std::u16string& name, const std::u16string& target) {
    const std::u16string source = xjtest::HostFileAsPlatformPath(XJ_PACKAGE_DIR) + u"\\" + name;
    // FALSE lets the copy overwrite an existing target; a nonzero return from CopyFileW means
    // success.
    return CopyFileW(source.c_str(), target.c_str(), FALSE) != 0;
  }

  // Installs the row's font into the simulated system as a setup program before would have.
  static void Preinstall(const PrinterFontEntry& row) {
    // InstallFont takes the host path with a forward slash, not the platform path. An ASSERT
    // failing here returns only from this helper, not from the calling test.
    const std::string file = std::string(XJ_PACKAGE_DIR) + "/" + xjtest::Narrow(row.file);
    ASSERT_EQ(xjsim::InstallFont(file), static_cast<DWORD>(ERROR_SUCCESS)) << file;
  }

  // Runs the library as the installer does, under the script; the dialog must end.
  static void RunLibrary(const Script& script) {
    // The script is started before the process is created, so its steps are in place when the
    // library opens its first dialog.
    xjsim::ui::Start(script);
    std::u16string line = u"rundll32.exe \"D:\\XJ Driver\\XJSetup.dll\",VendorSetup Testprinter";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // line.data() passes a writable buffer, because CreateProcessW may modify the command line it
    // is given.
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process));
    // Starting from STILL_ACTIVE means a failed GetExitCodeProcess leaves a value that fails the
    // zero check.
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &exitCode));
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }

  // The active font dialog (a Call step runs in it).
  static HWND FontDialog() {
    const HWND dialog = xjsim::ui::ActiveWindow();
    // An EXPECT rather than an ASSERT, so the handle is still returned and the Call step's own
    // checks run and report too.
    EXPECT_EQ(xjsim::ui::TemplateIdOf(dialog), IDD_TYPHANE);
    return dialog;
  }

  static std::vector<std::string> ListOf(HWND dialog) {
    std::vector<std::string> texts;
    for (const xjsim::ui::ItemState& item :
         xjsim::ui::StateOf(GetDlgItem(dialog, IDC_FONT_LIST)).items)
      texts.push_back(xjtest::Narrow(item.text));
    return texts;
  }

  // The faces of the table the list offers when these are installed, in table order.
  static std::vector<std::string> FacesWithout(std::vector<const PrinterFontEntry*> installed) {
    std::vector<std::string> faces;
    for (const PrinterFontEntry* row : AllRows()) {
      if (std::find(installed.begin(), installed.end(), row) == installed.end())
        faces.push_back(xjtest::Narrow(row->face));
    }
    return faces;
  }

  static std::string TextOf(HWND dialog, int id) {
    return xjtest::Narrow(xjsim::ui::StateOf(GetDlgItem(dialog, id)).text);
  }
  static bool Enabled(HWND dialog, int id) {
    return xjsim::ui::StateOf(GetDlgItem(dialog, id)).enabled;
  }

  static size_t CountEvents(const std::string& prefix) {
    size_t count = 0;
    // rfind with position 0 is a starts-with test, and its bool adds 0 or 1 to the count.
    for (const std::string& line : xjsim::ui::Events()) count += line.rfind(prefix, 0) == 0;
    return count;
  }
};

TEST_F(FontDialogTest, OffersThePackagesFontsNotInstalledInTableOrder) {
  Preinstall(kZevor);
  Preinstall(kCode128);
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Call([] {
                   const HWND dialog = FontDialog();
                   EXPECT_EQ(TextOf(dialog, IDC_FONT_FOLDER), "D:\\XJ Driver\\TTF\\");
                   // The list must show no preinstalled face, and OK must stay disabled until the
                   // Select step enables it.
                   EXPECT_EQ(ListOf(dialog), FacesWithout({&kZevor, &kCode128}));
                   EXPECT_TRUE(Enabled(dialog, IDC_FONT_LIST));
                   EXPECT_FALSE(Enabled(dialog, IDOK));
                 })
                 .Select(IDC_FONT_LIST, {0})
                 .Call([] { EXPECT_TRUE(Enabled(FontDialog(), IDOK)); })
                 .Click(IDCANCEL));
}

TEST_F(FontDialogTest, TakesTheLanguageOfTheSystemsLocale) {
  struct Case {
    const char* language;
    const char16_t* caption;
    const char16_t* install;
  };
  const Case cases[] = {
      {"0407", u"Druckertreiber Installation - Schriftarten hinzufügen", u"Installieren"},
      {"0409", u"Printer Driver Installation - Add Fonts", u"Install"},
      {"040C", u"Installation du pilote d'imprimante - Ajouter des polices", u"Installer"},
      {"0C0A", u"Instalación del controlador de impresora - Añadir fuentes", u"Instalar"},
      {"0410", u"Printer Driver Installation - Add Fonts", u"Install"},
  };
  // The system is not recreated between cases. Each iteration only changes the language setting
  // and runs the library again.
  for (const Case& c : cases) {
    ASSERT_TRUE(xjsim::SetSystemSetting("Language", c.language));
    RunLibrary(Script()
                   .In(IDD_TYPHANE)
                   .Call([&c] {
                     const HWND dialog = FontDialog();
                     // 128 characters holds the longest caption in the table.
                     WCHAR caption[128] = {};
                     GetWindowTextW(dialog, caption, 128);
                     EXPECT_EQ(std::u16string(caption), c.caption) << c.language;
                     EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(dialog, IDOK)).text, c.install)
                         << c.language;
                   })
                   .Click(IDCANCEL));
  }
}

TEST_F(FontDialogTest, EndsAtOnceWhenEveryFaceIsInstalled) {
  for (const PrinterFontEntry* row : AllRows()) Preinstall(*row);
  // An empty script: the library must end on its own, and the event must be recorded exactly once.
  RunLibrary(Script());
  EXPECT_EQ(CountEvents("EndDialog 1000 value=2"), 1u);
}

TEST_F(FontDialogTest, AFaceTwiceDoesNotHideAMissingOne) {
  // 47 fonts: every face but "XJ Aztec", and a second font of the family "XJ Code 128".
  for (const PrinterFontEntry* row : AllRows()) {
    // BarcodeFaces[39] is the one row left out, the face the list must then offer alone.
    if (row != &PrinterFontTable::BarcodeFaces[39]) Preinstall(*row);
  }
  const std::string twin = xjtest::MakeTempDir("twin") + "/code128b2.TTF";
  {
    std::FILE* out = std::fopen(twin.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // A font of the simulation's text form with family "XJ Code 128" but another full name.
    // Installing it beside the real one puts that family in the system twice.
    std::fputs("XJ-FONT family=XJ Code 128; full=XJ Code 128 Bold\n", out);
    std::fclose(out);
  }
  ASSERT_EQ(xjsim::InstallFont(twin), static_cast<DWORD>(ERROR_SUCCESS));
  RunLibrary(
      Script()
          .In(IDD_TYPHANE)
          .Call([] { EXPECT_EQ(ListOf(FontDialog()), std::vector<std::string>{"XJ Aztec"}); })
          .Click(IDCANCEL));
}

TEST_F(FontDialogTest, InstallsTwoFontsOnTheWorkerThread) {
  // Select {0, 1} installs kSwiss and kZevor. Afterwards the dialog comes back without them, and
  // with no selection OK is disabled.
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Select(IDC_FONT_LIST, {0, 1})
                 .Click(IDOK)
                 .In(IDD_TYPHANE)
                 .Call([] {
                   const HWND dialog = FontDialog();
                   EXPECT_EQ(ListOf(dialog), FacesWithout({&kSwiss, &kZevor}));
                   EXPECT_FALSE(Enabled(dialog, IDOK));
                 })
                 .Click(IDCANCEL));
  // The value holds only the file name, with the string's terminating zero stored.
  EXPECT_EQ(RegisteredFontFile(kSwiss), std::string("TT0005M_.TTF") + '\0');
  EXPECT_EQ(RegisteredFontFile(kZevor), std::string("TT0003M_.TTF") + '\0');
  EXPECT_NE(GetFileAttributesW(u"C:\\Windows\\Fonts\\TT0003M_.TTF"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(CountEvents("EndDialog 1001 value=1"), 1u);
  // Two fonts installed, but one broadcast for the whole run.
  EXPECT_EQ(CountEvents("WM_FONTCHANGE broadcast"), 1u);
}

TEST_F(FontDialogTest, CancelAfterTheFirstFontKeepsItAndOffersTheSecond) {
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Select(IDC_FONT_LIST, {0, 1})
                 .Click(IDOK)
                 // The user cancels while the first font is being installed.
                 .In(IDD_INSTALL_STATUS)
                 .Click(IDCANCEL)
                 .In(IDD_TYPHANE)
                 .Call([] { EXPECT_EQ(ListOf(FontDialog()), FacesWithout({&kSwiss})); })
                 .Click(IDCANCEL));
  EXPECT_EQ(RegisteredFontFile(kSwiss), std::string("TT0005M_.TTF") + '\0');
  // The second font was neither registered nor copied into the Fonts folder.
  EXPECT_EQ(RegisteredFontFile(kZevor), "missing");
  EXPECT_EQ(GetFileAttributesW(u"C:\\Windows\\Fonts\\TT0003M_.TTF"), INVALID_FILE_ATTRIBUTES);
  // The event is recorded once, with the value 2 here where the full install in the test above
  // ends with 1.
  EXPECT_EQ(CountEvents("EndDialog 1001 value=2"), 1u);
}

TEST_F(FontDialogTest, FilesThatAreNoFontFilesAreDeniedAtOnce) {
  // In place of two font files: a pipe, which would wait for a writer, and a link to /dev/zero,
  // which would fill the disk; the watchdog and the small disk end either should it be read.
  const std::string folder = xjsim::SystemDir() + "/drive_d/XJ Driver/TTF/";
  // Host forms of the paths of files SetUp copied. Each is removed first so MakeHostileFile can
  // create its entry in its place.
  const std::string pipe = folder + xjtest::Narrow(kSwiss.file);
  const std::string zeros = folder + xjtest::Narrow(kZevor.file);
  ASSERT_TRUE(std::filesystem::remove(pipe));
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, pipe));
  ASSERT_TRUE(std::filesystem::remove(zeros));
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, zeros));
  SetDiskFreeBytesForTesting(1 << 20);
  // If the library opened the pipe for reading and hung, the watchdog would end the wait after
  // five seconds and report having fired.
  const xjtest::PipeWatchdog watchdog(pipe, std::chrono::seconds(5));

  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Select(IDC_FONT_LIST, {0, 1})
                 .Click(IDOK)
                 .Answer(IDCANCEL)  // go on with the next font
                 .Answer(IDCANCEL)
                 .In(IDD_TYPHANE)
                 .Call([] { EXPECT_EQ(ListOf(FontDialog()), FacesWithout({})); })
                 .Click(IDCANCEL));

  // Not fired means the pipe was never waited on.
  EXPECT_FALSE(watchdog.Fired());
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  // One box per denied file, each with OK and Cancel. The list afterwards still offers every face,
  // since nothing was installed.
  ASSERT_EQ(boxes.size(), 2u);
  for (const xjsim::MessageBoxRecord& box : boxes) {
    EXPECT_EQ(box.text, u"File Error \r\nAccess denied \r\nPlease run with administrator rights");
    EXPECT_EQ(box.type, static_cast<unsigned>(MB_OKCANCEL | MB_ICONERROR));
  }
  EXPECT_EQ(RegisteredFontFile(kSwiss), "missing");
  EXPECT_EQ(RegisteredFontFile(kZevor), "missing");
  EXPECT_EQ(CountEvents("EndDialog 1001 value=1"), 1u);
}

TEST_F(FontDialogTest, AfterTheLastFontTheListSaysAllAreInstalled) {
  for (const PrinterFontEntry* row : AllRows()) {
    // Only kZevor is left out, so it is the sole list entry at index 0.
    if (row != &kZevor) Preinstall(*row);
  }
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Select(IDC_FONT_LIST, {0})
                 .Click(IDOK)
                 .In(IDD_TYPHANE)
                 .Call([] {
                   const HWND dialog = FontDialog();
                   // Once the last face is installed, the list holds a message as its only item,
                   // and both the list and Select All are disabled.
                   EXPECT_EQ(ListOf(dialog),
                             std::vector<std::string>{"All fonts have been installed."});
                   EXPECT_FALSE(Enabled(dialog, IDC_FONT_LIST));
                   EXPECT_FALSE(Enabled(dialog, IDC_SELECT_ALL));
                 })
                 .Click(IDCANCEL));
}

TEST_F(FontDialogTest, ClosesItselfAfterThirtySecondsIdle) {
  // Still at IDD_TYPHANE after 29999 ms. The one further millisecond reaches 30000 and ends the
  // dialog.
  RunLibrary(Script().In(IDD_TYPHANE).Wait(29999).In(IDD_TYPHANE).Wait(1));
  EXPECT_EQ(CountEvents("EndDialog 1000 value=2"), 1u);
}

TEST_F(FontDialogTest, BrowseTakesTheChosenFolder) {
  ASSERT_TRUE(CreateDirectoryW(u"D:\\Fonts", nullptr));
  // D:\Fonts holds only code128's file, so the list after browsing must offer that single face.
  ASSERT_TRUE(CopyFromPackage(kCode128.file, std::u16string(u"D:\\Fonts\\") + kCode128.file));
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Click(IDC_BROWSE)
                 .Folder(u"D:\\Fonts")
                 .Call([] {
                   const HWND dialog = FontDialog();
                   EXPECT_EQ(TextOf(dialog, IDC_FONT_FOLDER), "D:\\Fonts\\");
                   EXPECT_EQ(ListOf(dialog), std::vector<std::string>{"XJ Code 128"});
                 })
                 .Click(IDCANCEL));
  // The browse call must be recorded once, with these flags and this title.
  EXPECT_EQ(CountEvents("SHBrowseForFolderW flags=0x241 title=\"True Type Font Directory\""), 1u);
}

TEST_F(FontDialogTest, ACancelledBrowseKeepsTheFolder) {
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Click(IDC_BROWSE)
                 .Folder(std::nullopt)
                 .Call([] {
                   const HWND dialog = FontDialog();
                   EXPECT_EQ(TextOf(dialog, IDC_FONT_FOLDER), "D:\\XJ Driver\\TTF\\");
                   EXPECT_EQ(ListOf(dialog).size(), PrinterFontTable::kFaceCount);
                 })
                 .Click(IDCANCEL));
}

TEST_F(FontDialogTest, WithoutFontsTheListSaysSo) {
  for (const PrinterFontEntry* row : AllRows())
    ASSERT_TRUE(DeleteFileW((std::u16string(kPackageFonts) + row->file).c_str()));
  RunLibrary(Script()
                 .In(IDD_TYPHANE)
                 .Call([] {
                   const HWND dialog = FontDialog();
                   // With no fonts found, the folder field is empty, and the message item stands
                   // alone in a disabled list.
                   EXPECT_EQ(TextOf(dialog, IDC_FONT_FOLDER), "");
                   EXPECT_EQ(ListOf(dialog),
                             std::vector<std::string>{"No True Type Fonts could be found."});
                   EXPECT_FALSE(Enabled(dialog, IDC_FONT_LIST));
                   EXPECT_FALSE(Enabled(dialog, IDOK));
                 })
                 .Click(IDCANCEL));
}

}  // namespace
