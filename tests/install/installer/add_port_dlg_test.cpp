// The port dialog: the monitors it offers, its texts, and the main dialog's port list after it
// closes, with and without a port added through a monitor's own dialog.
#include "install/installer/add_port_dlg.h"

#include <ostream>
#include <string>
#include <vector>

#include "installer_fixture.h"
#include "platform/sim_spooler.h"

namespace {

using xjsim::ui::Script;
using xjtest::InstallerTest;
using xjtest::Narrow;

// The items of a list of the active dialog, and its selection.
std::vector<std::string> ListItems(int listId) {
  // Reads the simulated state of the control in whatever window is active at the moment of the
  // call, so it must run while the intended dialog is in front.
  std::vector<std::string> items;
  for (const xjsim::ui::ItemState& item :
       xjsim::ui::StateOf(GetDlgItem(GetActiveWindow(), listId)).items) {
    items.push_back(Narrow(item.text));
  }
  return items;
}

std::string ListSelection(int listId) {
  const xjsim::ui::WindowState list = xjsim::ui::StateOf(GetDlgItem(GetActiveWindow(), listId));
  // A negative curSel means nothing is selected and gives an empty string; otherwise it is the
  // text of the item at that index.
  return list.curSel < 0 ? std::string() : Narrow(list.items[list.curSel].text);
}

class AddPortDialogTest : public InstallerTest {
 protected:
  // Runs the port dialog alone in English; `check` runs while it is open, then the user cancels.
  void RunPortDialog(std::function<void()> check) {
    // The script is started before DoModal, which returns only once the script's Cancel click has
    // closed the dialog.
    xjsim::ui::Start(Script().Call(std::move(check)).Click(IDCANCEL));
    CAddPortDlg dialog;
    // English is forced so the text checks below compare against English strings.
    dialog.m_languageOffset = kEnglishOffset;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  }
};

// A monitor whose name holds one of the fragments is not offered; the match minds the case.
struct MonitorCase {
  // Used both as the instance's test name and, through PrintTo, as the printed parameter, so it
  // must stay a valid identifier.
  const char* name;
  std::string monitor;
  // Whether the dialog is expected to offer this monitor next to Local Port.
  bool listed;
  friend void PrintTo(const MonitorCase& c, std::ostream* out) { *out << c.name; }
};

class MonitorFilterTest : public AddPortDialogTest,
                          public ::testing::WithParamInterface<MonitorCase> {};

TEST_P(MonitorFilterTest, OffersOnlyMonitorsThatAddPrinterPorts) {
  const MonitorCase& c = GetParam();
  // The system is given exactly two monitors, so the list shows either both of them or only Local
  // Port.
  ASSERT_EQ(xjsim::SetPortMonitors({"Local Port", c.monitor}), static_cast<DWORD>(ERROR_SUCCESS));
  RunPortDialog([&c] {
    // Local Port is expected first in both cases.
    const std::vector<std::string> expected =
        c.listed ? std::vector<std::string>{"Local Port", c.monitor}
                 : std::vector<std::string>{"Local Port"};
    EXPECT_EQ(ListItems(IDC_MONITOR_LIST), expected);
  });
}

// "Wsd Port" is listed while "WSD Port" is not, which is how the case sensitivity of the fragment
// match is checked.
INSTANTIATE_TEST_SUITE_P(
    Monitors, MonitorFilterTest,
    ::testing::Values(MonitorCase{"WebServices", "WSD Port", false},
                      MonitorCase{"Fax", "Microsoft Shared Fax Monitor VFP", false},
                      MonitorCase{"InternetPrinting", "IppMon", false},
                      MonitorCase{"Documents", "Microsoft eDocPort Monitor", false},
                      MonitorCase{"Applications", "Appmon", false},
                      MonitorCase{"FragmentInOtherCase", "Wsd Port", true},
                      MonitorCase{"Network", "Standard TCP/IP Port", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Checks the caption, the static and button texts and the initial list state while the dialog is
// open.
TEST_F(AddPortDialogTest, ShowsItsTextsAndSelectsTheFirstMonitor) {
  RunPortDialog([] {
    const HWND dialog = GetActiveWindow();
    EXPECT_EQ(Narrow(xjsim::ui::StateOf(dialog).text), "Printer Ports");
    EXPECT_EQ(Narrow(TextOf(dialog, IDC_MONITOR_LABEL)), "Available port types:");
    EXPECT_EQ(Narrow(TextOf(dialog, IDC_NEW_PORT)), "New Port Type");
    EXPECT_EQ(Narrow(TextOf(dialog, IDCANCEL)), "&Cancel");
    // The default monitors, sorted, without the web-services monitor.
    EXPECT_EQ(ListItems(IDC_MONITOR_LIST),
              (std::vector<std::string>{"Local Port", "Standard TCP/IP Port"}));
    // The first sorted entry is selected on opening.
    EXPECT_EQ(ListSelection(IDC_MONITOR_LIST), "Local Port");
  });
}

TEST_F(AddPortDialogTest, APortAddedThroughAMonitorIsListedAndSelectedAfterTheDialog) {
  // Add Port opens the port dialog; Local Port and New Port open the monitor's own dialog, where
  // "COM7:" is entered. The port dialog is then cancelled, and the main dialog is checked after
  // it.
  EXPECT_EQ(RunDialog(Script()
                          .Click(IDC_ADD_PORT)
                          .In(IDD_ADD_PORT)
                          .PickText(IDC_MONITOR_LIST, u"Local Port")
                          .Click(IDC_NEW_PORT)
                          .Port(u"COM7:")
                          .Click(IDCANCEL)
                          .In(IDD_KESTRIN_DIALOG)
                          .Call([] {
                            // The new port is placed in sorted order, COM7 before FILE and LPT1,
                            // and it is selected even though the port dialog was closed with
                            // Cancel.
                            EXPECT_EQ(ListItems(IDC_PORT_LIST),
                                      (std::vector<std::string>{"COM7: (Local Port)",
                                                                "FILE: (Local Port)",
                                                                "LPT1: (Local Port)"}));
                            EXPECT_EQ(ListSelection(IDC_PORT_LIST), "COM7: (Local Port)");
                          })
                          .Click(IDCANCEL)),
            IDCANCEL);
}

TEST_F(AddPortDialogTest, ClosingWithoutAPortLeavesTheListAndItsSelection) {
  std::vector<std::string> items;
  std::string selected;
  EXPECT_EQ(RunDialog(Script()
                          .PickText(IDC_PORT_LIST, u"FILE:")
                          .Call([&] {
                            // The list and the selection are captured after FILE: is picked and
                            // before the port dialog opens, so they can be compared once it
                            // closes.
                            items = ListItems(IDC_PORT_LIST);
                            selected = ListSelection(IDC_PORT_LIST);
                          })
                          .Click(IDC_ADD_PORT)
                          .In(IDD_ADD_PORT)
                          .Click(IDCANCEL)
                          .In(IDD_KESTRIN_DIALOG)
                          .Call([&] {
                            EXPECT_EQ(ListItems(IDC_PORT_LIST), items);
                            EXPECT_EQ(ListSelection(IDC_PORT_LIST), selected);
                          })
                          .Click(IDCANCEL)),
            IDCANCEL);
  // This checks the captured selection itself, so the comparison above cannot pass merely because
  // both sides are empty.
  EXPECT_EQ(selected, "FILE: (Local Port)");
}

// The first name holds the control character 0x01 and is refused with a message box. The box is
// answered with OK, the monitor asks again, and "COM7:" is entered.
TEST_F(AddPortDialogTest, TheMonitorRefusesAPortNameWithAControlCharacter) {
  EXPECT_EQ(RunDialog(Script()
                          .Click(IDC_ADD_PORT)
                          .In(IDD_ADD_PORT)
                          .PickText(IDC_MONITOR_LIST, u"Local Port")
                          .Click(IDC_NEW_PORT)
                          .Port(u"COM\x01"
                                "7:")
                          .Answer(IDOK)
                          .Port(u"COM7:")
                          .Click(IDCANCEL)
                          .In(IDD_KESTRIN_DIALOG)
                          .Call([] {
                            // The name typed again, not the refused one.
                            EXPECT_EQ(ListItems(IDC_PORT_LIST).size(), 3u);
                            // Only the retyped name is added; the refused one leaves no entry in
                            // the list.
                            EXPECT_EQ(ListSelection(IDC_PORT_LIST), "COM7: (Local Port)");
                          })
                          .Click(IDCANCEL)),
            IDCANCEL);
  // Exactly one box is expected: the monitor's refusal, captioned with the monitor name and owned
  // by the port dialog.
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Narrow(Boxes()[0].text.c_str()), "A port name cannot hold control characters.");
  EXPECT_EQ(Narrow(Boxes()[0].caption.c_str()), "Local Port");
  EXPECT_TRUE(Boxes()[0].hasOwner) << "the port dialog owns it";
}

}  // namespace
