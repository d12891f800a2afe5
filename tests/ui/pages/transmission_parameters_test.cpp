// The parameter group of the data-transmission page: which parameters go with a job, the prefix
// and suffix command file with its template, written once and opened for editing, and the external
// print-data file; their paths as the group keeps them, and what Apply stores.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pages/transmission_page_fixture.h"
#include "platform/sim_ui.h"
#include "settings/records/printer_records.h"
#include "support/test_support.h"
#include "ui/pages/transmission/transmission_paths.h"
#include "ui/resource_ids.h"

namespace {

using namespace xjtransmtest;

// Tests for the parameter tab of the transmission page, driven through a simulated UI.
// OpenParameters installs a printer, opens the sheet and the page, clicks the tab and clears the
// event log, so each later check sees only what the test's own actions caused. Scripts queue the
// answers for the file dialog, the shell call and the message box, and the simulator logs each
// platform call as a text line that tests filter by prefix. Results are checked in three places:
// the page's controls, the record the page holds, and the raw "PrinterInterface" bytes that Apply
// writes, read at PRN_INTERFACE field offsets. The last two tests call NormalisedFilePath and
// AcceptedFileName directly, without any page.
constexpr int kParameterTab = 6075;
constexpr int kPrefixCombo = 6221, kExternalCombo = 6224, kProtocolCombo = 6227;
constexpr int kCommandBrowse = 6311, kExternalBrowse = 6314;
// Each file has a short path control, which shows the path from the documents folder on, and a
// full path control, which holds the whole kept path that tests compare against.
constexpr int kCommandPath = 6112, kCommandFullPath = 6133, kCommandFrame = 6330;
constexpr int kExternalPath = 6115, kExternalFullPath = 6132, kExternalFrame = 6331;
// The warning icon and kNote take the place of kEnable only while the protocol is "Do not send
// parameters to printer".
constexpr int kWarningIcon = 5244;

// The command-file template: 15 lines, each ended by CR LF, 306 bytes.
const std::vector<std::string> kTemplateLines = {
    "Please insert your parameter sets (commands) below the corresponding sections. ",
    "- Use a single line for each command.",
    "- Do not use SOH and ETB characters.",
    "- After the last command, one row must remain empty.",
    "",
    "[POST_DEVICE]",
    "",
    "[POST_DOCUMENT]",
    "",
    "[POST_DATA]",
    "",
    "[PRE_PRINTSTART]",
    "",
    "[POST_PRINTSTART]",
    "",
};

// Builds the bytes the page must write: each template line followed by CR LF, empty lines
// included, so the file ends with the empty row the template itself asks for.
std::string TemplateBytes() {
  std::string bytes;
  // Thirty CR LF bytes plus the line lengths give the 306 bytes checked in the template test.
  for (const std::string& line : kTemplateLines) bytes += line + "\r\n";
  return bytes;
}

using xjuitest::Logged;

// Returns the logged events since the last ClearEvents, in logged order. rfind with position 0 can
// only match at the start, so this is a prefix test.
std::vector<std::string> EventsStartingWith(const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& event : xjsim::ui::Events())
    if (event.rfind(start, 0) == 0) found.push_back(event);
  return found;
}

// The interface record's path fields, as they are stored.
constexpr size_t kPrePostFixAt = offsetof(PRN_INTERFACE, dwPrePostFix);
// The DWORD fields are read with FieldAt, and the path fields below with TextAt, both on the raw
// bytes that Apply stored.
constexpr size_t kExternalFileAt = offsetof(PRN_INTERFACE, dwExternalFile);
constexpr size_t kSendParamAt = offsetof(PRN_INTERFACE, dwSendParam);
constexpr size_t kCommandFileAt = offsetof(PRN_INTERFACE, szPreSufFilePath);
constexpr size_t kExternalFilePathAt = offsetof(PRN_INTERFACE, szExternalFilePath);

// Reads a little-endian UTF-16 string from the offset up to a NUL or up to the last whole pair of
// bytes. For example, bytes 0x43 0x00 0x3A 0x00 0x00 0x00 give u"C:". An offset at or past the end
// gives an empty string.
std::u16string TextAt(const std::vector<BYTE>& bytes, size_t offset) {
  std::u16string text;
  for (size_t at = offset; at + 1 < bytes.size(); at += 2) {
    const char16_t c = static_cast<char16_t>(bytes[at] | bytes[at + 1] << 8);
    if (c == 0) break;
    text += c;
  }
  return text;
}

