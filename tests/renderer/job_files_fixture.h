// The files beside a job as the renderer's tests see them: a fresh system with the user ben, a
// clock standing at 14:30:59.123 on 5 March 2026, plenty of free space, and the job trace open.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_trace.h"
#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjtest {

inline constexpr SYSTEMTIME kJobTime{.wYear = 2026,
                                     .wMonth = 3,
                                     .wDayOfWeek = 4,
                                     .wDay = 5,
                                     .wHour = 14,
                                     .wMinute = 30,
                                     .wSecond = 59,
                                     .wMilliseconds = 123};
// The time stamp of file names and the time line of the job log at kJobTime.
inline constexpr char16_t kJobStamp[] = u"-05032026-143059-123";
inline constexpr char kJobTimeLine[] = "Date: 05.03.2026 Time: 14:30:59,123\r\n";
// ben's own log folder.
inline constexpr char16_t kBensLogFolder[] =
    u"C:\\Users\\ben\\Documents\\Pell Quorvant GmbH\\Driver\\logfiles";
inline constexpr ULONGLONG kPlentyOfSpace = 50'000'000'000;

class JobFilesTest : public JobTraceTest {
 protected:
  void SetUp() override {
    JobTraceTest::SetUp();
    xjsim::PinUser(u"ben");
    ASSERT_TRUE(xjsim::PinClock(&kJobTime));
    SetDiskFreeBytesForTesting(kPlentyOfSpace);
  }
  void TearDown() override {
    for (HANDLE printer : printers_) ClosePrinter(printer);
    SetDiskFullForTesting(false);
    xjsim::PinClock(nullptr);
    xjsim::PinUser(nullptr);
    JobTraceTest::TearDown();
  }

  // Creates a folder of the simulated system with its parents.
  static void MakeFolder(const std::u16string& path) {
    const INT result = SHCreateDirectoryExW(nullptr, path.c_str(), nullptr);
    ASSERT_TRUE(result == ERROR_SUCCESS || result == ERROR_ALREADY_EXISTS)
        << Narrow(path) << ": " << result;
  }

  // Writes a file of the simulated system; with a time, that is its last-write time.
  static void WriteFile(const std::u16string& path, std::string_view bytes,
                        const FILETIME* lastWrite = nullptr) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(path);
    DWORD written = 0;
    EXPECT_TRUE(
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    if (lastWrite != nullptr) {
      EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, lastWrite));
    }
    CloseHandle(file);
  }

  static bool Exists(const std::u16string& path) { return PathFileExistsW(path.c_str()) != FALSE; }

  // A driver "XJ Driver" (provider "Pell Quorvant", data file XJ4000.GPD) and its printer "XJ
  // Label".
  static void AddLabelPrinter() {
    xjsim::Driver driver;
    driver.name = "XJ Driver";
    driver.dataFile = "XJ4000.GPD";
    driver.driverFile = "XJDRVUNI-260.DLL";
    driver.configFile = "XJDRVUI-260.DLL";
    driver.provider = "Pell Quorvant";
    driver.version = "2.6.0.3";
    driver.date = "3/17/2025";
    ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
    xjsim::Printer printer;
    printer.name = "XJ Label";
    printer.driver = "XJ Driver";
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Opens a printer as ben; closed by the fixture.
  HANDLE OpenPrinter(std::u16string name) {
    HANDLE printer = nullptr;
    EXPECT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
    if (printer != nullptr) printers_.push_back(printer);
    return printer;
  }

 private:
  std::vector<HANDLE> printers_;
};

}  // namespace xjtest
