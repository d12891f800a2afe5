// The installed fonts: the registered fonts of the simulated system (or a test's list in their
// place) and the fonts this process added, their enumeration by family and full name, and the
// installation of a font file into the simulated system.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <mutex>

#include "files/files_internal.h"
#include "fonts/font_files.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "platform/registry.h"
#include "platform/simulation.h"
#include "platform/text.h"

using xjsim::ui::InstalledFont;

namespace {

constexpr char kFontsKey[] = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr char16_t kFontsKeyPath[] = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr char16_t kFontsFolder[] = u"C:\\Windows\\Fonts\\";

// What the enumeration answers when it called nobody.
constexpr int kNothingEnumerated = 1;

struct ProcessFonts {
  std::mutex lock;
  std::optional<std::vector<InstalledFont>> replaced;  // the tests' list
  std::vector<InstalledFont> added;                    // by AddFontResourceW
};

ProcessFonts& Fonts() {
  static ProcessFonts fonts;
  return fonts;
}

// A registered file name: a bare name lies in the Fonts folder.
std::u16string FontFilePath(std::u16string_view file) {
  return xj::IsBareName(file) ? kFontsFolder + std::u16string(file) : std::u16string(file);
}

// The bytes of a font file; nullopt when it is missing or no regular file. A damaged file, too
// large or unreadable, gives no bytes, which tell no font.
std::optional<std::string> ReadHostFile(const std::string& hostPath) {
  std::string bytes;
  switch (xj::ReadWholeRegularFile(hostPath, xjsim::kMaxFontFileBytes, bytes)) {
    case ERROR_SUCCESS:
      return bytes;
    case ERROR_FILE_TOO_LARGE:
    case ERROR_FILE_CORRUPT:
    case ERROR_READ_FAULT:
      return std::string();
    default:
      return std::nullopt;
  }
}

std::optional<std::string> ReadPlatformFile(std::u16string_view path) {
  const std::optional<std::string> host = xj::HostPathFor(path);
  if (!host) return std::nullopt;
  return ReadHostFile(*host);
}

std::u16string TextOfValue(const std::vector<BYTE>& data) {
  std::u16string text(data.size() / 2, u'\0');
  std::memcpy(text.data(), data.data(), text.size() * 2);
  return text.substr(0, text.find(u'\0'));
}

std::vector<BYTE> ValueOfText(std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * 2, 0);
  std::memcpy(data.data(), text.data(), text.size() * 2);
  return data;
}

// The fonts of the Fonts key whose file exists, in the key's order.
std::vector<InstalledFont> RegisteredFonts() {
  std::vector<xjsim::RegistryValue> values;
  std::vector<InstalledFont> fonts;
  if (xjsim::ReadRegistryKey(kFontsKey, values) != ERROR_SUCCESS) return fonts;
  for (const xjsim::RegistryValue& value : values) {
    if (value.type != REG_SZ) continue;
    const std::optional<std::string> bytes =
        ReadPlatformFile(FontFilePath(TextOfValue(value.data)));
    if (!bytes) continue;
    for (InstalledFont& font : xj::FontsOfFile(*bytes)) fonts.push_back(std::move(font));
  }
  return fonts;
}

// ---------------------------------------------------------------------------
// Enumeration

struct ScriptName {
  BYTE charSet;
  const char16_t* name;
};
constexpr ScriptName kScriptNames[] = {
    {ANSI_CHARSET, u"Western"},          {EASTEUROPE_CHARSET, u"Central European"},
    {RUSSIAN_CHARSET, u"Cyrillic"},      {GREEK_CHARSET, u"Greek"},
    {TURKISH_CHARSET, u"Turkish"},       {HEBREW_CHARSET, u"Hebrew"},
    {ARABIC_CHARSET, u"Arabic"},         {BALTIC_CHARSET, u"Baltic"},
    {VIETNAMESE_CHARSET, u"Vietnamese"}, {THAI_CHARSET, u"Thai"},
    {SHIFTJIS_CHARSET, u"Japanese"},     {GB2312_CHARSET, u"CHINESE_GB2312"},
    {HANGUL_CHARSET, u"Hangul"},         {CHINESEBIG5_CHARSET, u"CHINESE_BIG5"},
    {SYMBOL_CHARSET, u"Symbol"},
};

template <size_t N>
void CopyName(WCHAR (&field)[N], std::u16string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.begin(), length, field);
  field[length] = 0;
}

bool HasStyleWord(const InstalledFont& font, std::u16string_view word) {
  return font.style.find(word) != std::u16string::npos;
}

