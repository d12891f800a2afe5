// A job as the senders of the renderer's tests see it: a job block with its names, settings and
// print state on a private DEVMODE, framed with SOH and ETB, the recording spool, and the job log
// and copy files opened by the tests that want them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "job_trace.h"
#include "platform.h"
#include "platform/simulation.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "support/recording_unidrv.h"
#include "support/test_support.h"

namespace xjtest {

inline constexpr char16_t kJobBaseName[] = u"C:\\job";
inline constexpr char16_t kJobLogPath[] = u"C:\\job.log";
inline constexpr char16_t kFirstCopyPath[] = u"C:\\job_bw.prn";
inline constexpr char16_t kSecondCopyPath[] = u"C:\\job_col.prn";

// Wednesday 4 March 2026, 05:06:07.089: the clock the job-step tests pin, so that their comment
// lines carry a known time.
inline constexpr SYSTEMTIME kStepTime{.wYear = 2026,
                                      .wMonth = 3,
                                      .wDayOfWeek = 3,
                                      .wDay = 4,
                                      .wHour = 5,
                                      .wMinute = 6,
                                      .wSecond = 7,
                                      .wMilliseconds = 89};

// A record framed with SOH and ETB.
inline std::string R(std::string_view record) { return "\x01" + std::string(record) + "\x17"; }

// The bytes of a record, or of its first size bytes.
template <typename Record>
std::vector<BYTE> BytesOf(const Record& record, size_t size = sizeof(Record)) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + size);
}

class JobTest : public JobTraceTest {
 protected:
  void SetUp() override {
    JobTraceTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SetUpSenderJob(devobj_, pdev_, devmode_));
    Print().cSoh = 0x01;
    Print().cEtb = 0x17;
  }
  void TearDown() override {
    if (pdev_.pOp != nullptr && pdev_.pOp->pTreiberPfadDatei != nullptr) {
      Files().LogFile.Close();
      CloseCopies();
    }
    if (pdev_.pOp != nullptr) ReleaseJobBlock(&pdev_);
    JobTraceTest::TearDown();
  }

  TREIBER_PFAD_DATEI& Files() { return *pdev_.pOp->pTreiberPfadDatei; }
  TREIBERSTRUKTUREN& Settings() { return *pdev_.pOp->pTreiberstrukturen; }
  DRUCKDATEN& Print() { return *pdev_.pOp->pDruckDaten; }
  PRN_INTERFACE& Interface() { return Settings().Interface; }
  DWORD& Feature(size_t word) { return Settings().SuppFeatures.dwFeature[word]; }

  // The job log C:\job.log, switched on and opened.
  void OpenLog() {
    Interface().bLogFileEnable = 1;
    ASSERT_TRUE(Files().LogFile.Initialize(nullptr, kJobBaseName, &Interface()));
    ASSERT_EQ(Files().LogFile.m_bOpened, 1u);
  }
  // What the log holds, read after closing it.
  std::string LogText() {
    Files().LogFile.Close();
    return ReadPlatformFile(kJobLogPath);
  }

  void OpenCopies() {
    for (auto [file, path] :
         {std::pair{&Files().hPrnFile, kFirstCopyPath}, {&Files().hPrnFile2, kSecondCopyPath}}) {
      *file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(*file, INVALID_HANDLE_VALUE);
    }
  }
  void CloseCopies() {
    for (HANDLE* file : {&Files().hPrnFile, &Files().hPrnFile2}) {
      if (*file != nullptr && *file != INVALID_HANDLE_VALUE) CloseHandle(*file);
      *file = nullptr;
    }
  }

  DEVOBJ devobj_{};
  OEMPDEV pdev_{};
  XJ_DEVMODE devmode_{};
  RecordingUniDrv uniDrv_;
};

inline constexpr char kPrinterName[] = "XJ Label";
inline constexpr char kDriverVersion[] = "2.6.0.3";

// A job on the printer "XJ Label" of an installed driver (version 2.6.0.3), opened for the job
// with its keys in the job block.
class PrinterJobTest : public JobTest {
 protected:
  void TearDown() override {
    if (hPrinter_ != nullptr) ClosePrinter(hPrinter_);
    JobTest::TearDown();
  }

  // Installs the driver with the given host files in its folder and opens the printer (of another
  // name than "XJ Label" when given).
  void InstallPrinter(const std::vector<std::string>& files = {},
                      const std::string& name = kPrinterName) {
    const std::string folder = MakeTempDir("driver");
    for (const std::string& file : files) {
      std::filesystem::copy_file(
          file, std::filesystem::path(folder) / std::filesystem::path(file).filename());
    }
    ASSERT_EQ(xjsim::InstallDriver("XJ Test Driver", folder, kDriverVersion, "3/17/2025"),
              ERROR_SUCCESS);
    xjsim::Printer printer;
    printer.name = name;
    printer.driver = "XJ Test Driver";
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    std::u16string wideName = xjsim::ToUtf16(name);
    ASSERT_TRUE(OpenPrinterW(wideName.data(), &hPrinter_, &defaults));
    devobj_.hPrinter = hPrinter_;
    StringCchCopyW(Files().szRegKey, MAX_PATH, kUserCopyKey);
    StringCchCopyW(Files().szHLMRegKey, MAX_PATH, kMachineKey);
  }

  // The printer of the model's GPD with the interface record and the feature words stored for it,
  // and no job block: the job starts with the driver's own START_JOB. The job parameters only read
  // the job's name, so that the stream holds the job steps' own records.
  void PrepareJobStart(const char* gpd, const PRN_INTERFACE& iface,
                       const SUPP_FEATURES& features = {}) {
    InstallPrinter({std::string(XJ_MODELS_DATA_DIR) + "/" + gpd});
    SetPrinterData("PrinterInterface", BytesOf(iface));
    SetPrinterData("SuppFeatures", BytesOf(features));
    devmode_.dmOEMExtra = {kXjDevmodeSize, kXjDevmodeSignature, kXjDevmodeVersion};
    devmode_.wTearOffset0 = 1;
    ReleaseJobBlock(&pdev_);
  }

  static void SetPrinterData(const std::string& name, std::vector<BYTE> bytes) {
    ASSERT_EQ(xjsim::WritePrinterDataValue(kPrinterName, {name, REG_BINARY, std::move(bytes)}),
              ERROR_SUCCESS);
  }
  static void SetUserCopy(const std::string& name, DWORD type, std::vector<BYTE> bytes) {
    ASSERT_EQ(xjsim::WriteRegistryValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Label",
                                        {name, type, std::move(bytes)}),
              ERROR_SUCCESS);
  }

  static constexpr char16_t kUserCopyKey[] = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Label";
  static constexpr char16_t kMachineKey[] =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\XJ Label\\DodadovIvizuvData";

  HANDLE hPrinter_ = nullptr;
};

}  // namespace xjtest
