// The data-transmission page of the real plug-in on a simulated system: a printer of a sample
// model whose interface feature word, printer-interface record and label-software record the
// test stores, the device sheet's blocks as the common-UI calls and the sheet's REASON_INIT make
// them, the page opened from the sheet's recorded page and driven by the scripted user, with the
// own start/stop-character dialog run modally inside. The protocol group's lists, the rows by
// feature bits, equipment and transmission mode, the switch and the rights, the own pair, the
// dialog's answers and language, and the stored bytes of both records.
#include "ui/pages/transmission/transmission_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "pages/transmission_page_fixture.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/pages/transmission/start_stop_dialog.h"
#include "ui/plugin/plugin_object.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

using namespace xjtransmtest;

// ---------------------------------------------------------------------------
// The protocol group

TEST_F(TransmissionPageTest, OpensOnTheProtocolGroupWithItsLists) {
  // These record values choose the expected list selections further down: each list's selection
  // index is the stored value itself, so 1 in the print-start field picks "Do not send", its
  // second entry.
  interface_.dwClearPrintMemory = 1;
  interface_.dwDataMemory = 3;
  interface_.dwSendJobName = 1;
  interface_.bSendPrintStart = 1;
  interface_.bExtendedProtocol = 1;
  OpenAll();
  EXPECT_EQ(Text(kTabs[0]), u"[ Protocol ]");
  EXPECT_EQ(Text(kTabs[1]), u"Parameters");
  EXPECT_EQ(Text(kTabs[2]), u"Files");
  EXPECT_EQ(Text(kTabs[3]), u"Back up");
  EXPECT_FALSE(Shown(6040));
  EXPECT_TRUE(Shown(kEnable));
  EXPECT_FALSE(Shown(kNote));
  // The switch word 0x1111 written in SetUp is what makes the protocol group's enable box start
  // checked.
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_CHECKED);
  const struct {
    std::u16string label;
    std::vector<std::u16string> entries;
    LRESULT selection;
  } rows[] = {
      {u"Print memory:", {u"Do not delete", u"Delete"}, 1},
      {u"Data memory:",
       {u"Off", u"Standard", u"Extended", u"Automatic correction", u"Do not send parameter"},
       3},
      {u"Start-/Stop sign:", {u"SOH 0x01 / ETB 0x17", u"SOH 0x5E / ETB 0x5F", u"Customized"}, 0},
      {u"(SOH/ETB) automatic:", {u"Do not send", u"Transmit"}, 0},
      {u"PC Time to printer:", {u"Do not send", u"Transmit"}, 0},
      {u"Job name and ID:", {u"Transmit (Name end)", u"Transmit (Name start)", u"Do not send"}, 1},
      {u"Print start (FBC):", {u"Transmit", u"Do not send"}, 1},
      {u"Data compression:", {u"No", u"Yes"}, 1},
      {u"Extended protocol:", {u"No", u"Yes"}, 1},
  };
  // The nine expected rows are listed in the order of kLabels and kCombos, so one index walks the
  // label, the combo and its expectations together.
  for (int row = 0; row < 9; ++row) {
    EXPECT_TRUE(Shown(kLabels[row])) << row;
    EXPECT_TRUE(Shown(kCombos[row])) << row;
    EXPECT_TRUE(Enabled(kCombos[row])) << row;
    EXPECT_EQ(Text(kLabels[row]), rows[row].label) << row;
    EXPECT_EQ(Items(kCombos[row]), rows[row].entries) << row;
    EXPECT_EQ(Selection(kCombos[row]), rows[row].selection) << row;
  }
  // None of these controls may show while the protocol group is open.
  for (int hidden : {6112, 6114, 6115, 6117, 6137, 6138, 6177, 6178, 6263, 6264, 6311, 6314, 6316,
                     6330, 6331, 6332, 5244, 5247})
    EXPECT_FALSE(Shown(hidden)) << hidden;
}

// With neither interface feature bit, the start/stop list loses its third entry, the automatic row
// is hidden, and the print-memory row is shown but disabled; the data-memory row is unaffected.
TEST_F(TransmissionPageTest, RowsFollowTheInterfaceFeatures) {
  interfaceFeatures_ = 0;
  OpenAll();
  EXPECT_EQ(Items(kCombos[kStartStop]),
            (std::vector<std::u16string>{u"SOH 0x01 / ETB 0x17", u"SOH 0x5E / ETB 0x5F"}));
  EXPECT_FALSE(Shown(kLabels[kAutomatic]));
  EXPECT_FALSE(Shown(kCombos[kAutomatic]));
  EXPECT_FALSE(Enabled(kLabels[kMemory]));
  EXPECT_FALSE(Enabled(kCombos[kMemory]));
  EXPECT_TRUE(Enabled(kCombos[kData]));
}

