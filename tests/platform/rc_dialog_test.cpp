// The resource compiler's DIALOGEX, BITMAP, ICON and manifest statements: the bytes they make,
// typed here from the documented layouts (DLGTEMPLATEEX with its DWORD-aligned DLGITEMTEMPLATEEX, a
// .bmp without its file header, icon images with their group directory, a manifest's file as it
// is), and their error lines.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using namespace std::string_view_literals;

// The bytes of one resource of a script compiled into a resource-only module.
std::string ResourceBytes(std::string_view script, WORD type, WORD name,
                          const std::string& baseDir = "") {
  // The counter gives each call its own file name within the run.
  static int count = 0;
  const std::string path = xjtest::MakeTempDir("rcdlg") + "/m" + std::to_string(++count) + ".dll";
  // baseDir is the folder the compiler is given for files a script names, such as a BITMAP's
  // image. The dialog scripts name none and leave it empty.
  const std::string error = xjsim::WriteResourceOnlyModule(path, script, baseDir);
  EXPECT_EQ(error, "");
  const HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(path).c_str());
  // A module that does not load gives empty bytes, which the callers' comparisons then report.
  if (module == nullptr) return "";
  // FindResourceW takes the name before the type; both are numbers here, wrapped by
  // MAKEINTRESOURCEW.
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(name), MAKEINTRESOURCEW(type));
  std::string bytes;
  if (found != nullptr) {
    // The pointer belongs to the loaded module, so the bytes are copied into a string before
    // FreeLibrary below.
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    // The length comes from SizeofResource, because the bytes hold zeros and cannot be read up to
    // a terminator.
    bytes.assign(data, SizeofResource(module, found));
  }
  FreeLibrary(module);
  return bytes;
}

// Reads the little-endian DWORD at offset at: byte at + 3 is shifted in first and ends up highest,
// so 78 56 34 12 gives 0x12345678. bytes.at throws std::out_of_range past the end, which gtest
// reports as a failure of the test.
DWORD DwordAt(const std::string& bytes, size_t at) {
  DWORD value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<BYTE>(bytes.at(at + i));
  return value;
}

TEST(DialogExTest, WritesTheDocumentedTemplate) {
  // 5 is RT_DIALOG. Each item must start on a DWORD boundary of the whole resource, which is why
  // the expected bytes below carry padding after the font's typeface.
  const std::string bytes = ResourceBytes(
      "100 DIALOGEX 10, 20, 200, 100\n"
      "STYLE WS_POPUP | WS_CAPTION\n"
      "CAPTION \"Ab\"\n"
      "FONT 8, \"X\", 400, 0, 1\n"
      "BEGIN\n"
      "  LTEXT \"Hi\", 7, 1, 2, 30, 8\n"
      "  EDITTEXT 8, 5, 6, 40, 12, ES_AUTOHSCROLL | NOT WS_BORDER\n"
      "END\n",
      5, 100);
  // Worked offsets: the header's 26 fixed bytes, the menu and class words and the six bytes of Ab
  // with its null come to 36. The font block's six bytes and X with its null bring it to 46,
  // padded to 48. The LTEXT item's 24 fixed bytes, its class and Hi reach 82, and its two-byte
  // creation-data count ends it at 84, already aligned, so EDITTEXT follows without padding.
  const std::string_view expected =
      // DLGTEMPLATEEX: dlgVer 1, signature 0xFFFF, helpID, exStyle, style (WS_POPUP | WS_CAPTION
      // and DS_SETFONT of FONT), cDlgItems 2, x 10, y 20, cx 200, cy 100, no menu, no class,
      // title "Ab", pointsize 8, weight 400, italic 0, charset 1, typeface "X"
      "\x01\x00"
      "\xFF\xFF"
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x40\x00\xC0\x80"
      "\x02\x00"
      "\x0A\x00"
      "\x14\x00"
      "\xC8\x00"
      "\x64\x00"
      "\x00\x00"
      "\x00\x00"
      "A\x00"
      "b\x00"
      "\x00\x00"
      "\x08\x00"
      "\x90\x01"
      "\x00"
      "\x01"
      "X\x00"
      "\x00\x00"
      "\x00\x00"  // to the DWORD boundary at 48
      // DLGITEMTEMPLATEEX of LTEXT: helpID, exStyle, style WS_CHILD | WS_VISIBLE | WS_GROUP |
      // SS_LEFT, x 1, y 2, cx 30, cy 8, id 7, class 0xFFFF 0x0082 (Static), title "Hi", no data
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x00\x00\x02\x50"
      "\x01\x00"
      "\x02\x00"
      "\x1E\x00"
      "\x08\x00"
      "\x07\x00\x00\x00"
      "\xFF\xFF\x82\x00"
      "H\x00"
      "i\x00"
      "\x00\x00"
      "\x00\x00"  // ends at 84, a DWORD boundary
      // EDITTEXT: style WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL without WS_BORDER,
      // x 5, y 6, cx 40, cy 12, id 8, class 0xFFFF 0x0081 (Edit), empty title, no data
      "\x00\x00\x00\x00"
      "\x00\x00\x00\x00"
      "\x80\x00\x01\x50"
      "\x05\x00"
      "\x06\x00"
      "\x28\x00"
      "\x0C\x00"
      "\x08\x00\x00\x00"
      "\xFF\xFF\x81\x00"
      "\x00\x00"
      "\x00\x00"sv;
  // Comparing hex dumps makes a mismatch readable byte by byte.
  EXPECT_EQ(xjtest::HexDump(bytes), xjtest::HexDump(expected));
}

