// The data-transmission page of the real plug-in on a simulated system: a printer of a sample
// model whose interface feature word, printer-interface record and label-software record the
// test stores, the device sheet's blocks as the common-UI calls and the sheet's REASON_INIT make
// them, and the page opened from the sheet's recorded page and driven by the scripted user.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "pages/platform_files.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "support/test_support.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace xjtransmtest {

constexpr int kTabs[] = {6070, 6075, 6080, 6085};
constexpr int kEnable = 6090, kNote = 6091;
constexpr int kLabels[] = {6150, 6151, 6152, 6153, 6154, 6155, 6156, 6157, 6158};
constexpr int kCombos[] = {6220, 6221, 6222, 6223, 6224, 6225, 6226, 6227, 6228};
constexpr int kMemory = 0, kData = 1, kStartStop = 2, kAutomatic = 3, kTime = 4, kJobName = 5,
              kPrintStart = 6, kCompression = 7, kExtended = 8;
constexpr int kStartEdit = 5145, kStopEdit = 5146, kReset = 5147;
constexpr char kPrinter[] = "Label";
constexpr char16_t kPrinterW[] = u"Label";

// Offsets of the printer-interface record and of the label software's record.
constexpr size_t kCompressionAt = 0, kExtendedAt = 4, kClearMemoryAt = 16, kSohEtbAt = 20,
                 kOwnSohAt = 56, kOwnEtbAt = 60, kAutomaticAt = 64, kDataMemoryAt = 72,
                 kJobNameAt = 1644, kPrintStartAt = 1648, kPrinterTimeAt = 2204, kSwitchesAt = 2208,
                 kGroupAt = 2220;
constexpr size_t kEkSohAt = 16, kEkEtbAt = 20, kEkCompressionAt = 48;

// The model's interface features: print memory and own framing.
constexpr DWORD kAllInterface = INTERFACEFLAG_CLEAR_PRINT_MEM | INTERFACEFLAG_USERDEF_SOHETB;

using xjuitest::BytesOf;
using xjuitest::FieldAt;

// The zero-ended text of at most `chars` UTF-16 units stored at offset of the bytes.
inline std::u16string StoredPath(const std::vector<BYTE>& bytes, size_t offset,
                                 size_t chars = MAX_PATH) {
  std::u16string text(chars, u'\0');
  const size_t available = bytes.size() > offset ? bytes.size() - offset : 0;
  if (available > 0)
    std::memcpy(text.data(), bytes.data() + offset, std::min(available, chars * sizeof(char16_t)));
  return text.substr(0, text.find(u'\0'));
}

class TransmissionPageTest : public xjuitest::DeviceSheetPageTest<IDD_TRANSMISSION_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DeviceSheetPageTest::SetUp());
    interface_.dwDlgEnable = 0x1111;
    interface_.dwDataMemory = 4;
    interface_.bCompression = 1;
    interface_.dwTransmAnzeigeMode = 1;
    ek_.dwDPI = 300;
    ek_.dwSOH = 0x01;
    ek_.dwETB = 0x17;
    ek_.wCodepage = 1252;
  }

  void Install() {
    InstallPrinter(kPrinter, "XJ M600",
                   {xjsettest::ModelFile("XJM600.GPD"), xjsettest::ModelFile("XJM600.XML")});
    SUPP_FEATURES features{};
    features.dwFeature[FEATURE_INTERFACE] = interfaceFeatures_;
    SetData(kPrinter, "SuppFeatures", REG_BINARY, BytesOf(features));
    SetData(kPrinter, "PrinterInterface", REG_BINARY, BytesOf(interface_));
    if (storeEkOffice_) SetData(kPrinter, "EkOffice", REG_BINARY, BytesOf(ek_));
    if (storedDevmode_) SetData(kPrinter, "PrivateDevmode", REG_BINARY, BytesOf(*storedDevmode_));
  }

  void OpenAll() {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
  }

  PRN_INTERFACE& Record() { return Block()->PrinterParam.Interface; }

  static std::vector<BYTE> PrinterData(const char* name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(kPrinter, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }

  // Chooses the own pair and acts in the dialog that opens: the two characters typed, then the
  // button pressed.
  static void ChooseOwnPair(const std::u16string& start, const std::u16string& stop, int button) {
    xjsim::ui::Run(xjsim::ui::Script()
                       .Pick(kCombos[kStartStop], 2)
                       .Within(IDD_TRANSMISSION_PAGE)
                       .Type(kStartEdit, start)
                       .Within(IDD_START_STOP_DIALOG)
                       .Type(kStopEdit, stop)
                       .Within(IDD_START_STOP_DIALOG)
                       .Click(button)
                       .Within(IDD_START_STOP_DIALOG));
  }

  std::vector<bool> RowsEnabled() const {
    std::vector<bool> enabled;
    for (int id : kCombos) enabled.push_back(Enabled(id));
    return enabled;
  }

  static std::u16string UserFolder(INT csidl) { return xjuitest::UserFolder(csidl); }
  static bool WritePlatformFile(const std::u16string& path, const std::string& bytes) {
    return xjuitest::WritePlatformFile(path, bytes);
  }

  // Copies a text into a path field of the interface record.
  template <size_t N>
  static void SetPath(WCHAR (&field)[N], const std::u16string& path) {
    std::u16string text = path.substr(0, N - 1);
    std::copy(text.begin(), text.end(), field);
    field[text.size()] = 0;
  }

  // The document's private DEVMODE stored with the values the file group reads of it.
  void StoreDevmode(DWORD bQuality, WORD wDruckmodus, DWORD bFarbeExtra = 0) {
    XJ_DEVMODE devmode{};
    devmode.FixedData.bQuality = bQuality;
    devmode.wDruckmodus = wDruckmodus;
    devmode.bFarbeExtra = bFarbeExtra;
    storedDevmode_ = devmode;
  }

  // Runs the folder picker from the "..." of the file or backup group; the user picks `chosen`
  // (nullopt: Cancel).
  static void PickFolder(std::optional<std::u16string> chosen) {
    xjsim::ui::Run(xjsim::ui::Script()
                       .Click(IDC_TRANSM_BROWSE_2)
                       .Within(IDD_TRANSMISSION_PAGE)
                       .Folder(std::move(chosen)));
  }

  DWORD interfaceFeatures_ = kAllInterface;
  DWORD deviceOptions_ = 1;
  bool storeEkOffice_ = true;
  PRN_INTERFACE interface_{};
  ETIKORA_PARAM ek_{};
  // The document's private DEVMODE stored for the printer; none when empty.
  std::optional<XJ_DEVMODE> storedDevmode_;
};

}  // namespace xjtransmtest
