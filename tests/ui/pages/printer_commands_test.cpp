// The service page's printer commands on a simulated printer: the command list per model,
// features and stored DEVMODE, the group's texts and rights, each command's bytes as the
// simulated spooler keeps them, the driver test page, the own-command dialog and the resending of
// a print file. The group's controls stand in a window of the test until the page holds them.
#include "ui/pages/service/printer_commands.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "pages/platform_files.h"
#include "platform/sim_spooler.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"
#include "support/test_support.h"
#include "ui/pages/service/own_command_dialog.h"
#include "ui/pages/service/print_file_resend.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

// The printer name under which the records are stored and by which Jobs filters the spooler's
// jobs; jobs of any other printer are skipped.
constexpr char kPrinter[] = "Label";
// The same name as a UTF-16 string, the form in which OpenSheet takes the printer.
constexpr char16_t kPrinterW[] = u"Label";
// Ids of the two static labels that AddControl places in the sheet; the group code sets their
// texts and enabled state, and the own-command dialog shows its hint under kLabel1.
constexpr int kLabel1 = 6150, kLabel2 = 6151;

// The commands by their item data.
constexpr WORD kRibbonOff = 10, kMeasure = 11, kRibbonOn = 12, kStatus = 13, kTestPrint = 14,
               kCutter = 15, kFeed = 16, kTestPage = 17, kPrintFile = 18, kOwn = 19, kTime = 20;

// A printer model: the driver name that is installed and written as DriverName, and the two model
// files installed with it.
struct Model {
  const char* driver;
  const char* gpd;
  const char* xml;
};
// The default model of OpenAll; with photocell and device option 0x4 set it lists all eleven
// commands.
constexpr Model kM600{"XJ M600", "XJM600.GPD", "XJM600.XML"};
// Continuous material only.
constexpr Model kE200{"XJ E200", "XJE200.GPD", "XJE200.XML"};

// A record between the framing characters.
std::string Framed(const std::string& body, char soh = 0x01, char etb = 0x17) {
  // With the default framing characters, a body of 15 characters becomes 17 bytes, as the
  // own-command test checks.
  return std::string(1, soh) + body + std::string(1, etb);
}

// The concatenation of the records, each framed with SOH and ETB.
std::string Records(const std::vector<std::string>& bodies) {
  // With no bodies the result is empty; the framed records follow one another with no separator
  // between them.
  std::string bytes;
  for (const std::string& body : bodies) bytes += Framed(body);
  return bytes;
}

// The page's service controls are created as children of sheet_, the functions under test are
// called directly with options_, and the jobs they spool are read back from the simulated spooler.
class PrinterCommandsTest : public xjuitest::DeviceSheetPageTest<IDD_SERVICE_PAGE> {
 protected:
  // Clears the remembered own command and print-file folder and unpins the clock, so that the
  // TearDown and SetUp pairs inside the table tests start each case afresh.
  void TearDown() override {
    ForgetOwnCommandForTesting();
    ForgetPrintFileFolderForTesting();
    xjsim::PinClock(nullptr);
    DeviceSheetPageTest::TearDown();
  }

  // The printer of the model with its records, the sheet's blocks, and the group's controls in
  // the test's window.
  void OpenAll(const Model& model = kM600) {
    // Installs the driver with its model files, then writes zeroed feature and interface records,
    // so the sheet reads zeros unless a case changes them.
    InstallPrinter(kPrinter, model.driver,
                   {xjsettest::ModelFile(model.gpd), xjsettest::ModelFile(model.xml)});
    SetData(kPrinter, "SuppFeatures", REG_BINARY, xjuitest::BytesOf(SUPP_FEATURES{}));
    SetData(kPrinter, "PrinterInterface", REG_BINARY, xjuitest::BytesOf(PRN_INTERFACE{}));
    // The length passed is strlen plus one, so the UTF-16 name keeps its terminating zero and the
    // REG_SZ value ends with a null character.
    const std::u16string driver(model.driver, model.driver + std::strlen(model.driver) + 1);
    SetData(kPrinter, "DriverName", REG_SZ,
            {reinterpret_cast<const BYTE*>(driver.data()),
             reinterpret_cast<const BYTE*>(driver.data() + driver.size())});
    // The DEVMODE must be stored before the sheet opens. Without devmode_ the printer has no
    // PrivateDevmode value, and the list and test-page tables each have a case for exactly that.
    if (devmode_) StoreDevmode(*devmode_);
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    // These values are written into the opened sheet's block after OpenSheet, so they override
    // whatever the zeroed records gave it.
    Block()->PrinterParam.Features.dwFeature[FEATURE_PHOTOCELL] = photocell_;
    Block()->PrinterParam.Features.dwFeature[FEATURE_CUTTER] = cutter_;
    Block()->dwDeviceOptions = deviceOptions_;
    // options_ carries param_, whose printer handle the print-file tests also use directly.
    options_.pOEMCUIPParam = &param_;
    // The controls are created only after the block is ready, and they use the ids that the page
    // code looks up.
    AddControl(u"ListBox", IDC_COMMAND_LIST, LBS_NOTIFY | WS_VSCROLL);
    AddControl(u"Button", IDC_SERVICE_OK, BS_PUSHBUTTON);
    AddControl(u"Static", kLabel1, 0);
    AddControl(u"Static", kLabel2, 0);
  }