// Tests that loop over cases call TearDown and SetUp after each case, so every case starts from a
// fresh simulated page and file system.
class TransmissionParametersTest : public TransmissionPageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TransmissionPageTest::SetUp());
    // documents_ is the simulated personal folder. Files that tests create there are the ones the
    // page sees.
    documents_ = UserFolder(CSIDL_PERSONAL);
    // A stored path that is a folder is redirected into this folder, as the kept-path test checks.
    driverFolder_ = documents_ + u"\\Pell Quorvant GmbH\\Driver";
  }

  // The order matters. DriverName must be set before OpenSheet, because the driver's name "XJ
  // M600" becomes the default file name. deviceOptions_ goes into Block() after the sheet opens
  // and before the page opens. Tests set interface_ and deviceOptions_ before calling this.
  void OpenParameters() {
    ASSERT_NO_FATAL_FAILURE(Install());
    SetText(kPrinter, "DriverName", u"XJ M600");
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    Click(kParameterTab);
    // Clearing here drops the events of opening the page, so counts such as "one GetOpenFileNameW"
    // refer only to the test's actions.
    xjsim::ui::ClearEvents();
  }

  // Picks an entry of a list whose handling opens the file dialog, which the user answers with
  // `chosen` (nullopt: Cancel); then the shell answers `shell` when it is asked, or the user
  // confirms the message box that refuses the file.
  static void PickWithFile(int combo, int index, std::optional<std::u16string> chosen,
                           std::optional<int> shell = std::nullopt, bool refused = false) {
    xjsim::ui::Script script;
    // The file answer is queued first because the pick opens the file dialog before anything else.
    // The shell answer and the message box confirmation follow in the order the page asks for
    // them.
    script.Pick(combo, index).Within(IDD_TRANSMISSION_PAGE).File(std::move(chosen));
    if (shell) script.Shell(*shell);
    if (refused) script.Answer(IDOK);
    xjsim::ui::Run(script);
  }

  std::u16string documents_;
  std::u16string driverFolder_;
};

// interface_ is seeded with 1 and 2 so the test can check that each list shows the stored value as
// its selected index. The first shown list covers this group's rows and kEnable. The hidden list
// covers the other ids on the page, plus the warning and note, which stay hidden while "Send all
// parameters" is selected.
TEST_F(TransmissionParametersTest, ShowsItsRowsWithTheirTexts) {
  interface_.dwPrePostFix = 1;
  interface_.dwExternalFile = 2;
  OpenParameters();
  EXPECT_EQ(Text(kTabs[1]), u"[ Parameters ]");
  EXPECT_EQ(Text(6151), u"Prefix - Suffix:");
  EXPECT_EQ(Items(kPrefixCombo),
            (std::vector<std::u16string>{u"Off", u"Use external file", u"Edit file"}));
  EXPECT_EQ(Selection(kPrefixCombo), 1);
  EXPECT_EQ(Text(6152), u"File name:");
  EXPECT_EQ(Text(6154), u"External prn file:");
  EXPECT_EQ(Items(kExternalCombo),
            (std::vector<std::u16string>{u"Off", u"Use external file",
                                         u"Use external file, only printer fonts"}));
  EXPECT_EQ(Selection(kExternalCombo), 2);
  EXPECT_EQ(Text(6155), u"File name:");
  EXPECT_EQ(Text(6157), u"Transmission protocol:");
  EXPECT_EQ(Items(kProtocolCombo),
            (std::vector<std::u16string>{u"Send all parameters",
                                         u"Send only printing preferences parameters",
                                         u"Do not send parameters to printer"}));
  EXPECT_EQ(Selection(kProtocolCombo), 0);
  EXPECT_EQ(Text(6263), u"Prefix - Suffix");
  EXPECT_EQ(Text(6264), u"Template File");
  EXPECT_EQ(Text(kCommandBrowse), u"...");
  EXPECT_EQ(Text(kExternalBrowse), u"...");
  for (int id : {6151, 6221, 6152, 6112, 6311, 6330, 6154, 6224, 6155, 6115, 6314, 6331, 6157, 6227,
                 6263, 6264, kEnable})
    EXPECT_TRUE(Shown(id)) << id;
  for (int id : {6150, 6220, 6153, 6223, 6156, 6226, 6158, 6228, 6114, 6117, 6137, 6138, 6177, 6178,
                 6316, 6332, kWarningIcon, 5247, kNote})
    EXPECT_FALSE(Shown(id)) << id;
}

