/*
 * Builds a test label as a list of text records and sends it to the printer. SendTestPage turns
 * the stored DEVMODE's paper length into a length. TextsOf builds the four variable lines from the
 * plugin version, the driver's name, the Windows version and the network options. TestPageObjects
 * keeps the fixed and variable records that fit that length. Each record goes out through
 * SendFramedText, then a field-count command chosen against kLongLabel, then a closing command;
 * any failed send makes the answer FALSE.
 */
#include "ui/pages/service/test_page.h"

#include "settings/library/version_info.h"
#include "ui/pages/device_records.h"
#include "ui/pages/service/command_records.h"

namespace {

// Characters of a text record.
constexpr DWORD kTextRecordChars = 200;
// Labels longer than this hold the two big frames and take the field count of 17.
constexpr DWORD kLongLabel = 5200;

// A wide text made narrow by the low byte of each character.
std::string LowBytes(LPCWSTR text) {
  std::string narrow;
  // Each UTF-16 unit keeps only its low 8 bits, so 0x00E9 becomes the byte 0xE9, while a character
  // above 0xFF loses its high byte.
  for (; *text != 0; ++text) narrow += static_cast<char>(*text & 0xFF);
  return narrow;
}

std::string AnsiText(LPCWSTR text) {
  char narrow[kTextRecordChars] = {};
  // The output is limited to 199 bytes, so the last byte of the zeroed buffer is never written and
  // the string stays terminated.
  WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, kTextRecordChars - 1, nullptr, nullptr);
  return narrow;
}

// Cut to the characters of a text record.
std::string Record(std::string text) {
  // A 250-character line keeps its first 199 characters, leaving room for the terminator in a
  // record.
  if (text.size() > kTextRecordChars - 1) text.resize(kTextRecordChars - 1);
  return text;
}