  void AddControl(const char16_t* cls, int id, DWORD style) {
    // The id is passed as the menu handle, which is how GetDlgItem(sheet_, id) finds the control;
    // a failed create stops the setup through ASSERT.
    ASSERT_NE(CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, sheet_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr),
              nullptr);
  }

  static void StoreDevmode(const XJ_DEVMODE& devmode) {
    SetData(kPrinter, "PrivateDevmode", REG_BINARY, xjuitest::BytesOf(devmode));
  }

  HWND List() const { return GetDlgItem(sheet_, IDC_COMMAND_LIST); }
  // Reads the simulated UI's record of the control rather than asking the window for its text.
  std::u16string Text(int id) const { return xjsim::ui::StateOf(GetDlgItem(sheet_, id)).text; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(sheet_, id)) != FALSE; }

  // The language offset selects the string table; 0 gives the German texts, as
  // ListTextsFollowTheLanguageAndRefillEmptiesFirst shows.
  void Fill(DWORD languageOffset = IDS_OFFSET_ENGLISH) {
    BefehlslisteAnzeigen(List(), &options_, languageOffset);
  }

  // The item data of each entry, in list order; the tests identify commands by this data, whatever
  // the text.
  std::vector<WORD> Commands() const {
    std::vector<WORD> commands;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(List()).items)
      commands.push_back(static_cast<WORD>(item.data));
    return commands;
  }

  // Chooses the command in the filled list and presses the send button.
  void Send(WORD command) {
    // The search goes by item data, so Fill must have run first; a command that is not listed
    // fails the test and nothing is sent.
    const std::vector<WORD> commands = Commands();
    size_t index = 0;
    while (index < commands.size() && commands[index] != command) ++index;
    ASSERT_LT(index, commands.size()) << "command " << command << " is not listed";
    SendMessageW(List(), LB_SETCURSEL, index, 0);
    // DruckerbefehlSenden acts on the selection set on the line before.
    DruckerbefehlSenden(sheet_, &options_);
  }

  // The jobs of the printer: document name and bytes, oldest first.
  struct SpooledJob {
    std::string document;
    std::string bytes;
  };
  // Failing spooler calls add a test failure, but the loop carries on with the remaining jobs.
  static std::vector<SpooledJob> Jobs() {
    std::vector<xjsim::Job> jobs;
    EXPECT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<SpooledJob> spooled;
    for (const xjsim::Job& job : jobs) {
      if (job.printer != kPrinter) continue;
      std::vector<BYTE> bytes;
      EXPECT_EQ(xjsim::ReadJobBytes(job.id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
      spooled.push_back({job.document, std::string(bytes.begin(), bytes.end())});
    }
    return spooled;
  }
  // Only the bytes of each job, in job order, for comparing with the expected record strings.
  static std::vector<std::string> JobBytes() {
    std::vector<std::string> bytes;
    for (const SpooledJob& job : Jobs()) bytes.push_back(job.bytes);
    return bytes;
  }

  // OpenAll copies these into the block, so a test must set them before it calls OpenAll.
  DWORD photocell_ = 0;
  DWORD cutter_ = 0;
  DWORD deviceOptions_ = 0;
  // Empty means that no PrivateDevmode value is stored for the printer.
  std::optional<XJ_DEVMODE> devmode_;
  DEVICE_OPTIONS_UI options_{};
};

// A zeroed DEVMODE with only two fields set; following the case names, type 0 stands for die-cut
// labels and type 1 for continuous labels.
XJ_DEVMODE DevmodeWith(DWORD labelType, SHORT paperLength = 0) {
  XJ_DEVMODE devmode{};
  devmode.dwLabelType = labelType;
  devmode.dmPaperLength = paperLength;
  return devmode;
}

// ---------------------------------------------------------------------------
// The command list

TEST_F(PrinterCommandsTest, ListsTheCommandsThePrinterOffers) {
  struct Case {
    const char* name;
    Model model;
    DWORD photocell;
    DWORD deviceOptions;
    std::optional<DWORD> labelType;  // of the stored DEVMODE; none without one
    std::vector<WORD> commands;
  };
  const std::vector<WORD> all{kRibbonOff, kMeasure,  kRibbonOn,  kStatus, kTestPrint, kCutter,
                              kFeed,      kTestPage, kPrintFile, kOwn,    kTime};
  // Compared with "everything": photocell 0 drops both ribbon commands, options 0x3 instead of 0x4
  // drop the cutter, a stored type 1 drops measuring, and the E200 with no photocell and no
  // options keeps six commands.
  const Case cases[] = {
      {"everything", kM600, PHOTOCELLFLAG_TYPE, 0x4, std::nullopt, all},
      {"no photocell: no ribbon control",
       kM600,
       0,
       0x4,
       std::nullopt,
       {kMeasure, kStatus, kTestPrint, kCutter, kFeed, kTestPage, kPrintFile, kOwn, kTime}},
      {"no cutter option",
       kM600,
       PHOTOCELLFLAG_TYPE,
       0x3,
       std::nullopt,
       {kRibbonOff, kMeasure, kRibbonOn, kStatus, kTestPrint, kFeed, kTestPage, kPrintFile, kOwn,
        kTime}},
      {"die-cut labels stored", kM600, PHOTOCELLFLAG_TYPE, 0x4, 0u, all},
      {"continuous labels stored: no measuring",
       kM600,
       PHOTOCELLFLAG_TYPE,
       0x4,
       1u,
       {kRibbonOff, kRibbonOn, kStatus, kTestPrint, kCutter, kFeed, kTestPage, kPrintFile, kOwn,
        kTime}},
      {"continuous material only: no measuring, no feed",
       kE200,
       0,
       0,
       std::nullopt,
       {kStatus, kTestPrint, kTestPage, kPrintFile, kOwn, kTime}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown then SetUp reruns the fixture inside one test, so each case starts fresh; the
    // fields are assigned after SetUp so that they hold for that case.
    TearDown();
    SetUp();
    photocell_ = c.photocell;
    deviceOptions_ = c.deviceOptions;
    if (c.labelType) devmode_ = DevmodeWith(*c.labelType);
    ASSERT_NO_FATAL_FAILURE(OpenAll(c.model));
    Fill();
    EXPECT_EQ(Commands(), c.commands);
    // After each fill the first entry is selected.
    EXPECT_EQ(xjsim::ui::StateOf(List()).curSel, 0);
  }
}

TEST_F(PrinterCommandsTest, ListTextsFollowTheLanguageAndRefillEmptiesFirst) {
  photocell_ = PHOTOCELLFLAG_TYPE;
  deviceOptions_ = 0x4;
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  Fill(IDS_OFFSET_ENGLISH);
  // Filling twice still leaves eleven entries, not twenty-two, so each fill clears the list before
  // adding to it.
  Fill(IDS_OFFSET_ENGLISH);
  std::vector<std::u16string> texts;
  for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(List()).items)
    texts.push_back(item.text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{
                       u"Ribbon control off", u"Measure label", u"Ribbon control on",
                       u"Status print", u"Test print", u"Cutter", u"Label feed", u"Test page",
                       u"Existing prn-file", u"Customized command", u"Set printer time"}));
  // Offset 0 gives the German texts while the item data stay the same, so commands are found by
  // their data in any language.
  Fill(0);
  const std::vector<xjsim::ui::ItemState> german = xjsim::ui::StateOf(List()).items;
  ASSERT_EQ(german.size(), 11u);
  EXPECT_EQ(german[0].text, u"Transferbandüberwachung Aus");
  EXPECT_EQ(german[2].text, u"Transferbandüberwachung Ein");
  EXPECT_EQ(german[10].text, u"Uhrzeit einstellen");
  EXPECT_EQ(german[0].data, kRibbonOff);
  EXPECT_EQ(german[2].data, kRibbonOn);
}