// Stored paths as the group keeps them: a folder becomes the driver's own file in the user's
// driver folder, a path without the file's ending gets the driver's file name; the kept path is
// written back into the record.
TEST_F(TransmissionParametersTest, StoredPathsAreKeptAsFilesOfTheirKind) {
  // A stored folder is not used as a folder for the file. It becomes the driver's file in
  // driverFolder_, and the short path shows it from "Documents" on.
  SetPath(interface_.szPreSufFilePath, UserFolder(CSIDL_PERSONAL));
  // This path lacks ".prn", so the driver's file name with that ending is appended to it.
  SetPath(interface_.szExternalFilePath, u"C:\\Jobs\\labels");
  OpenParameters();
  const std::u16string command = driverFolder_ + u"\\XJ M600.txt";
  EXPECT_EQ(Text(kCommandFullPath), command);
  EXPECT_EQ(Text(kCommandPath), u"Documents\\Pell Quorvant GmbH\\Driver\\XJ M600.txt");
  // Record() shows that the kept path replaces the stored one as soon as the page opens, before
  // any Apply.
  EXPECT_EQ(std::u16string(Record().szPreSufFilePath), command);
  EXPECT_EQ(Text(kExternalFullPath), u"C:\\Jobs\\labels\\XJ M600.prn");
  EXPECT_EQ(std::u16string(Record().szExternalFilePath), u"C:\\Jobs\\labels\\XJ M600.prn");
  // Neither file exists: their "...", path and frame are disabled, the choices stay.
  for (int id : {kCommandBrowse, kCommandPath, kCommandFrame, kExternalBrowse, kExternalPath,
                 kExternalFrame, 6155})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Selection(kPrefixCombo), 0);
}

TEST_F(TransmissionParametersTest, PathsWithoutAFolderAreNotShown) {
  // A relative path has no folder: the short path stays empty and the record keeps the stored text
  // unchanged.
  SetPath(interface_.szPreSufFilePath, u"commands.txt");
  OpenParameters();
  EXPECT_EQ(Text(kCommandPath), u"");
  EXPECT_EQ(std::u16string(Record().szPreSufFilePath), u"commands.txt");
}

TEST_F(TransmissionParametersTest, ExistingFilesKeepTheirControlsOperable) {
  interface_.dwPrePostFix = 1;
  interface_.dwExternalFile = 1;
  // The upper-case ".TXT" is accepted because the ending is compared without regard to case.
  const std::u16string command = documents_ + u"\\cmds.TXT";
  const std::u16string external = documents_ + u"\\page.prn";
  ASSERT_TRUE(WritePlatformFile(command, "[POST_DEVICE]\r\n"));
  ASSERT_TRUE(WritePlatformFile(external, "data"));
  SetPath(interface_.szPreSufFilePath, command);
  SetPath(interface_.szExternalFilePath, external);
  OpenParameters();
  EXPECT_EQ(Text(kCommandFullPath), command);
  EXPECT_EQ(Text(kExternalFullPath), external);
  for (int id : {kCommandBrowse, kCommandPath, kCommandFrame, kExternalBrowse, kExternalPath,
                 kExternalFrame})
    EXPECT_TRUE(Enabled(id)) << id;
}

