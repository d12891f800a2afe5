// The printer font files of the built package: one TrueType file per row of the printer font
// table under the row's file name, read by FreeType and by the stand-in's font list under the
// row's face.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "install/printer_fonts/printer_font_table.h"
#include "platform.h"
#include "support/test_support.h"

namespace {

std::vector<const PrinterFontEntry*> Rows() {
  std::vector<const PrinterFontEntry*> rows;
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) rows.push_back(&row);
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) rows.push_back(&row);
  return rows;
}

std::string HostPath(const PrinterFontEntry& row) {
  return std::string(XJ_PACKAGE_DIR) + "/" + xjtest::Narrow(row.file);
}

// The block capital A, '#' inked, as every printer font draws 'A' and 'a'.
const std::vector<std::string> kBlockA = {".###.", "#...#", "#...#", "#####",
                                          "#...#", "#...#", "#...#"};

class FreeTypeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
  void TearDown() override { FT_Done_FreeType(library_); }

  // The glyph of a character rendered at 10 pixels a block cell, as rows of '#' (the cell's
  // centre inked) and '.', the rows from the top of the cells, the columns from the glyph origin.
  static std::vector<std::string> Cells(FT_Face face, char c) {
    if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0)
      return {};
    const FT_GlyphSlot slot = face->glyph;
    std::vector<std::string> cells;
    for (int row = 0; row < 7; ++row) {
      std::string line;
      for (int column = 0; column < 5; ++column) {
        // The cells stand 5 pixels right of the origin, their top row at 70 pixels.
        const int x = 10 + column * 10 - slot->bitmap_left;
        const int y = slot->bitmap_top - (65 - row * 10);
        const bool inside = x >= 0 && y >= 0 && x < static_cast<int>(slot->bitmap.width) &&
                            y < static_cast<int>(slot->bitmap.rows);
        line += inside && slot->bitmap.buffer[y * slot->bitmap.pitch + x] > 128 ? '#' : '.';
      }
      cells.push_back(line);
    }
    return cells;
  }

  FT_Library library_ = nullptr;
};

TEST_F(FreeTypeTest, EachRowsFileIsInThePackageAndNamedByItsFace) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(XJ_PACKAGE_DIR))
    names.insert(entry.path().filename().string());

  for (const PrinterFontEntry* row : Rows()) {
    const std::string file = xjtest::Narrow(row->file);
    SCOPED_TRACE(file);
    ASSERT_TRUE(names.count(file));  // under its exact name, case kept

    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library_, HostPath(*row).c_str(), 0, &face), 0);
    EXPECT_TRUE(FT_IS_SFNT(face));
    EXPECT_TRUE(FT_IS_SCALABLE(face));
    EXPECT_EQ(std::string(face->family_name), xjtest::Narrow(row->face));
    EXPECT_EQ(std::string(face->style_name), "Regular");

    // The letters and digits have outlines, their outer contours clockwise.
    std::string missing;
    std::string counterClockwise;
    for (char c = ' '; c <= 'z'; ++c) {
      if (!std::isalnum(static_cast<unsigned char>(c))) continue;
      const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
      if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0 ||
          face->glyph->outline.n_contours == 0) {
        missing += c;
      } else if (FT_Outline_Get_Orientation(&face->glyph->outline) != FT_ORIENTATION_TRUETYPE) {
        counterClockwise += c;
      }
    }
    EXPECT_EQ(missing, "");
    EXPECT_EQ(counterClockwise, "");

    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 100), 0);
    EXPECT_EQ(Cells(face, 'A'), kBlockA);
    EXPECT_EQ(Cells(face, 'a'), kBlockA);
    FT_Done_Face(face);
  }
}

uint32_t U32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value = value << 8 |
            (offset + i < bytes.size() ? static_cast<unsigned char>(bytes[offset + i]) : 0);
  return value;
}

// The sum of the big-endian 32-bit words of a span, its last word padded with zeros.
uint32_t Checksum(const std::string& bytes, size_t offset, size_t length) {
  uint32_t sum = 0;
  for (size_t at = 0; at < length; at += 4) {
    uint32_t word = U32(bytes, offset + at);
    if (length - at < 4) word &= ~0u << 8 * (4 - (length - at));
    sum += word;
  }
  return sum;
}

// Each table's record holds its checksum (the 'head' table's taken with its checksum adjustment
// as zero), and the adjustment makes the whole file sum to 0xB1B0AFBA.
TEST(PrinterFontFilesTest, TheChecksumsAreRight) {
  constexpr uint32_t kFileSum = 0xB1B0AFBA;
  constexpr size_t kAdjustment = 8;  // within the 'head' table
  for (const PrinterFontEntry* row : Rows()) {
    SCOPED_TRACE(xjtest::Narrow(row->file));
    const std::string bytes = xjtest::ReadHostFile(HostPath(*row));
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(Checksum(bytes, 0, bytes.size()), kFileSum);

    const size_t count = static_cast<size_t>(U32(bytes, 4) >> 16);
    for (size_t i = 0; i < count; ++i) {
      const size_t record = 12 + 16 * i;
      const std::string tag = bytes.substr(record, 4);
      const size_t offset = U32(bytes, record + 8);
      const size_t length = U32(bytes, record + 12);
      ASSERT_LE(offset + length, bytes.size()) << tag;
      uint32_t sum = Checksum(bytes, offset, length);
      if (tag == "head") sum -= U32(bytes, offset + kAdjustment);
      EXPECT_EQ(sum, U32(bytes, record + 4)) << tag;
    }
  }
}

// What EnumFontFamiliesW reported.
struct Reported {
  std::u16string family;
  std::u16string fullName;
  BYTE charSet = 0;
};

int CALLBACK Report(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD, LPARAM lParam) {
  const auto* elf = reinterpret_cast<const ENUMLOGFONTW*>(lf);
  reinterpret_cast<std::vector<Reported>*>(lParam)->push_back(
      {lf->lfFaceName, elf->elfFullName, tm->tmCharSet});
  return 1;
}

// With every file added to one system, each face finds its own font alone, as a Western font.
TEST(PrinterFontFilesStandInTest, EachFileAddsOneFontUnderItsFace) {
  xjtest::UseFreshSystem();
  for (const PrinterFontEntry* row : Rows()) {
    const std::u16string path = xjtest::HostFileAsPlatformPath(HostPath(*row));
    EXPECT_EQ(AddFontResourceW(path.c_str()), 1) << xjtest::Narrow(row->file);
  }
  for (const PrinterFontEntry* row : Rows()) {
    SCOPED_TRACE(xjtest::Narrow(row->face));
    std::vector<Reported> reported;
    EnumFontFamiliesW(nullptr, row->face, Report, reinterpret_cast<LPARAM>(&reported));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].family, row->face);
    EXPECT_EQ(reported[0].fullName, row->face);
    EXPECT_EQ(reported[0].charSet, ANSI_CHARSET);
  }
}

}  // namespace