// Device option 0x10000 hides the compression and extended-protocol rows. Apply still stores 1 in
// both interface fields and in the label-software compression field, although all three were
// stored as 0.
TEST_F(TransmissionPageTest, FixedProtocolHidesCompressionAndStoresBothOn) {
  deviceOptions_ = 0x10000;
  interface_.bCompression = 0;
  interface_.bExtendedProtocol = 0;
  ek_.dwCompression = 0;
  OpenAll();
  for (int row : {kCompression, kExtended}) {
    EXPECT_FALSE(Shown(kLabels[row])) << row;
    EXPECT_FALSE(Shown(kCombos[row])) << row;
  }
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kCompressionAt), 1u);
  EXPECT_EQ(FieldAt(stored, kExtendedAt), 1u);
  EXPECT_EQ(FieldAt(PrinterData("EkOffice"), kEkCompressionAt), 1u);
}

// Which lists stay operable: a transmission mode, the group's switch, the user's rights.
TEST_F(TransmissionPageTest, RowsEnabledByModeSwitchAndRights) {
  // Each case sets the transmission mode (dwSendParam), the switch word, the rights and the
  // disable-nothing flag, then reads which of the nine lists can be operated. The last case shows
  // that disable-nothing re-enables every row that print-only rights would otherwise disable.
  const struct {
    const char* name;
    DWORD sendParam, switches, rights, disableNothing;
    std::vector<bool> enabled;  // rows 1 to 9
  } cases[] = {
      {"all on", 0, 0x1111, kRightsFull, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"parameters sent apart", 1, 0x1111, kRightsFull, 0, {0, 1, 0, 0, 1, 1, 1, 1, 1}},
      {"only the print start", 2, 0x1111, kRightsFull, 0, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {"protocol switched off", 0, 0x1110, kRightsFull, 0, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {"no right to manage", 0, 0x1111, kRightPrint, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"nothing disabled", 0, 0x1111, kRightPrint, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  // The cases share one fixture, so each one installs, opens the sheet and opens the page itself
  // instead of calling OpenAll, which would not set the rights.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    interface_.dwSendParam = c.sendParam;
    interface_.dwDlgEnable = c.switches;
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    Block()->dwBerechtigung = c.rights;
    Block()->dwDisableNothing = c.disableNothing;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    // A non-zero transmission mode opens the page on another group, so the protocol tab is clicked
    // first to make its rows visible.
    if (c.sendParam != 0) Click(kTabs[0]);
    EXPECT_EQ(RowsEnabled(), c.enabled);
    // TearDown and SetUp are called by hand between cases. Each case then starts again from
    // Install, and SetUp rewrites the record fields it owns.
    TearDown();
    SetUp();
  }
}

// Mode 2 opens on the Parameters group and sets the record's display group to 2, where SetUp had
// stored 1. The enable box gives way to a note, and only the data-memory, PC-time and compression
// lists (6221, 6224, 6227) show.
TEST_F(TransmissionPageTest, WithParametersSentApartTheParameterGroupComesFirst) {
  interface_.dwSendParam = 2;
  OpenAll();
  EXPECT_EQ(Text(kTabs[1]), u"[ Parameters ]");
  EXPECT_EQ(Record().dwTransmAnzeigeMode, 2u);
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_TRUE(Shown(kNote));
  EXPECT_EQ(Text(kNote), u"Attention: No data transmission");
  std::vector<int> shown;
  for (int id : kCombos)
    if (Shown(id)) shown.push_back(id);
  EXPECT_EQ(shown, (std::vector<int>{6221, 6224, 6227}));
  // Going back to the protocol tab does not bring the enable box back while the mode is non-zero.
  Click(kTabs[0]);
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_TRUE(Shown(kNote));
}

// On the protocol tab the enable box toggles the 0x0001 digit of the switch word. Switched off,
// only the last three rows (print start, compression, extended protocol) stay operable. On the
// Parameters tab it toggles 0x0100 instead: 0x1111 becomes 0x1011, which Apply stores at
// kSwitchesAt.
TEST_F(TransmissionPageTest, EnableSwitchesTheProtocolGroup) {
  OpenAll();
  Click(kEnable);
  EXPECT_EQ(Record().dwDlgEnable, 0x1110u);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_UNCHECKED);
  EXPECT_EQ(RowsEnabled(), (std::vector<bool>{0, 0, 0, 0, 0, 0, 1, 1, 1}));
  // Only one change is reported for the first click on the enable box.
  EXPECT_EQ(Changes(), 1);
  Click(kEnable);
  EXPECT_EQ(Record().dwDlgEnable, 0x1111u);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_CHECKED);
  EXPECT_EQ(RowsEnabled(), (std::vector<bool>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
  Click(kTabs[1]);
  Click(kEnable);
  EXPECT_EQ(Record().dwDlgEnable, 0x1011u);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSwitchesAt), 0x1011u);
}

// With print-only rights, even a direct BM_CLICK leaves the switch word, the check mark and the
// change count untouched.
TEST_F(TransmissionPageTest, EnableNeedsTheRightToManageThePrinter) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  Block()->dwBerechtigung = kRightPrint;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  SendDlgItemMessageW(page_, kEnable, BM_CLICK, 0, 0);
  EXPECT_EQ(Record().dwDlgEnable, 0x1111u);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_CHECKED);
  EXPECT_EQ(Changes(), 0);
}