// "Use external file" without a command file: the template dialog proposes the driver's file, the
// new file gets the template and opens for editing, and "Edit file" joins the choices.
TEST_F(TransmissionParametersTest, UsingACommandFileWritesTheTemplateOnceAndOpensIt) {
  OpenParameters();
  const std::u16string chosen = documents_ + u"\\commands.txt";
  // Index 1 is "Use external file". No command file is stored, so the pick opens the template
  // dialog. The user chooses a new file, and the shell reports success, which is logged as
  // result=42.
  PickWithFile(kPrefixCombo, 1, chosen, xjsim::ui::kShellSuccess);
  EXPECT_EQ(xjtest::ReadPlatformFile(chosen.c_str()), TemplateBytes());
  // Guards TemplateBytes itself, so that a change to kTemplateLines cannot go unnoticed in the
  // comparison above.
  EXPECT_EQ(TemplateBytes().size(), 306u);
  const std::vector<std::string> dialogs = EventsStartingWith("GetOpenFileNameW");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(dialogs[0].find("flags=0x2 "), std::string::npos) << dialogs[0];
  EXPECT_NE(dialogs[0].find("filter=\"Text (ASCII)  (*.txt)|*.txt|All (*.*)|*.*\""),
            std::string::npos)
      << dialogs[0];
  EXPECT_NE(dialogs[0].find("ext=\"txt\""), std::string::npos) << dialogs[0];
  // The dialog proposes the driver's name with the ending in upper case.
  EXPECT_NE(dialogs[0].find("XJ M600.TXT"), std::string::npos) << dialogs[0];
  // Exactly one shell call is expected, using the "edit" verb on the chosen file.
  EXPECT_EQ(EventsStartingWith("ShellExecuteExW"),
            std::vector<std::string>{"ShellExecuteExW verb=\"edit\" file=\"" + Logged(chosen) +
                                     "\" result=42"});
  EXPECT_EQ(Items(kPrefixCombo),
            (std::vector<std::u16string>{u"Off", u"Use external file", u"Edit file"}));
  EXPECT_EQ(Selection(kPrefixCombo), 1);
  EXPECT_EQ(Text(kCommandFullPath), chosen);
  for (int id : {kCommandBrowse, kCommandPath, kCommandFrame, 6152}) EXPECT_TRUE(Enabled(id)) << id;
  // The test checks only for at least one change, not an exact count.
  EXPECT_GE(Changes(), 1);

  // An existing file is never written again, only opened.
  ASSERT_TRUE(WritePlatformFile(chosen, "[POST_DATA]\r\nFCDD--r3\r\n\r\n"));
  // The "..." button goes through the file dialog again. Because the file exists, it is only
  // handed to the shell.
  xjsim::ui::Run(xjsim::ui::Script()
                     .Click(kCommandBrowse)
                     .Within(IDD_TRANSMISSION_PAGE)
                     .File(chosen)
                     .Shell(xjsim::ui::kShellSuccess));
  EXPECT_EQ(xjtest::ReadPlatformFile(chosen.c_str()), "[POST_DATA]\r\nFCDD--r3\r\n\r\n");

  // Apply stores the choice 1 and the chosen path at their offsets in the raw record.
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kPrePostFixAt), 1u);
  EXPECT_EQ(TextAt(stored, kCommandFileAt), chosen);
}

// The file names the template dialog accepts: a "\", the ending ".txt" in any case, and at least
// six characters from the last "\" on. Others are refused with "Wrong file name" and nothing is
// written or opened.
TEST_F(TransmissionParametersTest, TheTemplateDialogRefusesWrongFileNames) {
  // "\a.txt" has exactly six characters from the backslash on, so it passes, while "\.txt" has
  // five and is refused. The ".exe" and ".bat" names fail on their ending.
  const struct {
    std::u16string name;  // behind the documents folder
    bool accepted;
  } cases[] = {
      {u"\\a.txt", true},  {u"\\A.TXT", true},      {u"\\.txt", false},
      {u"\\a.doc", false}, {u"\\a.txt.exe", false}, {u"\\run.bat", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.name));
    // Each case opens a fresh page, because TearDown and SetUp at the end of the loop reset
    // everything.
    ASSERT_NO_FATAL_FAILURE(OpenParameters());
    const std::u16string chosen = documents_ + c.name;
    if (c.accepted)
      PickWithFile(kPrefixCombo, 1, chosen, xjsim::ui::kShellSuccess);
    else
      PickWithFile(kPrefixCombo, 1, chosen, std::nullopt, true);
    const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(xjtest::ReadPlatformFile(chosen.c_str()), TemplateBytes());
      EXPECT_EQ(EventsStartingWith("ShellExecuteExW").size(), 1u);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"MessageBoxW type=0x10 caption=\"Wrong file "
                                                "name\" text=\"" +
                                                Logged(chosen) + "\" answer=IDOK"});
      // The read gives an empty result, showing that no template was written for a refused name.
      EXPECT_EQ(xjtest::ReadPlatformFile(chosen.c_str()), "");
      EXPECT_TRUE(EventsStartingWith("ShellExecuteExW").empty());
      EXPECT_EQ(Text(kCommandFullPath), u"");
      // After a refusal the choice goes back to "Off" and the full path stays empty.
      EXPECT_EQ(Selection(kPrefixCombo), 0);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(TransmissionParametersTest, CancellingTheTemplateDialogWithoutAFileSwitchesThePrefixOff) {
  OpenParameters();
  // Cancel with no stored file turns the prefix off.
  PickWithFile(kPrefixCombo, 1, std::nullopt);
  EXPECT_EQ(Selection(kPrefixCombo), 0);
  EXPECT_EQ(Record().dwPrePostFix, 0u);
  EXPECT_FALSE(Enabled(kCommandBrowse));
  EXPECT_TRUE(EventsStartingWith("ShellExecuteExW").empty());
  // No change is counted, so the record and the page end as they began.
  EXPECT_EQ(Changes(), 0);
}

