// Installed fonts: the registered fonts whose files exist, fonts added by AddFontResourceW, the
// enumeration by family and full name with its stop, and the names of a TrueType file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// What one enumeration callback was given.
struct Seen {
  std::u16string family;
  std::u16string fullName;
  std::u16string style;
  std::u16string script;
  BYTE charSet = 0;
  DWORD fontType = 0;
};

// Records every font; answers 0 (stop) for the full name in stopAt.
struct Recorder {
  std::vector<Seen> seen;
  std::u16string stopAt;
  bool extended = false;
};

// Gets back the Recorder that the helper passed as lParam. It reads the LOGFONTW as an
// ENUMLOGFONTEXW to reach the full name, style and script. The test at the end of the file checks
// the style reported from a name table, so the enumerator must hand over that larger structure.
int CALLBACK Record(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM lParam) {
  auto& recorder = *reinterpret_cast<Recorder*>(lParam);
  const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
  Seen seen{lf->lfFaceName, elf->elfFullName, elf->elfStyle, {}, tm->tmCharSet, type};
  // The script is copied only for FamiliesEx, so in results from Families it stays empty.
  if (recorder.extended) seen.script = elf->elfScript;
  recorder.seen.push_back(seen);
  // A nonzero answer lets the enumeration go on. The last answer becomes the enumeration's result:
  // the tests see 1 after a full run, 0 after the stop, and 1 when nothing matched.
  return seen.fullName == recorder.stopAt ? 0 : 1;
}

// Keeps the callback order, so the comparisons check the order of the enumeration as well as its
// contents.
std::vector<std::u16string> FullNames(const Recorder& recorder) {
  std::vector<std::u16string> names;
  for (const Seen& seen : recorder.seen) names.push_back(seen.fullName);
  return names;
}

