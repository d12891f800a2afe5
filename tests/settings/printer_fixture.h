// A fresh simulated system with the driver's printers, for the tests of the settings core.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjsettest {

// A fixture file of tests/data/settings.
inline std::string DataFile(const std::string& name) {
  return std::string(XJ_SETTINGS_TEST_DATA_DIR) + "/" + name;
}

// A file of the driver package's models in data/models.
inline std::string ModelFile(const std::string& name) {
  return std::string(XJ_MODELS_DATA_DIR) + "/" + name;
}

// A block of the process heap that a function handed to the caller.
struct HeapFreer {
  void operator()(void* block) const { HeapFree(GetProcessHeap(), 0, block); }
};
template <typename T>
using HeapBlock = std::unique_ptr<T, HeapFreer>;

// The bytes of a REG_SZ value with its null.
inline std::vector<BYTE> TextBytes(std::u16string_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  std::vector<BYTE> data(bytes, bytes + text.size() * sizeof(char16_t));
  data.push_back(0);
  data.push_back(0);
  return data;
}

inline std::vector<BYTE> DwordBytes(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    xjsim::PinUser(nullptr);
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  }

  void TearDown() override {
    for (HANDLE printer : opened_) ClosePrinter(printer);
    xjsim::PinUser(nullptr);
  }

  // Installs a driver whose files are the given fixture files (host paths) and adds a printer of it
  // on LPT1:.
  void InstallPrinter(const std::string& printer, const std::string& driver,
                      const std::vector<std::string>& files, const std::string& version = "2.6.0.3",
                      const std::string& date = "3/17/2025") {
    const std::string folder = xjtest::MakeTempDir(driver.c_str());
    for (const std::string& file : files) {
      std::filesystem::copy_file(
          file, std::filesystem::path(folder) / std::filesystem::path(file).filename(),
          std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_EQ(xjsim::InstallDriver(driver, folder, version, date),
              static_cast<DWORD>(ERROR_SUCCESS));
    AddPrinterOf(printer, driver);
  }

  // Adds a printer ("name", or "\\server\name" for one on another server) of an installed driver.
  static void AddPrinterOf(const std::string& printer, const std::string& driver) {
    xjsim::Printer added;
    added.name = printer;
    added.driver = driver;
    added.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(added), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Registers a driver of a provider, its files named but not copied (for the spooler's lists).
  static void RegisterDriverOf(const std::string& driver, const std::string& provider) {
    xjsim::Driver registered;
    registered.name = driver;
    registered.driverFile = "UNIDRV.DLL";
    registered.dataFile = "XJC600.GPD";
    registered.configFile = "UNIDRVUI.DLL";
    registered.provider = provider;
    ASSERT_EQ(xjsim::RegisterDriver(registered), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // Opens a printer as the current user; the fixture closes it.
  HANDLE Open(const std::u16string& printer, ACCESS_MASK access = PRINTER_ACCESS_USE) {
    HANDLE handle = nullptr;
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, &defaults));
    if (handle != nullptr) opened_.push_back(handle);
    return handle;
  }

  static void SetText(const std::string& printer, const std::string& name,
                      std::u16string_view text) {
    ASSERT_EQ(xjsim::WritePrinterDataValue(printer, {name, REG_SZ, TextBytes(text)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  static void SetData(const std::string& printer, const std::string& name, DWORD type,
                      std::vector<BYTE> data) {
    ASSERT_EQ(xjsim::WritePrinterDataValue(printer, {name, type, std::move(data)}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // A value's bytes in hexadecimal, or "missing".
  static std::string UserValue(const std::string& key, const std::string& name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadRegistryValue(key, name, value) != ERROR_SUCCESS) return "missing";
    return xjtest::HexDump(value.data);
  }
  static std::string PrinterValue(const std::string& printer, const std::string& name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(printer, name, value) != ERROR_SUCCESS) return "missing";
    return xjtest::HexDump(value.data);
  }

 private:
  std::vector<HANDLE> opened_;
};

}  // namespace xjsettest