struct StatementCase {
  const char* name;
  const char* statement;
  DWORD style;           // of the only control
  std::string_view cls;  // its class field: 0xFFFF and an atom, or a name
};
void PrintTo(const StatementCase& c, std::ostream* out) { *out << c.name; }

class StatementDefaultTest : public ::testing::TestWithParam<StatementCase> {};

TEST_P(StatementDefaultTest, AddsTheStatementsDefaultStyle) {
  const StatementCase& c = GetParam();
  // 5 is RT_DIALOG. The dialog has no STYLE, FONT or CAPTION, and c.statement is its only control.
  const std::string bytes = ResourceBytes(
      "1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  " + std::string(c.statement) + "\nEND\n", 5, 1);
  // Without FONT and CAPTION the header ends at 32, where the item starts.
  ASSERT_GE(bytes.size(), 56 + c.cls.size());
  // The style follows the item's helpID and exStyle: 32 + 4 + 4 = 40.
  EXPECT_EQ(DwordAt(bytes, 40), c.style);
  // The class field follows the style, the four two-byte coordinates and the four-byte id: 40 + 4
  // + 8 + 4 = 56.
  EXPECT_EQ(xjtest::HexDump(bytes.substr(56, c.cls.size())), xjtest::HexDump(c.cls));
}