// Each call makes a fresh "fonts" temp directory and returns a host path. Callers that hand the
// path to AddFontResourceW first convert it with HostFileAsPlatformPath.
std::string WriteFixture(const std::string& name, const std::string& bytes) {
  const std::string path = xjtest::MakeTempDir("fonts") + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The full names are listed in enumeration order, one entry each. The tests expect the style to
// follow the family in the full name ("Bold", "Light"), and "Regular" for the bare family name.
constexpr char kSwissFixture[] =
    "XJ-FONT family=Swiss 721; full=Swiss 721 Bold, Swiss 721 Light, Swiss 721\n";
// With no full= part, the full name equals the family. Charsets 0 and 238 are ANSI_CHARSET and
// EASTEUROPE_CHARSET, so this font enumerates once per set.
constexpr char kOcrFixture[] = "XJ-FONT family=OCR-B; charsets=0, 238\n";

class FontsTest : public ::testing::Test {
 protected:
  // Clears any test list set by a test, so the real registered fonts are enumerated in the next
  // test.
  void TearDown() override { xjsim::ui::SetInstalledFonts(std::nullopt); }

  void Install(const std::string& file, const std::string& bytes, const std::string& name) {
    // The registry value name goes to InstallFont. The file name decides where the copy lands
    // under the simulated Windows\Fonts directory.
    ASSERT_EQ(xjsim::InstallFont(WriteFixture(file, bytes), name), ERROR_SUCCESS);
  }

  // Passing a null face lists one entry per family, and a face lists each full name of that
  // family. The enumeration's return lands in result_.
  Recorder Families(const char16_t* face, std::u16string stopAt = {}) {
    Recorder recorder;
    recorder.stopAt = std::move(stopAt);
    result_ = EnumFontFamiliesW(nullptr, face, Record, reinterpret_cast<LPARAM>(&recorder));
    return recorder;
  }

  // An empty face means all families. DEFAULT_CHARSET matches every character set, and any other
  // value keeps only fonts carrying that set.
  Recorder FamiliesEx(const char16_t* face, BYTE charSet) {
    Recorder recorder;
    recorder.extended = true;
    LOGFONTW lf{};
    lf.lfCharSet = charSet;
    StringCchCopyW(lf.lfFaceName, LF_FACESIZE, face);
    result_ = EnumFontFamiliesExW(nullptr, &lf, Record, reinterpret_cast<LPARAM>(&recorder), 0);
    return recorder;
  }

  // Holds -1 until a Families or FamiliesEx call stores the enumeration's result.
  int result_ = -1;
};

TEST_F(FontsTest, AFaceNameEnumeratesEachFullNameUntilTheCallbackStops) {
  Install("swiss.ttf", kSwissFixture, "Swiss 721 (TrueType)");

  // The lowercase face still matches, so face matching ignores case.
  Recorder all = Families(u"swiss 721");
  EXPECT_EQ(FullNames(all),
            (std::vector<std::u16string>{u"Swiss 721 Bold", u"Swiss 721 Light", u"Swiss 721"}));
  EXPECT_EQ(result_, 1);
  ASSERT_EQ(all.seen.size(), 3u);
  EXPECT_EQ(all.seen[0].family, u"Swiss 721");
  EXPECT_EQ(all.seen[0].style, u"Bold");
  EXPECT_EQ(all.seen[2].style, u"Regular");
  EXPECT_EQ(all.seen[0].fontType, TRUETYPE_FONTTYPE);

  Recorder stopped = Families(u"Swiss 721", u"Swiss 721 Light");
  EXPECT_EQ(FullNames(stopped),
            (std::vector<std::u16string>{u"Swiss 721 Bold", u"Swiss 721 Light"}));
  EXPECT_EQ(result_, 0);

  // "Swiss" alone matches no family: the face must match the whole family name, not a prefix.
  EXPECT_TRUE(Families(u"Swiss").seen.empty());
  EXPECT_EQ(result_, 1);
}

TEST_F(FontsTest, WithoutAFaceEachFamilyIsEnumeratedOnce) {
  Install("swiss.ttf", kSwissFixture, "Swiss 721 (TrueType)");
  Install("ocrb.ttf", kOcrFixture, "OCR-B (TrueType)");

  const Recorder families = Families(nullptr);
  // Each family yields only its first full name, in install order.
  EXPECT_EQ(FullNames(families), (std::vector<std::u16string>{u"Swiss 721 Bold", u"OCR-B"}));
}

TEST_F(FontsTest, ARegisteredFontWhoseFileIsMissingIsNotListed) {
  Install("swiss.ttf", kSwissFixture, "Swiss 721 (TrueType)");
  Install("ocrb.ttf", kOcrFixture, "OCR-B (TrueType)");
  // InstallFont put its copy here under the fixture's file name. Deleting it leaves the registry
  // value in place.
  ASSERT_TRUE(DeleteFileW(u"C:\\Windows\\Fonts\\swiss.ttf"));

  EXPECT_TRUE(Families(u"Swiss 721").seen.empty());
  EXPECT_EQ(FullNames(Families(nullptr)), std::vector<std::u16string>{u"OCR-B"});
}

// What lies in place of a font file tells no font, at once: a pipe or a device is not found, a
// file too large or unreadable is a damaged font file (which the installation of a font refuses
// as too large or as no font); a registered font whose file became one is not listed.
class NoFontFileTest : public FontsTest,
                       public ::testing::WithParamInterface<xjtest::ReadRefusalCase> {};

TEST_P(NoFontFileTest, TellsNoFont) {
  const xjtest::ReadRefusalCase& c = GetParam();
  Install("swiss.ttf", kSwissFixture, "Swiss 721 (TrueType)");
  const std::string installed = xjsim::SystemDir() + "/drive_c/Windows/Fonts/swiss.ttf";
  ASSERT_TRUE(std::filesystem::remove(installed));
  // The refusal case replaces the installed copy and also makes a separate file for InstallFont
  // and AddFontResourceW.
  ASSERT_TRUE(c.file.make(installed));
  const std::string given = xjtest::MakeTempDir("fonts") + "/given.ttf";
  ASSERT_TRUE(c.file.make(given));
  // Runs inside a 20 second limit, so a read that blocks on a pipe or device fails the test
  // instead of hanging it.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    const DWORD installError = xjsim::InstallFont(given, "Given (TrueType)");
    // Clearing the last error first means the error read afterwards comes from AddFontResourceW
    // alone.
    SetLastError(0);
    const int added = AddFontResourceW(xjtest::HostFileAsPlatformPath(given).c_str());
    const DWORD addError = GetLastError();
    return "InstallFont " + std::to_string(installError) + ", AddFontResourceW " +
           std::to_string(added) + " error " + std::to_string(addError) + ", listed " +
           std::to_string(Families(nullptr).seen.size());
  });
  ASSERT_TRUE(answer.has_value()) << "the reading did not end";
  // For example, a case with ERROR_ACCESS_DENIED expects the add to report ERROR_FILE_NOT_FOUND,
  // and InstallFont the same. A case with ERROR_FILE_TOO_LARGE expects ERROR_INVALID_DATA from the
  // add but ERROR_FILE_TOO_LARGE from InstallFont.
  const DWORD addError = c.error == ERROR_ACCESS_DENIED ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA;
  const DWORD installError = c.error == ERROR_FILE_TOO_LARGE ? ERROR_FILE_TOO_LARGE : addError;
  EXPECT_EQ(*answer, "InstallFont " + std::to_string(installError) + ", AddFontResourceW 0 error " +
                         std::to_string(addError) + ", listed 0");
}