// A stored switch word of 0 is read as every group on: the box is checked and Apply writes 0x1111.
TEST_F(TransmissionPageTest, SwitchOfZeroIsStoredAsBothGroupsOn) {
  interface_.dwDlgEnable = 0;
  OpenAll();
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_CHECKED);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSwitchesAt), 0x1111u);
}

// Without device options, a click on the Back-up tab changes neither tab text nor the visible
// rows. The Files tab still works, and Apply stores 3 as the group, while the protocol group is
// stored as 1 in the Apply test below.
TEST_F(TransmissionPageTest, BackupButtonActsOnlyWithDeviceOptions) {
  deviceOptions_ = 0;
  OpenAll();
  Click(kTabs[3]);
  EXPECT_EQ(Text(kTabs[0]), u"[ Protocol ]");
  EXPECT_EQ(Text(kTabs[3]), u"Back up");
  EXPECT_TRUE(Shown(kCombos[0]));
  Click(kTabs[2]);
  EXPECT_EQ(Text(kTabs[2]), u"[ Files ]");
  EXPECT_FALSE(Shown(kEnable));
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kGroupAt), 3u);
}

// With device options the Back-up tab opens its group, and the display group becomes 4. Parameters
// gives 2, so the tab order fixes the group number.
TEST_F(TransmissionPageTest, BackupButtonShowsItsGroupWithDeviceOptions) {
  OpenAll();
  Click(kTabs[3]);
  EXPECT_EQ(Text(kTabs[3]), u"[ Back up ]");
  EXPECT_EQ(Record().dwTransmAnzeigeMode, 4u);
}

// Coming back to the page keeps what the user chose in the group's lists.
TEST_F(TransmissionPageTest, ActivationDoesNotRefillTheGroup) {
  // A PSN_SETACTIVE sent after the user picked keeps the pick and the open group; the lists are
  // filled only when the page is first opened.
  OpenAll();
  Pick(kCombos[kTime], 1);
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(Selection(kCombos[kTime]), 1);
  EXPECT_EQ(Text(kTabs[0]), u"[ Protocol ]");
}

