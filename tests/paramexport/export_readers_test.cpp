// The export's readers of the stored settings, with and without a printer handle.
#include "paramexport/export_readers.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "paramexport/export_limits.h"
#include "paramexport/legacy_options.h"
#include "settings/library/version_info.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/stored_devmode.h"
#include "settings/xml/xml_item_source.h"

namespace {

using xjparamtest::BytesOf;
using xjparamtest::ExportTest;
using xjparamtest::kPrinter;
using xjparamtest::kPrinterW;
using xjparamtest::kUserKey;

// ReadersTest adds nothing to ExportTest. It gives the reader tests their own suite name and
// shares ExportTest's simulated printer and its helpers Store, StoreValue, SetUserValue and Open.
class ReadersTest : public ExportTest {};

// ---------------------------------------------------------------------------
// Keys

struct KeyCase {
  // The name is returned by the name generator at the end of INSTANTIATE_TEST_SUITE_P, so it
  // becomes each case's test suffix and must be a valid identifier.
  const char* name;
  std::u16string_view printer;
  // The separator is what differs between cases. Always puts a backslash between the base key and
  // the printer name every time. WhenNeeded leaves it out when the name already begins with
  // backslashes.
  ekx::Separator separator;
  // This is the whole expected key. The machine key ends with a fixed value name after the printer
  // name, while the user key ends with the printer name.
  std::u16string_view machineKey;
  std::u16string_view userKey;
};

// There is no fixture here: building a key reads no stored settings, so a plain parameterised test
// is enough.
class KeyTest : public ::testing::TestWithParam<KeyCase> {};

// Both keys are written into the same buffer, so the second comparison also shows that the user
// key fully overwrites the machine key.
TEST_P(KeyTest, PutsTheSeparatorAsTold) {
  const KeyCase& c = GetParam();
  WCHAR key[ekx::kKeyChars];
  // ASSERT rather than EXPECT, so the comparison never reads a buffer that a failed build may have
  // left unterminated.
  ASSERT_TRUE(ekx::BuildMachineKey(c.printer.data(), c.separator, key, ekx::kKeyChars));
  EXPECT_EQ(std::u16string(key), c.machineKey);
  ASSERT_TRUE(ekx::BuildUserKey(c.printer.data(), c.separator, key, ekx::kKeyChars));
  EXPECT_EQ(std::u16string(key), c.userKey);
}

// A local name gives the same keys in both modes, e.g. "...Printers\Label". For the server name
// "\\srv\Label", WhenNeeded appends it directly, giving two backslashes after "Printers". Always
// adds its own separator, giving three.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTest,
    ::testing::Values(
        KeyCase{.name = "LocalAlways",
                .printer = u"Label",
                .separator = ekx::Separator::Always,
                .machineKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Label\\"
                              u"DodadovIvizuvData",
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label"},
        KeyCase{.name = "LocalWhenNeeded",
                .printer = u"Label",
                .separator = ekx::Separator::WhenNeeded,
                .machineKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Label\\"
                              u"DodadovIvizuvData",
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label"},
        KeyCase{.name = "ServerWhenNeeded",
                .printer = u"\\\\srv\\Label",
                .separator = ekx::Separator::WhenNeeded,
                .machineKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\\\srv\\"
                              u"Label\\DodadovIvizuvData",
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\\\srv\\Label"},
        KeyCase{.name = "ServerAlways",
                .printer = u"\\\\srv\\Label",
                .separator = ekx::Separator::Always,
                .machineKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\\\\\srv\\"
                              u"Label\\DodadovIvizuvData",
                .userKey = u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\\\\\srv\\Label"}),
    [](const auto& info) { return std::string(info.param.name); });

// Failure is reported by FALSE. For a null name or a key that does not fit, the buffer's first
// character is also cleared, so a caller never sees stale text.
TEST(KeyTest, RefusesAMissingNameOrAKeyThatDoesNotFit) {
  // The buffer is preset to "old" so the test can see the reader clear it.
  WCHAR key[40] = u"old";
  EXPECT_FALSE(ekx::BuildMachineKey(nullptr, ekx::Separator::Always, key, 40));
  EXPECT_EQ(key[0], 0);
  EXPECT_FALSE(ekx::BuildUserKey(u"", ekx::Separator::Always, key, 40));
  // The machine key for "Label" needs far more than 40 characters: the fixed prefix up to
  // "Control\" alone is over 30. So the size check refuses it.
  EXPECT_FALSE(ekx::BuildMachineKey(u"Label", ekx::Separator::Always, key, 40));
  EXPECT_EQ(key[0], 0);
}

// ---------------------------------------------------------------------------
// The printer-parameter record

TEST_F(ReadersTest, PrinterParamReadsTheRecordsOfItsFeatureWords) {
  // QuietSettings is the neutral baseline. Only the fields set below distinguish this test.
  xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  s.features.dwFeature[FEATURE_INTERFACE] = 0x7;
  s.features.dwFeature[FEATURE_PHOTOCELL] = 0x1;
  s.iface.dwDataMemory = 2;
  s.photocell.dwPhotocellType = 3;
  // SHIFTOPTIM has no feature word here, so the reader must skip the shift record even though
  // lLanes 4 is stored for it.
  s.shift.lLanes = 4;  // no feature word: not read
  Store(s);
  PRINTER_PARAM param;
  // The 0xbd fill makes each later expectation prove that GetPrinterParam wrote the field, rather
  // than finding it zero already. The skipped shift record comes back as 0, so unread records are
  // cleared too.
  std::memset(&param, 0xbd, sizeof(param));
  // The call reads the feature words first, then only the records those words enable, and stamps
  // the header with the struct's size and version 2.
  EXPECT_TRUE(ekx::GetPrinterParam(Open(kPrinterW), &param, kPrinterW));
  EXPECT_EQ(param.dwSize, sizeof(PRINTER_PARAM));
  EXPECT_EQ(param.dwVersion, 2u);
  EXPECT_EQ(param.Features.dwFeature[FEATURE_INTERFACE], 0x7u);
  EXPECT_EQ(param.Interface.dwDataMemory, 2u);
  EXPECT_EQ(param.Photocell.dwPhotocellType, 3u);
  EXPECT_EQ(param.ShiftOptim.lLanes, 0);
  // A null output pointer is refused with FALSE.
  EXPECT_FALSE(ekx::GetPrinterParam(Open(kPrinterW), nullptr, kPrinterW));
}

// This case describes one record whose printer-data value is stored shorter than, or as long as,
// its current layout.
struct OldLayoutCase {
  const char* name;
  const char* value;
  size_t size;   // bytes stored
  DWORD enable;  // the record's switch word afterwards
};

// The fixture and WithParamInterface are combined so the parameterised test still gets
// ExportTest's setup and helpers.
class OldLayoutTest : public ReadersTest, public ::testing::WithParamInterface<OldLayoutCase> {};

// All three records are stored in full with switch word 0x22, then one of them is replaced by its
// first c.size bytes. A value shorter than the current layout gets a fixed switch word from the
// reader. A value of full length keeps its stored 0x22.
TEST_P(OldLayoutTest, AShortPrinterDataValueGetsItsSwitchesOn) {
  const OldLayoutCase& c = GetParam();
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_INTERFACE] = 1;
  features.dwFeature[FEATURE_PHOTOCELL] = 1;
  features.dwFeature[FEATURE_SHIFTOPTIM] = 1;
  // All three feature words are on so that GetPrinterParam reads every record, including the one
  // that was shortened.
  StoreValue(kPrinter, "SuppFeatures", BytesOf(features));
  // Every record stored with switch word 0x22 (where it has room for it).
  PRN_INTERFACE iface{};
  iface.dwDlgEnable = 0x22;
  PHOTOCELL_PARAM photocell{};
  photocell.dwDlgEnable = 0x22;
  SHIFT_OPTIM_PARAM shift{};
  shift.dwDlgEnable = 0x22;
  StoreValue(kPrinter, "PrinterInterface", BytesOf(iface));
  StoreValue(kPrinter, "PhotocellParam", BytesOf(photocell));
  StoreValue(kPrinter, "ShiftOptimParam", BytesOf(shift));
  const std::string value = c.value;
  std::vector<BYTE> bytes = value == "PrinterInterface" ? BytesOf(iface, c.size)
                            : value == "PhotocellParam" ? BytesOf(photocell, c.size)
                                                        : BytesOf(shift, c.size);
  // This overwrites the full value stored just above. The other two records stay full length and
  // so act as controls.
  StoreValue(kPrinter, value, bytes);
  PRINTER_PARAM param{};
  EXPECT_TRUE(ekx::GetPrinterParam(Open(kPrinterW), &param, kPrinterW));
  const DWORD enable = value == "PrinterInterface" ? param.Interface.dwDlgEnable
                       : value == "PhotocellParam" ? param.Photocell.dwDlgEnable
                                                   : param.ShiftOptim.dwDlgEnable;
  EXPECT_EQ(enable, c.enable);
}

// Interface values of 2200 or 2211 bytes get 0x1111, and 2220 bytes keep 0x22. The photocell and
// shift records switch at 24 bytes. For Photocell20 the switch word at byte 16 is inside the 20
// stored bytes and holds 0x22, yet 0x11 results, so the size decides, not the content.
INSTANTIATE_TEST_SUITE_P(
    Sizes, OldLayoutTest,
    ::testing::Values(
        OldLayoutCase{
            .name = "Interface2200", .value = "PrinterInterface", .size = 2200, .enable = 0x1111},
        OldLayoutCase{
            .name = "Interface2211", .value = "PrinterInterface", .size = 2211, .enable = 0x1111},
        OldLayoutCase{
            .name = "Interface2220", .value = "PrinterInterface", .size = 2220, .enable = 0x22},
        OldLayoutCase{.name = "Photocell20", .value = "PhotocellParam", .size = 20, .enable = 0x11},
        OldLayoutCase{.name = "Photocell24", .value = "PhotocellParam", .size = 24, .enable = 0x22},
        OldLayoutCase{.name = "Shift20", .value = "ShiftOptimParam", .size = 20, .enable = 0x1100},
        OldLayoutCase{.name = "Shift24", .value = "ShiftOptimParam", .size = 24, .enable = 0x22}),
    [](const auto& info) { return std::string(info.param.name); });

struct UserCopyCase {
  const char* name;
  // This is the version the installed model reports. It is compared with the DriverVersion stored
  // in the per-user key.
  const char* installedVersion;
  std::u16string_view storedVersion;  // empty: none stored
  DWORD dataMemory;                   // from the per-user copy (1) or the printer data (2)
};

class UserCopyTest : public ReadersTest, public ::testing::WithParamInterface<UserCopyCase> {};

TEST_P(UserCopyTest, CountsWhileItsVersionContainsTheInstalledOne) {
  const UserCopyCase& c = GetParam();
  InstallModel("XJ T400 B", "XJT400", c.installedVersion);
  AddPrinterOf("Label B", "XJ T400 B");
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_INTERFACE] = 1;
  PRN_INTERFACE iface{};
  iface.dwDataMemory = 2;
  StoreValue("Label B", "SuppFeatures", BytesOf(features));
  StoreValue("Label B", "PrinterInterface", BytesOf(iface));
  // The same record is reused with only dwDataMemory changed, so the two sources differ in exactly
  // one field.
  iface.dwDataMemory = 1;
  const std::string userKey = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label B";
  SetUserValue(userKey, "PrinterInterface", BytesOf(iface));
  // The version is only written when the case has one, so NoVersionStored tests a missing value
  // rather than an empty string.
  if (!c.storedVersion.empty())
    SetUserValue(userKey, "DriverVersion", xjsettest::TextBytes(c.storedVersion), REG_SZ);
  PRINTER_PARAM param{};
  EXPECT_TRUE(ekx::GetPrinterParam(Open(u"Label B"), &param, u"Label B"));
  EXPECT_EQ(param.Interface.dwDataMemory, c.dataMemory);
}

INSTANTIATE_TEST_SUITE_P(Versions, UserCopyTest,
                         ::testing::Values(UserCopyCase{.name = "SameVersion",
                                                        .installedVersion = "2.6.3.0",
                                                        .storedVersion = u"2.6.3.0",
                                                        .dataMemory = 1},
                                           UserCopyCase{.name = "NewerDriver",
                                                        .installedVersion = "2.6.4.0",
                                                        .storedVersion = u"2.6.3.0",
                                                        .dataMemory = 2},
                                           UserCopyCase{.name = "NoVersionStored",
                                                        .installedVersion = "2.6.3.0",
                                                        .storedVersion = u"",
                                                        .dataMemory = 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReadersTest, ALongerPerUserRecordGivesItsLeadingBytes) {
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_PHOTOCELL] = 1;
  StoreValue(kPrinter, "SuppFeatures", BytesOf(features));
  SetUserValue(kUserKey, "DriverVersion", xjsettest::TextBytes(u"2.6.0.3"), REG_SZ);
  std::vector<BYTE> longer(40, 0);
  longer[0] = 3;      // dwPhotocellType
  longer[16] = 0x11;  // dwDlgEnable
  // Byte 36 lies beyond the leading fields checked below. Only the fields at offsets 0 and 16 are
  // asserted.
  longer[36] = 0x7F;
  SetUserValue(kUserKey, "PhotocellParam", longer);
  PRINTER_PARAM param{};
  EXPECT_TRUE(ekx::GetPrinterParam(Open(kPrinterW), &param, kPrinterW));
  EXPECT_EQ(param.Photocell.dwPhotocellType, 3u);
  EXPECT_EQ(param.Photocell.dwDlgEnable, 0x11u);
}

// Nothing is stored for the fixture printer. With a handle the call still succeeds, and every
// feature word comes back 0.
TEST_F(ReadersTest, WithoutFeatureWordsAPrinterHasNoRecordsButAKeyHasNoAnswer) {
  PRINTER_PARAM param{};
  EXPECT_TRUE(ekx::GetPrinterParam(Open(kPrinterW), &param, kPrinterW));
  for (DWORD word : param.Features.dwFeature) EXPECT_EQ(word, 0u);
  // Without a handle the feature words come from the machine key, which has none.
  EXPECT_FALSE(ekx::GetPrinterParam(nullptr, &param, kPrinterW));
}

// With a null handle, GetPrinterParam builds the machine key from the printer name and reads
// SuppFeatures and the records there.
TEST_F(ReadersTest, WithoutAHandleTheMachineKeyGivesTheRecords) {
  SUPP_FEATURES features{};
  features.dwFeature[FEATURE_INTERFACE] = 1;
  PRN_INTERFACE iface{};
  iface.dwDataMemory = 3;
  iface.dwDlgEnable = 0x1111;
  StoreValue(kPrinter, "SuppFeatures", BytesOf(features));
  StoreValue(kPrinter, "PrinterInterface", BytesOf(iface));
  PRINTER_PARAM param{};
  EXPECT_TRUE(ekx::GetPrinterParam(nullptr, &param, kPrinterW));
  EXPECT_EQ(param.Interface.dwDataMemory, 3u);
  // A record that cannot be read makes the answer FALSE; the others are still read.
  features.dwFeature[FEATURE_PHOTOCELL] = 1;
  // The photocell word is now on, but no PhotocellParam value exists, so one enabled record cannot
  // be read.
  StoreValue(kPrinter, "SuppFeatures", BytesOf(features));
  EXPECT_FALSE(ekx::GetPrinterParam(nullptr, &param, kPrinterW));
  EXPECT_EQ(param.Interface.dwDataMemory, 3u);
}

// ---------------------------------------------------------------------------
// The private DEVMODE

TEST_F(ReadersTest, DevmodeFromTheUsersDevmodeWithTheMarkerNearItsPlace) {
  // The first argument of LabelRecord is what ends up in dmPaperLength. That makes 600 the marker
  // of the printer data's own record.
  const XJ_DEVMODE stored = xjsettest::LabelRecord(600, 1000, 1);
  StoreValue(kPrinter, "PrivateDevmode", BytesOf(stored));
  // The private part stands 7 bytes before its usual place at the DEVMODE's end: it is found.
  std::vector<BYTE> privatePart = BytesOf(xjsettest::LabelRecord(700, 1000, 2));
  privatePart.insert(privatePart.end(), 7, 0);
  SetUserValue("HKCU\\Printers\\DevModePerUser", kPrinter, xjsettest::WholeDevmode(privatePart));
  XJ_DEVMODE read{};
  // The per-user DEVMODE counts ahead of PrivateDevmode when its private part is found, so 700
  // arrives rather than 600.
  EXPECT_EQ(ekx::ReadDevmodeSettings(Open(kPrinterW), &read, nullptr, kPrinterW), kDevmodeCopied);
  EXPECT_EQ(read.dmPaperLength, 700);
  // 20 bytes off it is not found, and the printer data's record counts.
  privatePart.insert(privatePart.end(), 13, 0);
  SetUserValue("HKCU\\Printers\\DevModePerUser", kPrinter, xjsettest::WholeDevmode(privatePart));
  EXPECT_EQ(ekx::ReadDevmodeSettings(Open(kPrinterW), &read, nullptr, kPrinterW), kDevmodeCopied);
  EXPECT_EQ(read.dmPaperLength, 600);
}

// A per-user private part whose paper length is 0 is refused. The reader then falls back to
// PrivateDevmode and returns 600.
TEST_F(ReadersTest, DevmodeWithoutLengthInTheUsersDevmodeIsRefused) {
  StoreValue(kPrinter, "PrivateDevmode", BytesOf(xjsettest::LabelRecord(600, 1000, 1)));
  SetUserValue("HKCU\\Printers\\DevModePerUser", kPrinter,
               xjsettest::WholeDevmode(BytesOf(xjsettest::LabelRecord(0, 1000, 2))));
  XJ_DEVMODE read{};
  EXPECT_EQ(ekx::ReadDevmodeSettings(Open(kPrinterW), &read, nullptr, kPrinterW), kDevmodeCopied);
  EXPECT_EQ(read.dmPaperLength, 600);
}

// Without a handle, only the machine key of the given name is read, and the realName buffer is
// left as it was.
TEST_F(ReadersTest, DevmodeWithoutAHandleComesFromTheMachineKeyOfTheName) {
  StoreValue(kPrinter, "PrivateDevmode", BytesOf(xjsettest::LabelRecord(650, 1000, 1)));
  XJ_DEVMODE read{};
  WCHAR realName[MAX_PATH] = u"untouched";
  EXPECT_EQ(ekx::ReadDevmodeSettings(nullptr, &read, realName, kPrinterW), kDevmodeCopied);
  EXPECT_EQ(read.dmPaperLength, 650);
  EXPECT_EQ(std::u16string(realName), u"untouched");
  // With a null output, the call only reports that a private DEVMODE exists (kDevmodeFound). An
  // unknown name gives kDevmodeMissing.
  EXPECT_EQ(ekx::ReadDevmodeSettings(nullptr, nullptr, nullptr, kPrinterW), kDevmodeFound);
  EXPECT_EQ(ekx::ReadDevmodeSettings(nullptr, &read, nullptr, u"Missing"), kDevmodeMissing);
}

// ---------------------------------------------------------------------------
// Single values

TEST_F(ReadersTest, RegistryBufferFromThePerUserCopyElseThePrinterData) {
  StoreValue(kPrinter, "EkOffice", {1, 2, 3});
  DWORD size = 0;
  // GetRegistryBuffer_New returns an allocated copy of the value and writes its byte count to
  // size. HeapBlock holds the result, and reset replaces it with the next one.
  ekx::HeapBlock<BYTE> value(
      ekx::GetRegistryBuffer_New(kPrinterW, u"EkOffice", Open(kPrinterW), &size));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(value.get()[2], 3);
  // Without a handle from the machine key.
  value.reset(ekx::GetRegistryBuffer_New(kPrinterW, u"EkOffice", nullptr, &size));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(size, 3u);
  // The per-user copy first, with no version test.
  SetUserValue(kUserKey, "EkOffice", {9, 8, 7, 6, 5});
  // The per-user copy is taken without any DriverVersion being stored, unlike GetPrinterParam's
  // records. Its 5 bytes replace the printer data's 3.
  value.reset(ekx::GetRegistryBuffer_New(kPrinterW, u"EkOffice", Open(kPrinterW), &size));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(value.get()[0], 9);
  // A value found in neither place gives a null buffer.
  value.reset(ekx::GetRegistryBuffer_New(kPrinterW, u"Missing", Open(kPrinterW), &size));
  EXPECT_EQ(value, nullptr);
}

// Five stored bytes fill the front of the record. The first four, read little-endian, give
// reserved0 = 0x44332211. The fifth becomes dwPrintHeadBytes's low byte, and everything after is
// zeroed despite the 0xbd fill. When the value is missing, the answer is FALSE and the record is
// zeroed.
TEST_F(ReadersTest, AShortStoredValueFillsTheFrontOfAZeroRecord) {
  StoreValue(kPrinter, "EkOffice", {0x11, 0x22, 0x33, 0x44, 0x55});
  ETIKORA_PARAM record;
  std::memset(&record, 0xbd, sizeof(record));
  EXPECT_TRUE(ekx::ReadStoredRecord(kPrinterW, u"EkOffice", Open(kPrinterW), record));
  EXPECT_EQ(record.reserved0, 0x44332211u);
  EXPECT_EQ(record.dwPrintHeadBytes, 0x55u);
  EXPECT_EQ(record.szPrinterID[14], 0);
  EXPECT_FALSE(ekx::ReadStoredRecord(kPrinterW, u"Missing", Open(kPrinterW), record));
  EXPECT_EQ(record.dwPrintHeadBytes, 0u);
}

TEST_F(ReadersTest, SetupInformationOfThePrinterOrOfANamedDriver) {
  WCHAR version[kSetupTextChars];
  WCHAR date[kSetupTextChars];
  // A return of 0 means the printer's driver answered. Version and date are written as text into
  // the kSetupTextChars buffers.
  EXPECT_EQ(ekx::GetSetupInformation(Open(kPrinterW), version, date, nullptr), 0u);
  EXPECT_EQ(std::u16string(version), u"2.6.0.3");
  EXPECT_EQ(std::u16string(date), u"21.6.2019");
  InstallModel("XJ C600", "XJC600", "2.7.1.0");
  // With a null handle the driver is looked up by name, and a null date pointer is allowed.
  EXPECT_EQ(ekx::GetSetupInformation(nullptr, version, nullptr, u"XJ C600"), 0u);
  EXPECT_EQ(std::u16string(version), u"2.7.1.0");
  // A name longer than 29 characters is cut, and so names no installed driver.
  EXPECT_EQ(ekx::GetSetupInformation(nullptr, version, nullptr,
                                     u"XJ C600 with a very long name behind it"),
            0u);
  // Here the return is 0 even though no driver matched the cut name; only the empty version shows
  // the miss.
  EXPECT_EQ(version[0], 0);
  // Without a printer whose driver answers: 1.
  EXPECT_EQ(ekx::GetSetupInformation(nullptr, version, date, nullptr), 1u);
  EXPECT_EQ(version[0], 0);
  EXPECT_EQ(date[0], 0);
}

// ---------------------------------------------------------------------------
// The model masks

TEST_F(ReadersTest, MasksOfTheNamedModelTheDriverNameOrTheDriversModel) {
  // The printer has no "DriverName": the driver's data file names the model.
  EXPECT_EQ(ekx::GetDocFeatures(Open(kPrinterW)), 0x15Eu);
  EXPECT_EQ(ekx::GetDeviceOptionsFlags(Open(kPrinterW)), 0xEu);
  // A stored DriverName takes precedence over the data file's model, and both masks change.
  SetText(kPrinter, "DriverName", u"XJ M600");
  EXPECT_EQ(ekx::GetDocFeatures(Open(kPrinterW)), 0x10026u);
  EXPECT_EQ(ekx::GetDeviceOptionsFlags(Open(kPrinterW)), 0x10106u);
  // The Intern variants take the model name directly and need no handle.
  EXPECT_EQ(ekx::GetDocFeaturesIntern(nullptr, u"XJ C600D"), 0x6195Eu);
  EXPECT_EQ(ekx::GetDeviceOptionsFlagsIntern(nullptr, u"XJ M600V"), 0x104B1u);
  // An unknown model name or an empty one gives mask 0.
  EXPECT_EQ(ekx::GetDocFeaturesIntern(nullptr, u"Another printer"), 0u);
  EXPECT_EQ(ekx::GetDocFeaturesIntern(nullptr, u""), 0u);
}

// ---------------------------------------------------------------------------
// Limits of the settings XML

struct LimitCase {
  const char* name;
  // This is one of kLimitStandard, kLimitMinimum or kLimitMaximum, or 0 for the plain value.
  DWORD kind;
  std::vector<LONG> shift;    // RCorrection, XShift, YShift, Lanes, RShift
  std::vector<LONG> partner;  // Send, Contrast, XOffset, LabelOffset, Gap, Lanes, Enable
};

class LimitTest : public ReadersTest, public ::testing::WithParamInterface<LimitCase> {};

// The model's settings file has no "Shiftopt" and no "Fenwold_Dlg": the built-in values count.
TEST_P(LimitTest, MissingItemsTakeTheBuiltInValuesOfTheKind) {
  const LimitCase& c = GetParam();
  SHIFT_OPTIM_PARAM shift;
  // The 0xbd fill makes the comparison prove that every listed field, including dwDlgEnable as 0,
  // was written by the reader.
  std::memset(&shift, 0xbd, sizeof(shift));
  ekx::GetShiftOptimLimitsFromXML(&shift, Open(kPrinterW), c.kind);
  EXPECT_EQ((std::vector<LONG>{shift.lRCorrection, shift.lXShift, shift.lYShift, shift.lLanes,
                               shift.lRShift, static_cast<LONG>(shift.dwDlgEnable)}),
            (std::vector<LONG>{c.shift[0], c.shift[1], c.shift[2], c.shift[3], c.shift[4], 0}));
  FENWOLD_PARAM partner;
  std::memset(&partner, 0xbd, sizeof(partner));
  ekx::GetFenwoldOptionsFromXML(&partner, Open(kPrinterW), c.kind);
  EXPECT_EQ(
      (std::vector<LONG>{static_cast<LONG>(partner.dwSend), static_cast<LONG>(partner.dwContrast),
                         partner.lXOffset, static_cast<LONG>(partner.dwLabelOffset),
                         static_cast<LONG>(partner.dwGap), static_cast<LONG>(partner.dwLanes),
                         static_cast<LONG>(partner.dwDlgEnable)}),
      c.partner);
  // The partner record's reserved word is cleared as well, not left at the fill pattern.
  EXPECT_EQ(partner.reserved8, 0u);
}

// Send is 127 in every kind. Lanes are 1 for the standard and minimum kinds and 99 at maximum.
// Kind 0 zeroes every other listed value, so each kind is distinguished by its built-in table
// alone.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LimitTest,
    ::testing::Values(
        LimitCase{"Default", kLimitStandard, {-1, 0, 0, 1, 0}, {127, 70, 0, 0, 0, 1, 0}},
        LimitCase{
            "Minimum", kLimitMinimum, {-200, -1280, -5000, 1, -100}, {127, 50, 0, 0, 0, 1, 0}},
        LimitCase{"Maximum",
                  kLimitMaximum,
                  {9999, 1280, 5000, 100, 500},
                  {127, 120, 990, 9900, 9900, 99, 0}},
        LimitCase{"ValueOnly", 0, {0, 0, 0, 0, 0}, {127, 0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The older drivers' option values

TEST_F(ReadersTest, OlderOptionValuesBecomeBlocksAndShortOnesGetTheirSwitches) {
  // The cutter value is stored at full length, so its switch word 0x220000 is kept. The dispenser
  // is cut to 12 bytes and the rzti value to 8, so both get the switch word 0x1100 instead.
  ekx::LEGACY_CUTTER cutter{};
  cutter.dwMode = 5;
  cutter.dwDlgEnable = 0x220000;
  StoreValue(kPrinter, "CutterParam", BytesOf(cutter));
  ekx::LEGACY_DISPENSER dispenser{};
  dispenser.dwMode = 2;
  StoreValue(kPrinter, "DispenserParam", BytesOf(dispenser, 12));
  ekx::LEGACY_RZTI moduleI{};
  StoreValue(kPrinter, "RZTiParam", BytesOf(moduleI, 8));
  StoreValue(kPrinter, "TessivoType", {1, 0, 0, 0});
  // The same options struct is used for both calls. The second call's null dispenser shows that
  // blocks outside the new mask are reset.
  ekx::PDEVICE_OPTIONS options;
  const DWORD mask = DEVOPTFLAG_CUTTER | DEVOPTFLAG_DISPENSER | DEVOPTFLAG_SCANNER |
                     DEVOPTFLAG_RZTI | DEVOPTFLAG_TESSIVO;
  EXPECT_TRUE(ekx::GetDeviceOptions(Open(kPrinterW), &options, mask, kPrinterW));
  // dwOptions echoes the whole mask even though no scanner value exists.
  EXPECT_EQ(options.dwOptions, mask);
  ASSERT_NE(options.cutter, nullptr);
  EXPECT_EQ(options.cutter->dwMode, 5u);
  EXPECT_EQ(options.cutter->dwDlgEnable, 0x220000u);
  ASSERT_NE(options.dispenser, nullptr);
  EXPECT_EQ(options.dispenser->dwMode, 2u);
  EXPECT_EQ(options.dispenser->dwDlgEnable, 0x1100u);
  ASSERT_NE(options.rzti, nullptr);
  EXPECT_EQ(options.rzti->dwDlgEnable, 0x1100u);
  EXPECT_EQ(options.scanner, nullptr);     // no value
  EXPECT_EQ(options.applicator, nullptr);  // not in the mask
  EXPECT_EQ(options.dwTessivoType, 1u);
  // Without the product-family module there is no type; without a handle the machine key counts.
  EXPECT_TRUE(ekx::GetDeviceOptions(nullptr, &options, DEVOPTFLAG_CUTTER, kPrinterW));
  EXPECT_EQ(options.dwTessivoType, 0xFFFFFFFFu);
  ASSERT_NE(options.cutter, nullptr);
  EXPECT_EQ(options.dispenser, nullptr);
  EXPECT_FALSE(ekx::GetDeviceOptions(nullptr, nullptr, DEVOPTFLAG_CUTTER, kPrinterW));
}

TEST_F(ReadersTest, CutterModeFromThePerUserCopyElseThePrinterData) {
  // Both keys are built with Always. GetCutterMode takes them ready-made, together with an
  // optional handle.
  WCHAR userKey[ekx::kKeyChars];
  WCHAR machineKey[ekx::kKeyChars];
  ekx::BuildUserKey(kPrinterW, ekx::Separator::Always, userKey, ekx::kKeyChars);
  ekx::BuildMachineKey(kPrinterW, ekx::Separator::Always, machineKey, ekx::kKeyChars);
  // With no CutterParam stored anywhere, the mode is 0.
  EXPECT_EQ(ekx::GetCutterMode(Open(kPrinterW), userKey, machineKey), 0u);
  ekx::LEGACY_CUTTER cutter{};
  cutter.dwMode = 4;
  cutter.dwInterval = 12;
  StoreValue(kPrinter, "CutterParam", BytesOf(cutter));
  // The interval goes above the mode: (12 << 16) | 4 = 0xC0004.
  EXPECT_EQ(ekx::GetCutterMode(Open(kPrinterW), userKey, machineKey), 0xC0004u);
  // With no handle and no user key, the machine key alone supplies the value.
  EXPECT_EQ(ekx::GetCutterMode(nullptr, nullptr, machineKey), 0xC0004u);
  cutter.dwMode = 2;
  SetUserValue(kUserKey, "CutterParam", BytesOf(cutter));
  // The per-user copy counts ahead of the printer data: (12 << 16) | 2 = 0xC0002.
  EXPECT_EQ(ekx::GetCutterMode(Open(kPrinterW), userKey, machineKey), 0xC0002u);
}

}  // namespace
