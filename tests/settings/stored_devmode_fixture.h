// A printer of the monochrome label model with helpers that build private DEVMODEs, whole
// per-user DEVMODEs and stored values, for the tests of the stored settings and the DevMode
// requests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/stored/stored_devmode.h"

namespace xjsettest {

inline constexpr char kLabelPrinter[] = "Label T400";
inline constexpr char16_t kLabelPrinterW[] = u"Label T400";
inline constexpr char kLabelUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label T400";
inline constexpr char kPerUserStore[] = "HKCU\\Printers\\DevModePerUser";
inline constexpr char kDevModes2Store[] = "HKCU\\Printers\\DevModes2";

// The fixed data of the catalogue's XJT400.GPD: 160 head bytes at 300 dpi, *MaxSize 1370 x 14173,
// *MaxPrintableWidth 1248; 1370 dots are 1160 (0.1 mm), 1280 head dots 1084, 47 dots 40 + 10.
inline FIXED_PRINTER_DATA T400FixedData() {
  FIXED_PRINTER_DATA fixed{};
  fixed.dwHeadWidthByte = 160;
  fixed.wMasterUnit = 300;
  fixed.wDurchlassbreite = 1160;
  fixed.lMaxSizeX = 1370;
  fixed.lMaxSizeY = 14173;
  fixed.dwDocFeatures = 0x15E;
  fixed.wMaxPrintableWidth = 1248;
  fixed.wPrintHeadWidth = 1084;
  fixed.wMinPrintWidth = 50;
  return fixed;
}

inline void SetPassword(XJ_DEVMODE& record) {
  std::copy(std::begin(DEVMODE_PASSWORT), std::end(DEVMODE_PASSWORT), record.szPassword);
}

// A record as the settings import leaves it: defaults of the model, the label size, the fixed
// data of the GPD and (unless told otherwise) the integrity string; marker tells records apart.
inline XJ_DEVMODE LabelRecord(SHORT length, SHORT width, DWORD marker, bool password = true) {
  XJ_DEVMODE record;
  std::memset(&record, 0, sizeof(record));
  SetDevmodeDefaults(&record, 0x15E);
  record.dmPaperLength = length;
  record.dmPaperWidth = width;
  record.FixedData = T400FixedData();
  record.applicator_dwRollTime = marker;  // the last field but one, so a cut record loses it
  record.lXOffset = static_cast<LONG>(marker);
  if (password) SetPassword(record);
  return record;
}

inline std::vector<BYTE> Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(bytes, bytes + size);
}
inline std::vector<BYTE> RecordBytes(const XJ_DEVMODE& record, size_t size = sizeof(XJ_DEVMODE)) {
  return Bytes(&record, size);
}

// A record whose first bytes are the record's and the rest zero, as a shorter stored value gives.
inline std::vector<BYTE> CutRecordBytes(const XJ_DEVMODE& record, size_t kept) {
  std::vector<BYTE> bytes = RecordBytes(record);
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(kept), bytes.end(), 0);
  return bytes;
}

// A whole DEVMODE as the universal driver hands it around: the public part, otherExtra bytes of
// the universal driver's own private data (0x55), then privatePart as the last plug-in's part.
inline std::vector<BYTE> WholeDevmode(const std::vector<BYTE>& privatePart, WORD otherExtra = 300) {
  DEVMODEW header{};
  const std::u16string_view name = kLabelPrinterW;
  std::copy(name.begin(), name.end(), header.dmDeviceName);
  header.dmSpecVersion = DM_SPECVERSION;
  header.dmSize = sizeof(DEVMODEW);
  header.dmDriverExtra = static_cast<WORD>(otherExtra + privatePart.size());
  header.dmFields = DM_ORIENTATION | DM_PAPERSIZE;
  header.dmOrientation = DMORIENT_PORTRAIT;
  header.dmPaperSize = DMPAPER_USER;
  std::vector<BYTE> bytes = Bytes(&header, sizeof(header));
  bytes.insert(bytes.end(), otherExtra, 0x55);
  bytes.insert(bytes.end(), privatePart.begin(), privatePart.end());
  return bytes;
}

class StoredDevmodeTest : public PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    InstallPrinter(kLabelPrinter, "XJ T400", {ModelFile("XJT400.GPD")});
  }

  static void SetRegistryBytes(const std::string& key, const std::string& name,
                               const std::vector<BYTE>& data, DWORD type = REG_BINARY) {
    ASSERT_EQ(xjsim::WriteRegistryValue(key, {name, type, data}),
              static_cast<DWORD>(ERROR_SUCCESS));
  }

  // A REG_SZ value as the savers write it: its characters without the null.
  static std::vector<BYTE> TextWithoutNull(std::u16string_view text) {
    return Bytes(text.data(), text.size() * sizeof(char16_t));
  }

  static void AddForms(std::initializer_list<xjsim::Form> forms) {
    for (const xjsim::Form& form : forms)
      ASSERT_EQ(xjsim::AddForm(form), static_cast<DWORD>(ERROR_SUCCESS));
  }

  // The printer data's "PrivateDevmode" and "DevmodeFtkn" of the label printer.
  static void StoreRecord(const XJ_DEVMODE& record) {
    SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(record));
  }
  static void StoreFtkn(WORD priority, WORD formId, DWORD features = 0x15E, WORD mode = 0,
                        WORD ribbon = 0, WORD force = 0) {
    DEVMODE_FTKN ftkn{};
    ftkn.wPrioritaet = priority;
    ftkn.wDruckmodus = mode;
    ftkn.wFarbband = ribbon;
    ftkn.wForceColor = force;
    ftkn.dwDocFeatures = features;
    ftkn.wFormSizeID = formId;
    SetData(kLabelPrinter, "DevmodeFtkn", REG_BINARY, Bytes(&ftkn, sizeof(ftkn)));
  }
};

}  // namespace xjsettest