// The records of one callback; the plain ENUMLOGFONTW and NEWTEXTMETRICW are their first parts.
struct FontRecords {
  ENUMLOGFONTEXW logFont{};
  NEWTEXTMETRICEXW metrics{};
};

FontRecords RecordsOf(const InstalledFont& font, BYTE charSet) {
  constexpr LONG kHeight = 16;
  constexpr UINT kEmSize = 2048;
  const bool bold = HasStyleWord(font, u"Bold");
  const bool italic = HasStyleWord(font, u"Italic") || HasStyleWord(font, u"Oblique");
  FontRecords records;
  LOGFONTW& lf = records.logFont.elfLogFont;
  lf.lfHeight = kHeight;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = charSet;
  CopyName(lf.lfFaceName, font.family);
  CopyName(records.logFont.elfFullName, font.fullName);
  CopyName(records.logFont.elfStyle, font.style);
  for (const ScriptName& script : kScriptNames) {
    if (script.charSet == charSet) CopyName(records.logFont.elfScript, script.name);
  }
  NEWTEXTMETRICW& tm = records.metrics.ntmTm;
  tm.tmHeight = kHeight;
  tm.tmWeight = lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmCharSet = charSet;
  tm.ntmSizeEM = kEmSize;
  tm.ntmFlags = (bold ? NTM_BOLD : 0) | (italic ? NTM_ITALIC : 0);
  if (tm.ntmFlags == 0) tm.ntmFlags = NTM_REGULAR;
  return records;
}

// Which fonts an enumeration reports: of one family (face) or of every family; each font or the
// first of each family; in one character set or (DEFAULT_CHARSET) in each of a font's sets, or only
// in its first set (the plain enumeration).
struct Request {
  std::optional<std::u16string> face;
  bool everyFullName = false;
  bool everyCharSet = false;
  BYTE charSet = DEFAULT_CHARSET;
};

std::vector<BYTE> CharSetsToReport(const InstalledFont& font, const Request& request) {
  if (!request.everyCharSet) return {font.charSets.empty() ? ANSI_CHARSET : font.charSets[0]};
  if (request.charSet == DEFAULT_CHARSET) return font.charSets;
  if (std::find(font.charSets.begin(), font.charSets.end(), request.charSet) == font.charSets.end())
    return {};
  return {request.charSet};
}

// The fonts to report, in the installed order.
std::vector<InstalledFont> FontsToReport(const Request& request) {
  std::vector<InstalledFont> chosen;
  for (InstalledFont& font : xjsim::ui::InstalledFonts()) {
    if (request.face && !xj::EqualsNoCase(*request.face, font.family)) continue;
    const bool familySeen = std::any_of(chosen.begin(), chosen.end(), [&](const InstalledFont& f) {
      return xj::EqualsNoCase(f.family, font.family);
    });
    if (familySeen && !request.everyFullName) continue;
    chosen.push_back(std::move(font));
  }
  return chosen;
}

int Enumerate(const Request& request, FONTENUMPROCW proc, LPARAM lParam) {
  int result = kNothingEnumerated;
  for (const InstalledFont& font : FontsToReport(request)) {
    for (BYTE charSet : CharSetsToReport(font, request)) {
      const FontRecords records = RecordsOf(font, charSet);
      result = proc(&records.logFont.elfLogFont, &records.metrics.ntmTm, TRUETYPE_FONTTYPE, lParam);
      if (result == 0) return 0;
    }
  }
  return result;
}

// The fonts a font file adds: its path as given, a bare name also in the Fonts folder.
std::optional<std::string> ReadFontFile(std::u16string_view path) {
  std::optional<std::string> bytes = ReadPlatformFile(path);
  if (!bytes && xj::IsBareName(path)) bytes = ReadPlatformFile(FontFilePath(path));
  return bytes;
}

}  // namespace

int EnumFontFamiliesW(HDC, LPCWSTR lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam) {
  if (lpProc == nullptr) return 0;
  Request request;
  if (lpLogfont != nullptr) {
    request.face = std::u16string(xj::WideView(lpLogfont));
    request.everyFullName = true;
  }
  return Enumerate(request, lpProc, lParam);
}