// Every list gets a choice that differs from its start value, so each stored field proves that its
// own pick reached its own offset.
TEST_F(TransmissionPageTest, ApplyStoresTheListsAtTheirOffsets) {
  OpenAll();
  const int picks[][2] = {{kMemory, 1},     {kData, 2},        {kStartStop, 1},
                          {kAutomatic, 1},  {kTime, 1},        {kJobName, 2},
                          {kPrintStart, 1}, {kCompression, 0}, {kExtended, 1}};
  // Picking the caret pair (entry 1) is what later writes 0x5E/0x5F into the label-software
  // record.
  for (const auto& pick : picks) Pick(kCombos[pick[0]], pick[1]);
  EXPECT_GE(Changes(), 1);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  const struct {
    size_t offset;
    DWORD value;
  } fields[] = {{kClearMemoryAt, 1}, {kDataMemoryAt, 2},    {kSohEtbAt, 1},     {kAutomaticAt, 1},
                {kPrinterTimeAt, 1}, {kJobNameAt, 2},       {kPrintStartAt, 1}, {kCompressionAt, 0},
                {kExtendedAt, 1},    {kSwitchesAt, 0x1111}, {kGroupAt, 1}};
  // Besides the picks, the switch word stays 0x1111 and the group is stored as 1, for the protocol
  // group.
  for (const auto& f : fields) EXPECT_EQ(FieldAt(stored, f.offset), f.value) << f.offset;
  const std::vector<BYTE> ek = PrinterData("EkOffice");
  // The label-software record must keep its full 96 bytes. Offset 12 still holds the 300 that
  // SetUp put in dwDPI, so Apply rewrites only the framing and compression fields.
  ASSERT_EQ(ek.size(), 96u);
  EXPECT_EQ(FieldAt(ek, kEkSohAt), 0x5Eu);
  EXPECT_EQ(FieldAt(ek, kEkEtbAt), 0x5Fu);
  EXPECT_EQ(FieldAt(ek, kEkCompressionAt), 0u);
  EXPECT_EQ(FieldAt(ek, 12), 300u) << "the rest of the record stays";
}

// When no label-software record was stored, Apply creates none; only the interface record is
// written.
TEST_F(TransmissionPageTest, WithoutEkOfficeOnlyTheInterfaceIsStored) {
  storeEkOffice_ = false;
  OpenAll();
  Pick(kCombos[kCompression], 0);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kCompressionAt), 0u);
  EXPECT_TRUE(PrinterData("EkOffice").empty());
}

// ---------------------------------------------------------------------------
// The own pair

TEST_F(TransmissionPageTest, OwnPairIsKeptAndShownInTheList) {
  // OK in the dialog with 02/1C stores mode 2 and both characters, and renames the third list
  // entry to show the pair. It counts as one change. Apply writes the pair both to the interface
  // record and to the label software's SOH/ETB fields.
  OpenAll();
  ChooseOwnPair(u"02", u"1C", IDOK);
  EXPECT_EQ(Record().dwSohEtb, 2u);
  EXPECT_EQ(Record().dwOwnSoh, 0x02u);
  EXPECT_EQ(Record().dwOwnEtb, 0x1Cu);
  EXPECT_EQ(Items(kCombos[kStartStop])[2], u"SOH 0x02 / ETB 0x1C - Customized");
  EXPECT_EQ(Selection(kCombos[kStartStop]), 2);
  EXPECT_EQ(Changes(), 1);
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kSohEtbAt), 2u);
  EXPECT_EQ(FieldAt(stored, kOwnSohAt), 0x02u);
  EXPECT_EQ(FieldAt(stored, kOwnEtbAt), 0x1Cu);
  const std::vector<BYTE> ek = PrinterData("EkOffice");
  EXPECT_EQ(FieldAt(ek, kEkSohAt), 0x02u);
  EXPECT_EQ(FieldAt(ek, kEkEtbAt), 0x1Cu);
}

// Only the three framing fields may differ after the dialog. They are copied back from the old
// record and the whole record is compared as a hex dump, so any stray byte shows in the failure
// message.
TEST_F(TransmissionPageTest, OwnPairChangesNoOtherSetting) {
  OpenAll();
  const PRN_INTERFACE before = Record();
  ChooseOwnPair(u"02", u"03", IDOK);
  PRN_INTERFACE after = Record();
  after.dwSohEtb = before.dwSohEtb;
  after.dwOwnSoh = before.dwOwnSoh;
  after.dwOwnEtb = before.dwOwnEtb;
  EXPECT_EQ(xjtest::HexDump(BytesOf(after)), xjtest::HexDump(BytesOf(before)));
}

