// Whole print jobs through the print host: the package's models installed as the system tool
// installs them, a printer of a chosen model with its stored settings in the printer data, a job
// description, and xjprint run on it with the clock standing still. The tests compare the whole
// command stream with records typed from the command formats.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"
#include "settings/records/printer_records.h"
#include "stored_devmode_fixture.h"
#include "support/test_support.h"

namespace xjtest {

// Thursday 5 March 2026, 14:30:59.123, as the host's clock and as the job's file stamp.
inline constexpr char kHostClock[] = "2026-03-05 14:30:59.123";
inline constexpr char16_t kStampW[] = u"-05032026-143059-123";
// The folder of the job's copy, log and card files.
inline constexpr char16_t kJobFolder[] = u"C:\\xjjobs";

// The records of a job framed with its start and end characters.
struct Framing {
  char start;
  char end;
  std::string operator()(std::string_view body) const { return start + std::string(body) + end; }
};

// The parts of a stream in order, joined.
inline std::string Stream(std::initializer_list<std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) joined += part;
  return joined;
}

// A comment line: its text, its value and the line end.
inline std::string Comment(std::string_view text, std::string_view value) {
  return std::string(text) + std::string(value) + "\r\n";
}
inline constexpr char kLineEnd[] = "\r\n";

// The header comment lines of a job with comment lines at kHostClock: the printing time, the
// driver's provider, the printer, and the simulated system's version (Windows 10, build 19041,
// release 2009) with the blank line behind it.
inline std::string Header(std::string_view printer) {
  return Stream({Comment("// printed at: ", "05.03.2026 14:30:59"),
                 Comment("// Manufacturer: ", "Pell Quorvant GmbH"),
                 Comment("// Printer: ", printer),
                 Comment("// OS-Version: ", "Microsoft\xAE Windows 10 "),
                 Comment("//             ", "Release 2009 (Build 19041)"), Comment(" ", " ")});
}

// The framings of the interface record's "SohEtb" 1 and 0, and own characters 0x02 and 0x03.
inline constexpr Framing kCaret{'^', '_'};
inline constexpr Framing kSohEtb{'\x01', '\x17'};
inline constexpr Framing kOwn{'\x02', '\x03'};

// The label commands of a page on a model with single labels, alignment, columns, rotation and
// mirroring (XJ T400, XJ C600) under the plain settings: 60 mm long, a 3 mm gap, 100 mm wide, left
// aligned, one column, neither rotated nor mirrored; options are the mounted options' records.
inline std::string LabelPage(const Framing& f, const std::string& options = "") {
  return Stream({f("FCCL--r0006000-"),  // label length 60.0 mm in 0.01 mm
                 f("FCCM--r00300---"),  // gap 3.0 mm
                 f("FCCO--r0010000-"),  // label width 100.0 mm
                 f("FCCJ--r0-------"),  // alignment left
                 f("FCCHA-r1-------"),  // one column
                 f("FCDN--r0-------"),  // not rotated
                 f("FCDO--r0-------"),  // not mirrored
                 options,               // the mounted options' records
                 f("FCDH--r0-------"),  // normal print
                 kLineEnd});            // the empty line without comment lines
}

// The end of a page without comment lines in the extended protocol: the page's field count, then
// in a single-page job the bare line end and the uncollated print start, in a multi-page job the
// page's copies (1, the DEVMODE's default for every page).
inline std::string SinglePageEnd(const Framing& f, int fields = 0) {
  return f("FBAA--r" + std::to_string(fields)) + kLineEnd + f("FBC---r1-------");
}
inline std::string MultiPageEnd(const Framing& f) { return f("FBAA--r0") + f("FBBE--r00001---"); }

// The settings of a printer as its pages store them: the interface record, the feature words, the
// mounted options, the private DEVMODE and the barcode tables.
struct StoredSettings {
  PRN_INTERFACE interface {};
  SUPP_FEATURES features{};
  PRINTER_OPTIONS options{};
  XJ_DEVMODE devmode{};
  BARCODES_1D barcodes1D{};
  BARCODES_2D barcodes2D{};
};

// A stored setting that keeps the streams short: no comment lines, log, copy or trace; '^' and
// '_' framing; the job-start commands and the page's groups switched on; no feature of the
// model's, no mounted option; a single label with a 3 mm gap (the host's label is 100 mm wide and
// 60 mm long); the default barcode tables.
inline StoredSettings PlainSettings() {
  StoredSettings s;
  s.interface.dwSohEtb = 1;
  s.interface.dwDataMemory = 4;  // no data-memory command
  s.interface.dwQueueJob = 1;
  s.interface.dwSendJobName = 2;  // no job name
  s.interface.dwDlgEnable = 0x1111;
  s.interface.bExtendedProtocol = 1;
  s.interface.dwLogFileTimeStamp = 1;
  std::u16string_view folder = kJobFolder;
  std::copy(folder.begin(), folder.end(), s.interface.szLogFilePath);
  s.options.dwDlgEnable = 0x11;
  std::memset(&s.devmode, 0, sizeof(s.devmode));
  SetDevmodeDefaults(&s.devmode, 0);
  xjsettest::SetPassword(s.devmode);
  s.devmode.dmPaperLength = 600;
  s.devmode.dmPaperWidth = 1000;
  s.devmode.wFarbband = 0;
  std::fill(std::begin(s.devmode.szPrintOrder), std::end(s.devmode.szPrintOrder), u'\0');
  s.devmode.dwLabelType = 0;
  s.devmode.dwGap = 30;
  s.devmode.dwFlags = 0;
  s.devmode.bSendCodepage = 0;
  s.devmode.bMemCard = 0;
  s.devmode.bFarbeExtra = 0;
  s.devmode.cutter_dwMode = 0;
  s.devmode.wTearOffset0 = 0;
  Init1DBarcodes(&s.barcodes1D, 0);
  Init2DBarcodes(&s.barcodes2D, 0);
  return s;
}

