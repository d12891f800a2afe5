// The stored private DEVMODE: where it is read from (the user's DEVMODE stores, then the printer
// data), the barcode tables and the merge extract with their version tests, the printer's real
// name and administrator handle, and the savers with their corrections and stores.
#include "settings/stored/stored_devmode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/devmode/devmode_variant.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "stored_devmode_fixture.h"

namespace {

using xjsettest::Bytes;
using xjsettest::CutRecordBytes;
using xjsettest::kDevModes2Store;
using xjsettest::kLabelPrinter;
using xjsettest::kLabelPrinterW;
using xjsettest::kLabelUserKey;
using xjsettest::kPerUserStore;
using xjsettest::LabelRecord;
using xjsettest::RecordBytes;
using xjsettest::StoredDevmodeTest;
using xjsettest::WholeDevmode;

// Preset into output variables before a call, so an expectation can show that the call wrote them;
// the high handle, for example, must come back null instead of keeping this value.
constexpr DWORD kUntouched = 0xdeadbeef;
// Fills caller buffers beforehand, so bytes that still hold it were not written; the dwFlags check
// against 0xbdbdbdbd and the spare byte behind the read buffer rely on it.
constexpr BYTE kFill = 0xbd;

// ---------------------------------------------------------------------------
// ReadDevmodeSettings: which store gives the record

// The records of the stores, told apart by their sizes and markers.
const XJ_DEVMODE kPrinterRecord = LabelRecord(600, 1000, 1);
const XJ_DEVMODE kUserRecord = LabelRecord(700, 800, 2);
const XJ_DEVMODE kDevModes2Record = LabelRecord(500, 500, 3);

// What a per-user store holds for the printer.
enum class UserStore {
  None,
  Valid,                 // a DEVMODE whose last private part is kUserRecord
  OtherRecord,           // the same with kDevModes2Record
  WithoutPassword,       // kUserRecord without the integrity string
  PasswordPastItsField,  // the integrity string starts in szPassword but ends behind it
  ZeroWidth,             // kUserRecord with dmPaperWidth 0
  ZeroPaperSize,         // kUserRecord with dmPaperSize 0
  ZeroFixedData,         // kUserRecord without fixed data, which the GPD restores
  Truncated,             // the value ends 100 bytes before dmSize + dmDriverExtra
  Oversized,             // 500 more bytes behind dmSize + dmDriverExtra
  Empty,                 // a value of 0 bytes
  FourBytes,             // a value of 4 bytes
  PrivatePartTooSmall,   // dmDriverExtra of 100 bytes: no place for a record inside
  ShiftedBy8,            // the record ends 8 bytes before the DEVMODE's end
};

// Builds the registry value for one UserStore case. The field cases change a copy of kUserRecord
// and fall through to wrapping it with WholeDevmode. The size cases return early with cut, padded
// or made-up bytes. None gives the same bytes as Valid, but the read test never stores it because
// it skips the store for None.
std::vector<BYTE> UserStoreBytes(UserStore store) {
  XJ_DEVMODE record = kUserRecord;
  switch (store) {
    case UserStore::None:
    case UserStore::Valid:
      break;
    case UserStore::OtherRecord:
      record = kDevModes2Record;
      break;
    case UserStore::WithoutPassword:
      // The fourth argument false gives the record without its integrity string; every other field
      // matches kUserRecord, so only that check can refuse it.
      record = LabelRecord(700, 800, 2, false);
      break;
    case UserStore::PasswordPastItsField: {
      record = LabelRecord(700, 800, 2, false);
      const std::u16string_view password = u"??Xq#7";
      std::copy(password.begin(), password.end(), record.szPassword);
      // dwKommandoFontFlags gets a character value; the enum's comment says this case carries the
      // integrity string on behind szPassword.
      record.dwKommandoFontFlags = u'j';
      break;
    }
    case UserStore::ZeroWidth:
      record.dmPaperWidth = 0;
      break;
    case UserStore::ZeroPaperSize:
      record.dmPaperSize = 0;
      break;
    case UserStore::ZeroFixedData:
      // Everything in the fixed data is zeroed except the document features. The read test expects
      // the full kUserRecord back, so the GPD fills the rest; with the GPD file removed, the
      // record is refused instead.
      record.FixedData = FIXED_PRINTER_DATA{};
      record.FixedData.dwDocFeatures = 0x15E;
      break;
    case UserStore::Truncated: {
      std::vector<BYTE> bytes = WholeDevmode(RecordBytes(record));
      // Cutting 100 bytes leaves the value shorter than its dmSize + dmDriverExtra claim: 220 +
      // 300 + 2216 = 2736 bytes claimed, 2636 present, the count traced in the test further down.
      bytes.resize(bytes.size() - 100);
      return bytes;
    }
    case UserStore::Oversized: {
      std::vector<BYTE> bytes = WholeDevmode(RecordBytes(record));
      // These bytes lie behind the DEVMODE's claimed end. The read still expects kUserRecord, so
      // the record's place is taken from the sizes, not from the value's length.
      bytes.insert(bytes.end(), 500, 0x77);
      return bytes;
    }
    case UserStore::Empty:
      return {};
    case UserStore::FourBytes:
      return {1, 2, 3, 4};
    case UserStore::PrivatePartTooSmall:
      // A private part of 100 bytes cannot hold a record of 2216 bytes anywhere, so no place is
      // even a candidate.
      return WholeDevmode(std::vector<BYTE>(100, 0x66), 0);
    case UserStore::ShiftedBy8: {
      std::vector<BYTE> part = RecordBytes(record);
      // Eight filler bytes after the record move it to end - 2224, while the read looks at end -
      // 2216; FindPrivatePartTest shows the same miss for shifts up to 15.
      part.insert(part.end(), 8, 0x44);
      return WholeDevmode(part);
    }
  }
  // None, Valid and the field cases end here: the possibly changed record, wrapped into a whole
  // DEVMODE.
  return WholeDevmode(RecordBytes(record));
}

// What the printer data holds as "PrivateDevmode".
enum class PrinterData { None, Record, RecordWithoutPassword, First2100Bytes };

// One row of the read table: what each of the three stores holds, the value ReadDevmodeSettings
// must return, and the whole caller buffer expected afterwards.
struct ReadCase {
  const char* name;
  UserStore perUser;
  UserStore devModes2;
  PrinterData printerData;
  // 5 when a record was copied into the buffer, 0 when none was; a call with a null buffer reports
  // 4 instead, as the test after the table shows.
  DWORD result;
  std::vector<BYTE> expected;  // the caller's buffer afterwards
};

// Parameterized over ReadCase; the fixture supplies the printer, Open and the helpers that write
// the stores.
class ReadDevmodeTest : public StoredDevmodeTest, public ::testing::WithParamInterface<ReadCase> {};

// Writes only the stores the row names, then reads. A store for None is never written, so an empty
// value (UserStore::Empty) and no value at all are separate cases.
TEST_P(ReadDevmodeTest, TakesTheUsersDevmodeWhenItsPrivatePartIsSoundElseThePrinterData) {
  const ReadCase& c = GetParam();
  if (c.perUser != UserStore::None)
    SetRegistryBytes(kPerUserStore, kLabelPrinter, UserStoreBytes(c.perUser));
  if (c.devModes2 != UserStore::None)
    SetRegistryBytes(kDevModes2Store, kLabelPrinter, UserStoreBytes(c.devModes2));
  if (c.printerData == PrinterData::Record)
    SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(kPrinterRecord));
  if (c.printerData == PrinterData::RecordWithoutPassword) {
    SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY,
            RecordBytes(LabelRecord(600, 1000, 1, false)));
  }
  // RecordBytes with 2100 stores only the record's first 2100 bytes.
  // ShortPrinterDataLeavesZerosBehind expects zeros, not kFill, behind them, so the buffer is
  // cleared before the copy.
  if (c.printerData == PrinterData::First2100Bytes) {
    SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(kPrinterRecord, 2100));
  }

  // One byte more than the record, so a write past sizeof(XJ_DEVMODE) would land on the spare byte
  // checked below.
  std::vector<BYTE> buffer(sizeof(XJ_DEVMODE) + 1, kFill);
  // Heap blocks the library has outstanding before the call; the same count afterwards shows that
  // every block the read allocated was freed, on refused paths too.
  const LONG heapBlocks = OutstandingHeapBlocksForTesting();
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), reinterpret_cast<XJ_DEVMODE*>(buffer.data()),
                                nullptr),
            c.result);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocks);
  // The spare byte keeps kFill: at most sizeof(XJ_DEVMODE) bytes are written.
  EXPECT_EQ(buffer.back(), kFill);
  buffer.pop_back();
  // Comparing hex dumps makes a failure show which bytes differ.
  EXPECT_EQ(xjtest::HexDump(buffer), xjtest::HexDump(c.expected));
}