// ---------------------------------------------------------------------------
// The group: texts and rights

TEST_F(PrinterCommandsTest, GroupTextsAndRights) {
  struct Case {
    const char* name;
    DWORD rights;
    DWORD disableNothing;
    bool labelsEnabled;
    bool listEnabled;
  };
  // Full rights enable the labels, list and button, while kRightPrint alone disables all of them
  // unless dwDisableNothing is 1, which enables them again.
  const Case cases[] = {
      {"may manage the printer", kRightsFull, 0, true, true},
      {"may not manage the printer", kRightPrint, 0, false, false},
      {"nothing disabled", kRightPrint, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Block()->dwBerechtigung = c.rights;
    Block()->dwDisableNothing = c.disableNothing;
    // Returns 1 in every case and sets the same texts whatever the rights; only the enabled state
    // changes.
    EXPECT_EQ(Druckerbefehle_Aktivieren(sheet_, &options_), 1);
    EXPECT_EQ(Text(IDC_SERVICE_OK), u"Transmit");
    EXPECT_EQ(Text(kLabel1), u"Controlling the printer");
    EXPECT_EQ(Text(kLabel2), u" directly:");
    EXPECT_EQ(Enabled(kLabel1), c.labelsEnabled);
    EXPECT_EQ(Enabled(kLabel2), c.labelsEnabled);
    EXPECT_EQ(Enabled(IDC_COMMAND_LIST), c.listEnabled);
    EXPECT_EQ(Enabled(IDC_SERVICE_OK), c.listEnabled);
  }
}

TEST_F(PrinterCommandsTest, GermanSecondLabelHasNoTextOfItsOwn) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  // With offset 0 the button reads German, and the second label shows a single space, matching the
  // German table's missing second-label string that the last test checks.
  Block()->dwSprachOffset = 0;
  Druckerbefehle_Aktivieren(sheet_, &options_);
  EXPECT_EQ(Text(IDC_SERVICE_OK), u"Senden");
  EXPECT_EQ(Text(kLabel2), u" ");
}

