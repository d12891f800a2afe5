// A fresh simulated system with a printer of the monochrome label model (driver "XJ T400", its GPD
// and settings file, the user-interface plug-in's resources as XJDRVUI-260.DLL), the printer's
// stored settings as the user-interface plug-in writes them, and the calls of the exports with
// the size protocol of the label-design application.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "paramexport/export_call.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"
#include "stored_devmode_fixture.h"

namespace xjparamtest {

inline constexpr char kPrinter[] = "Label T400";
inline constexpr char16_t kPrinterW[] = u"Label T400";
inline constexpr char kDriver[] = "XJ T400";
inline constexpr char kMachineKey[] =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Label T400\\DodadovIvizuvData";
inline constexpr char kUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label T400";
inline constexpr char kDriverKey[] =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\"
    "Version-3\\XJ T400";

// A record framed with SOH and ETB.
inline std::string R(const std::string& record) { return "\x01" + record + "\x17"; }

template <typename Record>
std::vector<BYTE> BytesOf(const Record& record, size_t size = sizeof(Record)) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + size);
}

// The stored settings of a printer, each written as its printer-data value.
struct StoredSettings {
  SUPP_FEATURES features{};
  PRN_INTERFACE iface{};
  PHOTOCELL_PARAM photocell{};
  SHIFT_OPTIM_PARAM shift{};
  PRINTER_OPTIONS options{};
  ETIKORA_PARAM labelSoftware{};
  XJ_DEVMODE devmode{};
};

inline void CopyText(std::u16string_view text, WCHAR* field, size_t chars) {
  std::fill(field, field + chars, 0);
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(text.size(), chars)),
            field);
}

// The monochrome label model's settings with nothing switched on that writes a record by itself:
// an interface record (compression only) with its groups on and no data memory, no photocell and
// no shift optimisation, every option unmounted; a label of 100 x 60 mm with the integrity string;
// printer id "XJT400-300".
inline StoredSettings QuietSettings() {
  StoredSettings s;
  s.features.dwFeature[FEATURE_INTERFACE] = 0x1;
  s.iface.dwDlgEnable = 0x1111;
  s.iface.dwDataMemory = 4;
  s.iface.dwQueueJob = 1;
  s.photocell.dwDlgEnable = 0x11;
  s.shift.dwDlgEnable = 0x1100;
  s.options.dwDlgEnable = 0x11;
  s.devmode = xjsettest::LabelRecord(600, 1000, 0);
  s.devmode.lXOffset = 0;
  s.devmode.dwFlags = 0;
  s.devmode.bSendCodepage = 0;
  s.devmode.wMaxMaterial = 0;
  s.labelSoftware.dwPrintHeadBytes = 160;
  s.labelSoftware.dwPrintHeadWidth = 1084;
  s.labelSoftware.dwDPI = 300;
  s.labelSoftware.wCodepage = 1252;
  CopyText(u"2.6.0.3", s.labelSoftware.szDriverVersion, 10);
  CopyText(u"XJT400-300", s.labelSoftware.szPrinterID, 15);
  return s;
}

class ExportTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    InstallModel(kDriver, "XJT400", "2.6.0.3");
    AddPrinterOf(kPrinter, kDriver);
  }
  void TearDown() override {
    CloseDebugFile();
    PrinterTest::TearDown();
  }

  // Installs the model's driver with its GPD, its settings file and the user-interface plug-in's
  // resources; the driver's file lies in the driver folder, where the export looks for the plug-in.
  static void InstallModel(const std::string& driver, const std::string& gpd,
                           const std::string& version) {
    const std::string folder = xjtest::MakeTempDir(gpd.c_str());
    namespace fs = std::filesystem;
    for (const std::string& file :
         {xjsettest::ModelFile(gpd + ".GPD"), xjsettest::ModelFile(gpd + ".XML")}) {
      fs::copy_file(file, fs::path(folder) / fs::path(file).filename(),
                    fs::copy_options::overwrite_existing);
    }
    fs::copy_file(XJ_UI_RESOURCES_MODULE, fs::path(folder) / "XJDRVUI-260.DLL",
                  fs::copy_options::overwrite_existing);
    xjsim::Driver installed;
    ASSERT_EQ(xjsim::InstallDriver(driver, folder, version, "6/21/2019", &installed),
              static_cast<DWORD>(ERROR_SUCCESS));
    installed.driverFile = "XJDRVUNI-260.DLL";
    ASSERT_EQ(xjsim::RegisterDriver(installed), static_cast<DWORD>(ERROR_SUCCESS));
  }

  static void StoreValue(const std::string& printer, const std::string& name,
                         std::vector<BYTE> data) {
    SetData(printer, name, REG_BINARY, std::move(data));
  }

  // Writes every record of the settings into the printer data (the DEVMODE only withDevmode).
  static void Store(const StoredSettings& s, const std::string& printer = kPrinter,
                    bool withDevmode = true) {
    StoreValue(printer, "SuppFeatures", BytesOf(s.features));
    StoreValue(printer, "PrinterInterface", BytesOf(s.iface));
    StoreValue(printer, "PhotocellParam", BytesOf(s.photocell));
    StoreValue(printer, "ShiftOptimParam", BytesOf(s.shift));
    StoreValue(printer, "PrinterOptions", BytesOf(s.options));
    StoreValue(printer, "EkOffice", BytesOf(s.labelSoftware));
    if (withDevmode) StoreValue(printer, "PrivateDevmode", BytesOf(s.devmode));
  }

  // Writes the settings below the machine key of a printer the spooler does not know (printerKey:
  // the printer's part of the key, "OTHER\\Label" for "\\\\OTHER\\Label"), with its driver and
  // model and the first devmodeBytes bytes of the DEVMODE.
  static void StoreInMachineKey(const std::string& printerKey, const StoredSettings& s,
                                size_t devmodeBytes = sizeof(XJ_DEVMODE)) {
    const std::string key = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" +
                            printerKey + "\\DodadovIvizuvData";
    const auto write = [&](const std::string& name, std::vector<BYTE> data, DWORD type) {
      ASSERT_EQ(xjsim::WriteRegistryValue(key, {name, type, std::move(data)}),
                static_cast<DWORD>(ERROR_SUCCESS));
    };
    write("SuppFeatures", BytesOf(s.features), REG_BINARY);
    write("PrinterInterface", BytesOf(s.iface), REG_BINARY);
    write("PhotocellParam", BytesOf(s.photocell), REG_BINARY);
    write("EkOffice", BytesOf(s.labelSoftware), REG_BINARY);
    write("PrivateDevmode", BytesOf(s.devmode, devmodeBytes), REG_BINARY);
    write("DriverName", xjsettest::TextBytes(u"XJ T400"), REG_SZ);
    write("Model", xjsettest::TextBytes(u"XJ T400"), REG_SZ);
  }

  static void SetUserValue(const std::string& key, const std::string& name, std::vector<BYTE> data,
                           DWORD type = REG_BINARY) {
    ASSERT_EQ(xjsim::WriteRegistryValue(key, {name, type, std::move(data)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // What one call of an export gave: its result, the size it left and the text it copied.
  struct Answer {
    INT result = -1;
    DWORD size = 0;
    std::string text;
  };

  using ExportFunction = INT (*)(LPCWSTR, LPSTR, DWORD*, DWORD, INT);

  // One call with a buffer of bufferSize bytes (0xbd filled; none for 0) and *dwSize = size.
  static Answer Call(ExportFunction function, LPCWSTR name, DWORD bufferSize, DWORD size,
                     DWORD mask = 0, INT comments = 0) {
    std::vector<char> buffer(bufferSize + 1, '\xbd');
    Answer answer;
    answer.size = size;
    answer.result =
        function(name, bufferSize == 0 ? nullptr : buffer.data(), &answer.size, mask, comments);
    const auto end = std::find(buffer.begin(), buffer.begin() + bufferSize, '\0');
    if (end != buffer.begin() + bufferSize) answer.text.assign(buffer.begin(), end);
    return answer;
  }

  // The label-design application's way: ask for the size, allocate it, fetch.
  static Answer Fetch(ExportFunction function, LPCWSTR name, DWORD mask = 0, INT comments = 0) {
    const Answer probe = Call(function, name, 0, 0, mask, comments);
    if (probe.size == 0) return probe;
    return Call(function, name, probe.size, probe.size, mask, comments);
  }

  // Calls the export once for each of its first `calls` heap allocations made to fail in turn
  // (comments on, a buffer of bufferSize bytes): every call must end with 0 or 1 and give back
  // every block it took. The texts that the calls delivered.
  static std::set<std::string> AnswersWithFailedAllocations(ExportFunction function, LPCWSTR name,
                                                            DWORD bufferSize, DWORD calls) {
    std::set<std::string> answers;
    for (DWORD nth = 1; nth <= calls; ++nth) {
      SCOPED_TRACE(nth);
      const LONG blocks = OutstandingHeapBlocksForTesting();
      std::vector<char> buffer(bufferSize, '\xbd');
      DWORD size = bufferSize;
      FailHeapAllocationForTesting(nth);
      const INT result = function(name, buffer.data(), &size, 0, 1);
      FailHeapAllocationForTesting(0);
      EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks);
      EXPECT_TRUE(result == 0 || result == 1);
      if (result == 1 && buffer[0] != '\xbd') answers.insert(buffer.data());
    }
    return answers;
  }

  static INT CommandString(LPCWSTR name, LPSTR out, DWORD* size, DWORD mask, INT comments) {
    return ekx::ExportCommandString(name, out, size, mask, comments);
  }
  static INT XmlDocument(LPCWSTR name, LPSTR out, DWORD* size, DWORD mask, INT /*comments*/) {
    return ekx::ExportXmlDocument(name, out, size, mask);
  }
};

}  // namespace xjparamtest
