// Graphics engine: palettes with their handles and entry probes, the glyph runs of string objects,
// the metrics of font objects, and objects the engine did not make.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"

namespace {

// Seeded into the last-error value to prove a call left it alone, or into an out-count to prove
// the call overwrote it.
constexpr DWORD kJunk = 0xdeadbeef;
// Byte pattern put in output buffers so any write past the expected entries shows.
constexpr BYTE kFill = 0xbd;

// ---------------------------------------------------------------------------
// Palettes

// Black, red, green, blue, white: each value is laid out as a PALETTEENTRY (red in the low byte).
ULONG kColors[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
// Expected output of GetPaletteEntries for kColors in the same order; for example 0x0000FF has its
// low byte set and becomes peRed 255.
constexpr PALETTEENTRY kEntries[] = {{.peRed = 0, .peGreen = 0, .peBlue = 0, .peFlags = 0},
                                     {.peRed = 255, .peGreen = 0, .peBlue = 0, .peFlags = 0},
                                     {.peRed = 0, .peGreen = 255, .peBlue = 0, .peFlags = 0},
                                     {.peRed = 0, .peGreen = 0, .peBlue = 255, .peFlags = 0},
                                     {.peRed = 255, .peGreen = 255, .peBlue = 255, .peFlags = 0}};

// One probe of GetPaletteEntries against the five-colour indexed palette.
struct EntriesCase {
  const char* name;
  UINT start;
  UINT count;
  UINT expected;  // entries copied, from kEntries[start]
};

// Parameterised over EntriesCase; each case builds and deletes its own palette.
class PaletteEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

// The number copied is the smaller of count and 5 - start, and zero when start is 5 or more; for
// example start 3 with count 8 copies entries 3 and 4. Every case, even those that copy nothing,
// leaves the last-error value untouched.
TEST_P(PaletteEntriesTest, CopiesEntriesAndNoMore) {
  const EntriesCase& c = GetParam();
  HPALETTE palette = EngCreatePalette(PAL_INDEXED, 5, kColors, 0, 0, 0);
  ASSERT_NE(palette, nullptr);
  // Eight entries cover the largest count among the cases, so no probe can write outside the
  // vector.
  std::vector<PALETTEENTRY> buffer(8);
  std::memset(buffer.data(), kFill, buffer.size() * sizeof(PALETTEENTRY));
  SetLastError(kJunk);
  EXPECT_EQ(GetPaletteEntries(palette, c.start, c.count, buffer.data()), c.expected);
  EXPECT_EQ(GetLastError(), kJunk);
  for (UINT i = 0; i < c.expected; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::memcmp(&buffer[i], &kEntries[c.start + i], sizeof(PALETTEENTRY)), 0);
  }
  // Only the first byte after the last copied entry is checked against the fill.
  const auto* past = reinterpret_cast<const BYTE*>(&buffer[c.expected]);
  EXPECT_EQ(past[0], kFill);
  EXPECT_TRUE(EngDeletePalette(palette));
}

// Each case's name becomes the suffix of its test name.
INSTANTIATE_TEST_SUITE_P(
    Probe, PaletteEntriesTest,
    ::testing::Values(EntriesCase{.name = "Empty", .start = 0, .count = 0, .expected = 0},
                      EntriesCase{.name = "TooSmall", .start = 0, .count = 3, .expected = 3},
                      EntriesCase{.name = "Exact", .start = 0, .count = 5, .expected = 5},
                      EntriesCase{.name = "Large", .start = 0, .count = 8, .expected = 5},
                      EntriesCase{.name = "FromTheMiddle", .start = 3, .count = 8, .expected = 2},
                      EntriesCase{.name = "StartAtTheEnd", .start = 5, .count = 8, .expected = 0},
                      EntriesCase{
                          .name = "StartBeyondTheEnd", .start = 9, .count = 8, .expected = 0}),
    [](const auto& info) { return std::string(info.param.name); });

// With a null buffer the call returns the palette's entry count: 5 for the indexed palette and 0
// for the PAL_BGR one, which has no entries; the BGR palette also copies nothing into a real
// buffer.
TEST(PaletteTest, NullBufferGivesTheSize) {
  HPALETTE indexed = EngCreatePalette(PAL_INDEXED, 5, kColors, 0, 0, 0);
  HPALETTE direct = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  ASSERT_NE(indexed, nullptr);
  ASSERT_NE(direct, nullptr);
  EXPECT_NE(indexed, direct);
  EXPECT_EQ(GetPaletteEntries(indexed, 0, 0, nullptr), 5u);
  EXPECT_EQ(GetPaletteEntries(direct, 0, 0, nullptr), 0u);
  PALETTEENTRY entry{.peRed = kFill, .peGreen = kFill, .peBlue = kFill, .peFlags = kFill};
  EXPECT_EQ(GetPaletteEntries(direct, 0, 1, &entry), 0u);
  EXPECT_EQ(entry.peRed, kFill);
  EXPECT_TRUE(EngDeletePalette(indexed));
  EXPECT_TRUE(EngDeletePalette(direct));
}

// 0xAB102030 becomes red 0x30 (low byte), green 0x20 and blue 0x10; the 0xAB byte does not reach
// peFlags, which reads 0.
TEST(PaletteTest, IgnoresTheHighByteOfAColour) {
  ULONG colour = 0xAB102030;
  HPALETTE palette = EngCreatePalette(PAL_INDEXED, 1, &colour, 0, 0, 0);
  ASSERT_NE(palette, nullptr);
  PALETTEENTRY entry{};
  ASSERT_EQ(GetPaletteEntries(palette, 0, 1, &entry), 1u);
  EXPECT_EQ(entry.peRed, 0x30);
  EXPECT_EQ(entry.peGreen, 0x20);
  EXPECT_EQ(entry.peBlue, 0x10);
  EXPECT_EQ(entry.peFlags, 0);
  EXPECT_TRUE(EngDeletePalette(palette));
}

// The colors flag chooses between kColors and null; red, green and blue are the masks passed for
// PAL_BITFIELDS.
struct CreateCase {
  const char* name;
  ULONG mode;
  ULONG count;
  bool colors;
  FLONG red, green, blue;
  bool succeeds;
};

class CreatePaletteTest : public ::testing::TestWithParam<CreateCase> {};

// A failed create must return null and set ERROR_INVALID_PARAMETER; a successful one must be
// deletable.
TEST_P(CreatePaletteTest, ChecksModeColoursAndMasks) {
  const CreateCase& c = GetParam();
  SetLastError(kJunk);
  HPALETTE palette =
      EngCreatePalette(c.mode, c.count, c.colors ? kColors : nullptr, c.red, c.green, c.blue);
  if (c.succeeds) {
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(EngDeletePalette(palette));
  } else {
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

// Taken together, the cases require exactly one mode bit, a nonzero count and a colour array for
// PAL_INDEXED, and bitfield masks that are nonzero, don't overlap and have no gaps:
// 0xF800/0x07E0/0x001F passes, 0xF0F0 fails for its gap and 0xFF00 with 0x0FF0 fails for the
// overlap.
INSTANTIATE_TEST_SUITE_P(Modes, CreatePaletteTest,
                         ::testing::Values(CreateCase{.name = "Indexed",
                                                      .mode = PAL_INDEXED,
                                                      .count = 5,
                                                      .colors = true,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = true},
                                           CreateCase{.name = "IndexedWithoutColours",
                                                      .mode = PAL_INDEXED,
                                                      .count = 0,
                                                      .colors = true,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = false},
                                           CreateCase{.name = "IndexedWithoutArray",
                                                      .mode = PAL_INDEXED,
                                                      .count = 5,
                                                      .colors = false,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = false},
                                           CreateCase{.name = "Rgb",
                                                      .mode = PAL_RGB,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = true},
                                           CreateCase{.name = "Bgr",
                                                      .mode = PAL_BGR,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = true},
                                           CreateCase{.name = "Bitfields565",
                                                      .mode = PAL_BITFIELDS,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0xF800,
                                                      .green = 0x07E0,
                                                      .blue = 0x001F,
                                                      .succeeds = true},
                                           CreateCase{.name = "BitfieldsOverlap",
                                                      .mode = PAL_BITFIELDS,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0xFF00,
                                                      .green = 0x0FF0,
                                                      .blue = 0x000F,
                                                      .succeeds = false},
                                           CreateCase{.name = "BitfieldsWithAGap",
                                                      .mode = PAL_BITFIELDS,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0xF0F0,
                                                      .green = 0x0F00,
                                                      .blue = 0x000F,
                                                      .succeeds = false},
                                           CreateCase{.name = "BitfieldsZeroMask",
                                                      .mode = PAL_BITFIELDS,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0xFF0000,
                                                      .green = 0,
                                                      .blue = 0xFF,
                                                      .succeeds = false},
                                           CreateCase{.name = "NoMode",
                                                      .mode = 0,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = false},
                                           CreateCase{.name = "TwoModes",
                                                      .mode = PAL_RGB | PAL_BGR,
                                                      .count = 0,
                                                      .colors = false,
                                                      .red = 0,
                                                      .green = 0,
                                                      .blue = 0,
                                                      .succeeds = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A deleted handle, null, and the address of a stack PALETTEENTRY are all refused with
// ERROR_INVALID_HANDLE. Because the deleted handle comes first, this also shows that a second
// delete of the same handle fails.
TEST(PaletteTest, RejectsHandlesItDidNotGive) {
  HPALETTE palette = EngCreatePalette(PAL_INDEXED, 2, kColors, 0, 0, 0);
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(EngDeletePalette(palette));
  PALETTEENTRY entry{};
  for (HPALETTE bad :
       {palette, static_cast<HPALETTE>(nullptr), reinterpret_cast<HPALETTE>(&entry)}) {
    SetLastError(kJunk);
    EXPECT_FALSE(EngDeletePalette(bad));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // Seeded again so the error checked after the two queries comes from GetPaletteEntries and not
    // from the delete; even the null-buffer size query returns 0.
    SetLastError(kJunk);
    EXPECT_EQ(GetPaletteEntries(bad, 0, 1, &entry), 0u);
    EXPECT_EQ(GetPaletteEntries(bad, 0, 0, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
}

// ---------------------------------------------------------------------------
// String objects

// "ABCDE" from (100, 50), 10 device units apart.
xjsim::TextObjectFields FiveGlyphs(ULONG runSize, bool carriesPositions) {
  xjsim::TextObjectFields fields;
  fields.text = u"ABCDE";
  // Glyph i sits at x = 100 + 10 * i, so the last glyph is at 140.
  for (LONG i = 0; i < 5; ++i) fields.positions.push_back(POINTL{100 + 10 * i, 50});
  fields.runSize = runSize;
  fields.carriesPositions = carriesPositions;
  fields.accel = SO_HORIZONTAL;
  // The background box spans x 100 to 150 and y 10 to 60, around the glyphs at y 50.
  fields.background = RECTL{.left = 100, .top = 10, .right = 150, .bottom = 60};
  fields.faceName = u"Arial";
  return fields;
}

// One way of splitting the five glyphs into runs, with the run lengths the enumeration must hand
// out.
struct RunsCase {
  const char* name;
  ULONG runSize;
  bool carriesPositions;
  std::vector<ULONG> runs;  // glyphs of each run, in order
};

class GlyphRunsTest : public ::testing::TestWithParam<RunsCase> {};

// Runs the enumeration to its end; each run's glyphs follow the last one's, TRUE while more follow.
TEST_P(GlyphRunsTest, HandsOutRunsThenNothing) {
  const RunsCase& c = GetParam();
  xjsim::TextObject text(FiveGlyphs(c.runSize, c.carriesPositions));
  STROBJ* string = text.String();
  ASSERT_NE(string, nullptr);
  // The second pass shows that STROBJ_vEnumStart restarts an enumeration that has already run to
  // its end.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    STROBJ_vEnumStart(string);
    // Counts glyphs across runs; each glyph handle is expected to equal its character, u'A' +
    // glyph, and its x to be 100 + 10 * glyph.
    ULONG glyph = 0;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      ULONG count = kJunk;
      GLYPHPOS* positions = nullptr;
      const BOOL more = STROBJ_bEnumPositionsOnly(string, &count, &positions);
      // TRUE for every run but the last, FALSE with the last run.
      EXPECT_EQ(more, i + 1 < c.runs.size() ? TRUE : FALSE);
      ASSERT_EQ(count, c.runs[i]);
      ASSERT_NE(positions, nullptr);
      for (ULONG k = 0; k < count; ++k, ++glyph) {
        EXPECT_EQ(positions[k].hg, static_cast<HGLYPH>(u'A' + glyph));
        EXPECT_EQ(positions[k].ptl.x, static_cast<LONG>(100 + 10 * glyph));
        EXPECT_EQ(positions[k].ptl.y, 50);
      }
    }
    // One more call after the last run returns FALSE with a count of 0.
    ULONG count = kJunk;
    GLYPHPOS* positions = nullptr;
    EXPECT_EQ(STROBJ_bEnumPositionsOnly(string, &count, &positions), FALSE);
    EXPECT_EQ(count, 0u);
  }
}

// A run size of 0, or one at least as long as the string, gives one run of 5; a size of 2 gives 2,
// 2, 1. When the object carries its positions the run size is ignored and a single run of 5 is
// returned.
INSTANTIATE_TEST_SUITE_P(
    RunSizes, GlyphRunsTest,
    ::testing::Values(
        RunsCase{.name = "WholeString", .runSize = 0, .carriesPositions = false, .runs = {5}},
        RunsCase{.name = "RunsOfTwo", .runSize = 2, .carriesPositions = false, .runs = {2, 2, 1}},
        RunsCase{
            .name = "RunsOfOne", .runSize = 1, .carriesPositions = false, .runs = {1, 1, 1, 1, 1}},
        RunsCase{.name = "RunOfExactLength", .runSize = 5, .carriesPositions = false, .runs = {5}},
        RunsCase{
            .name = "RunLongerThanString", .runSize = 9, .carriesPositions = false, .runs = {5}},
        RunsCase{.name = "CarriedPositionsAreOneRun",
                 .runSize = 2,
                 .carriesPositions = true,
                 .runs = {5}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both objects expose the same text and layout; only the one that carries positions has pgp set.
// For that one, pgp[4].ptl.x is 140 (100 + 10 * 4), and the enumeration returns pgp itself with
// FALSE on the first call.
TEST(StringObjectTest, CarriesTheTextAndItsLayout) {
  xjsim::TextObject enumerated(FiveGlyphs(2, false));
  xjsim::TextObject carried(FiveGlyphs(2, true));
  for (STROBJ* string : {enumerated.String(), carried.String()}) {
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->cGlyphs, 5u);
    EXPECT_EQ(std::u16string(string->pwszOrg), u"ABCDE");
    EXPECT_EQ(string->flAccel, SO_HORIZONTAL);
    EXPECT_EQ(string->rclBkGround.left, 100);
    EXPECT_EQ(string->rclBkGround.bottom, 60);
  }
  EXPECT_EQ(enumerated.String()->pgp, nullptr);
  ASSERT_NE(carried.String()->pgp, nullptr);
  EXPECT_EQ(carried.String()->pgp[4].ptl.x, 140);
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  STROBJ_vEnumStart(carried.String());
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(carried.String(), &count, &positions), FALSE);
  EXPECT_EQ(positions, carried.String()->pgp);
}

// Each object keeps its own cursor: enumerating the second object between calls on the first does
// not move the first, whose second run of 2 starts at 'C'. No vEnumStart is called, so a new
// object starts from its first glyph.
TEST(StringObjectTest, EnumeratesEachObjectOnItsOwn) {
  xjsim::TextObject first(FiveGlyphs(2, false));
  xjsim::TextObject second(FiveGlyphs(3, false));
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(first.String(), &count, &positions), TRUE);
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(second.String(), &count, &positions), TRUE);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(first.String(), &count, &positions), TRUE);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(positions[0].hg, static_cast<HGLYPH>(u'C'));
}

// Default fields make a valid object whose first enumeration call returns FALSE with a count of 0.
TEST(StringObjectTest, AnEmptyStringHasOneEmptyRun) {
  xjsim::TextObjectFields fields;
  xjsim::TextObject text(fields);
  ASSERT_NE(text.String(), nullptr);
  ULONG count = kJunk;
  GLYPHPOS* positions = nullptr;
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(text.String(), &count, &positions), FALSE);
  EXPECT_EQ(count, 0u);
}

// Four positions for five glyphs make the engine build neither the string object nor the font
// object.
TEST(StringObjectTest, NeedsOnePositionPerGlyph) {
  xjsim::TextObjectFields fields = FiveGlyphs(0, false);
  fields.positions.pop_back();
  xjsim::TextObject text(fields);
  EXPECT_EQ(text.String(), nullptr);
  EXPECT_EQ(text.Font(), nullptr);
}

// A copy of the struct, a pointer to an object already destroyed, and null are all refused with
// DDI_ERROR, a zeroed count, a null positions pointer and ERROR_INVALID_PARAMETER. On a valid
// object, a null count or positions pointer also gives DDI_ERROR.
TEST(StringObjectTest, RejectsObjectsTheEngineDidNotMake) {
  STROBJ copy{};
  STROBJ* gone = nullptr;
  {
    xjsim::TextObject text(FiveGlyphs(0, true));
    // The copy and the pointer are taken while the object is still alive; the pointer is left
    // dangling once the scope closes.
    copy = *text.String();
    gone = text.String();
  }
  for (STROBJ* bad : {&copy, gone, static_cast<STROBJ*>(nullptr)}) {
    ULONG count = kJunk;
    // Seeded with a non-null value so the test can see the failed call clear it.
    auto* positions = reinterpret_cast<GLYPHPOS*>(&copy);
    SetLastError(kJunk);
    STROBJ_vEnumStart(bad);
    EXPECT_EQ(STROBJ_bEnumPositionsOnly(bad, &count, &positions), DDI_ERROR);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  xjsim::TextObject text(FiveGlyphs(0, false));
  GLYPHPOS* positions = nullptr;
  ULONG count = 0;
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(text.String(), nullptr, &positions), DDI_ERROR);
  EXPECT_EQ(STROBJ_bEnumPositionsOnly(text.String(), &count, nullptr), DDI_ERROR);
}

// ---------------------------------------------------------------------------
// Font objects

std::u16string NameAt(const IFIMETRICS* metrics, LONG offset) {
  // Reads a zero-terminated UTF-16 name at a byte offset from the start of the metrics, one unit
  // at a time through memcpy, so the offset need not be aligned.
  const auto* base = reinterpret_cast<const BYTE*>(metrics);
  std::u16string name;
  // at + 1 < cjThis keeps both bytes of each unit inside the block; a name with no zero before
  // cjThis is reported as a failure.
  for (LONG at = offset; at + 1 < static_cast<LONG>(metrics->cjThis); at += 2) {
    char16_t unit = 0;
    std::memcpy(&unit, base + at, sizeof(unit));
    if (unit == 0) return name;
    name += unit;
  }
  ADD_FAILURE() << "name at " << offset << " runs past cjThis";
  return name;
}

// The fields reach both objects: type, iFace 3 and a horizontal resolution of 203 on the FONTOBJ,
// weight 700 and the selection flags in the metrics. Face and family names both equal the face
// name, and bold with italic gives the style name "Bold Italic".
TEST(FontObjectTest, DescribesADeviceFont) {
  xjsim::TextObjectFields fields = FiveGlyphs(0, false);
  fields.faceName = u"XJPL Font 3";
  fields.fontType = FO_TYPE_DEVICE;
  fields.faceIndex = 3;
  fields.weight = 700;
  fields.selection = FM_SEL_BOLD | FM_SEL_ITALIC;
  fields.dpi = 203;
  xjsim::TextObject text(fields);
  FONTOBJ* font = text.Font();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->flFontType, FO_TYPE_DEVICE);
  EXPECT_EQ(font->iFace, 3u);
  EXPECT_EQ(font->sizLogResPpi.cx, 203);
  const IFIMETRICS* metrics = FONTOBJ_pifi(font);
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->usWinWeight, 700);
  EXPECT_EQ(metrics->fsSelection, FM_SEL_BOLD | FM_SEL_ITALIC);
  EXPECT_EQ(NameAt(metrics, metrics->dpwszFaceName), u"XJPL Font 3");
  EXPECT_EQ(NameAt(metrics, metrics->dpwszFamilyName), u"XJPL Font 3");
  EXPECT_EQ(NameAt(metrics, metrics->dpwszStyleName), u"Bold Italic");
}

// The simulation flags stay in flFontType but leave the metrics alone: with no weight or selection
// set, the metrics report weight 400, selection 0 and style "Regular".
TEST(FontObjectTest, CarriesSimulationFlagsOfATrueTypeFont) {
  xjsim::TextObjectFields fields = FiveGlyphs(0, false);
  fields.faceName = u"Zevor 721 AR";
  fields.fontType = FO_TYPE_TRUETYPE | FO_SIM_BOLD | FO_SIM_ITALIC;
  xjsim::TextObject text(fields);
  ASSERT_NE(text.Font(), nullptr);
  EXPECT_EQ(text.Font()->flFontType, FO_TYPE_TRUETYPE | FO_SIM_BOLD | FO_SIM_ITALIC);
  const IFIMETRICS* metrics = FONTOBJ_pifi(text.Font());
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->usWinWeight, 400);
  EXPECT_EQ(metrics->fsSelection, 0);
  EXPECT_EQ(NameAt(metrics, metrics->dpwszFaceName), u"Zevor 721 AR");
  EXPECT_EQ(NameAt(metrics, metrics->dpwszStyleName), u"Regular");
}

// The copy is made while the object is alive, and FONTOBJ_pifi works on the original then.
// Afterwards the copy gives null with ERROR_INVALID_PARAMETER, and null gives null.
TEST(FontObjectTest, RejectsObjectsTheEngineDidNotMake) {
  FONTOBJ copy{};
  {
    xjsim::TextObject text(FiveGlyphs(0, false));
    copy = *text.Font();
    EXPECT_NE(FONTOBJ_pifi(text.Font()), nullptr);
  }
  SetLastError(kJunk);
  EXPECT_EQ(FONTOBJ_pifi(&copy), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FONTOBJ_pifi(nullptr), nullptr);
}

}  // namespace