// Every case starts from a stored own pair 02/1C. Typing a standard pair falls back to its mode
// (5E/5F gives 1, 01/17 gives 0), and Reset gives 0. In all three cases the own characters are
// cleared and the third entry returns to plain "Customized".
TEST_F(TransmissionPageTest, StandardPairsTypedAsOwnFallBack) {
  const struct {
    const char* name;
    std::u16string start, stop;
    int button;
    DWORD sohEtb;
  } cases[] = {
      {"caret pair", u"5E", u"5F", IDOK, 1},
      {"SOH/ETB pair", u"01", u"17", IDOK, 0},
      {"reset", u"02", u"03", kReset, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    interface_.dwSohEtb = 2;
    interface_.dwOwnSoh = 0x02;
    interface_.dwOwnEtb = 0x1C;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    ChooseOwnPair(c.start, c.stop, c.button);
    EXPECT_EQ(Record().dwSohEtb, c.sohEtb);
    EXPECT_EQ(Record().dwOwnSoh, 0u);
    EXPECT_EQ(Record().dwOwnEtb, 0u);
    EXPECT_EQ(Selection(kCombos[kStartStop]), static_cast<LRESULT>(c.sohEtb));
    EXPECT_EQ(Items(kCombos[kStartStop])[2], u"Customized");
    TearDown();
    SetUp();
  }
}

// Cancel leaves the caret mode, the selection and the change count as they were, even though
// characters were typed.
TEST_F(TransmissionPageTest, CancelKeepsTheFramingAndTheSheetUnchanged) {
  interface_.dwSohEtb = 1;
  OpenAll();
  ChooseOwnPair(u"02", u"03", IDCANCEL);
  EXPECT_EQ(Record().dwSohEtb, 1u);
  EXPECT_EQ(Record().dwOwnSoh, 0u);
  EXPECT_EQ(Selection(kCombos[kStartStop]), 1);
  EXPECT_EQ(Changes(), 0);
}

// ---------------------------------------------------------------------------
// The dialog

class StartStopDialogTest : public TransmissionPageTest {
 protected:
  // Runs the dialog on the record with the user's steps; its answer.
  INT_PTR RunDialog(PRN_INTERFACE& record, const xjsim::ui::Script& script) {
    // The script has to be queued before DialogBoxParamW, because the modal loop does not return
    // until the scripted steps end the dialog. The record travels to the dialog procedure as
    // lParam.
    xjsim::ui::Start(script);
    return DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_START_STOP_DIALOG), nullptr,
                           StartStopZeichenProc, reinterpret_cast<LPARAM>(&record));
  }
  // The texts of two of the dialog's controls as it shows them, then Cancel; the dialog's answer.
  INT_PTR ReadTexts(PRN_INTERFACE& record, int first, int second, std::u16string& firstText,
                    std::u16string& secondText) {
    xjsim::ui::Script script;
    // The call runs inside the modal loop, where the dialog is the active window; the texts are
    // read there before Cancel closes it.
    script.Call([&] {
      HWND dialog = GetActiveWindow();
      firstText = xjsim::ui::StateOf(GetDlgItem(dialog, first)).text;
      secondText = xjsim::ui::StateOf(GetDlgItem(dialog, second)).text;
    });
    script.Click(IDCANCEL);
    return RunDialog(record, script);
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    // rfind with position 0 is a prefix test: only message-box events are kept.
    for (const std::string& event : xjsim::ui::Events())
      if (event.rfind("MessageBoxW", 0) == 0) boxes.push_back(event);
    return boxes;
  }
};

// Type 0x10 is MB_ICONERROR with the default OK button. The box's text holds an escaped line
// break.
constexpr char kStartRefused[] =
    "MessageBoxW type=0x10 caption=\"Error\" text=\"Please use another start sign.\\nNo hex "
    "values of alphanumeric signs are allowed.\" answer=IDOK";
constexpr char kStopRefused[] =
    "MessageBoxW type=0x10 caption=\"Error\" text=\"Please use another stop sign.\\nNo hex "
    "values of alphanumeric signs are allowed.\" answer=IDOK";

