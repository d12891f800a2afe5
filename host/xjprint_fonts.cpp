// The texts the plug-in hands back to the universal driver, drawn with a real font engine: FreeType
// with DejaVu Sans Mono standing in for every face. Its advance of 0.6 em matches the host's glyph
// positions, so the glyphs stand where the plug-in was told they stand.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "xjprint.h"

namespace xjprint {
namespace {

constexpr char kRegularFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char kBoldFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr USHORT kBoldWeight = 600;
constexpr double kItalicSlant = 0.2;  // x moves by a fifth of y

FT_Fixed Fixed(double value) { return static_cast<FT_Fixed>(std::lround(value * 65536.0)); }

// The glyph turned counter-clockwise by the run's rotation, slanted first when it is italic.
FT_Matrix TransformOf(const TextRun& run) {
  const double radians = run.rotation / 10.0 * std::acos(-1.0) / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const double slant = run.italic ? kItalicSlant : 0.0;
  return FT_Matrix{Fixed(c), Fixed(c * slant - s), Fixed(s), Fixed(s * slant + c)};
}

}  // namespace

// The font engine and its two faces, released with it.
struct FontEngine::Faces {
  FT_Library library = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;

  ~Faces() {
    if (regular != nullptr) FT_Done_Face(regular);
    if (bold != nullptr) FT_Done_Face(bold);
    if (library != nullptr) FT_Done_FreeType(library);
  }
};

FontEngine::FontEngine() = default;
FontEngine::~FontEngine() = default;

bool FontEngine::Start(std::string& error) {
  if (faces_ != nullptr) return true;
  auto faces = std::make_unique<Faces>();
  if (FT_Init_FreeType(&faces->library) != 0) {
    error = "the font engine FreeType cannot start";
    return false;
  }
  for (auto [face, path] : {std::pair{&faces->regular, kRegularFace}, {&faces->bold, kBoldFace}}) {
    if (FT_New_Face(faces->library, path, 0, face) != 0) {
      error = std::string("cannot open the font ") + path + " (Debian package fonts-dejavu-core)";
      return false;
    }
  }
  faces_ = std::move(faces);
  return true;
}

void FontEngine::DrawRun(const TextRun& run, PageImage& page) {
  FT_Face face = run.weight >= kBoldWeight ? faces_->bold : faces_->regular;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(run.height)) != 0) return;
  FT_Matrix transform = TransformOf(run);
  FT_Set_Transform(face, &transform, nullptr);
  const std::vector<POINTL> origins = GlyphOrigins(run);
  for (size_t i = 0; i < run.text.size(); ++i) {
    if (FT_Load_Char(face, run.text[i], FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const BYTE* coverage = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        page.Blend(origins[i].x + glyph->bitmap_left + static_cast<LONG>(column),
                   origins[i].y - glyph->bitmap_top + static_cast<LONG>(row), coverage[column],
                   run.color);
      }
    }
  }
}

}  // namespace xjprint