// Expected buffer when nothing is read: every byte still kFill, so a read that finds no record
// leaves the caller's buffer as it was.
const std::vector<BYTE> kUntouchedBuffer(sizeof(XJ_DEVMODE), kFill);

// The rows fix the order. The first per-user store comes first. The DevModes2 store is read only
// when the first has no value. The printer data is read when the user's record is missing or
// refused. A refused record in the first store leads to the printer data, never to the second
// store. The length of the printer data value also limits how much of a user record is copied:
// with 2100 bytes stored there, only 2100 bytes of kUserRecord arrive.
INSTANTIATE_TEST_SUITE_P(
    Stores, ReadDevmodeTest,
    ::testing::Values(ReadCase{.name = "NothingStored",
                               .perUser = UserStore::None,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::None,
                               .result = 0,
                               .expected = kUntouchedBuffer},
                      ReadCase{.name = "PrinterDataOnly",
                               .perUser = UserStore::None,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "PrinterDataNeedsNoIntegrityString",
                               .perUser = UserStore::None,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::RecordWithoutPassword,
                               .result = 5,
                               .expected = RecordBytes(LabelRecord(600, 1000, 1, false))},
                      ReadCase{.name = "ShortPrinterDataLeavesZerosBehind",
                               .perUser = UserStore::None,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::First2100Bytes,
                               .result = 5,
                               .expected = CutRecordBytes(kPrinterRecord, 2100)},
                      ReadCase{.name = "UsersDevmodeWins",
                               .perUser = UserStore::Valid,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kUserRecord)},
                      ReadCase{.name = "UsersDevmodeWithoutPrinterData",
                               .perUser = UserStore::Valid,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::None,
                               .result = 5,
                               .expected = RecordBytes(kUserRecord)},
                      // The stored size decides how much of the user's record is taken.
                      ReadCase{.name = "UsersDevmodeTakesTheStoredSize",
                               .perUser = UserStore::Valid,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::First2100Bytes,
                               .result = 5,
                               .expected = CutRecordBytes(kUserRecord, 2100)},
                      ReadCase{.name = "SecondStoreWhenTheFirstHasNone",
                               .perUser = UserStore::None,
                               .devModes2 = UserStore::OtherRecord,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kDevModes2Record)},
                      ReadCase{.name = "FirstStoreWinsEvenWhenItsRecordIsRefused",
                               .perUser = UserStore::WithoutPassword,
                               .devModes2 = UserStore::OtherRecord,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "UsersDevmodeWithoutIntegrityString",
                               .perUser = UserStore::WithoutPassword,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "IntegrityStringMustLieInItsField",
                               .perUser = UserStore::PasswordPastItsField,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "UsersDevmodeWithWidth0",
                               .perUser = UserStore::ZeroWidth,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "UsersDevmodeWithPaperSize0",
                               .perUser = UserStore::ZeroPaperSize,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "FixedDataComesFromTheGpd",
                               .perUser = UserStore::ZeroFixedData,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kUserRecord)},
                      ReadCase{.name = "TruncatedUsersDevmode",
                               .perUser = UserStore::Truncated,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "OversizedUsersDevmodeEndsAtItsSizes",
                               .perUser = UserStore::Oversized,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kUserRecord)},
                      ReadCase{.name = "EmptyUsersValueLeadsToThePrinterData",
                               .perUser = UserStore::Empty,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "FourByteUsersValue",
                               .perUser = UserStore::FourBytes,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "NoPlaceForARecord",
                               .perUser = UserStore::PrivatePartTooSmall,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "RecordNotAtTheEnd",
                               .perUser = UserStore::ShiftedBy8,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::Record,
                               .result = 5,
                               .expected = RecordBytes(kPrinterRecord)},
                      ReadCase{.name = "RefusedUsersDevmodeWithoutPrinterData",
                               .perUser = UserStore::WithoutPassword,
                               .devModes2 = UserStore::None,
                               .printerData = PrinterData::None,
                               .result = 0,
                               .expected = kUntouchedBuffer}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null buffer the call only reports whether a record exists: 0 with nothing stored, 4 once
// the per-user store holds a sound DEVMODE. The name buffer gets the printer's name in place of
// "old".
TEST_F(StoredDevmodeTest, ReadWithoutBufferTellsWhetherARecordExistsAndGivesTheName) {
  WCHAR name[kPrinterNameChars] = u"old";
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), nullptr, name), 0u);
  EXPECT_EQ(std::u16string(name), kLabelPrinterW);
  SetRegistryBytes(kPerUserStore, kLabelPrinter, WholeDevmode(RecordBytes(kUserRecord)));
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), nullptr, nullptr), 4u);

  // With a null printer handle the call returns 0 and leaves every byte of the record at kFill.
  // The name still holds what the first call wrote.
  XJ_DEVMODE record;
  std::memset(&record, kFill, sizeof(record));
  EXPECT_EQ(ReadDevmodeSettings(nullptr, &record, name), 0u);
  EXPECT_EQ(record.dwFlags, 0xbdbdbdbdu);
  EXPECT_EQ(std::u16string(name), kLabelPrinterW);
}

// Zero fixed data can only be restored from the GPD. With XJT400.GPD deleted from the driver
// directory, the user's record is refused, the printer data's record is read, and the refusal is
// traced to the debug file.
TEST_F(StoredDevmodeTest, UsersDevmodeThatTheGpdCannotRepairIsRefused) {
  SetRegistryBytes(kPerUserStore, kLabelPrinter, UserStoreBytes(UserStore::ZeroFixedData));
  SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(kPrinterRecord));
  std::filesystem::remove(xjsim::DriverDirectory() + "/XJT400.GPD");
  // A path in the platform's file system, read back with ReadPlatformFile after tracing ends, as
  // opposed to host files read with ReadHostFile.
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\read-dlg-dbg.txt"));
  XJ_DEVMODE record;
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), &record, nullptr), 5u);
  // Closing ends the tracing before the file is read back, so the file below holds everything the
  // read traced.
  CloseDebugFile();
  EXPECT_EQ(xjtest::HexDump(RecordBytes(record)), xjtest::HexDump(RecordBytes(kPrinterRecord)));
  // "ä" in code page 1252; the line's final LF is dropped.
  EXPECT_NE(
      xjtest::ReadPlatformFile(u"C:\\read-dlg-dbg.txt")
          .find("\rUI(devmodeUI.cpp):  ReadDevmodeSettings() HCU enth\xe4lt falsche Werte \r"),
      std::string::npos);
}

// A value 100 bytes shorter than its sizes is not copied. With no printer data to fall back on,
// the read returns 0 and traces the byte count, instead of reading past the value.
TEST_F(StoredDevmodeTest, TruncatedUsersDevmodeIsTracedWhereReadingItWouldFault) {
  SetRegistryBytes(kPerUserStore, kLabelPrinter, UserStoreBytes(UserStore::Truncated));
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\read-dlg-dbg.txt"));
  XJ_DEVMODE record;
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), &record, nullptr), 0u);
  CloseDebugFile();
  // 220 public bytes, 300 of the universal driver and 2216 of the record, less the 100 cut off.
  EXPECT_NE(
      xjtest::ReadPlatformFile(u"C:\\read-dlg-dbg.txt")
          .find(
              "\rERROR UI(devmodeUI.cpp):  ReadDevmodeSettings() EXCEPTION: DEVMODE mit 2636 Bytes zu kurz \r"),
      std::string::npos);
}