std::string DriverName(HANDLE hPrinter) {
  DWORD needed = 0;
  // The first call, without a buffer, only reports the size into needed; a size of 0 gives an
  // empty name.
  GetXJInstallW(hPrinter, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetXJInstallW(hPrinter, nullptr, 3, buffer.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  return info->pName != nullptr ? LowBytes(info->pName) : std::string{};
}

// "Workstation", "Server" or "Terminalserver" by the kind of system; empty for another kind.
std::string UserLine(const NETWORK_OPTIONS& network) {
  std::string kind;
  // bServer 1 picks Server or Terminalserver by bTerminalServer; any other combination, such as
  // bServer 2, leaves kind empty and the whole line empty.
  if (network.bServer == 0)
    kind = "Workstation ";
  else if (network.bServer == 1 && network.bTerminalServer == 0)
    kind = "Server ";
  else if (network.bServer == 1 && network.bTerminalServer == 1)
    kind = "Terminalserver ";
  if (kind.empty()) return {};
  return kind + AnsiText(network.szComputerName) + ", User: " + AnsiText(network.szUserName);
}

TestPageTexts TextsOf(PDEVICE_OPTIONS_UI options) {
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  HANDLE hPrinter = options->pOEMCUIPParam->hPrinter;
  TestPageTexts texts;
  WCHAR version[kVersionTextChars] = {};
  GetPluginVersion(hPrinter, version, nullptr);
  texts.pluginVersion = Record("BM[5]Printer driver version: " + LowBytes(version));
  texts.driverName = Record("BM[6]Printer name: " + DriverName(hPrinter));
  WCHAR system[kVersionTextChars] = {};
  char narrowSystem[kVersionTextChars] = {};
  WCHAR systemVersion[kVersionTextChars] = {};
  GetWindowsVersion(system, narrowSystem, systemVersion);
  texts.windowsVersion = Record("BM[8]" + LowBytes(system));
  if (records.block != nullptr)
    texts.userLine = Record("BM[9]" + UserLine(records.block->NetworkOptions));
  else
    texts.userLine = "BM[9]";
  return texts;
}

}  // namespace

DWORD TestPageLength(const XJ_DEVMODE* stored) {
  if (stored == nullptr) return 0;
  // The length is read as a signed number and multiplied by 10, so a paper length of 600 gives
  // 6000, above kLongLabel.
  return static_cast<DWORD>(static_cast<INT>(stored->dmPaperLength) * 10);
}

std::vector<std::string> TestPageObjects(DWORD length, const TestPageTexts& texts) {
  // Each object's threshold is the first number of its field record; 0: always printed.
  struct Object {
    DWORD above;
    std::string record;
  };
  const Object objects[] = {
      {0, "AM[1]1800;7600;0;57;0;2;A;-1;50;H;7"},
      {0, "BM[1]Pell Quorvant GmbH"},
      {0, "AM[2]200;9500;0;11;0;9000;10;2;7"},
      {2050, "AM[3]2050;8900;0;4;0;11;250;250;0"},
      {2050, "BM[3]Pell Quorvant GmbH "},
      {2200, "AM[4]2200;8900;0;11;0;4100;10;2;7"},
      {2550, "AM[5]2550;8900;0;4;0;3;200;200;0"},
      {2550, texts.pluginVersion},
      {2850, "AM[6]2850;8900;0;4;0;3;200;200;0"},
      {2850, texts.driverName},
      {3300, "AM[7]3300;3300;0;51;0;0;1;1;4;0;7"},
      {3300, "BM[7]Pell Quorvant GmbH"},
      {3150, "AM[8]3150;8900;0;4;0;5;170;170;0"},
      {3150, texts.windowsVersion},
      {3450, "AM[9]3450;8900;0;4;0;5;170;170;0"},
      {3450, texts.userLine},
      {4200, "AM[10]4200;8900;0;4;0;9;288;288;0"},
      {4200, "BM[10]Features: e.g."},
      {4500, "AM[11]4500;8900;0;4;0;5;170;170;0"},
      {4500, "BM[11]- Windows forms support "},
      {4800, "AM[12]4800;8900;0;4;0;5;170;170;0"},
      {4800, "BM[12]- Integrated renderer "},
      {3700, "AM[13]3700;9000;0;11;0;8000;10;2;7"},
      {4700, "AM[14]4700;1000;0;10;500;500;10;3;9"},
      {5200, "AM[15]5200;1600;0;10;1000;1000;10;2;9"},
      {5200, "AM[16]5200;2700;0;10;500;500;10;4;9"},
      {5800, "AM[17]5800;9500;0;11;0;9000;10;2;7"},
  };
  std::vector<std::string> records;
  // The order is list order, not threshold order, and the test is strict: a length of 3000 keeps
  // 10 records (thresholds 0 to 2850), and a length of exactly 2050 drops the 2050 records.
  for (const Object& object : objects) {
    if (object.above == 0 || length > object.above) records.push_back(object.record);
  }
  return records;
}

BOOL SendTestPage(PDEVICE_OPTIONS_UI options) {
  XJ_DEVMODE devmode{};
  // An unreadable DEVMODE gives length 0, which keeps only the three threshold-0 records and
  // selects the 14-field count.
  const DWORD length = TestPageLength(ReadStoredDevmode(options, devmode) ? &devmode : nullptr);
  BOOL sent = TRUE;
  BOOL start = TRUE;
  for (const std::string& record : TestPageObjects(length, TextsOf(options))) {
    // Only the first record is sent with start TRUE; a failed record marks the page as failed, but
    // the rest are still sent.
    if (!SendFramedText(options, record, FALSE, start)) sent = FALSE;
    start = FALSE;
  }
  const BOOL count = length > kLongLabel
                         ? SendPrinterCommand<XjplRecord::FBAA_17>(options, FALSE, FALSE)
                         : SendPrinterCommand<XjplRecord::FBAA_14>(options, FALSE, FALSE);
  // The closing command is the only send here with its second argument TRUE; it is skipped when
  // the count command fails.
  if (!count || !SendPrinterCommand<XjplRecord::FBC_NoValue>(options, TRUE, FALSE)) sent = FALSE;
  return sent;
}