int EnumFontFamiliesExW(HDC, LPLOGFONTW lpLogfont, FONTENUMPROCW lpProc, LPARAM lParam,
                        DWORD dwFlags) {
  if (lpLogfont == nullptr || lpProc == nullptr || dwFlags != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Request request;
  request.everyCharSet = true;
  request.charSet = lpLogfont->lfCharSet;
  const std::u16string face(lpLogfont->lfFaceName, std::find(std::begin(lpLogfont->lfFaceName),
                                                             std::end(lpLogfont->lfFaceName), 0));
  if (!face.empty()) {
    request.face = face;
    request.everyFullName = true;
  }
  return Enumerate(request, lpProc, lParam);
}

int AddFontResourceW(LPCWSTR lpszFilename) {
  const std::optional<std::string> bytes =
      lpszFilename != nullptr ? ReadFontFile(xj::WideView(lpszFilename)) : std::nullopt;
  if (!bytes) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  std::vector<InstalledFont> fonts = xj::FontsOfFile(*bytes);
  if (fonts.empty()) {
    SetLastError(ERROR_INVALID_DATA);
    return 0;
  }
  ProcessFonts& process = Fonts();
  const std::lock_guard<std::mutex> guard(process.lock);
  for (InstalledFont& font : fonts) {
    const bool known =
        std::any_of(process.added.begin(), process.added.end(), [&](const InstalledFont& f) {
          return f.family == font.family && f.fullName == font.fullName;
        });
    if (!known) process.added.push_back(font);
  }
  return static_cast<int>(fonts.size());
}

namespace xjsim {

DWORD InstallFont(const std::string& hostFile, const std::string& valueName) {
  std::string bytes;
  switch (xj::ReadWholeRegularFile(hostFile, kMaxFontFileBytes, bytes)) {
    case ERROR_SUCCESS:
      break;
    case ERROR_FILE_TOO_LARGE:
      return ERROR_FILE_TOO_LARGE;
    case ERROR_FILE_CORRUPT:
    case ERROR_READ_FAULT:
      return ERROR_INVALID_DATA;
    default:
      return ERROR_FILE_NOT_FOUND;
  }
  const std::vector<InstalledFont> fonts = xj::FontsOfFile(bytes);
  if (fonts.empty()) return ERROR_INVALID_DATA;
  const std::u16string fileName =
      xj::Utf8ToUtf16(std::filesystem::path(hostFile).filename().string());
  const std::optional<std::string> target = xj::HostPathFor(kFontsFolder + fileName);
  std::error_code error;
  if (!target) return ERROR_INVALID_NAME;
  std::filesystem::create_directories(std::filesystem::path(*target).parent_path(), error);
  if (xj::CopyFileWhole(hostFile, *target, false) != ERROR_SUCCESS) return ERROR_CANTWRITE;
  RegistryValue value;
  value.name =
      valueName.empty() ? xj::Utf16ToUtf8(fonts.front().fullName) + " (TrueType)" : valueName;
  value.type = REG_SZ;
  value.data = ValueOfText(fileName);
  return WriteRegistryValue(kFontsKey, value);
}

DWORD RemoveFont(const std::string& valueName) {
  RegistryValue value;
  DWORD error = ReadRegistryValue(kFontsKey, valueName, value);
  if (error != ERROR_SUCCESS) return error;
  HKEY key = nullptr;
  error = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFontsKeyPath, 0, KEY_SET_VALUE, &key);
  if (error != ERROR_SUCCESS) return error;
  const std::u16string name = xj::Utf8ToUtf16(valueName);
  error = RegDeleteValueW(key, name.c_str());
  RegCloseKey(key);
  if (error != ERROR_SUCCESS || value.type != REG_SZ) return error;
  const std::optional<std::string> file = xj::HostPathFor(FontFilePath(TextOfValue(value.data)));
  std::error_code removeError;
  if (file) std::filesystem::remove(*file, removeError);
  return ERROR_SUCCESS;
}

}  // namespace xjsim

namespace xjsim::ui {

void SetInstalledFonts(std::optional<std::vector<InstalledFont>> fonts) {
  ProcessFonts& process = Fonts();
  const std::lock_guard<std::mutex> guard(process.lock);
  process.replaced = std::move(fonts);
  process.added.clear();
}

std::vector<InstalledFont> InstalledFonts() {
  ProcessFonts& process = Fonts();
  std::optional<std::vector<InstalledFont>> replaced;
  std::vector<InstalledFont> added;
  {
    const std::lock_guard<std::mutex> guard(process.lock);
    replaced = process.replaced;
    added = process.added;
  }
  std::vector<InstalledFont> fonts = replaced ? std::move(*replaced) : RegisteredFonts();
  // A font both registered and added, as a setup program installs one, is reported once.
  for (InstalledFont& font : added) {
    const bool known = std::any_of(fonts.begin(), fonts.end(), [&](const InstalledFont& f) {
      return f.family == font.family && f.fullName == font.fullName;
    });
    if (!known) fonts.push_back(std::move(font));
  }
  return fonts;
}

}  // namespace xjsim::ui
