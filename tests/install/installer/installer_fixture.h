// Scenario tests of the installer: each starts in a fresh simulated system (the test main gives
// every test its own, created with its default users and ports) with the built driver package
// copied into "D:\XJ Driver\WinDRV", the clock pinned, an empty screen at 96 dpi, and fails when
// script errors or unused steps are left.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "install/installer/kestrin_app.h"
#include "install/installer/kestrin_dlg.h"
#include "install/installer/start_options.h"
#include "platform.h"
#include "platform/class_library_sim.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjtest {

// Where the tests put the package: the drive the user starts the installer from.
inline constexpr char16_t kPackageRoot[] = u"D:\\XJ Driver";
inline constexpr char16_t kPackageFolder[] = u"D:\\XJ Driver\\WinDRV";

class InstallerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
    const SYSTEMTIME now{2026, 12, 2, 15, 10, 30, 0, 0};
    ASSERT_TRUE(xjsim::PinClock(&now));
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    xjsim::ClearRecordedMessageBoxes();
    ASSERT_TRUE(CopyPackageTo(kPackageFolder));
  }

  void TearDown() override {
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    if (dialog_ != nullptr && dialog_->GetSafeHwnd() != nullptr) ::DestroyWindow(dialog_->m_hWnd);
    dialog_.reset();
    xjsim::ui::Reset();
    xjsim::classlib::SetOleInitResult(TRUE);
  }

  // Creates the folder (and its parents) and copies every file of the built package into it.
  static bool CopyPackageTo(const std::u16string& folder) {
    if (!MakeFolders(folder)) return false;
    const std::u16string source = HostFileAsPlatformPath(XJ_PACKAGE_DIR);
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW((source + u"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return false;
    bool copied = true;
    do {
      if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
      const std::u16string name = found.cFileName;
      copied &=
          CopyFileW((source + u"\\" + name).c_str(), (folder + u"\\" + name).c_str(), FALSE) != 0;
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return copied;
  }

  // Creates each missing folder of the path; true when the whole path exists.
  static bool MakeFolders(const std::u16string& folder) {
    for (size_t cut = folder.find(u'\\', 3); cut != std::u16string::npos;
         cut = folder.find(u'\\', cut + 1)) {
      CreateDirectoryW(folder.substr(0, cut).c_str(), nullptr);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    return PathFileExistsW(folder.c_str()) != 0;
  }

  // Writes a file of the simulated system (an INF of the test's own, say); true when written.
  static bool WriteFile(const std::u16string& path, const std::string& bytes) {
    return WritePlatformFile(path, bytes);
  }

  // The text of a printer INF of one manufacturer "XJ" whose models section lists the models
  // (each with an install section of its own); driverVer "" leaves the DriverVer line out.
  static std::string PrinterInf(const std::vector<std::string>& models,
                                const std::string& driverVer = "12/13/2026,2.6.0.0",
                                const std::string& infClass = "Printer") {
    std::string text = "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=" + infClass + "\r\n";
    if (!driverVer.empty()) text += "DriverVer=" + driverVer + "\r\n";
    text += "\r\n[Manufacturer]\r\n%Maker%=XJ,NTx86.6.0\r\n\r\n[XJ.NTx86.6.0]\r\n";
    for (size_t i = 0; i < models.size(); ++i)
      text += "\"" + models[i] + "\"=Model" + std::to_string(i) + ".Install,XJ_" +
              std::to_string(i) + "\r\n";
    return text + "\r\n[Strings]\r\nMaker=\"Pell Quorvant GmbH\"\r\n";
  }

  // Makes the folder hold exactly these INF files (name, text), and has the dialog scan it.
  void UseInfFolder(const std::u16string& folder,
                    const std::vector<std::pair<std::u16string, std::string>>& files) {
    ASSERT_TRUE(MakeFolders(folder));
    for (const auto& [name, text] : files) ASSERT_TRUE(WriteFile(folder + u"\\" + name, text));
    folder_ = folder.c_str();
  }

  // Runs the main dialog modally in the language of the offset, over the package folder; the
  // script (started first) is the user, and must end the dialog. Returns what DoModal returns.
  INT_PTR RunDialog(const xjsim::ui::Script& script, WORD offset = kEnglishOffset) {
    xjsim::ui::Start(script);
    CKestrinDlg dialog(folder_, offset);
    return dialog.DoModal();
  }

  // Opens the main dialog modeless, for checks of its state right after the initialisation; the
  // fixture destroys it. Null when it could not be made (the initialisation cancelled it).
  CKestrinDlg* OpenDialog(WORD offset = kEnglishOffset) {
    dialog_ = std::make_unique<CKestrinDlg>(folder_, offset);
    if (!dialog_->Create(IDD_KESTRIN_DIALOG) || dialog_->GetSafeHwnd() == nullptr) return nullptr;
    return dialog_.get();
  }

  // Runs the application's start with this command line (the text after the program name) under
  // the script; returns what InitInstance returns.
  static BOOL RunApplication(const std::u16string& commandLine, const xjsim::ui::Script& script) {
    std::u16string line = commandLine;
    CKestrinApp app;
    app.m_lpCmdLine = line.data();
    xjsim::ui::Start(script);
    return app.InitInstance();
  }

  // The text of a control of a window.
  static std::u16string TextOf(HWND window, int id) {
    return xjsim::ui::StateOf(GetDlgItem(window, id)).text;
  }

  // The message boxes shown so far, oldest first.
  static std::vector<xjsim::MessageBoxRecord> Boxes() { return xjsim::RecordedMessageBoxes(); }

  // The icon flag of a message box (MB_ICONERROR, MB_ICONINFORMATION, ...).
  static unsigned IconOf(const xjsim::MessageBoxRecord& box) { return box.type & 0xF0u; }

  // The texts of a list box's entries, in the list's order.
  static std::vector<std::u16string> ItemsOf(HWND window, int id) {
    std::vector<std::u16string> texts;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(GetDlgItem(window, id)).items)
      texts.push_back(item.text);
    return texts;
  }

  // The events of the given kind (lines starting with prefix), oldest first.
  static std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : xjsim::ui::Events()) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  // The package folder the dialog scans (the application owns it for the dialog's life).
  CString folder_ = kPackageFolder;
  std::unique_ptr<CKestrinDlg> dialog_;
};

}  // namespace xjtest