// The answer packs the start character 12 bits above the stop character: 0x3A with 0x03 gives
// 0x3A000 | 0x03 = 0x3A003. "1G" counts its second digit as 0 and gives 0x10003. Reset answers 0
// even for refused characters, and Cancel answers -1. 0x1B passes the check on its own, yet as a
// stop after the same start it is refused.
TEST_F(StartStopDialogTest, AnswersAndRefusals) {
  const struct {
    std::u16string start, stop;
    int button;
    INT_PTR answer;
    std::vector<std::string> boxes;
  } cases[] = {
      {u"02", u"03", IDOK, 0x2003, {}},
      {u"3A", u"03", IDOK, 0x3A003, {}},
      {u"1G", u"03", IDOK, 0x10003, {}},
      {u"41", u"03", IDOK, -1, {kStartRefused}},
      {u"39", u"03", IDOK, -1, {kStartRefused}},
      {u"80", u"03", IDOK, -1, {kStartRefused}},
      {u"FF", u"03", IDOK, -1, {kStartRefused}},
      {u"G1", u"03", IDOK, -1, {kStartRefused}},
      {u"02", u"7A", IDOK, -1, {kStopRefused}},
      {u"1B", u"1B", IDOK, -1, {kStopRefused}},
      {u"41", u"42", kReset, 0, {}},
      {u"02", u"03", IDCANCEL, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.start.begin(), c.start.end()) + "/" +
                 std::string(c.stop.begin(), c.stop.end()));
    PRN_INTERFACE record{};
    record.dwSprache = 1;
    // Language mode 1 with language 1 keeps the expected box texts in English, whatever the system
    // language is.
    record.dwSprachModus = 1;
    // Events of the previous case are cleared, so Boxes() sees only this run's message boxes.
    xjsim::ui::ClearEvents();
    xjsim::ui::Script script;
    script.Type(kStartEdit, c.start).Type(kStopEdit, c.stop).Click(c.button);
    // A refused pair keeps the dialog open: the user gives up.
    if (!c.boxes.empty()) script.Answer(IDOK).Click(IDCANCEL);
    EXPECT_EQ(RunDialog(record, script), c.answer);
    EXPECT_EQ(Boxes(), c.boxes);
  }
}

// The edits start with the record's pair: mode 0 proposes 01/17, mode 1 proposes 5E/5F, and mode 2
// proposes the own characters as two upper-case hex digits. Each run ends with Cancel, hence -1.
TEST_F(StartStopDialogTest, ProposesThePairOfTheRecord) {
  const struct {
    DWORD sohEtb, ownSoh, ownEtb;
    std::u16string start, stop;
  } cases[] = {
      {0, 0, 0, u"01", u"17"},
      {1, 0, 0, u"5E", u"5F"},
      {2, 0x02, 0x1C, u"02", u"1C"},
  };
  for (const auto& c : cases) {
    PRN_INTERFACE record{};
    record.dwSohEtb = c.sohEtb;
    record.dwOwnSoh = c.ownSoh;
    record.dwOwnEtb = c.ownEtb;
    std::u16string start, stop;
    EXPECT_EQ(ReadTexts(record, kStartEdit, kStopEdit, start, stop), -1);
    EXPECT_EQ(start, c.start) << c.sohEtb;
    EXPECT_EQ(stop, c.stop) << c.sohEtb;
  }
}

// With the language of the system (German here), whatever the sheet's language.
TEST_F(StartStopDialogTest, FollowsTheSystemLanguageUnlessTheRecordChoosesOne) {
  // With mode 0 the dialog takes offset 0, which here gives the German system texts even though
  // the record's language is 1. Mode 1 switches to language 1's offset and gives English.
  ASSERT_TRUE(xjsim::SetSystemSetting("Language", "0407"));
  PRN_INTERFACE record{};
  record.dwSprache = 1;
  record.dwSprachModus = 0;
  std::u16string use, cancel;
  ReadTexts(record, IDOK, IDCANCEL, use, cancel);
  EXPECT_EQ(use, u"Verwenden");
  EXPECT_EQ(cancel, u"Abbrechen");
  record.dwSprachModus = 1;
  ReadTexts(record, IDOK, IDCANCEL, use, cancel);
  EXPECT_EQ(use, u"Use");
  EXPECT_EQ(cancel, u"Cancel");
}