// The cases are built around kMaxFontFileBytes and named by ReadRefusalName.
INSTANTIATE_TEST_SUITE_P(Files, NoFontFileTest,
                         ::testing::ValuesIn(xjtest::ReadRefusals(xjsim::kMaxFontFileBytes)),
                         xjtest::ReadRefusalName);

// A font file of exactly the largest size is read whole: the character set at its very end counts.
TEST_F(FontsTest, TheLargestFontFileIsRead) {
  const std::string start = "XJ-FONT family=OCR-B;";
  const std::string end = "charsets=0, 238";
  // The spaces pad the file to exactly kMaxFontFileBytes, so "238" occupies its last bytes. Only a
  // whole read finds the east European set.
  const std::string bytes =
      start + std::string(xjsim::kMaxFontFileBytes - start.size() - end.size(), ' ') + end;
  ASSERT_EQ(bytes.size(), xjsim::kMaxFontFileBytes);
  const std::u16string file = xjtest::HostFileAsPlatformPath(WriteFixture("largest.ttf", bytes));
  EXPECT_EQ(AddFontResourceW(file.c_str()), 1);
  EXPECT_EQ(FullNames(FamiliesEx(u"OCR-B", EASTEUROPE_CHARSET)),
            std::vector<std::u16string>{u"OCR-B"});
}