// Own framing characters 0x02 and 0x03 on a model that has them, announced at the start of the
// job and reset at its end.
inline void UseOwnFraming(StoredSettings& s) {
  s.interface.dwSohEtb = 2;
  s.interface.dwOwnSoh = 0x02;
  s.interface.dwOwnEtb = 0x03;
  s.interface.dwEtbSohAutomatik = 1;
  s.features.dwFeature[FEATURE_INTERFACE] |= INTERFACEFLAG_USERDEF_SOHETB;
}

class WholeJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    system_ = UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
    InstallModels();
    ASSERT_TRUE(CreateDirectoryW(kJobFolder, nullptr));
  }

  // One driver per model of the package, each with its own GPD as data file and its own settings
  // file beside the shared files. The user-interface plug-in is left out: with it the job header
  // names its version, stamped with the rendering plug-in's build time, which no test can pin.
  void InstallModels() {
    xjsim::Driver copied;
    ASSERT_EQ(xjsim::InstallDriver("XJ T400", XJ_PACKAGE_DIR, "2.6.0.0", "12/13/2026", &copied),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(DeleteFileW(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUI-260.DLL"));
    for (const char* gpd : {"XJT400", "XJT400U", "XJC600", "XJC600D", "XJE200"}) {
      xjsim::Driver driver = copied;
      driver.name = std::string("XJ ") + (gpd + 2);
      driver.dataFile = std::string(gpd) + ".GPD";
      driver.provider = "Pell Quorvant GmbH";
      driver.dependentFiles.clear();
      for (const std::string& file : copied.dependentFiles) {
        const std::string stem = std::filesystem::path(file).stem().string();
        const std::string extension = std::filesystem::path(file).extension().string();
        if (extension != ".GPD" && (extension != ".XML" || stem == gpd) && stem != "XJDRVUI-260")
          driver.dependentFiles.push_back(file);
      }
      ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS)) << driver.name;
    }
  }

  // A printer of the model ("XJ T400" ...) with the stored settings in its printer data.
  static void AddPrinter(const std::string& name, const std::string& model,
                         const StoredSettings& s) {
    xjsim::Printer printer;
    printer.name = name;
    printer.driver = model;
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS));
    Store(name, "PrinterInterface", &s.interface, sizeof(s.interface));
    Store(name, "SuppFeatures", &s.features, sizeof(s.features));
    Store(name, "PrinterOptions", &s.options, sizeof(s.options));
    Store(name, "PrivateDevmode", &s.devmode, sizeof(s.devmode));
    Store(name, "BarCodes1D", &s.barcodes1D, sizeof(s.barcodes1D));
    Store(name, "BarCodes2D", &s.barcodes2D, sizeof(s.barcodes2D));
  }
  static void Store(const std::string& printer, const std::string& name, const void* data,
                    size_t size) {
    const auto* bytes = static_cast<const BYTE*>(data);
    ASSERT_EQ(xjsim::WritePrinterDataValue(
                  printer, {name, REG_BINARY, std::vector<BYTE>(bytes, bytes + size)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Writes the job description and runs xjprint on it with the clock standing at clock_ and the
  // simulated free space of diskFree_; the stream goes into Output() unless spooled is true. With
  // a limit, a job still running by then is killed (code 137).
  ProgramResult Print(const std::string& jobJson, std::vector<std::string> options = {},
                      bool spooled = false, std::chrono::seconds limit = std::chrono::seconds(0)) {
    const std::string jobPath = system_ + "/job.json";
    std::ofstream(jobPath) << jobJson;
    if (!spooled) options.insert(options.begin(), {"-o", Output()});
    options.push_back(jobPath);
    return RunProgram(XJPRINT_PATH, options, system_,
                      {"XJ_SYSTEM_DIR=" + system_, "XJ_CLOCK=" + clock_,
                       "XJ_DISK_FREE=" + std::to_string(diskFree_)},
                      limit);
  }
  std::string Output() const { return system_ + "/job.prn"; }
  // What the plug-in spooled, as the host wrote it into the output file.
  std::string Spooled() const { return ReadHostFile(Output()); }

  // A job description of the printer with one simple text run per page: a blank in a TrueType
  // face, which the host draws as nothing, so the page sends no image.
  // The resolution is the model's, as the universal driver takes it from the GPD.
  static std::string JobJson(const std::string& printer, const std::string& document, int pages,
                             int copies = 1, int resolution = 300) {
    std::string json = "{\"printer\": \"" + printer + "\", \"document\": \"" + document +
                       "\", \"copies\": " + std::to_string(copies) +
                       ", \"resolution\": " + std::to_string(resolution) + ", \"pages\": [";
    for (int page = 0; page < pages; ++page) {
      json +=
          std::string(page == 0 ? "" : ", ") +
          "{\"texts\": [{\"text\": \" \", \"face\": \"Arial\", \"height\": 40, \"x\": 10, \"y\": 50}]}";
    }
    return json + "]}";
  }

  std::string system_;
  ULONGLONG diskFree_ = 8000000000;  // free bytes of the volume the job writes to
  std::string clock_ = kHostClock;   // the host's clock while a job runs
};

}  // namespace xjtest
