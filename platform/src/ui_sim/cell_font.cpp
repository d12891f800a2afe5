// The cell font of the pictures: fixed 6 x 13 cells for U+0020 to U+00FF, a hollow box for any
// other character.
#include "platform/sim_ui.h"

namespace {

constexpr char16_t kFirst = 0x20;
constexpr char16_t kLast = 0xFF;

constexpr BYTE kGlyphs[kLast - kFirst + 1][xjsim::ui::kCellHeight] = {
#include "ui_sim/cell_font_glyphs.inc"
};

// A box of 5 x 8 pixels on the base line, for characters the font does not have.
constexpr std::array<BYTE, xjsim::ui::kCellHeight> kHollowBox = {
    0x00, 0x00, 0x00, 0xF8, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0xF8, 0x00, 0x00};

}  // namespace

std::array<BYTE, xjsim::ui::kCellHeight> xjsim::ui::CellGlyph(char16_t c) {
  if (c < kFirst || c > kLast) return kHollowBox;
  std::array<BYTE, kCellHeight> rows{};
  for (int row = 0; row < kCellHeight; ++row) rows[row] = kGlyphs[c - kFirst][row];
  return rows;
}