TEST_F(FontsTest, RemovingAFontTakesItsValueAndFile) {
  // No registry name is given here, yet the value is found as "OCR-B (TrueType)", so InstallFont
  // names the value from the font itself.
  Install("ocrb.ttf", kOcrFixture, "");
  xjsim::RegistryValue value;
  ASSERT_EQ(xjsim::ReadRegistryValue("HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                                     "OCR-B (TrueType)", value),
            ERROR_SUCCESS);

  EXPECT_EQ(xjsim::RemoveFont("OCR-B (TrueType)"), ERROR_SUCCESS);
  EXPECT_TRUE(Families(u"OCR-B").seen.empty());
  EXPECT_EQ(GetFileAttributesW(u"C:\\Windows\\Fonts\\ocrb.ttf"), INVALID_FILE_ATTRIBUTES);
  // Once the value is gone, a second removal reports ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(xjsim::RemoveFont("OCR-B (TrueType)"), ERROR_FILE_NOT_FOUND);
}

TEST_F(FontsTest, AddFontResourceAddsTheFamilyOfAFixtureFile) {
  const std::u16string file =
      xjtest::HostFileAsPlatformPath(WriteFixture("added.ttf", kSwissFixture));
  EXPECT_TRUE(Families(u"Swiss 721").seen.empty());

  // The count is the number of fonts added: one for each of the fixture's three full names.
  EXPECT_EQ(AddFontResourceW(file.c_str()), 3);
  EXPECT_EQ(Families(u"Swiss 721").seen.size(), 3u);

  const std::u16string bad = xjtest::HostFileAsPlatformPath(WriteFixture("bad.ttf", "not a font"));
  EXPECT_EQ(AddFontResourceW(bad.c_str()), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_DATA);
  EXPECT_EQ(AddFontResourceW(u"C:\\Windows\\Fonts\\missing.ttf"), 0);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FontsTest, TheExtendedEnumerationGoesByCharacterSet) {
  Install("swiss.ttf", kSwissFixture, "Swiss 721 (TrueType)");
  Install("ocrb.ttf", kOcrFixture, "OCR-B (TrueType)");

  // With an empty face, Swiss 721 has a single character set and gives one entry. OCR-B gives one
  // entry per set, ANSI first and then east European.
  const Recorder all = FamiliesEx(u"", DEFAULT_CHARSET);
  ASSERT_EQ(all.seen.size(), 3u);
  EXPECT_EQ(all.seen[0].family, u"Swiss 721");
  EXPECT_EQ(all.seen[1].fullName, u"OCR-B");
  EXPECT_EQ(all.seen[1].script, u"Western");
  EXPECT_EQ(all.seen[2].fullName, u"OCR-B");
  EXPECT_EQ(all.seen[2].charSet, EASTEUROPE_CHARSET);
  EXPECT_EQ(all.seen[2].script, u"Central European");

  EXPECT_EQ(FullNames(FamiliesEx(u"", EASTEUROPE_CHARSET)), std::vector<std::u16string>{u"OCR-B"});
  // With a face, every full name of Swiss 721 is listed for DEFAULT_CHARSET. No charset is
  // declared for it, yet the empty-face run above reports one set, and the Russian set never
  // matches it.
  EXPECT_EQ(FamiliesEx(u"Swiss 721", DEFAULT_CHARSET).seen.size(), 3u);
  EXPECT_TRUE(FamiliesEx(u"Swiss 721", RUSSIAN_CHARSET).seen.empty());
  EXPECT_EQ(result_, 1);
}

TEST_F(FontsTest, ATestListTakesThePlaceOfTheRegisteredFonts) {
  Install("ocrb.ttf", kOcrFixture, "OCR-B (TrueType)");
  // The test list replaces the registered fonts outright. The installed OCR-B is hidden until the
  // list is cleared.
  xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{{u"XJ Aztec", u"XJ Aztec"}});

  EXPECT_EQ(FullNames(Families(nullptr)), std::vector<std::u16string>{u"XJ Aztec"});
  xjsim::ui::SetInstalledFonts(std::nullopt);
  EXPECT_EQ(FullNames(Families(nullptr)), std::vector<std::u16string>{u"OCR-B"});
}

// ---------------------------------------------------------------------------
// A TrueType file made here: an offset table with an 'OS/2' and a 'name' table.

