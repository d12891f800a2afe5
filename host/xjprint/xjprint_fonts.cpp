// The texts the plug-in hands back to the universal driver, drawn with a real font engine: FreeType
// with DejaVu Sans Mono standing in for every face. Its advance of 0.6 em matches the host's glyph
// positions, so the glyphs stand where the plug-in was told they stand. FreeType is loaded when the
// first page with such a text starts the engine: a job without one never loads it.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "host/xjprint/xjprint.h"
#include "platform/sim_libraries.h"

namespace xjprint {
namespace {

constexpr char kRegularFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr char kBoldFace[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
constexpr USHORT kBoldWeight = 600;
constexpr double kItalicSlant = 0.2;  // x moves by a fifth of y
// The glyphs kept rendered; a cache that is full starts again empty.
constexpr size_t kMostCachedGlyphs = 4096;

// The functions of FreeType that the engine calls.
struct FreeTypeFunctions {
  decltype(&FT_Init_FreeType) initFreeType = nullptr;
  decltype(&FT_Done_FreeType) doneFreeType = nullptr;
  decltype(&FT_New_Face) newFace = nullptr;
  decltype(&FT_Done_Face) doneFace = nullptr;
  decltype(&FT_Set_Pixel_Sizes) setPixelSizes = nullptr;
  decltype(&FT_Set_Transform) setTransform = nullptr;
  decltype(&FT_Load_Char) loadChar = nullptr;
};

// FreeType's functions, loaded at the first call once per process; null, with the reason in
// error, when the library cannot be loaded or lacks one of them.
const FreeTypeFunctions* FreeType(std::string& error) {
  return xjsim::LoadFunctions<FreeTypeFunctions>(
      "libfreetype.so.6",
      [](xjsim::SystemLibrary& library, FreeTypeFunctions& f) {
        library.Take(f.initFreeType, "FT_Init_FreeType");
        library.Take(f.doneFreeType, "FT_Done_FreeType");
        library.Take(f.newFace, "FT_New_Face");
        library.Take(f.doneFace, "FT_Done_Face");
        library.Take(f.setPixelSizes, "FT_Set_Pixel_Sizes");
        library.Take(f.setTransform, "FT_Set_Transform");
        library.Take(f.loadChar, "FT_Load_Char");
      },
      error);
}

FT_Fixed Fixed(double value) { return static_cast<FT_Fixed>(std::lround(value * 65536.0)); }

// The glyph turned counter-clockwise by the run's rotation, slanted first when it is italic.
FT_Matrix TransformOf(const TextRun& run) {
  const double radians = run.rotation / 10.0 * std::acos(-1.0) / 180.0;
  const double c = std::cos(radians), s = std::sin(radians);
  const double slant = run.italic ? kItalicSlant : 0.0;
  return FT_Matrix{Fixed(c), Fixed(c * slant - s), Fixed(s), Fixed(s * slant + c)};
}

}  // namespace

// What a rendered glyph depends on: the face (bold or not), the size, the rotation, the slant and
// the character.
using GlyphKey = std::tuple<bool, LONG, LONG, bool, char16_t>;

// A rendered glyph: its coverage (rows of width bytes) and its top left from the origin; empty
// when the engine has no grey bitmap of it.
struct RenderedGlyph {
  LONG left = 0;
  LONG top = 0;
  unsigned width = 0;
  unsigned rows = 0;
  std::vector<BYTE> coverage;
};

// The font engine and its two faces, released with it, and the glyphs rendered so far.
struct FontEngine::Faces {
  const FreeTypeFunctions* ft = nullptr;
  FT_Library library = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  std::map<GlyphKey, RenderedGlyph> glyphs;