// "Edit file" opens the command file with the shell's "edit" verb; a failure is shown with the
// file as caption, and the choice goes back to "Use external file".
TEST_F(TransmissionParametersTest, EditFileOpensTheFileAndReportsTheShellsFailures) {
  const struct {
    int shell;
    const char* message;  // none: opened
  } cases[] = {
      {42, nullptr},
      {2, "ERROR FILE_NOT_FOUND"},
      {5, "ERROR ACCESS_DENIED"},
      {31, "ERROR 31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shell);
    interface_.dwPrePostFix = 1;
    const std::u16string command = documents_ + u"\\cmds.txt";
    ASSERT_TRUE(WritePlatformFile(command, "x"));
    SetPath(interface_.szPreSufFilePath, command);
    ASSERT_NO_FATAL_FAILURE(OpenParameters());
    xjsim::ui::Script script;
    // Index 2, "Edit file", is only in the list because the stored command file exists.
    script.Pick(kPrefixCombo, 2).Within(IDD_TRANSMISSION_PAGE).Shell(c.shell);
    // Only a failing shell result brings up a message box, so only then is a confirmation queued.
    if (c.message != nullptr) script.Answer(IDOK);
    xjsim::ui::Run(script);
    EXPECT_EQ(EventsStartingWith("ShellExecuteExW"),
              std::vector<std::string>{"ShellExecuteExW verb=\"edit\" file=\"" + Logged(command) +
                                       "\" result=" + std::to_string(c.shell)});
    const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
    if (c.message == nullptr)
      EXPECT_TRUE(boxes.empty());
    else
      EXPECT_EQ(boxes,
                std::vector<std::string>{"MessageBoxW type=0x10 caption=\"" + Logged(command) +
                                         "\" text=\"" + c.message + "\" answer=IDOK"});
    // Whether or not the shell succeeds, the choice returns to "Use external file", no change is
    // counted, and the file keeps its byte "x".
    EXPECT_EQ(Selection(kPrefixCombo), 1);
    EXPECT_EQ(Changes(), 0);
    EXPECT_EQ(xjtest::ReadPlatformFile(command.c_str()), "x");
    TearDown();
    SetUp();
  }
}

// A stored path that does not name a text file is never handed to the shell.
TEST_F(TransmissionParametersTest, EditFileHandsOnlyTextFilesToTheShell) {
  interface_.dwPrePostFix = 1;
  OpenParameters();
  // Writes a path that does not end in ".txt" straight into the full path control that "Edit file"
  // reads. The page then refuses it before any shell call, and the choice still returns to 1.
  SetDlgItemTextW(page_, kCommandFullPath, u"C:\\Windows\\notepad.exe");
  Pick(kPrefixCombo, 2);
  EXPECT_TRUE(EventsStartingWith("ShellExecuteExW").empty());
  EXPECT_EQ(Selection(kPrefixCombo), 1);
}

TEST_F(TransmissionParametersTest, OffTakesEditFileOutOfTheList) {
  interface_.dwPrePostFix = 1;
  OpenParameters();
  // "Off" removes "Edit file" from the list, disables the file's controls and counts exactly one
  // change. Apply then stores 0.
  Pick(kPrefixCombo, 0);
  EXPECT_EQ(Items(kPrefixCombo), (std::vector<std::u16string>{u"Off", u"Use external file"}));
  EXPECT_EQ(Selection(kPrefixCombo), 0);
  for (int id : {kCommandBrowse, kCommandPath, kCommandFrame, 6152})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kPrePostFixAt), 0u);
}