// ---------------------------------------------------------------------------
// What each command sends

TEST_F(PrinterCommandsTest, EachCommandSendsItsRecords) {
  struct Case {
    const char* name;
    WORD command;
    DWORD ribbonControl;
    std::vector<std::string> jobs;
  };
  // Ribbon off sends both records in one job. Ribbon on sends them as two jobs and writes the mode
  // into the two digits after "r": 0 gives "00", 1 gives "10" and 2 gives "11". Measuring also
  // sends two jobs.
  const Case cases[] = {
      {"ribbon control off", kRibbonOff, 0, {Records({"FCDB--r00------", "FX----r0-------"})}},
      {"ribbon control on, mode 0",
       kRibbonOn,
       0,
       {Framed("FCDB--r00------"), Framed("FX----r0-------")}},
      {"ribbon control on, mode 1",
       kRibbonOn,
       1,
       {Framed("FCDB--r10------"), Framed("FX----r0-------")}},
      {"ribbon control on, mode 2",
       kRibbonOn,
       2,
       {Framed("FCDB--r11------"), Framed("FX----r0-------")}},
      {"measure label", kMeasure, 0, {Framed("FCDA--r0-------"), Framed("FCB---r--------")}},
      {"status print", kStatus, 0, {Framed("FCMQ--r0-------")}},
      {"test print", kTestPrint, 0, {Framed("FF----r--------")}},
      {"cutter", kCutter, 0, {Framed("FCDD--r1-------")}},
      {"label feed", kFeed, 0, {Framed("FE----r--------")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Photocell, cutter and option 0x4 make every command of this table listed, so Send finds each
    // one.
    photocell_ = PHOTOCELLFLAG_TYPE;
    cutter_ = CUTTERFLAG_MODE;
    deviceOptions_ = 0x4;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Block()->PrinterParam.Photocell.dwRibbonControl = c.ribbonControl;
    Fill();
    Send(c.command);
    EXPECT_EQ(JobBytes(), c.jobs);
    // Every job here is spooled under the document name "Printer Configuration".
    for (const SpooledJob& job : Jobs()) EXPECT_EQ(job.document, "Printer Configuration");
  }
}

TEST_F(PrinterCommandsTest, FramingFollowsTheInterfaceRecord) {
  struct Case {
    DWORD sohEtb;
    DWORD ownSoh;
    DWORD ownEtb;
    std::string bytes;
  };
  // dwSohEtb 0 keeps SOH and ETB, 1 uses '^' and '_', and 2 takes dwOwnSoh and dwOwnEtb. Only
  // their low byte goes out, so 0x1C2 and 0x1D3 become 0xC2 and 0xD3.
  const Case cases[] = {
      {0, 0x02, 0x03, Framed("FCMQ--r0-------", 0x01, 0x17)},
      {1, 0x02, 0x03, Framed("FCMQ--r0-------", 0x5E, 0x5F)},
      {2, 0x02, 0x03, Framed("FCMQ--r0-------", 0x02, 0x03)},
      {2, 0x1C2, 0x1D3,
       Framed("FCMQ--r0-------", static_cast<char>(0xC2), static_cast<char>(0xD3))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sohEtb);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    PRN_INTERFACE& iface = Block()->PrinterParam.Interface;
    iface.dwSohEtb = c.sohEtb;
    iface.dwOwnSoh = c.ownSoh;
    iface.dwOwnEtb = c.ownEtb;
    Fill();
    Send(kStatus);
    EXPECT_EQ(JobBytes(), std::vector<std::string>{c.bytes});
  }
}

// A command whose condition no longer holds when it is sent sends nothing.
TEST_F(PrinterCommandsTest, CommandsCheckTheirConditionWhenSent) {
  photocell_ = PHOTOCELLFLAG_TYPE;
  cutter_ = CUTTERFLAG_MODE;
  deviceOptions_ = 0x4;
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  // The list is filled while the conditions hold; the features are cleared and a type-1 DEVMODE is
  // stored only afterwards, so the checks made at send time see other values than the fill did.
  Fill();
  Block()->PrinterParam.Features.dwFeature[FEATURE_PHOTOCELL] = 0;
  Block()->PrinterParam.Features.dwFeature[FEATURE_CUTTER] = 0;
  StoreDevmode(DevmodeWith(1));
  // All four commands stay listed from the fill, so Send finds each of them, yet none of them
  // produces a job.
  for (WORD command : {kRibbonOff, kRibbonOn, kCutter, kMeasure}) Send(command);
  EXPECT_TRUE(Jobs().empty());
}

TEST_F(PrinterCommandsTest, SetPrinterTimeSendsTheLocalTime) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 3;
  now.wDay = 4;
  now.wHour = 10;
  now.wMinute = 5;
  now.wSecond = 9;
  // Pins the simulated clock; TearDown unpins it, so later tests see the running clock again.
  ASSERT_TRUE(xjsim::PinClock(&now));
  Block()->PrinterParam.Interface.dwSohEtb = 1;
  Fill();
  Send(kTime);
  // Framing mode 1 gives '^' and '_'. The digits 100509 after "r" match 10:05:09, and none of the
  // date's values appear in the record.
  EXPECT_EQ(JobBytes(), std::vector<std::string>{Framed("FCIB--r100509--", '^', '_')});
}

// ---------------------------------------------------------------------------
// The driver test page

TEST_F(PrinterCommandsTest, TestPageLeavesOutWhatDoesNotFit) {
  // The title record, which opens every test page right after the first object record.
  const std::string title = "BM[1]Pell Quorvant GmbH";
  struct Case {
    const char* name;
    std::optional<SHORT> paperLength;
    std::vector<std::string> records;
  };
  // With no DEVMODE, and at 20.5 mm, only objects 1 and 2 and the end records are sent; at 30 mm
  // objects 3 to 6 are added. dmPaperLength counts tenths of a millimetre, so 205 is the
  // threshold.
  const Case cases[] = {
      {"no stored DEVMODE",
       std::nullopt,
       {"AM[1]1800;7600;0;57;0;2;A;-1;50;H;7", title, "AM[2]200;9500;0;11;0;9000;10;2;7",
        "FBAA--r14", "FBC---r--------"}},
      {"30 mm",
       300,
       {"AM[1]1800;7600;0;57;0;2;A;-1;50;H;7", title, "AM[2]200;9500;0;11;0;9000;10;2;7",
        "AM[3]2050;8900;0;4;0;11;250;250;0", "BM[3]Pell Quorvant GmbH ",
        "AM[4]2200;8900;0;11;0;4100;10;2;7", "AM[5]2550;8900;0;4;0;3;200;200;0",
        "BM[5]Printer driver version: ", "AM[6]2850;8900;0;4;0;3;200;200;0",
        "BM[6]Printer name: XJ M600", "FBAA--r14", "FBC---r--------"}},
      {"20.5 mm: the threshold itself is left out",
       205,
       {"AM[1]1800;7600;0;57;0;2;A;-1;50;H;7", title, "AM[2]200;9500;0;11;0;9000;10;2;7",
        "FBAA--r14", "FBC---r--------"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Label type 0 combined with the case's paper length.
    if (c.paperLength) devmode_ = DevmodeWith(0, *c.paperLength);
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Fill();
    Send(kTestPage);
    EXPECT_EQ(JobBytes(), std::vector<std::string>{Records(c.records)});
  }
}

TEST_F(PrinterCommandsTest, LongTestPageHoldsEveryObjectAndTheUserLine) {
  struct Case {
    DWORD server;
    DWORD terminalServer;
    std::string userLine;
  };
  const Case cases[] = {
      {0, 0, "BM[9]Workstation PC7, User: anna"},
      {1, 0, "BM[9]Server PC7, User: anna"},
      {1, 1, "BM[9]Terminalserver PC7, User: anna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userLine);
    TearDown();
    SetUp();
    // 600 tenths, that is 60 mm, is long enough for every object the test looks for.
    devmode_ = DevmodeWith(0, 600);
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    // The two flags choose the first word of the user line: neither set gives Workstation, server
    // alone gives Server, and both give Terminalserver.
    NETWORK_OPTIONS& network = Block()->NetworkOptions;
    network.bServer = c.server;
    network.bTerminalServer = c.terminalServer;
    // copy writes no terminator, so the zero is set right after the copied characters.
    std::u16string(u"PC7").copy(network.szComputerName, 3);
    network.szComputerName[3] = 0;
    std::u16string(u"anna").copy(network.szUserName, 4);
    network.szUserName[4] = 0;
    Fill();
    Send(kTestPage);
    const std::vector<std::string> jobs = JobBytes();
    ASSERT_EQ(jobs.size(), 1u);
    const std::string& job = jobs[0];
    // Each record is searched for in framed form, so a match must be a whole record and not part
    // of a longer one.
    EXPECT_NE(job.find(Framed(c.userLine)), std::string::npos);
    for (const char* record :
         {"AM[7]3300;3300;0;51;0;0;1;1;4;0;7", "BM[7]Pell Quorvant GmbH", "BM[10]Features: e.g.",
          "BM[11]- Windows forms support ", "BM[12]- Integrated renderer ",
          "AM[13]3700;9000;0;11;0;8000;10;2;7", "AM[14]4700;1000;0;10;500;500;10;3;9",
          "AM[15]5200;1600;0;10;1000;1000;10;2;9", "AM[16]5200;2700;0;10;500;500;10;4;9",
          "AM[17]5800;9500;0;11;0;9000;10;2;7"})
      EXPECT_NE(job.find(Framed(record)), std::string::npos) << record;
    // The long page ends with the same two end records as the short pages, but with r17 in place
    // of r14.
    const std::string end = Records({"FBAA--r17", "FBC---r--------"});
    EXPECT_EQ(job.substr(job.size() - end.size()), end);
    // The system's line follows its field record.
    EXPECT_NE(job.find(Framed("AM[8]3150;8900;0;4;0;5;170;170;0") + "\x01"
                                                                    "BM[8]"),
              std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// The own command

TEST_F(PrinterCommandsTest, OwnCommandIsSentVerbatimAndRemembered) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  Fill();
  // Start queues a script that answers the dialog when Send opens it. It checks the empty field,
  // the button texts and the hint, then types the command and presses OK.
  xjsim::ui::Start(xjsim::ui::Script()
                       .Expect({.id = IDC_OWN_COMMAND, .text = u""})
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Expect({.id = IDOK, .text = u"Transmit"})
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Expect({.id = IDCANCEL, .text = u"Cancel"})
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Expect({.id = kLabel1,
                                .text = u"Enter the command in the following way: \n\n"
                                        u"FCDD--r1-------\n\nPlease pay attention to upper and "
                                        u"lower case."})
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Call([] {
                         // The active window at this point is the dialog, whose caption is the
                         // command's list text.
                         EXPECT_EQ(xjsim::ui::StateOf(GetActiveWindow()).text,
                                   u"Customized command");
                       })
                       .Type(IDC_OWN_COMMAND, u"FCDD--r1-------")
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Click(IDOK)
                       .Within(IDD_OWN_COMMAND_DIALOG));
  Send(kOwn);
  std::vector<std::string> jobs = JobBytes();
  ASSERT_EQ(jobs.size(), 1u);
  // Fifteen typed characters plus the two framing characters; nothing else is added.
  EXPECT_EQ(jobs[0].size(), 17u);
  EXPECT_EQ(jobs[0], Framed("FCDD--r1-------"));

  // The dialog proposes the last command; Cancel sends nothing; a '%' goes out as it is.
  xjsim::ui::Start(xjsim::ui::Script()
                       .Expect({.id = IDC_OWN_COMMAND, .text = u"FCDD--r1-------"})
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Click(IDCANCEL)
                       .Within(IDD_OWN_COMMAND_DIALOG));
  // Cancel adds no job, so the count stays at one.
  Send(kOwn);
  EXPECT_EQ(JobBytes().size(), 1u);
  // Text holding format directives is sent exactly as it was typed.
  xjsim::ui::Start(xjsim::ui::Script()
                       .Type(IDC_OWN_COMMAND, u"%s%c%n")
                       .Within(IDD_OWN_COMMAND_DIALOG)
                       .Click(IDOK)
                       .Within(IDD_OWN_COMMAND_DIALOG));
  Send(kOwn);
  jobs = JobBytes();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1], Framed("%s%c%n"));
}

// ---------------------------------------------------------------------------
// Resending a print file

class PrintFileTest : public PrinterCommandsTest {
 protected:
  // The simulated user's documents folder, where the test writes its print files.
  static std::u16string Documents() { return xjuitest::UserFolder(CSIDL_PERSONAL); }

  // A file of size bytes that no two chunks of it repeat.
  static std::string Content(size_t size) {
    // For example, i=1 gives 7, and i=251 gives (1757+1)&0xFF = 222. The i/251 term shifts the
    // pattern, so it does not repeat every 256 bytes.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
  }

  // The per-user key that holds the remembered print-file folder under the printer's name.
  static std::string UserKey() { return "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label"; }

  static std::optional<std::u16string> StoredFolder() {
    xjsim::RegistryValue value;
    if (xjsim::ReadRegistryValue(UserKey(), "PrintfileDirectory", value) != ERROR_SUCCESS)
      return std::nullopt;
    // The value is read as UTF-16 units of two bytes each and cut at the first zero; a value that
    // cannot be read gives nullopt.
    std::u16string text(value.data.size() / 2, u'\0');
    std::memcpy(text.data(), value.data.data(), text.size() * 2);
    return text.substr(0, text.find(u'\0'));
  }

  static void StoreFolder(const std::u16string& folder) {
    // Writes the folder followed by a zero unit as REG_SZ; an empty folder becomes a single zero
    // unit.
    std::vector<BYTE> data((folder.size() + 1) * 2, 0);
    std::memcpy(data.data(), folder.data(), folder.size() * 2);
    ASSERT_EQ(xjsim::WriteRegistryValue(UserKey(), {"PrintfileDirectory", REG_SZ, data}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The file dialogs and message boxes of the events.
  static std::vector<std::string> Calls() {
    std::vector<std::string> calls;
    for (const std::string& event : xjsim::ui::Events()) {
      // Keeps, in order, only the events whose text begins with one of the two call names.
      if (event.rfind("GetOpenFileNameW", 0) == 0 || event.rfind("MessageBoxW", 0) == 0)
        calls.push_back(event);
    }
    return calls;
  }

  // A path as the event log quotes it: in double quotes, each backslash doubled.
  static std::string Quoted(const std::u16string& path) {
    std::string quoted = "\"";
    for (char c : xjtest::Narrow(path))
      quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return quoted + "\"";
  }
};

TEST_F(PrintFileTest, SendsTheWholeFileAndRemembersItsFolder) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  const std::u16string folder = Documents();
  const std::u16string path = folder + u"\\big.prn";
  // Larger than the 2048000 bytes a guessed size would allow, and than one chunk.
  const std::string content = Content(2100000);
  ASSERT_TRUE(xjuitest::WritePlatformFile(path, content));
  Fill();
  // The scripted file dialog returns this path.
  xjsim::ui::Start(xjsim::ui::Script().File(path));
  Send(kPrintFile);
  const std::vector<SpooledJob> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, "Reloaded Print-File");
  // Compared with ==, and on failure reported only by size, since the content is about two
  // megabytes.
  EXPECT_TRUE(jobs[0].bytes == content) << jobs[0].bytes.size() << " bytes";
  // After a successful send, the folder of the chosen file is stored.
  EXPECT_EQ(StoredFolder(), folder);
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 1u);
  // With no stored folder, the first dialog starts at C:\, with the prn filter, extension prn and
  // an empty file name.
  EXPECT_NE(calls[0].find("flags=0x1001 filter=\"Print (*.prn)|*.prn|All (*.*)|*.*\" "
                          "dir=\"C:\\\\\" file=\"\" ext=\"prn\""),
            std::string::npos)
      << calls[0];

  // The next dialog starts in the remembered folder; Cancel sends nothing.
  xjsim::ui::ClearEvents();
  // A nullopt file makes the scripted dialog cancel, so no new job appears.
  xjsim::ui::Start(xjsim::ui::Script().File(std::nullopt));
  Send(kPrintFile);
  EXPECT_EQ(Jobs().size(), 1u);
  ASSERT_EQ(Calls().size(), 1u);
  // Calls is read again here; the dialog now starts in the folder stored by the first send.
  EXPECT_NE(Calls()[0].find("dir=" + Quoted(folder)), std::string::npos) << Calls()[0];
}

TEST_F(PrintFileTest, StartFolderFromTheStoredValue) {
  struct Case {
    const char* name;
    std::optional<std::u16string> stored;
    std::u16string logFolder;
    std::u16string expected;  // empty: the driver's documents folder
  };
  const Case cases[] = {
      {"no value: C:\\", std::nullopt, u"D:\\logs", u"C:\\"},
      {"a stored folder", u"E:\\jobs", u"D:\\logs", u"E:\\jobs"},
      {"an empty value: the log folder", u"", u"D:\\logs", u"D:\\logs"},
      {"an empty value, a log folder without a drive", u"", u"logs", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    if (c.stored) {
      ASSERT_NO_FATAL_FAILURE(StoreFolder(*c.stored));
    }
    // The log path is written into the block with its own terminator, since copy writes none.
    WCHAR* log = Block()->PrinterParam.Interface.szLogFilePath;
    c.logFolder.copy(log, c.logFolder.size());
    log[c.logFolder.size()] = 0;
    Fill();
    xjsim::ui::Start(xjsim::ui::Script().File(std::nullopt));
    Send(kPrintFile);
    const std::u16string expected =
        c.expected.empty() ? Documents() + u"\\Pell Quorvant GmbH\\Driver\\XJ M600" : c.expected;
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("dir=" + Quoted(expected)), std::string::npos) << Calls()[0];
  }
}

TEST_F(PrintFileTest, AFailingSpoolCallIsReportedAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  const std::u16string path = Documents() + u"\\label.prn";
  ASSERT_TRUE(xjuitest::WritePlatformFile(path, Content(1000)));
  // A document open on the printer's handle refuses another.
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"busy"), nullptr, const_cast<LPWSTR>(u"RAW")};
  // A document already started on the same handle makes the resend's own start fail.
  ASSERT_NE(StartDocPrinterW(param_.hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  Fill();
  // Answer(IDOK) dismisses the error box that the failure raises.
  xjsim::ui::Start(xjsim::ui::Script().File(path).Answer(IDOK));
  Send(kPrintFile);
  // Ends the blocking document, so the job list read next holds no document still open from the
  // test.
  AbortPrinter(param_.hPrinter);
  // The busy document may still be listed, but only a resent job would carry this name.
  for (const SpooledJob& job : Jobs()) EXPECT_NE(job.document, "Reloaded Print-File");
  const std::vector<std::string> calls = Calls();
  ASSERT_EQ(calls.size(), 2u);
  // The second call is the error box; substr(1) drops the opening quote, so the path with its
  // closing quote must follow the line break.
  EXPECT_NE(calls[1].find("type=0x10 caption=\"Error\" text=\"The print file could not be sent "
                          "completely:\\r\\n" +
                          Quoted(path).substr(1)),
            std::string::npos)
      << calls[1];
}

// A file that ends before the size it was sent with is not sent in part.
TEST_F(PrintFileTest, AShortReadDropsTheJob) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  const std::u16string path = Documents() + u"\\short.prn";
  ASSERT_TRUE(xjuitest::WritePlatformFile(path, Content(70000)));
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Asking for one byte more than the file holds makes SendFileToPrinter return false and leave no
  // job behind.
  EXPECT_FALSE(SendFileToPrinter(param_.hPrinter, file, 70001));
  CloseHandle(file);
  EXPECT_EQ(Jobs().size(), 0u);
  // The handle is free for the next job.
  file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  // The same handle then sends the whole file, so the failed send left no document open.
  EXPECT_TRUE(SendFileToPrinter(param_.hPrinter, file, 70000));
  CloseHandle(file);
  const std::vector<std::string> jobs = JobBytes();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0] == Content(70000)) << jobs[0].size() << " bytes";
}

// A print file that is not a regular file is told as one that cannot be read, at once, and sends
// nothing: a pipe's open would wait for a writer, and /dev/zero would go out as an empty job.
class PrintFileOfHostileKindTest : public PrintFileTest,
                                   public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(PrintFileOfHostileKindTest, IsReportedAtOnceAndSendsNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  // The file is made on the host file system and reached through its platform path.
  const std::string host = xjtest::MakeTempDir("resend") + "/label.prn";
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  Fill();
  // The resend runs under a 20-second limit; nullopt means that it did not finish in time.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    xjsim::ui::Start(xjsim::ui::Script().File(path).Answer(IDOK));
    Send(kPrintFile);
    std::string calls;
    for (const std::string& call : Calls()) calls += call + "\n";
    return calls;
  });
  ASSERT_TRUE(answer.has_value()) << "the resend did not end";
  EXPECT_NE(answer->find("MessageBoxW type=0x10 caption=\"Error\" text=\"The print file could not "
                         "be sent completely:\\r\\n" +
                         Quoted(path).substr(1)),
            std::string::npos)
      << *answer;
  EXPECT_TRUE(Jobs().empty());
}