// Every text of the page and the dialog exists in each language.
TEST_F(TransmissionPageTest, EveryTextExistsInEachLanguage) {
  // The identifiers cover both the page and the start/stop dialog, including the texts of the
  // parameter, file and back-up groups.
  const UINT ids[] = {IDS_TITLE_TRANSMISSION,
                      IDS_TAB_PROTOCOL,
                      IDS_TAB_TRANSMIT_PARAMETERS,
                      IDS_TAB_FILES,
                      IDS_TAB_BACKUP,
                      IDS_NO_DATA_TRANSMISSION,
                      IDS_PRINT_MEMORY,
                      IDS_DO_NOT_DELETE,
                      IDS_DELETE,
                      IDS_DATA_MEMORY,
                      IDS_DATA_MEMORY_0,
                      IDS_DATA_MEMORY_1,
                      IDS_DATA_MEMORY_2,
                      IDS_DATA_MEMORY_3,
                      IDS_DATA_MEMORY_4,
                      IDS_START_STOP_SIGN,
                      IDS_OWN_START_STOP,
                      IDS_START_STOP_AUTOMATIC,
                      IDS_DO_NOT_SEND,
                      IDS_TRANSMIT,
                      IDS_PC_TIME,
                      IDS_JOB_NAME_ID,
                      IDS_JOB_NAME_END,
                      IDS_JOB_NAME_START,
                      IDS_PRINT_START_FBC,
                      IDS_COMPRESSION,
                      IDS_EXTENDED_PROTOCOL,
                      IDS_NO,
                      IDS_YES,
                      IDS_START_STOP_TITLE,
                      IDS_USE,
                      IDS_CANCEL,
                      IDS_START_SIGN_REFUSED,
                      IDS_STOP_SIGN_REFUSED,
                      IDS_ERROR_CAPTION,
                      IDS_SEND_ALL_PARAMETERS,
                      IDS_SEND_NO_PARAMETERS,
                      IDS_BROWSE,
                      IDS_USE_EXTERNAL_FILE,
                      IDS_DEBUG_FILE,
                      IDS_DEBUG_AT_DIALOGS,
                      IDS_DEBUG_WHILE_PRINTING,
                      IDS_DEBUG_PRINTING_AND_DIALOGS,
                      IDS_EDIT_FILE,
                      IDS_EXTERNAL_FILE_PRINTER_FONTS,
                      IDS_TEMPLATE_FILE_BOX,
                      IDS_EXTERNAL_PRN_FILE,
                      IDS_SEND_PREFERENCES_PARAMETERS,
                      IDS_TRANSMISSION_PROTOCOL,
                      IDS_BACKUP_PRN_FILES,
                      IDS_CSV_FILE,
                      IDS_PATH_DATE_FORMAT,
                      IDS_PATH_COMBINATION,
                      IDS_CSV_HEADLINE,
                      IDS_DATE_MONTH,
                      IDS_DATE_MONTH_YEAR,
                      IDS_DATE_DAY_MONTH_YEAR,
                      IDS_DATE_YEAR_MONTH,
                      IDS_DATE_YEAR_MONTH_DAY,
                      IDS_DATE_MONTH_DAY_YEAR,
                      IDS_PATH_ONLY_DATE,
                      IDS_PATH_DATE_PRINTER,
                      IDS_PATH_PRINTER_DATE,
                      IDS_PRINT_DATA_FILE,
                      IDS_PRINT_SETTINGS_FILE,
                      IDS_FILE_PATH,
                      IDS_MAX_FILES,
                      IDS_CREATE_WITH_COMMENTS,
                      IDS_CREATE_WITHOUT_COMMENTS,
                      IDS_DO_NOT_CREATE_FILE,
                      IDS_CREATE_WITH_COMMENTS_IMAGE,
                      IDS_CREATE_FILE,
                      IDS_FILE_NAME,
                      IDS_WITH_TIME_STAMP,
                      IDS_WITHOUT_TIME_STAMP,
                      IDS_PREFIX_SUFFIX_BOX,
                      IDS_PREFIX_SUFFIX,
                      IDS_WRONG_FILE_NAME,
                      IDS_FOLDER_NOT_STORABLE,
                      IDS_PREVIEW_IMAGE,
                      IDS_PREVIEW_SIZE,
                      IDS_PREVIEW_WIDTH,
                      IDS_PREVIEW_HEIGHT,
                      IDS_PREVIEW_RATIO,
                      IDS_FIXED_HEIGHT,
                      IDS_FIXED_WIDTH,
                      IDS_VARIABLE_RATIO,
                      IDS_CREATE_BMP,
                      IDS_CREATE_JPG};
  // These are the four offsets that StartStopLanguageOffset can return. Every identifier must load
  // a non-empty string at each of them, or the page or dialog would show a blank text in that
  // language.
  for (DWORD offset : {0u, 10000u, 20000u, 30000u}) {
    for (UINT id : ids) {
      WCHAR text[512] = {};
      EXPECT_GT(LoadStringW(module_, offset + id, text, 512), 0) << offset + id;
    }
  }
}

}  // namespace