// The external print-data file must exist and end in ".prn"; Cancel without a file switches the
// choice off.
TEST_F(TransmissionParametersTest, ExternalFileMustBeAnExistingPrintFile) {
  // The upper-case ".PRN" ending is accepted, as with the command file.
  const std::u16string page = documents_ + u"\\Page.PRN";
  ASSERT_TRUE(WritePlatformFile(page, "data"));
  OpenParameters();
  PickWithFile(kExternalCombo, 1, page);
  const std::vector<std::string> dialogs = EventsStartingWith("GetOpenFileNameW");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(dialogs[0].find("filter=\"Print file  (*.prn)|*.prn|All (*.*)|*.*\""),
            std::string::npos)
      << dialogs[0];
  EXPECT_NE(dialogs[0].find("ext=\"prn\""), std::string::npos) << dialogs[0];
  EXPECT_EQ(Selection(kExternalCombo), 1);
  EXPECT_EQ(Text(kExternalFullPath), page);
  for (int id : {kExternalBrowse, kExternalPath, kExternalFrame, 6155})
    EXPECT_TRUE(Enabled(id)) << id;
  // The test checks only for at least one change.
  EXPECT_GE(Changes(), 1);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kExternalFileAt), 1u);
  EXPECT_EQ(TextAt(stored, kExternalFilePathAt), page);

  // A missing file and a wrong ending are each refused with one "Wrong file name" box. Cancel
  // gives no box at all. In every case the choice ends at "Off".
  const struct {
    const char* name;
    std::optional<std::u16string> chosen;
    bool wrongName;
  } refused[] = {
      {"missing file", documents_ + u"\\missing.prn", true},
      {"not a print file", documents_ + u"\\Page.PRN.exe", true},
      {"cancelled", std::nullopt, false},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenParameters());
    // Index 2, "only printer fonts", goes through the same file dialog and the same checks as
    // index 1.
    PickWithFile(kExternalCombo, 2, c.chosen, std::nullopt, c.wrongName);
    EXPECT_EQ(Selection(kExternalCombo), 0);
    EXPECT_EQ(EventsStartingWith("MessageBoxW").size(), c.wrongName ? 1u : 0u);
    EXPECT_FALSE(Enabled(kExternalBrowse));
    Apply();
    // After a refusal, Apply stores 0 for the external file choice.
    EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kExternalFileAt), 0u);
  }
}

// A command or print-data file that is not a regular file counts as one that cannot be opened,
// at once: stored, its controls are disabled; chosen, the print-data file is refused with "Wrong
// file name" and the command file's choice goes back to "Off", the file left as it is.
class TransmissionHostileFileTest : public TransmissionParametersTest,
                                    public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(TransmissionHostileFileTest, CountsAsAFileThatCannotBeOpened) {
  // Both names are made the same kind of object, so the final type check can compare them with
  // each other.
  const std::string folder = xjtest::MakeTempDir("transmission");
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), folder + "/cmds.txt"));
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), folder + "/page.prn"));
  const std::u16string command = xjtest::HostFileAsPlatformPath(folder + "/cmds.txt");
  const std::u16string external = xjtest::HostFileAsPlatformPath(folder + "/page.prn");
  interface_.dwPrePostFix = 1;
  interface_.dwExternalFile = 1;
  SetPath(interface_.szPreSufFilePath, command);
  SetPath(interface_.szExternalFilePath, external);
  // AnswerWithin gives no value if the body has not finished within 20 seconds. A page that waits
  // on a pipe therefore fails at the assertion below instead of hanging the run.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    OpenParameters();
    // Collects the ids of the file controls that are enabled. The expected answer lists none of
    // them.
    std::string seen = "enabled:";
    for (int id : {kCommandBrowse, kCommandPath, kCommandFrame, kExternalBrowse, kExternalPath,
                   kExternalFrame}) {
      if (Enabled(id)) seen += " " + std::to_string(id);
    }
    // The print-data file is refused with a message box. The command file pick gets a shell answer
    // queued, but the expected result shows it ends at "Off" with no second box.
    PickWithFile(kExternalCombo, 1, external, std::nullopt, true);
    PickWithFile(kPrefixCombo, 1, command, xjsim::ui::kShellSuccess);
    seen += "\nchoices " + std::to_string(Selection(kExternalCombo)) + " " +
            std::to_string(Selection(kPrefixCombo));
    for (const std::string& box : EventsStartingWith("MessageBoxW")) seen += "\n" + box;
    return seen;
  });
  ASSERT_TRUE(answer.has_value()) << "the page did not end";
  EXPECT_EQ(*answer,
            "enabled:\nchoices 0 0\nMessageBoxW type=0x10 caption=\"Wrong file name\" "
            "text=\"" +
                Logged(external) + "\" answer=IDOK");
  // If the template had been written to cmds.txt, its type would no longer match that of page.prn,
  // which was made the same way.
  EXPECT_EQ(std::filesystem::symlink_status(folder + "/cmds.txt").type(),
            std::filesystem::symlink_status(folder + "/page.prn").type())
      << "the command file is what it was";
}