// Every case below expects these two bits in addition to the statement's own defaults.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// NOT strips a default bit, here WS_TABSTOP off PUSHBUTTON. A COMBOBOX kind replaces the default
// CBS_SIMPLE rather than joining it, since 1 | 2 would read as CBS_DROPDOWNLIST, and WS_TABSTOP
// stays. CONTROL adds no bits of its own beyond kChild. A class given by string or keyword is
// written as the 0xFFFF atom pair. PROGRESS_CLASS is written as its class name in UTF-16 with its
// null.
INSTANTIATE_TEST_SUITE_P(
    Statements, StatementDefaultTest,
    ::testing::Values(
        StatementCase{"Ltext", "LTEXT \"a\", 1, 0, 0, 9, 9", kChild | SS_LEFT | WS_GROUP,
                      "\xFF\xFF\x82\x00"sv},
        StatementCase{"Rtext", "RTEXT \"a\", 1, 0, 0, 9, 9", kChild | SS_RIGHT | WS_GROUP,
                      "\xFF\xFF\x82\x00"sv},
        StatementCase{"Ctext", "CTEXT \"a\", 1, 0, 0, 9, 9", kChild | SS_CENTER | WS_GROUP,
                      "\xFF\xFF\x82\x00"sv},
        StatementCase{"Pushbutton", "PUSHBUTTON \"a\", 1, 0, 0, 9, 9",
                      kChild | BS_PUSHBUTTON | WS_TABSTOP, "\xFF\xFF\x80\x00"sv},
        StatementCase{"Defpushbutton", "DEFPUSHBUTTON \"a\", 1, 0, 0, 9, 9",
                      kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, "\xFF\xFF\x80\x00"sv},
        StatementCase{"Checkbox", "CHECKBOX \"a\", 1, 0, 0, 9, 9",
                      kChild | BS_CHECKBOX | WS_TABSTOP, "\xFF\xFF\x80\x00"sv},
        StatementCase{"Autocheckbox", "AUTOCHECKBOX \"a\", 1, 0, 0, 9, 9",
                      kChild | BS_AUTOCHECKBOX | WS_TABSTOP, "\xFF\xFF\x80\x00"sv},
        StatementCase{"Groupbox", "GROUPBOX \"a\", 1, 0, 0, 9, 9", kChild | BS_GROUPBOX,
                      "\xFF\xFF\x80\x00"sv},
        StatementCase{"Edittext", "EDITTEXT 1, 0, 0, 9, 9",
                      kChild | ES_LEFT | WS_BORDER | WS_TABSTOP, "\xFF\xFF\x81\x00"sv},
        StatementCase{"Combobox", "COMBOBOX 1, 0, 0, 9, 9", kChild | CBS_SIMPLE | WS_TABSTOP,
                      "\xFF\xFF\x85\x00"sv},
        StatementCase{"Listbox", "LISTBOX 1, 0, 0, 9, 9", kChild | LBS_NOTIFY | WS_BORDER,
                      "\xFF\xFF\x83\x00"sv},
        StatementCase{"Icon", "ICON 50, 1, 0, 0", kChild | SS_ICON, "\xFF\xFF\x82\x00"sv},
        StatementCase{"NotRemovesDefaultBits",
                      "PUSHBUTTON \"a\", 1, 0, 0, 9, 9, NOT WS_TABSTOP | BS_FLAT", kChild | BS_FLAT,
                      "\xFF\xFF\x80\x00"sv},
        StatementCase{"KindReplacesTheDefaultKind",
                      "COMBOBOX 1, 0, 0, 9, 9, CBS_DROPDOWN | CBS_SORT",
                      kChild | CBS_DROPDOWN | CBS_SORT | WS_TABSTOP, "\xFF\xFF\x85\x00"sv},
        StatementCase{"ControlByName", "CONTROL \"a\", 1, \"button\", BS_AUTOCHECKBOX, 0, 0, 9, 9",
                      kChild | BS_AUTOCHECKBOX, "\xFF\xFF\x80\x00"sv},
        StatementCase{"ControlByKeyword", "CONTROL \"a\", 1, EDIT, ES_READONLY, 0, 0, 9, 9",
                      kChild | ES_READONLY, "\xFF\xFF\x81\x00"sv},
        StatementCase{"ProgressClass", "CONTROL \"\", 1, PROGRESS_CLASS, 0, 0, 0, 9, 9", kChild,
                      "m\0s\0c\0t\0l\0s\0_\0p\0r\0o\0g\0r\0e\0s\0s\0"
                      "3\0"
                      "2\0\0\0"sv}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog's style sits at offset 12, after dlgVer, signature, helpID and exStyle (2 + 2 + 4 +
// 4).
TEST(DialogExTest, DialogStyleDefaultsAndCaption) {
  // WS_POPUP | WS_BORDER | WS_SYSMENU without STYLE; CAPTION adds WS_CAPTION.
  EXPECT_EQ(DwordAt(ResourceBytes("1 DIALOGEX 0, 0, 9, 9\nBEGIN\nEND\n", 5, 1), 12), 0x80880000u);
  // WS_CAPTION contains the WS_BORDER bit, so CAPTION adds only 0x00400000: 0x80880000 becomes
  // 0x80C80000.
  EXPECT_EQ(DwordAt(ResourceBytes("1 DIALOGEX 0, 0, 9, 9\nCAPTION \"a\"\nBEGIN\nEND\n", 5, 1), 12),
            0x80C80000u);
  // STYLE replaces the default; FONT adds DS_SETFONT, and without a character set DEFAULT_CHARSET.
  const std::string font =
      ResourceBytes("1 DIALOGEX 0, 0, 9, 9\nSTYLE WS_CHILD\nFONT 8, \"X\"\nBEGIN\nEND\n", 5, 1);
  EXPECT_EQ(DwordAt(font, 12), WS_CHILD | DS_SETFONT);
  // With no caption the title is a single null, so the font block starts at 32: pointsize 8, then
  // weight and italic at 0, then charset 1.
  EXPECT_EQ(xjtest::HexDump(font.substr(32, 6)), xjtest::HexDump("\x08\x00\x00\x00\x00\x01"sv));
}

// A 2 x 1 picture of 24 bits: BITMAPFILEHEADER (14 bytes), BITMAPINFOHEADER (40), one row of two
// pixels padded to 8 bytes.
constexpr std::string_view kTinyBmp =
    "BM"
    "\x3E\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x36\x00\x00\x00"
    "\x28\x00\x00\x00"
    "\x02\x00\x00\x00"
    "\x01\x00\x00\x00"
    "\x01\x00"
    "\x18\x00"
    "\x00\x00\x00\x00"
    "\x08\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\x00\x00"
    "\x00\x00\xFF"
    "\xFF\xFF\xFF"
    "\x00\x00"sv;

// Two icon images of 4 and 6 bytes behind a directory of two 16-byte entries.
constexpr std::string_view kTwoImageIco =
    "\x00\x00"
    "\x01\x00"
    "\x02\x00"
    "\x10\x10\x00\x00"
    "\x01\x00"
    "\x20\x00"
    "\x04\x00\x00\x00"
    "\x26\x00\x00\x00"
    "\x20\x20\x00\x00"
    "\x01\x00"
    "\x20\x00"
    "\x06\x00\x00\x00"
    "\x2A\x00\x00\x00"
    "AAAA"
    "BBBBBB"sv;

// Binary mode keeps the bytes from any line-ending translation. The stream is a temporary, closed
// at the end of the statement, before anything reads the file.
std::string WriteFixture(const std::string& folder, const std::string& name,
                         std::string_view bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Returns the folder, so a test can make the folder and its fixture in one expression.
  return folder;
}

TEST(ImageResourceTest, BitmapIsTheFileWithoutItsFileHeader) {
  const std::string folder = WriteFixture(xjtest::MakeTempDir("images"), "tiny.bmp", kTinyBmp);
  // 2 is RT_BITMAP. The resource must be the file from offset 14 on, the size of BITMAPFILEHEADER.
  EXPECT_EQ(xjtest::HexDump(ResourceBytes("2100 BITMAP \"tiny.bmp\"\n", 2, 2100, folder)),
            xjtest::HexDump(kTinyBmp.substr(14)));
}

TEST(ImageResourceTest, IconBecomesImagesAndAGroupDirectory) {
  const std::string folder = WriteFixture(xjtest::MakeTempDir("images"), "two.ico", kTwoImageIco);
  const std::string script = "9 ICON \"two.ico\"\n";
  // 3 is RT_ICON and 14 is RT_GROUP_ICON. The images become icons 1 and 2 in file order, while the
  // group directory keeps the script's id 9.
  EXPECT_EQ(ResourceBytes(script, 3, 1, folder), "AAAA");
  // Each group entry is the file's 16-byte directory entry with its four-byte file offset replaced
  // by the two-byte RT_ICON id, hence 14 bytes.
  EXPECT_EQ(ResourceBytes(script, 3, 2, folder), "BBBBBB");
  // GRPICONDIR and two GRPICONDIRENTRY of 14 bytes, each naming its RT_ICON id.
  EXPECT_EQ(xjtest::HexDump(ResourceBytes(script, 14, 9, folder)),
            xjtest::HexDump("\x00\x00"
                            "\x01\x00"
                            "\x02\x00"
                            "\x10\x10\x00\x00"
                            "\x01\x00"
                            "\x20\x00"
                            "\x04\x00\x00\x00"
                            "\x01\x00"
                            "\x20\x20\x00\x00"
                            "\x01\x00"
                            "\x20\x00"
                            "\x06\x00\x00\x00"
                            "\x02\x00"sv));
}

TEST(ImageResourceTest, ImagesAreDependencies) {
  const std::string folder = WriteFixture(xjtest::MakeTempDir("images"), "tiny.bmp", kTinyBmp);
  std::ofstream(folder + "/pictures.rc") << "1 BITMAP \"tiny.bmp\"\n";
  const xjsim::CompiledResources compiled = xjsim::CompileResourceFiles({folder + "/pictures.rc"});
  EXPECT_EQ(compiled.error, "");
  // The picture a script names is listed in sources after the script, like the headers in
  // FindsHeadersBesideTheScriptAndInIncludeFolders.
  EXPECT_EQ(compiled.sources,
            (std::vector<std::string>{folder + "/pictures.rc", folder + "/tiny.bmp"}));
}

// 24 is RT_MANIFEST, and the script may name the type either way. The expected ids are the values
// of CREATEPROCESS_MANIFEST_RESOURCE_ID (1) and ISOLATIONAWARE_MANIFEST_RESOURCE_ID (2).
TEST(ManifestResourceTest, ManifestIsTheFileAsItIsByTypeNameOrNumber) {
  constexpr std::string_view kManifest =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\"/>\r\n"sv;
  const std::string folder =
      WriteFixture(xjtest::MakeTempDir("manifest"), "app.manifest", kManifest);
  const struct {
    const char* script;
    WORD id;
  } cases[] = {
      {"CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"app.manifest\"\n", 1},
      {"ISOLATIONAWARE_MANIFEST_RESOURCE_ID 24 \"app.manifest\"\n", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    // The resource must be the file's bytes unchanged, its CR LF line ends included.
    EXPECT_EQ(xjtest::HexDump(ResourceBytes(c.script, 24, c.id, folder)),
              xjtest::HexDump(kManifest));
  }
}

// The anonymous namespace gives this ErrorCase internal linkage, so it does not clash with the one
// of the same name in rc_compiler_test.cpp.
struct ErrorCase {
  const char* name;
  const char* script;
  const char* expected;
};
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class DialogExErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DialogExErrorTest, Reports) {
  const std::string folder = xjtest::MakeTempDir("bad");
  // Written for every case, since several scripts name bad.bmp or deep.bmp; it starts with XX
  // rather than BM.
  WriteFixture(folder, "bad.bmp",
               "XX not a bitmap at all, but long enough to be read as one......."sv);
  std::string deep(kTinyBmp);
  // Offset 14 skips BITMAPFILEHEADER, and biBitCount lies 14 bytes into BITMAPINFOHEADER, so byte
  // 28 is its low byte.
  deep[14 + 14] = 16;  // 16 bits per pixel
  WriteFixture(folder, "deep.bmp", deep);
  const ErrorCase& c = GetParam();
  // folder is where the scripts' file names are looked up.
  EXPECT_EQ(xjsim::CompileResourceText(c.script, "script.rc", folder).error, c.expected);
}

// Refused by name: SLIDER, the plain DIALOG statement, classes outside the compiler's list (the
// trackbar and even SCROLLBAR), a style name it does not define, and an ICON given a string.
// RT_MANIFEST and 24 are one type, so a second manifest 1 is a duplicate. A numbered type other
// than 24, such as 23, is unsupported.
INSTANTIATE_TEST_SUITE_P(
    Scripts, DialogExErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownControlStatement",
                  "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n  SLIDER 5, 0, 0, 9, 9\nEND\n",
                  "script.rc:3: unknown control statement SLIDER"},
        ErrorCase{
            "UnknownControlClass",
            "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n CONTROL \"\", 5, \"msctls_trackbar32\", 0, 0, 0, 9, 9\nEND\n",
            "script.rc:3: unknown control class \"msctls_trackbar32\""},
        ErrorCase{"ScrollBarsAreNotTaken",
                  "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n CONTROL \"\", 5, SCROLLBAR, 0, 0, 0, 9, 9\nEND\n",
                  "script.rc:3: unknown control class \"SCROLLBAR\""},
        ErrorCase{"StyleNotBuiltIn",
                  "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n EDITTEXT 5, 0, 0, 9, 9, ES_FANCY\nEND\n",
                  "script.rc:3: ES_FANCY is not defined"},
        ErrorCase{"MissingEnd", "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n LTEXT \"a\", 5, 0, 0, 9, 9\n",
                  "script.rc:3: control statement or END expected"},
        ErrorCase{"IconByName", "1 DIALOGEX 0, 0, 9, 9\nBEGIN\n ICON \"app\", 5, 0, 0\nEND\n",
                  "script.rc:3: ICON needs the icon's resource number, found a string"},
        ErrorCase{"DialogTwice",
                  "1 DIALOGEX 0, 0, 9, 9 BEGIN END\n1 DIALOGEX 0, 0, 9, 9 BEGIN END\n",
                  "script.rc:2: DIALOGEX 1 is defined twice (first at script.rc:1)"},
        ErrorCase{"OldDialogStatement", "1 DIALOG 0, 0, 9, 9 BEGIN END\n",
                  "script.rc:1: unsupported resource type DIALOG"},
        ErrorCase{"MissingImage", "2 BITMAP \"missing.bmp\"\n",
                  "script.rc:1: cannot find missing.bmp"},
        ErrorCase{"NotABitmap", "2 BITMAP \"bad.bmp\"\n", "script.rc:1: bad.bmp is not a BMP file"},
        ErrorCase{"BitmapDepth", "2 BITMAP \"deep.bmp\"\n",
                  "script.rc:1: deep.bmp has 16 bits per pixel (1, 4, 8, 24 or 32 taken)"},
        ErrorCase{"NotAnIcon", "3 ICON \"bad.bmp\"\n", "script.rc:1: bad.bmp is not an icon file"},
        ErrorCase{"MissingManifest", "1 RT_MANIFEST \"missing.manifest\"\n",
                  "script.rc:1: cannot find missing.manifest"},
        ErrorCase{"ManifestTwice", "1 RT_MANIFEST \"bad.bmp\"\n1 24 \"bad.bmp\"\n",
                  "script.rc:2: RT_MANIFEST 1 is defined twice (first at script.rc:1)"},
        ErrorCase{"OtherNumberedType", "1 23 \"bad.bmp\"\n",
                  "script.rc:1: unsupported resource type 23"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