void PutU16(std::string& out, unsigned value) {
  // Writes the value in big-endian order, as TrueType stores every field; only the low 16 bits are
  // kept.
  out.push_back(static_cast<char>(value >> 8 & 0xFF));
  out.push_back(static_cast<char>(value & 0xFF));
}
void PutU32(std::string& out, uint32_t value) {
  // The high half is written first, keeping the whole 32-bit value big-endian.
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

struct NameRecord {
  unsigned platform, encoding, language, nameId;
  std::string text;  // ASCII; UTF-16BE on the Windows platform
};

std::string NameTable(const std::vector<NameRecord>& records) {
  std::string strings;
  std::string table;
  PutU16(table, 0);
  PutU16(table, static_cast<unsigned>(records.size()));
  // The header is format 0, the record count, and the offset of the string area: 6 header bytes
  // plus 12 per record. For six records that gives 78.
  PutU16(table, static_cast<unsigned>(6 + 12 * records.size()));
  for (const NameRecord& r : records) {
    std::string text;
    for (char c : r.text) {
      // Windows-platform text becomes UTF-16BE by putting a zero byte before each character, which
      // is right only for ASCII.
      if (r.platform == 3) text.push_back('\0');
      text.push_back(c);
    }
    PutU16(table, r.platform);
    PutU16(table, r.encoding);
    PutU16(table, r.language);
    PutU16(table, r.nameId);
    PutU16(table, static_cast<unsigned>(text.size()));
    // Each string's offset is counted from the start of the string area, not from the table.
    PutU16(table, static_cast<unsigned>(strings.size()));
    strings += text;
  }
  return table + strings;
}

// Version 1 of 'OS/2' is 86 bytes; the first code-page bit field lies at 78.
std::string Os2Table(uint32_t codePages) {
  std::string table;
  PutU16(table, 1);
  // Zero fill up to byte 78, then the two 32-bit code-page fields, for 86 bytes in all. Only the
  // first field is set.
  table.resize(78, '\0');
  PutU32(table, codePages);
  PutU32(table, 0);
  return table;
}

std::string TrueTypeFile(const std::string& os2, const std::string& name) {
  std::string file;
  // The offset table holds version 1.0, two tables, searchRange 32 (16 times the largest power of
  // two not above 2), entrySelector 1 and rangeShift 0.
  PutU32(file, 0x00010000);
  PutU16(file, 2);
  PutU16(file, 32);
  PutU16(file, 1);
  PutU16(file, 0);
  // The tables start after the 12-byte header and two 16-byte table records, at byte 44. An
  // 86-byte 'OS/2' table puts 'name' at byte 130.
  const uint32_t first = 12 + 2 * 16;
  file += "OS/2";
  // Checksums are written as zero.
  PutU32(file, 0);
  PutU32(file, first);
  PutU32(file, static_cast<uint32_t>(os2.size()));
  file += "name";
  PutU32(file, 0);
  PutU32(file, first + static_cast<uint32_t>(os2.size()));
  PutU32(file, static_cast<uint32_t>(name.size()));
  return file + os2 + name;
}

TEST_F(FontsTest, ATrueTypeFileTellsItsNamesByItsNameTable) {
  const std::string name = NameTable({
      {1, 0, 0, 1, "Mac Family"},             // Macintosh names are not read
      {3, 1, 0x0407, 1, "Deutsche Familie"},  // another language gives way to US English
      {3, 1, 0x0409, 1, "Tiny Sans"},
      {3, 1, 0x0409, 2, "Bold"},
      {3, 1, 0x0409, 4, "Tiny Sans Bold"},
      {1, 0, 0, 4, "Mac Full"},
  });
  // Latin 1 and Latin 2.
  const std::string file = TrueTypeFile(Os2Table(0x3), name);
  const std::u16string path = xjtest::HostFileAsPlatformPath(WriteFixture("tiny.ttf", file));

  // Only the US English Windows names count here, giving one family; "Tiny Sans Bold" comes from
  // name ID 4 and "Bold" from name ID 2. The two code-page bits then give two entries, one per
  // character set.
  ASSERT_EQ(AddFontResourceW(path.c_str()), 1);
  const Recorder seen = FamiliesEx(u"Tiny Sans", DEFAULT_CHARSET);
  ASSERT_EQ(seen.seen.size(), 2u);
  EXPECT_EQ(seen.seen[0].fullName, u"Tiny Sans Bold");
  EXPECT_EQ(seen.seen[0].style, u"Bold");
  EXPECT_EQ(seen.seen[0].charSet, ANSI_CHARSET);
  EXPECT_EQ(seen.seen[1].charSet, EASTEUROPE_CHARSET);

  // A file cut inside its name table tells nothing.
  const std::u16string cut =
      xjtest::HostFileAsPlatformPath(WriteFixture("cut.ttf", file.substr(0, 60)));
  EXPECT_EQ(AddFontResourceW(cut.c_str()), 0);
}

}  // namespace