// Runs the test once with a named pipe and once with a link to /dev/zero. HostileFileName gives
// each instance its name.
INSTANTIATE_TEST_SUITE_P(Files, TransmissionHostileFileTest,
                         ::testing::Values(xjtest::HostileFile::Pipe,
                                           xjtest::HostileFile::LinkToDevZero),
                         xjtest::HostileFileName);

// Not sending parameters shows the warning in place of "Enable"; sending them again brings it
// back.
TEST_F(TransmissionParametersTest, TheTransmissionProtocolShowsTheWarning) {
  OpenParameters();
  // Index 2 is "Do not send parameters to printer", and the pick counts one change.
  Pick(kProtocolCombo, 2);
  EXPECT_TRUE(Shown(kWarningIcon));
  EXPECT_TRUE(Shown(kNote));
  EXPECT_EQ(Text(kNote), u"Attention: No data transmission");
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_EQ(Changes(), 1);
  Pick(kProtocolCombo, 0);
  EXPECT_FALSE(Shown(kWarningIcon));
  EXPECT_FALSE(Shown(kNote));
  EXPECT_TRUE(Shown(kEnable));
  // Apply stores the selected index itself, so index 1 is written as 1.
  Pick(kProtocolCombo, 1);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSendParamAt), 1u);
}

TEST_F(TransmissionParametersTest, AModelWithoutDeviceOptionsSendsNoJobName) {
  // With no device options, the protocol row is disabled. The stored job name value 0 is replaced
  // by 2 as soon as the page opens, and Apply writes 2.
  deviceOptions_ = 0;
  interface_.dwSendJobName = 0;
  OpenParameters();
  EXPECT_FALSE(Enabled(6157));
  EXPECT_FALSE(Enabled(kProtocolCombo));
  EXPECT_EQ(Record().dwSendJobName, 2u);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kJobNameAt), 2u);
}

// The group's switch and the rights: switched off, everything is disabled; without the right to
// change the protocol too.
TEST_F(TransmissionParametersTest, SwitchAndRightsDisableTheGroup) {
  // The two switch values differ in one digit. Only 0x1111 leaves kEnable checked and the group
  // enabled. With kRightPrint the group is disabled even though it is switched on.
  const struct {
    const char* name;
    DWORD switches, rights;
    bool enabled;
  } cases[] = {
      {"on", 0x1111, kRightsFull, true},
      {"switched off", 0x1011, kRightsFull, false},
      {"no right", 0x1111, kRightPrint, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    interface_.dwDlgEnable = c.switches;
    interface_.dwPrePostFix = 1;
    interface_.dwExternalFile = 1;
    const std::u16string command = documents_ + u"\\cmds.txt";
    const std::u16string external = documents_ + u"\\page.prn";
    ASSERT_TRUE(WritePlatformFile(command, "x"));
    ASSERT_TRUE(WritePlatformFile(external, "x"));
    SetPath(interface_.szPreSufFilePath, command);
    SetPath(interface_.szExternalFilePath, external);
    // This test builds the page by hand instead of calling OpenParameters, because the rights must
    // go into Block() between opening the sheet and opening the page.
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwBerechtigung = c.rights;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    Click(kParameterTab);
    EXPECT_EQ(IsDlgButtonChecked(page_, kEnable),
              c.switches == 0x1111 ? BST_CHECKED : BST_UNCHECKED);
    for (int id : {6151, 6221, 6152, 6112, 6311, 6154, 6224, 6155, 6115, 6314, 6157, 6227})
      EXPECT_EQ(Enabled(id), c.enabled) << id;
    TearDown();
    SetUp();
  }
}

// The group reads back only when it was shown: the protocol group's Apply leaves its fields alone.
TEST_F(TransmissionParametersTest, AGroupNeverShownStoresNothingOfItsOwn) {
  // The seeded values come back byte for byte after Apply, because this group was never shown.
  interface_.dwPrePostFix = 1;
  SetPath(interface_.szPreSufFilePath, u"C:\\Jobs\\cmds.txt");
  OpenAll();
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kPrePostFixAt), 1u);
  EXPECT_EQ(TextAt(stored, kCommandFileAt), u"C:\\Jobs\\cmds.txt");
}