  ~Faces() {
    if (regular != nullptr) ft->doneFace(regular);
    if (bold != nullptr) ft->doneFace(bold);
    if (library != nullptr) ft->doneFreeType(library);
  }
};

FontEngine::FontEngine() = default;
FontEngine::~FontEngine() = default;

bool FontEngine::Start(std::string& error) {
  if (faces_ != nullptr) return true;
  std::string reason;
  const FreeTypeFunctions* ft = FreeType(reason);
  if (ft == nullptr) {
    error = "the font engine FreeType cannot be loaded: " + reason;
    return false;
  }
  auto faces = std::make_unique<Faces>();
  faces->ft = ft;
  if (ft->initFreeType(&faces->library) != 0) {
    error = "the font engine FreeType cannot start";
    return false;
  }
  for (auto [face, path] : {std::pair{&faces->regular, kRegularFace}, {&faces->bold, kBoldFace}}) {
    if (ft->newFace(faces->library, path, 0, face) != 0) {
      error = std::string("cannot open the font ") + path + " (Debian package fonts-dejavu-core)";
      return false;
    }
  }
  faces_ = std::move(faces);
  return true;
}

namespace {

// Renders the character in the face, whose size and transform are set; false when the engine
// cannot load it.
bool Render(const FreeTypeFunctions& ft, FT_Face face, char16_t character, RenderedGlyph& glyph) {
  if (ft.loadChar(face, character, FT_LOAD_RENDER) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = bitmap.width;
  glyph.rows = bitmap.rows;
  glyph.coverage.resize(static_cast<size_t>(bitmap.width) * bitmap.rows);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const BYTE* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    std::copy(line, line + bitmap.width, glyph.coverage.begin() + row * bitmap.width);
  }
  return true;
}

// Blends the glyph's coverage into the page at its origin. The glyph's dots are placed in 64 bits:
// a rendered glyph can stand out of the cell that the run's fit check keeps within 32-bit
// coordinates (a 1-dot text at the topmost coordinate still has a dot above its baseline).
void DrawGlyph(const RenderedGlyph& glyph, POINTL origin, COLORREF color, PageImage& page) {
  const int64_t left = int64_t{origin.x} + glyph.left;
  const int64_t top = int64_t{origin.y} - glyph.top;
  // The glyph's rows and columns that lie on the page.
  const int64_t firstRow = std::max<int64_t>(0, -top);
  const int64_t endRow = std::min<int64_t>(glyph.rows, page.Height() - top);
  const int64_t firstColumn = std::max<int64_t>(0, -left);
  const int64_t endColumn = std::min<int64_t>(glyph.width, page.Width() - left);
  for (int64_t row = firstRow; row < endRow; ++row) {
    const BYTE* coverage = glyph.coverage.data() + static_cast<size_t>(row) * glyph.width;
    for (int64_t column = firstColumn; column < endColumn; ++column) {
      page.Blend(static_cast<LONG>(left + column), static_cast<LONG>(top + row), coverage[column],
                 color);
    }
  }
}

}  // namespace

void FontEngine::DrawRun(const TextRun& run, PageImage& page) {
  const bool bold = run.weight >= kBoldWeight;
  FT_Face face = bold ? faces_->bold : faces_->regular;
  bool faceSet = false;  // the face's size and transform are the run's
  const std::vector<POINTL> origins = GlyphOrigins(run);
  for (size_t i = 0; i < run.text.size(); ++i) {
    const GlyphKey key{bold, run.height, run.rotation, run.italic, run.text[i]};
    auto found = faces_->glyphs.find(key);
    if (found == faces_->glyphs.end()) {
      if (!faceSet) {
        if (faces_->ft->setPixelSizes(face, 0, static_cast<FT_UInt>(run.height)) != 0) return;
        FT_Matrix transform = TransformOf(run);
        faces_->ft->setTransform(face, &transform, nullptr);
        faceSet = true;
      }
      RenderedGlyph glyph;
      if (!Render(*faces_->ft, face, run.text[i], glyph)) continue;
      if (faces_->glyphs.size() >= kMostCachedGlyphs) faces_->glyphs.clear();
      found = faces_->glyphs.emplace(key, std::move(glyph)).first;
    }
    DrawGlyph(found->second, origins[i], run.color, page);
  }
}

}  // namespace xjprint