// SetPrinterW at level 9 keeps the DEVMODE as the user's own default. ReadDevmodeSettings finds
// the record in that DEVMODE, so the per-user store it reads is the one level 9 writes.
TEST_F(StoredDevmodeTest, DevmodeThatSetPrinterKeepsForTheUserIsRead) {
  std::vector<BYTE> devmode = WholeDevmode(RecordBytes(kUserRecord));
  // PRINTER_INFO_9W holds only pDevMode, so brace initialisation points it at the built DEVMODE.
  PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(devmode.data())};
  ASSERT_TRUE(SetPrinterW(Open(kLabelPrinterW), 9, reinterpret_cast<LPBYTE>(&info), 0));
  XJ_DEVMODE record;
  EXPECT_EQ(ReadDevmodeSettings(Open(kLabelPrinterW), &record, nullptr), 5u);
  EXPECT_EQ(xjtest::HexDump(RecordBytes(record)), xjtest::HexDump(RecordBytes(kUserRecord)));
}

// Short names for the two search results these tests expect most often.
constexpr PrivatePartSearch kFound = PrivatePartSearch::Found;
constexpr PrivatePartSearch kNotFound = PrivatePartSearch::NotFound;

// The rendering plug-in looks around "end - 2216" as well; the search takes that as a parameter.
TEST(FindPrivatePartTest, WiderSearchFindsARecordThatIsNotAtTheEnd) {
  // A copy of the UI settings that also looks up to 15 bytes before and 14 bytes behind end -
  // 2216.
  StoredSettingsVariant wide = kUiStoredSettings;
  wide.searchBefore = 15;
  wide.searchBehind = 14;
  XJ_DEVMODE candidate;
  DWORD window = kUntouched;
  // Shift n puts n filler bytes after the record, so it starts at end - 2216 - n. The UI settings
  // look only at the exact place and miss every shift; the wide settings reach 15 bytes before it
  // and find each one.
  for (const size_t shift : {1, 8, 15}) {
    SCOPED_TRACE(shift);
    std::vector<BYTE> part = RecordBytes(kUserRecord);
    part.insert(part.end(), shift, 0x44);
    const std::vector<BYTE> devmode = WholeDevmode(part);
    const auto size = static_cast<DWORD>(devmode.size());
    EXPECT_EQ(FindPrivatePart(kUiStoredSettings, devmode.data(), size, 2216, candidate, &window),
              kNotFound);
    EXPECT_EQ(FindPrivatePart(wide, devmode.data(), size, 2216, candidate, &window), kFound);
    EXPECT_EQ(xjtest::HexDump(RecordBytes(candidate)), xjtest::HexDump(RecordBytes(kUserRecord)));
  }
  std::vector<BYTE> part = RecordBytes(kUserRecord);
  // 16 bytes is one more than searchBefore, so even the wide search misses it.
  part.insert(part.end(), 16, 0x44);
  const std::vector<BYTE> devmode = WholeDevmode(part);
  EXPECT_EQ(FindPrivatePart(wide, devmode.data(), static_cast<DWORD>(devmode.size()), 2216,
                            candidate, &window),
            kNotFound);
  // A place behind "end - 2216" counts only when its bytes lie inside the DEVMODE read: here the
  // DEVMODE ends 3 bytes before the record does.
  const std::vector<BYTE> record = RecordBytes(kUserRecord);
  // The DEVMODE holds only the record's first 2213 bytes, so the record begins at end - 2213. That
  // is 3 bytes behind end - 2216 and inside searchBehind's 14, but a 2216-byte candidate there
  // would need 3 bytes past the end.
  std::vector<BYTE> late = WholeDevmode(std::vector<BYTE>(record.begin(), record.end() - 3));
  EXPECT_EQ(
      FindPrivatePart(wide, late.data(), static_cast<DWORD>(late.size()), 2216, candidate, &window),
      kNotFound);
  // With the 3 bytes appended, the record lies exactly at end - 2216 and is found; window then
  // reads 2216.
  late.insert(late.end(), record.end() - 3, record.end());
  EXPECT_EQ(
      FindPrivatePart(wide, late.data(), static_cast<DWORD>(late.size()), 2216, candidate, &window),
      kFound);
  EXPECT_EQ(window, 2216u);
  EXPECT_EQ(xjtest::HexDump(RecordBytes(candidate)), xjtest::HexDump(record));
  // Sizes that reach past the bytes read stop the search before any place is looked at.
  late.resize(late.size() - 4);
  EXPECT_EQ(
      FindPrivatePart(wide, late.data(), static_cast<DWORD>(late.size()), 2216, candidate, &window),
      PrivatePartSearch::SizesOutsideDevmode);
  // 71 bytes end inside dmDriverExtra, which DEVMODEW keeps at bytes 70 and 71, so the sizes
  // cannot be read whole; this too stops the search as SizesOutsideDevmode.
  EXPECT_EQ(FindPrivatePart(wide, late.data(), 71, 2216, candidate, &window),
            PrivatePartSearch::SizesOutsideDevmode);
}

// ---------------------------------------------------------------------------
// The printer's real name and an administrator handle

struct NameCase {
  const char* name;
  const char* printer;        // added as a printer of the driver unless it is the fixture's
  const char16_t* published;  // "printerName" of "DsSpooler" written as text, or null
  // The whole name GetRealPrinterName must write, null terminator excluded.
  std::u16string_view expected;
};

// Parameterized over NameCase; each row may add a printer of the fixture's driver.
class RealNameTest : public StoredDevmodeTest, public ::testing::WithParamInterface<NameCase> {};

// Adds the row's printer, publishes a name under DsSpooler when one is given, and checks the name
// written.
TEST_P(RealNameTest, IsTheSpoolersNameOrTheRedirectedOne) {
  const NameCase& c = GetParam();
  if (std::string(c.printer) != kLabelPrinter) AddPrinterOf(c.printer, "XJ T400");
  const HANDLE printer = Open(xjsim::ToUtf16(c.printer), PRINTER_ALL_ACCESS);
  if (c.published != nullptr) {
    const std::u16string text(c.published);
    // The value size counts the terminating null: "Office Label" has 12 characters, so 13 * 2 = 26
    // bytes.
    ASSERT_EQ(SetPrinterDataExW(printer, u"DsSpooler", u"printerName", REG_SZ,
                                reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())),
                                static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // One element more than kPrinterNameChars. That element must keep 0xbdbd, so at most
  // kPrinterNameChars characters, terminator included, are written.
  WCHAR name[kPrinterNameChars + 1];
  std::fill(std::begin(name), std::end(name), 0xbdbd);
  GetRealPrinterName(printer, name);
  EXPECT_EQ(std::u16string(name), c.expected);
  EXPECT_EQ(name[kPrinterNameChars], 0xbdbd);
}

// A local name and a name with a server come back as the spooler gives them. A "\\tsclient\" name
// with a bar takes its server from behind the bar. It takes its name from the published DsSpooler
// printerName, or keeps "Label|srv02" when none is published.
INSTANTIATE_TEST_SUITE_P(
    Printers, RealNameTest,
    ::testing::Values(NameCase{.name = "LocalPrinter",
                               .printer = kLabelPrinter,
                               .published = nullptr,
                               .expected = u"Label T400"},
                      NameCase{.name = "PrinterOnAnotherServer",
                               .printer = "\\\\srv01\\Label T400",
                               .published = nullptr,
                               .expected = u"\\\\srv01\\Label T400"},
                      NameCase{.name = "RedirectedPrinter",
                               .printer = "\\\\tsclient\\Label|srv02",
                               .published = u"Office Label",
                               .expected = u"\\\\srv02\\Office Label"},
                      NameCase{.name = "RedirectedPrinterWithTheSpoolersPublishedName",
                               .printer = "\\\\tsclient\\Label|srv02",
                               .published = nullptr,
                               .expected = u"\\\\srv02\\Label|srv02"},
                      // Only a name with two backslashes in a row is redirected.
                      NameCase{.name = "BarWithoutServerPrefix",
                               .printer = "Label|srv02",
                               .published = u"Office Label",
                               .expected = u"Label|srv02"}),
    [](const auto& info) { return std::string(info.param.name); });

// A null handle leaves the buffer's "old" in place, and a null buffer with a valid handle must
// return without writing.
TEST_F(StoredDevmodeTest, RealNameWithoutAPrinterWritesNothing) {
  WCHAR name[kPrinterNameChars] = u"old";
  GetRealPrinterName(nullptr, name);
  EXPECT_EQ(std::u16string(name), u"old");
  GetRealPrinterName(Open(kLabelPrinterW), nullptr);
}

// One caller of GetHighPrinterHandle: who runs, which right the default user gets beyond printing,
// which printer is opened, and the expected result and server flag.
struct HighHandleCase {
  const char* name;
  const char16_t* user;  // null: the administrator
  ACCESS_MASK grant;     // granted to the user beyond printing
  const char* printer;
  BOOL result;
  BOOL server;
};

class HighHandleTest : public StoredDevmodeTest,
                       public ::testing::WithParamInterface<HighHandleCase> {};

// The remote printer is added for every row so that PrinterOnAnotherServer can open it. A handle
// returned must allow SetPrinterDataW, which the spooler grants only with administer access.
TEST_P(HighHandleTest, OpensTheLocalPrinterForAdministration) {
  const HighHandleCase& c = GetParam();
  AddPrinterOf("\\\\srv01\\Label T400", "XJ T400");
  if (c.grant != 0) {
    ASSERT_EQ(xjsim::GrantPrinterAccess(kLabelPrinter, xjsim::kDefaultUser, c.grant),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // PinUser(nullptr) runs the call as the administrator, as the field's comment says.
  xjsim::PinUser(c.user);
  HANDLE high = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kUntouched));
  // 7 is neither TRUE nor FALSE, so the check below shows that the call writes the server flag on
  // every path.
  BOOL server = 7;
  EXPECT_EQ(GetHighPrinterHandle(Open(xjsim::ToUtf16(c.printer)), &high, &server), c.result);
  EXPECT_EQ(server, c.server);
  if (!c.result) {
    // On failure the handle is set to null over the kUntouched preset, not left as it was.
    EXPECT_EQ(high, nullptr);
    return;
  }
  ASSERT_NE(high, nullptr);
  const DWORD value = 1;
  EXPECT_EQ(SetPrinterDataW(high, const_cast<LPWSTR>(u"Variant"), REG_DWORD,
                            reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&value)), sizeof(value)),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The function opens the high handle; the caller closes it.
  ClosePrinter(high);
}