// Runs the test once for a pipe and once for a link to /dev/zero, naming each run through
// HostileFileName.
INSTANTIATE_TEST_SUITE_P(Files, PrintFileOfHostileKindTest,
                         ::testing::Values(xjtest::HostileFile::Pipe,
                                           xjtest::HostileFile::LinkToDevZero),
                         xjtest::HostileFileName);

// ---------------------------------------------------------------------------
// Texts

TEST_F(PrinterCommandsTest, EveryTextExistsInEveryLanguage) {
  // Every string the commands, the group, the own-command dialog and the print-file error use.
  const UINT ids[] = {IDS_CMD_MEASURE_LABEL,
                      IDS_CMD_STATUS_PRINT,
                      IDS_CMD_TEST_PRINT,
                      IDS_CMD_CUTTER,
                      IDS_CMD_LABEL_FEED,
                      IDS_CMD_TEST_PAGE,
                      IDS_CMD_PRINT_FILE,
                      IDS_CMD_CUSTOMIZED,
                      IDS_CMD_RIBBON_CONTROL_ON,
                      IDS_CMD_RIBBON_CONTROL_OFF,
                      IDS_CMD_SET_TIME,
                      IDS_COMMANDS_LABEL,
                      IDS_COMMANDS_LABEL_2,
                      IDS_OWN_COMMAND_HINT,
                      IDS_OWN_COMMAND_WARNING,
                      IDS_PRINT_FILE_NOT_SENT,
                      IDS_TRANSMIT,
                      IDS_CANCEL,
                      IDS_ERROR_CAPTION};
  // 0 is the German table, as Fill(0) shows; the other three offsets are written as numbers here,
  // 10000 apart.
  for (DWORD offset : {0u, 10000u, 20000u, 30000u}) {
    for (UINT id : ids) {
      WCHAR text[MAX_PATH] = {};
      const int length = LoadStringW(module_, offset + id, text, MAX_PATH);
      // Matches the single space that GermanSecondLabelHasNoTextOfItsOwn expects on the German
      // second label.
      if (offset == 0 && id == IDS_COMMANDS_LABEL_2) {
        EXPECT_EQ(length, 0) << "the German table has no second label";
        continue;
      }
      EXPECT_GT(length, 0) << offset + id;
    }
  }
}

}  // namespace