// The paths of the command and print-data files as the group keeps them.
TEST(TransmissionFilePathTest, NormalisesStoredPaths) {
  // With the folder flag set, the result is the given folder plus the driver's file, whatever was
  // stored. Empty and relative paths give an empty result. ".txt.bak" does not end in ".txt", so
  // the path is treated as a folder and the driver's file name is appended to it.
  const std::u16string folder = u"C:\\Users\\anna\\Documents\\Pell Quorvant GmbH\\Driver";
  const struct {
    std::u16string stored;
    bool isFolder;
    const char16_t* ending;
    std::u16string kept;
  } cases[] = {
      {u"", false, kCommandFileEnding, u""},
      {u"cmds.txt", false, kCommandFileEnding, u""},
      {u"C:\\Jobs\\cmds.txt", false, kCommandFileEnding, u"C:\\Jobs\\cmds.txt"},
      {u"C:\\Jobs\\CMDS.TXT", false, kCommandFileEnding, u"C:\\Jobs\\CMDS.TXT"},
      {u"C:\\Jobs\\cmds.Txt", false, kCommandFileEnding, u"C:\\Jobs\\cmds.Txt"},
      {u"C:\\Jobs", true, kCommandFileEnding, folder + u"\\XJ M600.txt"},
      {u"C:\\Jobs\\cmds", false, kCommandFileEnding, u"C:\\Jobs\\cmds\\XJ M600.txt"},
      {u"C:\\Jobs\\cmds.txt.bak", false, kCommandFileEnding,
       u"C:\\Jobs\\cmds.txt.bak\\XJ M600.txt"},
      {u"C:\\Jobs\\page.prn", false, kPrintFileEnding, u"C:\\Jobs\\page.prn"},
      {u"C:\\Jobs\\page.txt", false, kPrintFileEnding, u"C:\\Jobs\\page.txt\\XJ M600.prn"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NormalisedFilePath(c.stored, c.isFolder, folder, u"XJ M600", c.ending), c.kept)
        << xjtest::Narrow(c.stored);
}

// Acceptance needs a backslash ("a.txt" fails), the exact ending in any case (".txtx" and
// ".txt.exe" fail), a name before the ending (".txt" fails), and the ending in the last path part
// ("d.prn\a" fails).
TEST(TransmissionFilePathTest, AcceptsOnlyNamesOfTheFilesKind) {
  const struct {
    std::u16string path;
    const char16_t* ending;
    bool accepted;
  } cases[] = {
      {u"C:\\a.txt", kCommandFileEnding, true},
      {u"C:\\d\\a.TXT", kCommandFileEnding, true},
      {u"C:\\d\\.txt", kCommandFileEnding, false},
      {u"a.txt", kCommandFileEnding, false},
      {u"C:\\d\\a.txt.exe", kCommandFileEnding, false},
      {u"C:\\d\\a.txtx", kCommandFileEnding, false},
      {u"C:\\d\\a.prn", kCommandFileEnding, false},
      {u"C:\\d\\a.prn", kPrintFileEnding, true},
      {u"C:\\d\\a.PRN", kPrintFileEnding, true},
      {u"C:\\d.prn\\a", kPrintFileEnding, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AcceptedFileName(c.path, c.ending), c.accepted) << xjtest::Narrow(c.path);
}

}  // namespace