// Only the administrator or a user granted PRINTER_ACCESS_ADMINISTER gets a handle. A printer on
// another server gives FALSE with the server flag TRUE, even for the administrator.
INSTANTIATE_TEST_SUITE_P(Users, HighHandleTest,
                         ::testing::Values(HighHandleCase{.name = "Administrator",
                                                          .user = nullptr,
                                                          .grant = 0,
                                                          .printer = kLabelPrinter,
                                                          .result = TRUE,
                                                          .server = FALSE},
                                           HighHandleCase{.name = "UserWithoutRights",
                                                          .user = u"ben",
                                                          .grant = 0,
                                                          .printer = kLabelPrinter,
                                                          .result = FALSE,
                                                          .server = FALSE},
                                           HighHandleCase{.name = "UserAllowedToAdminister",
                                                          .user = u"ben",
                                                          .grant = PRINTER_ACCESS_ADMINISTER,
                                                          .printer = kLabelPrinter,
                                                          .result = TRUE,
                                                          .server = FALSE},
                                           HighHandleCase{.name = "PrinterOnAnotherServer",
                                                          .user = nullptr,
                                                          .grant = 0,
                                                          .printer = "\\\\srv01\\Label T400",
                                                          .result = FALSE,
                                                          .server = TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null printer handle still writes both outputs: a null handle and FALSE.
TEST(HighHandleNullTest, NullHandleGivesNothing) {
  HANDLE high = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(kUntouched));
  BOOL server = 7;
  EXPECT_FALSE(GetHighPrinterHandle(nullptr, &high, &server));
  EXPECT_EQ(high, nullptr);
  EXPECT_EQ(server, FALSE);
}

// ---------------------------------------------------------------------------
// Barcode tables and the merge extract: the per-user copy counts when its version still applies

class VersionedStoreTest : public StoredDevmodeTest {
 protected:
  // The fixture's printer again, with the driver installed at the given version.
  void ReinstallAt(const std::string& version, const std::vector<std::string>& extraFiles = {}) {
    // Removing the printer first lets InstallPrinter create the fixture's printer anew, with the
    // GPD, any extra files and the given driver version.
    ASSERT_EQ(xjsim::RemovePrinter(kLabelPrinter), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<std::string> files{xjsettest::ModelFile("XJT400.GPD")};
    files.insert(files.end(), extraFiles.begin(), extraFiles.end());
    InstallPrinter(kLabelPrinter, "XJ T400", files, version);
  }

  // A null version writes no DriverVersion value at all; an empty text writes an empty REG_SZ, and
  // the version test tells the two apart.
  void SetStoredVersion(const char16_t* version) {
    if (version != nullptr)
      SetRegistryBytes(kLabelUserKey, "DriverVersion", TextWithoutNull(version), REG_SZ);
  }

  // The printer data always gets tables of 0x11 and 0x22. A user byte of 0 means no per-user
  // table, and any other byte fills one, so any byte of a table read shows where it came from.
  void StoreTables(BYTE userByte1D, BYTE userByte2D) {
    SetData(kLabelPrinter, "BarCodes1D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_1D), 0x11));
    SetData(kLabelPrinter, "BarCodes2D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_2D), 0x22));
    if (userByte1D != 0)
      SetRegistryBytes(kLabelUserKey, "BarCodes1D",
                       std::vector<BYTE>(sizeof(BARCODES_1D), userByte1D));
    if (userByte2D != 0)
      SetRegistryBytes(kLabelUserKey, "BarCodes2D",
                       std::vector<BYTE>(sizeof(BARCODES_2D), userByte2D));
  }
};

// The plug-in's file as the driver package installs it, with the file version 2.6.0.3.
std::string PluginFile() {
  // Copies the resources module into a fresh temporary directory under the plug-in's file name,
  // overwriting any copy left from an earlier case.
  const std::string file = xjtest::MakeTempDir("plugin") + "/XJDRVUI-260.DLL";
  std::filesystem::copy_file(XJ_UI_RESOURCES_MODULE, file,
                             std::filesystem::copy_options::overwrite_existing);
  return file;
}

struct VersionCase {
  const char* name;
  const char* installed;   // the driver's version ("": none, the plug-in's file version counts)
  const char16_t* stored;  // the per-user "DriverVersion", or null
  bool userCopy;           // whether the per-user copy is read
};

// Parameterized over VersionCase; each row reinstalls the printer with the plug-in file beside the
// GPD.
class VersionTest : public VersionedStoreTest, public ::testing::WithParamInterface<VersionCase> {};

// Stores per-user tables and extract next to the printer's, then checks both readers against the
// same userCopy flag. The barcode tables and the extract therefore follow one version rule.
TEST_P(VersionTest, PerUserCopyCountsWhenTheCurrentVersionContainsTheStoredOne) {
  const VersionCase& c = GetParam();
  ReinstallAt(c.installed, {PluginFile()});
  SetStoredVersion(c.stored);
  StoreTables(0xAA, 0xBB);
  // The two extracts differ in priority and features, so each value read shows its source.
  DEVMODE_FTKN userFtkn{};
  userFtkn.wPrioritaet = 1;
  userFtkn.dwDocFeatures = DOC_FEATURE_COLORPRINT;
  SetRegistryBytes(kLabelUserKey, "DevmodeFtkn", Bytes(&userFtkn, sizeof(userFtkn)));
  DEVMODE_FTKN printerFtkn{};
  printerFtkn.wPrioritaet = 2;
  SetData(kLabelPrinter, "DevmodeFtkn", REG_BINARY, Bytes(&printerFtkn, sizeof(printerFtkn)));

  const HANDLE printer = Open(kLabelPrinterW);
  BARCODES_1D table1D;
  BARCODES_2D table2D;
  EXPECT_EQ(ReadBarcodeSettings(printer, kLabelPrinterW, &table1D, &table2D), 5u);
  // First byte of the 1D table and last byte of the 2D table: 0xAA and 0xBB come from the user's
  // key, 0x11 and 0x22 from the printer data.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], c.userCopy ? 0xAA : 0x11);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table2D)[sizeof(table2D) - 1], c.userCopy ? 0xBB : 0x22);

  WORD priority = 0xbdbd;
  DWORD features = kUntouched;
  // Null output pointers are allowed; only priority and features are asked for here.
  ReadDevmodeFtknSettings(printer, kLabelPrinterW, &priority, nullptr, nullptr, nullptr, &features,
                          nullptr);
  EXPECT_EQ(priority, c.userCopy ? 1 : 2);
  // The user extract's DOC_FEATURE_COLORPRINT reads back as 0x800, while the printer extract holds
  // no features.
  EXPECT_EQ(features, c.userCopy ? 0x800u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionTest,
    ::testing::Values(
        VersionCase{.name = "StoredTextInTheCurrentOne",
                    .installed = "2.4.1.0",
                    .stored = u"2.4",
                    .userCopy = true},
        VersionCase{.name = "CurrentTextInTheStoredOne",
                    .installed = "2.4",
                    .stored = u"2.4.1.0",
                    .userCopy = false},
        VersionCase{
            .name = "SameText", .installed = "2.6.0.3", .stored = u"2.6.0.3", .userCopy = true},
        VersionCase{
            .name = "OtherVersion", .installed = "2.6.0.3", .stored = u"2.5", .userCopy = false},
        VersionCase{.name = "NoStoredVersion",
                    .installed = "2.6.0.3",
                    .stored = nullptr,
                    .userCopy = false},
        VersionCase{
            .name = "EmptyStoredVersion", .installed = "2.6.0.3", .stored = u"", .userCopy = false},
        VersionCase{.name = "PluginVersionWithoutDriverVersion",
                    .installed = "",
                    .stored = u"2.6",
                    .userCopy = true}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null name, the real name taken from the handle leads to the per-user key, so the user's
// 2D table is read. With no per-user 1D table, that table alone comes from the printer data.
TEST_F(VersionedStoreTest, EachTableFallsBackOnItsOwnAndTheRealNameFindsTheCopy) {
  SetStoredVersion(u"2.6.0.3");
  StoreTables(0, 0xBB);
  BARCODES_1D table1D;
  BARCODES_2D table2D;
  EXPECT_EQ(ReadBarcodeSettings(Open(kLabelPrinterW), nullptr, &table1D, &table2D), 5u);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], 0x11);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table2D)[0], 0xBB);
}

// Only a 2-byte per-user 1D table exists and no 2D table anywhere. The 1D buffer gets the two
// bytes followed by zeros, the 2D buffer keeps kFill, and the result is 0.
TEST_F(VersionedStoreTest, TableThatCannotBeReadKeepsItsContentsAndAShortOneGetsZeros) {
  SetStoredVersion(u"2.6.0.3");
  SetRegistryBytes(kLabelUserKey, "BarCodes1D", {0x31, 0x32});
  std::vector<BYTE> table1D(sizeof(BARCODES_1D), kFill);
  std::vector<BYTE> table2D(sizeof(BARCODES_2D), kFill);
  EXPECT_EQ(ReadBarcodeSettings(Open(kLabelPrinterW), kLabelPrinterW,
                                reinterpret_cast<BARCODES_1D*>(table1D.data()),
                                reinterpret_cast<BARCODES_2D*>(table2D.data())),
            0u);
  std::vector<BYTE> expected1D(sizeof(BARCODES_1D), 0);
  expected1D[0] = 0x31;
  expected1D[1] = 0x32;
  EXPECT_EQ(xjtest::HexDump(table1D), xjtest::HexDump(expected1D));
  EXPECT_EQ(xjtest::HexDump(table2D),
            xjtest::HexDump(std::vector<BYTE>(sizeof(BARCODES_2D), kFill)));
  // A stored table longer than the record is not read.
  SetData(kLabelPrinter, "BarCodes2D", REG_BINARY,
          std::vector<BYTE>(sizeof(BARCODES_2D) + 1, 0x22));
  // A printer 2D value one byte longer than BARCODES_2D is refused: the result stays 0 and table2D
  // keeps kFill.
  EXPECT_EQ(ReadBarcodeSettings(Open(kLabelPrinterW), kLabelPrinterW,
                                reinterpret_cast<BARCODES_1D*>(table1D.data()),
                                reinterpret_cast<BARCODES_2D*>(table2D.data())),
            0u);
  EXPECT_EQ(table2D[0], kFill);
}

// The record in the printer data is the only source. The extract is computed from it and, when a
// name is passed, written to the user's key only.
TEST_F(StoredDevmodeTest, ExtractIsDerivedFromThePrinterDataRecordAndKeptPerUser) {
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  record.wPrioritaet = 2;
  record.wDruckmodus = 1;
  record.wFarbband = 3;
  record.wForceColor = 1;
  record.dmPaperSize = 0x10005;
  record.dwFlags |= PDMFLAG_ENABLE_USERFORM;
  record.FixedData.dwDocFeatures = DOC_FEATURE_COLORPRINT;  // not taken: the model's mask is
  SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(record));

  WORD priority = 0, mode = 0, ribbon = 0, force = 0, form = 0;
  DWORD features = 0;
  // With a null name the priority still comes from the record, but no per-user extract is written.
  ReadDevmodeFtknSettings(Open(kLabelPrinterW), nullptr, &priority, nullptr, nullptr, nullptr,
                          nullptr, nullptr);
  EXPECT_EQ(priority, 2);
  EXPECT_EQ(UserValue(kLabelUserKey, "DevmodeFtkn"), "missing");

  ReadDevmodeFtknSettings(Open(kLabelPrinterW), kLabelPrinterW, &priority, &mode, &ribbon, &force,
                          &features, &form);
  EXPECT_EQ(priority, 2);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(ribbon, 3);
  EXPECT_EQ(force, 1);
  // 0x15E instead of the record's DOC_FEATURE_COLORPRINT, as the comment on the record says;
  // dmPaperSize 0x10005 yields form 5.
  EXPECT_EQ(features, 0x15Eu);
  EXPECT_EQ(form, 5);
  // 20 bytes, little-endian: priority 2, mode 1, ribbon 3 and force 1 as words, features 0x15E,
  // the form as 05 00 00 00, then a final 1.
  EXPECT_EQ(UserValue(kLabelUserKey, "DevmodeFtkn"),
            "02 00 01 00 03 00 01 00 5e 01 00 00 05 00 00 00 01 00 00 00");
  EXPECT_EQ(PrinterValue(kLabelPrinter, "DevmodeFtkn"), "missing");
}

// With nothing stored, every output is set to 0, replacing the 0xbdbd and kUntouched presets.
TEST_F(StoredDevmodeTest, ExtractIsZeroWhenNothingOrSomethingUnreadableIsStored) {
  WORD priority = 0xbdbd, mode = 0xbdbd, ribbon = 0xbdbd, force = 0xbdbd, form = 0xbdbd;
  DWORD features = kUntouched;
  ReadDevmodeFtknSettings(Open(kLabelPrinterW), kLabelPrinterW, &priority, &mode, &ribbon, &force,
                          &features, &form);
  EXPECT_EQ(priority | mode | ribbon | force | form, 0);
  EXPECT_EQ(features, 0u);

  // An extract of another size is no extract, and a "PrivateDevmode" does not replace it.
  SetData(kLabelPrinter, "DevmodeFtkn", REG_BINARY, std::vector<BYTE>(24, 0x01));
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  record.wPrioritaet = 2;
  SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(record));
  ReadDevmodeFtknSettings(Open(kLabelPrinterW), kLabelPrinterW, &priority, nullptr, nullptr,
                          nullptr, nullptr, nullptr);
  // Priority 0, not the record's 2: once an extract value exists, even one of the wrong size, the
  // record is not consulted.
  EXPECT_EQ(priority, 0);
}

// ---------------------------------------------------------------------------
// Saving

// A field of the record that the saver corrects, by place and width.
struct CorrectionCase {
  const char* name;
  // Place and width of the field in XJ_DEVMODE; the bytes are copied raw, so 2- and 4-byte fields
  // share one row type.
  xjtest::FieldSpan field;
  // Only the first width bytes of this LONG are written, so 0xFFFF in a 2-byte signed field means
  // -1 and 0xFFFE means -2.
  LONG value;
  LONG saved;
};

// offsetof and sizeof of a member give its FieldSpan.
#define XJ_FIELD(field) \
  xjtest::FieldSpan { offsetof(XJ_DEVMODE, field), sizeof(XJ_DEVMODE::field) }

class CorrectionTest : public StoredDevmodeTest,
                       public ::testing::WithParamInterface<CorrectionCase> {};

// Writes the row's value into one field of a valid record, saves by name, then checks the caller's
// record and both stored copies.
TEST_P(CorrectionTest, RaisesValuesBelowTheirMinimumInTheCallersRecordAndTheStoredOne) {
  const CorrectionCase& c = GetParam();
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  auto* bytes = reinterpret_cast<BYTE*>(&record);
  // The LONG's first width bytes, its low bytes on a little-endian machine.
  std::memcpy(bytes + c.field.offset, &c.value, c.field.width);
  ASSERT_TRUE(SaveDevmodeSettings(kLabelPrinterW, nullptr, &record, FALSE));
  LONG saved = 0;
  std::memcpy(&saved, bytes + c.field.offset, c.field.width);
  // A 2-byte field read into a LONG is zero-extended; sign-extending it when a negative result is
  // expected lets 0xFFFF compare as -1.
  if (c.field.width == 2 && c.saved < 0) saved = static_cast<SHORT>(saved);
  EXPECT_EQ(saved, c.saved);
  // Both stores hold exactly the corrected bytes that the caller's record now has.
  EXPECT_EQ(PrinterValue(kLabelPrinter, "PrivateDevmode"), xjtest::HexDump(RecordBytes(record)));
  EXPECT_EQ(UserValue(kLabelUserKey, "PrivateDevmode"), xjtest::HexDump(RecordBytes(record)));
}

// Zero copies, font distance, cutter interval, scan position and PWM value become 1. A negative
// scan position stays, while negative columns become 1. A photocell threshold below 3 becomes 3, a
// width below 10 becomes 10, a gap below 5 becomes 50, and a tolerance below 25 becomes 90. Values
// at their minimum are kept.
INSTANTIATE_TEST_SUITE_P(
    Fields, CorrectionTest,
    ::testing::Values(
        CorrectionCase{
            .name = "Copies0", .field = XJ_FIELD(dwAnzahlKopien), .value = 0, .saved = 1},
        CorrectionCase{
            .name = "Copies2", .field = XJ_FIELD(dwAnzahlKopien), .value = 2, .saved = 2},
        CorrectionCase{.name = "BitmapFontDistance0",
                       .field = XJ_FIELD(wBitmapFontDistance),
                       .value = 0,
                       .saved = 1},
        CorrectionCase{.name = "CutterInterval0",
                       .field = XJ_FIELD(cutter_dwInterval),
                       .value = 0,
                       .saved = 1},
        CorrectionCase{
            .name = "ScanPosition0", .field = XJ_FIELD(sValScanPosition), .value = 0, .saved = 1},
        CorrectionCase{.name = "ScanPositionNegative",
                       .field = XJ_FIELD(sValScanPosition),
                       .value = 0xFFFF,
                       .saved = -1},
        CorrectionCase{.name = "PhotocellThreshold2",
                       .field = XJ_FIELD(wPhotocellThreshold),
                       .value = 2,
                       .saved = 3},
        CorrectionCase{.name = "PhotocellThreshold3",
                       .field = XJ_FIELD(wPhotocellThreshold),
                       .value = 3,
                       .saved = 3},
        CorrectionCase{.name = "PwmValue0", .field = XJ_FIELD(wPWMwertLS), .value = 0, .saved = 1},
        CorrectionCase{.name = "MultiLabelWidth9",
                       .field = XJ_FIELD(dwMultiLabelWidth),
                       .value = 9,
                       .saved = 10},
        CorrectionCase{.name = "MultiLabelWidth10",
                       .field = XJ_FIELD(dwMultiLabelWidth),
                       .value = 10,
                       .saved = 10},
        CorrectionCase{
            .name = "Columns0", .field = XJ_FIELD(sMultiColNumber), .value = 0, .saved = 1},
        CorrectionCase{.name = "ColumnsNegative",
                       .field = XJ_FIELD(sMultiColNumber),
                       .value = 0xFFFE,
                       .saved = 1},
        CorrectionCase{.name = "HorizontalCorrGap4",
                       .field = XJ_FIELD(wHorizontalCorrGap),
                       .value = 4,
                       .saved = 50},
        CorrectionCase{.name = "HorizontalCorrGap5",
                       .field = XJ_FIELD(wHorizontalCorrGap),
                       .value = 5,
                       .saved = 5},
        CorrectionCase{.name = "ColorTolerance20",
                       .field = XJ_FIELD(dwColorTolerance),
                       .value = 20,
                       .saved = 90},
        CorrectionCase{.name = "ColorTolerance24",
                       .field = XJ_FIELD(dwColorTolerance),
                       .value = 24,
                       .saved = 90},
        CorrectionCase{.name = "ColorTolerance25",
                       .field = XJ_FIELD(dwColorTolerance),
                       .value = 25,
                       .saved = 25}),
    [](const auto& info) { return std::string(info.param.name); });

#undef XJ_FIELD

// The record the save tests store, and its extract typed from the extract's layout.
XJ_DEVMODE SavedRecord() {
  // Marker 9 sets this record apart from the others; the extract fields are set so kSavedFtkn can
  // be checked against them.
  XJ_DEVMODE record = LabelRecord(600, 1000, 9);
  record.wPrioritaet = 2;
  record.wDruckmodus = 1;
  record.wFarbband = 3;
  record.wForceColor = 1;
  record.dmPaperSize = 0x10005;
  // 0x2195E appears unchanged in kSavedFtkn as 5e 19 02 00. When saving, the extract takes the
  // record's features; when reading from the printer data, 0x15E came back instead.
  record.FixedData.dwDocFeatures = 0x2195E;
  record.dwFlags |= PDMFLAG_ENABLE_USERFORM;
  return record;
}
// Same layout as the extract checked in the read test: priority 2, mode 1, ribbon 3, force 1,
// features 0x2195E, form 5, then 1.
constexpr char kSavedFtkn[] = "02 00 01 00 03 00 01 00 5e 19 02 00 05 00 00 00 01 00 00 00";
constexpr char kRemotePrinter[] = "\\\\srv01\\Label T400";
// The remote printer's per-user key adds the server and share name as subkeys.
constexpr char kRemoteUserKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\srv01\\Label T400";
// "2.6.0.3" and "17.3.2025" as REG_SZ without their null.
constexpr char kVersionText[] = "32 00 2e 00 36 00 2e 00 30 00 2e 00 33 00";
constexpr char kDateText[] = "31 00 37 00 2e 00 33 00 2e 00 32 00 30 00 32 00 35 00";

// Shared by SaveDevmodeTest and SaveBarcodesTest: who runs, what is passed, the result, and which
// single printer and user key must be written.
struct SaveCase {
  const char* name;
  const char16_t* user;       // null: the administrator
  const char* handlePrinter;  // the printer whose handle is passed, or null
  const char16_t* nameArg;    // the printer name passed, or null
  BOOL result;
  const char* printerData;  // the printer whose data must hold the record, or null
  const char* userKey;      // the per-user copy that must hold it, or null
};

// Parameterized over SaveCase; the remote printer is added in each case.
class SaveDevmodeTest : public StoredDevmodeTest, public ::testing::WithParamInterface<SaveCase> {};

// Each row names at most one printer's data and one user key to be written; every other printer
// and key must lack each value.
TEST_P(SaveDevmodeTest, WritesTheStoresTheNameAndRightsAllow) {
  const SaveCase& c = GetParam();
  AddPrinterOf(kRemotePrinter, "XJ T400");
  xjsim::PinUser(c.user);
  XJ_DEVMODE record = SavedRecord();
  const HANDLE handle =
      c.handlePrinter != nullptr ? Open(xjsim::ToUtf16(c.handlePrinter)) : nullptr;
  // The last argument FALSE means no EnableUserForm value may appear anywhere.
  EXPECT_EQ(SaveDevmodeSettings(c.nameArg, handle, &record, FALSE), c.result);

  const std::string recordText = xjtest::HexDump(RecordBytes(record));
  for (const char* printer : {kLabelPrinter, kRemotePrinter}) {
    SCOPED_TRACE(printer);
    const bool written = c.printerData != nullptr && std::string(c.printerData) == printer;
    EXPECT_EQ(PrinterValue(printer, "PrivateDevmode"), written ? recordText : "missing");
    EXPECT_EQ(PrinterValue(printer, "DevmodeFtkn"), written ? kSavedFtkn : "missing");
    EXPECT_EQ(PrinterValue(printer, "EnableUserForm"), "missing");
  }
  for (const char* key : {kLabelUserKey, kRemoteUserKey}) {
    SCOPED_TRACE(key);
    const bool written = c.userKey != nullptr && std::string(c.userKey) == key;
    EXPECT_EQ(UserValue(key, "PrivateDevmode"), written ? recordText : "missing");
    EXPECT_EQ(UserValue(key, "DevmodeFtkn"), written ? kSavedFtkn : "missing");
    // DriverVersion and DriverDate go only into the per-user key, beside the record; the readers'
    // version test compares against this stored text.
    EXPECT_EQ(UserValue(key, "DriverVersion"), written ? kVersionText : "missing");
    EXPECT_EQ(UserValue(key, "DriverDate"), written ? kDateText : "missing");
  }
}

// A name lets the per-user copy be written. A handle alone writes only printer data, and only for
// the local printer as administrator. An unknown name fails and writes nothing, even with a valid
// handle.
INSTANTIATE_TEST_SUITE_P(Callers, SaveDevmodeTest,
                         ::testing::Values(SaveCase{.name = "PagesAsAdministrator",
                                                    .user = nullptr,
                                                    .handlePrinter = nullptr,
                                                    .nameArg = kLabelPrinterW,
                                                    .result = TRUE,
                                                    .printerData = kLabelPrinter,
                                                    .userKey = kLabelUserKey},
                                           SaveCase{.name = "ImportAsAdministrator",
                                                    .user = nullptr,
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = nullptr,
                                                    .result = TRUE,
                                                    .printerData = kLabelPrinter,
                                                    .userKey = nullptr},
                                           SaveCase{.name = "PrinterOnAnotherServer",
                                                    .user = nullptr,
                                                    .handlePrinter = kRemotePrinter,
                                                    .nameArg = u"\\\\srv01\\Label T400",
                                                    .result = TRUE,
                                                    .printerData = nullptr,
                                                    .userKey = kRemoteUserKey},
                                           SaveCase{.name = "ImportForAPrinterOnAnotherServer",
                                                    .user = nullptr,
                                                    .handlePrinter = kRemotePrinter,
                                                    .nameArg = nullptr,
                                                    .result = FALSE,
                                                    .printerData = nullptr,
                                                    .userKey = nullptr},
                                           // The printer data refuses the user; the per-user copy,
                                           // written last, decides the result.
                                           SaveCase{.name = "PagesAsUser",
                                                    .user = u"ben",
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = kLabelPrinterW,
                                                    .result = TRUE,
                                                    .printerData = nullptr,
                                                    .userKey = kLabelUserKey},
                                           SaveCase{.name = "PagesAsUserWithoutHandle",
                                                    .user = u"ben",
                                                    .handlePrinter = nullptr,
                                                    .nameArg = kLabelPrinterW,
                                                    .result = TRUE,
                                                    .printerData = nullptr,
                                                    .userKey = kLabelUserKey},
                                           SaveCase{.name = "ImportAsUser",
                                                    .user = u"ben",
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = nullptr,
                                                    .result = FALSE,
                                                    .printerData = nullptr,
                                                    .userKey = nullptr},
                                           SaveCase{.name = "UnknownPrinter",
                                                    .user = nullptr,
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = u"Missing printer",
                                                    .result = FALSE,
                                                    .printerData = nullptr,
                                                    .userKey = nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// EnableUserForm is written only when the last argument is TRUE. The per-user copy needs a name,
// so the handle-only save writes the printer's value alone.
TEST_F(StoredDevmodeTest, UserFormIsStoredWhenAskedAndTheRecordEnablesIt) {
  XJ_DEVMODE record = SavedRecord();
  EXPECT_TRUE(SaveDevmodeSettings(nullptr, Open(kLabelPrinterW), &record, TRUE));
  EXPECT_EQ(PrinterValue(kLabelPrinter, "EnableUserForm"), "01 00 00 00");
  EXPECT_EQ(UserValue(kLabelUserKey, "EnableUserForm"), "missing");

  // Preset to 0, so the save with the flag cleared can show that no 1 is written and that the user
  // key still gets no value.
  SetData(kLabelPrinter, "EnableUserForm", REG_BINARY, {0, 0, 0, 0});
  record.dwFlags &= ~PDMFLAG_ENABLE_USERFORM;
  EXPECT_TRUE(SaveDevmodeSettings(kLabelPrinterW, nullptr, &record, TRUE));
  EXPECT_EQ(PrinterValue(kLabelPrinter, "EnableUserForm"), "00 00 00 00");
  EXPECT_EQ(UserValue(kLabelUserKey, "EnableUserForm"), "missing");

  record.dwFlags |= PDMFLAG_ENABLE_USERFORM;
  // With the flag set again and a name passed, both stores hold 1.
  EXPECT_TRUE(SaveDevmodeSettings(kLabelPrinterW, nullptr, &record, TRUE));
  EXPECT_EQ(PrinterValue(kLabelPrinter, "EnableUserForm"), "01 00 00 00");
  EXPECT_EQ(UserValue(kLabelUserKey, "EnableUserForm"), "01 00 00 00");
}

// A null record fails at once, traces the error and touches no store.
TEST_F(StoredDevmodeTest, SavingNoRecordWritesNothing) {
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\save-dlg-dbg.txt"));
  EXPECT_FALSE(SaveDevmodeSettings(kLabelPrinterW, Open(kLabelPrinterW), nullptr, TRUE));
  CloseDebugFile();
  EXPECT_NE(xjtest::ReadPlatformFile(u"C:\\save-dlg-dbg.txt")
                .find("\rERROR UI(devmodeUI.cpp):  SaveDevmodeSettings() pXJ_Devmode ist NULL \r"),
            std::string::npos);
  EXPECT_EQ(PrinterValue(kLabelPrinter, "PrivateDevmode"), "missing");
  EXPECT_EQ(UserValue(kLabelUserKey, "PrivateDevmode"), "missing");
}

// Run as a user, only the level 9 DEVMODE, the user's own, is set. As administrator with full
// access, the level 8 default is set too.
TEST_F(StoredDevmodeTest, UsersDefaultDevmodeIsSetForAllUsersOnlyWithAdministratorRights) {
  const XJ_DEVMODE record = SavedRecord();
  std::vector<BYTE> devmode = WholeDevmode(RecordBytes(record));
  const auto* publicDevmode = reinterpret_cast<const DEVMODEW*>(devmode.data());
  // Reads the DEVMODE stored at a level. PRINTER_INFO_8W and PRINTER_INFO_9W each consist only of
  // pDevMode, so one cast serves both. It returns "failed" or "none" for a failed call or a
  // missing DEVMODE.
  const auto storedDevmode = [&](DWORD level) {
    DWORD needed = 0;
    std::vector<BYTE> info(8192);
    if (!GetPrinterW(Open(kLabelPrinterW), level, info.data(), static_cast<DWORD>(info.size()),
                     &needed))
      return std::string("failed");
    const DEVMODEW* stored = reinterpret_cast<PRINTER_INFO_8W*>(info.data())->pDevMode;
    if (stored == nullptr) return std::string("none");
    // dmSize + dmDriverExtra bytes: the public part and the whole private part.
    return xjtest::HexDump(Bytes(stored, stored->dmSize + stored->dmDriverExtra));
  };

  xjsim::PinUser(u"ben");
  EXPECT_TRUE(SaveUserDevmodeSettings(Open(kLabelPrinterW), publicDevmode, &record));
  EXPECT_EQ(storedDevmode(8), "none");
  EXPECT_EQ(storedDevmode(9), xjtest::HexDump(devmode));

  xjsim::PinUser(nullptr);
  EXPECT_TRUE(
      SaveUserDevmodeSettings(Open(kLabelPrinterW, PRINTER_ALL_ACCESS), publicDevmode, &record));
  EXPECT_EQ(storedDevmode(8), xjtest::HexDump(devmode));
  EXPECT_EQ(storedDevmode(9), xjtest::HexDump(devmode));

  // Without a DEVMODE nothing is set, and the user's DEVMODE stays.
  EXPECT_FALSE(SaveUserDevmodeSettings(Open(kLabelPrinterW), nullptr, &record));
  EXPECT_EQ(storedDevmode(9), xjtest::HexDump(devmode));
}

// Fixed data goes to "FixedPrinterData" only through a handle with full access; the 32 bytes
// stored hold zeros where derived lengths would be.
TEST_F(StoredDevmodeTest, FixedDataIsStoredWithoutTheDerivedLengths) {
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  record.FixedData.bQuality = 1;
  record.FixedData.dwDocFeatures = 0x115E;
  EXPECT_TRUE(SaveFixedDataSettings(Open(kLabelPrinterW, PRINTER_ALL_ACCESS), &record));
  // 160, 300, (passage 0), 1370, 14173, 1, 0x115E, (widths 0), padding.
  EXPECT_EQ(
      PrinterValue(kLabelPrinter, "FixedPrinterData"),
      "a0 00 00 00 2c 01 00 00 5a 05 00 00 5d 37 00 00 01 00 00 00 5e 11 00 00 00 00 00 00 00 00 00 00");
  // A null record, a handle for a user without rights, and a null handle each fail.
  EXPECT_FALSE(SaveFixedDataSettings(Open(kLabelPrinterW), nullptr));
  xjsim::PinUser(u"ben");
  EXPECT_FALSE(SaveFixedDataSettings(Open(kLabelPrinterW), &record));
  EXPECT_FALSE(SaveFixedDataSettings(nullptr, &record));
}

// Parameterized over SaveCase like the record saver, with its own rows.
class SaveBarcodesTest : public StoredDevmodeTest,
                         public ::testing::WithParamInterface<SaveCase> {};

// Same shape as the record save test. Both tables are filled with 0x31 and 0x32, so a dump shows
// which were written.
TEST_P(SaveBarcodesTest, WritesBothTablesIntoTheStoresTheNameAndRightsAllow) {
  const SaveCase& c = GetParam();
  AddPrinterOf(kRemotePrinter, "XJ T400");
  xjsim::PinUser(c.user);
  const std::vector<BYTE> table1D(sizeof(BARCODES_1D), 0x31);
  const std::vector<BYTE> table2D(sizeof(BARCODES_2D), 0x32);
  const HANDLE handle =
      c.handlePrinter != nullptr ? Open(xjsim::ToUtf16(c.handlePrinter)) : nullptr;
  EXPECT_EQ(
      SaveBarcodeSettings(c.nameArg, handle, reinterpret_cast<const BARCODES_1D*>(table1D.data()),
                          reinterpret_cast<const BARCODES_2D*>(table2D.data())),
      c.result);
  for (const char* printer : {kLabelPrinter, kRemotePrinter}) {
    SCOPED_TRACE(printer);
    const bool written = c.printerData != nullptr && std::string(c.printerData) == printer;
    EXPECT_EQ(PrinterValue(printer, "BarCodes1D"), written ? xjtest::HexDump(table1D) : "missing");
    EXPECT_EQ(PrinterValue(printer, "BarCodes2D"), written ? xjtest::HexDump(table2D) : "missing");
  }
  for (const char* key : {kLabelUserKey, kRemoteUserKey}) {
    SCOPED_TRACE(key);
    const bool written = c.userKey != nullptr && std::string(c.userKey) == key;
    EXPECT_EQ(UserValue(key, "BarCodes1D"), written ? xjtest::HexDump(table1D) : "missing");
    EXPECT_EQ(UserValue(key, "BarCodes2D"), written ? xjtest::HexDump(table2D) : "missing");
  }
}

// A user saving by name gets FALSE, although the per-user key holds both tables afterwards.
INSTANTIATE_TEST_SUITE_P(Callers, SaveBarcodesTest,
                         ::testing::Values(SaveCase{.name = "PagesAsAdministrator",
                                                    .user = nullptr,
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = kLabelPrinterW,
                                                    .result = TRUE,
                                                    .printerData = kLabelPrinter,
                                                    .userKey = kLabelUserKey},
                                           SaveCase{.name = "ImportAsAdministrator",
                                                    .user = nullptr,
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = nullptr,
                                                    .result = TRUE,
                                                    .printerData = kLabelPrinter,
                                                    .userKey = nullptr},
                                           SaveCase{.name = "PrinterOnAnotherServer",
                                                    .user = nullptr,
                                                    .handlePrinter = kRemotePrinter,
                                                    .nameArg = u"\\\\srv01\\Label T400",
                                                    .result = TRUE,
                                                    .printerData = nullptr,
                                                    .userKey = kRemoteUserKey},
                                           // Mended: the refused printer-data writes are
                                           // reported; the user's own copy holds the tables.
                                           SaveCase{.name = "PagesAsUser",
                                                    .user = u"ben",
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = kLabelPrinterW,
                                                    .result = FALSE,
                                                    .printerData = nullptr,
                                                    .userKey = kLabelUserKey},
                                           SaveCase{.name = "ImportAsUser",
                                                    .user = u"ben",
                                                    .handlePrinter = kLabelPrinter,
                                                    .nameArg = nullptr,
                                                    .result = FALSE,
                                                    .printerData = nullptr,
                                                    .userKey = nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing 2D table fails before anything is written, the 1D table included.
TEST_F(StoredDevmodeTest, SavingBarcodesWithoutATableWritesNothing) {
  const std::vector<BYTE> table1D(sizeof(BARCODES_1D), 0x31);
  EXPECT_FALSE(SaveBarcodeSettings(kLabelPrinterW, Open(kLabelPrinterW),
                                   reinterpret_cast<const BARCODES_1D*>(table1D.data()), nullptr));
  EXPECT_EQ(PrinterValue(kLabelPrinter, "BarCodes1D"), "missing");
  EXPECT_EQ(UserValue(kLabelUserKey, "BarCodes1D"), "missing");
}

// ---------------------------------------------------------------------------
// A record saved here reads the same in another process

// The second process gets the first one's system folder and the file for the record it reads.
constexpr char kSystemVariable[] = "XJ_TEST_DEVMODE_SYSTEM";
// Names of the environment variables that hand the parent's system folder and output path to the
// child process.
constexpr char kReadOutVariable[] = "XJ_TEST_DEVMODE_READ_OUT";

// Saves by name, makes the DEVMODE the user's default, then replaces the printer data with another
// record. The child must still read SavedRecord, which it can only find in the user's DEVMODE.
TEST_F(StoredDevmodeTest, SavedRecordReadsTheSameInAnotherProcess) {
  XJ_DEVMODE record = SavedRecord();
  ASSERT_TRUE(SaveDevmodeSettings(kLabelPrinterW, nullptr, &record, FALSE));
  // The pages then make the DEVMODE with this record the user's default; the second process
  // finds the record there, so the printer data is changed to tell the two apart.
  std::vector<BYTE> devmode = WholeDevmode(RecordBytes(record));
  ASSERT_TRUE(SaveUserDevmodeSettings(Open(kLabelPrinterW),
                                      reinterpret_cast<const DEVMODEW*>(devmode.data()), &record));
  SetData(kLabelPrinter, "PrivateDevmode", REG_BINARY, RecordBytes(LabelRecord(100, 100, 5)));

  // Working directory and output file for the child.
  const std::string work = xjtest::MakeTempDir("second");
  const std::string output = work + "/record.bin";
  // The running test binary, found via /proc/self/exe, is started again with a filter that runs
  // only the child test.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const xjtest::ProgramResult run = xjtest::RunProgram(
      self, {"--gtest_filter=StoredDevmodeSecondProcess.ReadsTheStoredRecord"}, work,
      {std::string(kSystemVariable) + "=" + xjsim::SystemDir(),
       std::string(kReadOutVariable) + "=" + output});
  // On failure the message shows the child's output.
  ASSERT_EQ(run.code, 0) << run.out << run.err;
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadHostFile(output)), xjtest::HexDump(RecordBytes(record)));
}

// Child half of the test above. Without both variables, as in a normal run of the suite, it skips.
TEST(StoredDevmodeSecondProcess, ReadsTheStoredRecord) {
  const char* output = std::getenv(kReadOutVariable);
  const char* system = std::getenv(kSystemVariable);
  if (output == nullptr || system == nullptr) {
    GTEST_SKIP() << "the second process of SavedRecordReadsTheSameInAnotherProcess";
  }
  // Points the platform at the parent's system folder, so the child sees the same printer and
  // stores.
  xjsim::SetSystemDir(system);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kLabelPrinterW), &printer, nullptr));
  XJ_DEVMODE record;
  // 5 means a record was read, here from the per-user DEVMODE the parent set.
  ASSERT_EQ(ReadDevmodeSettings(printer, &record, nullptr), 5u);
  ClosePrinter(printer);
  // Raw bytes of the record, compared by the parent with RecordBytes(record).
  std::ofstream(output, std::ios::binary)
      .write(reinterpret_cast<const char*>(&record), sizeof(record));
}

}  // namespace
