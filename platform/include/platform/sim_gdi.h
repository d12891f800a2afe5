// Controls of the graphics engine for the hosts and the tests: the text objects (STROBJ with its
// FONTOBJ and IFIMETRICS) that the engine hands to a driver's DrvTextOut. The engine keeps every
// object it made, so that its calls reject pointers it does not know.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

namespace xjsim {

// What a text object is made of.
struct TextObjectFields {
  // The string: one glyph per UTF-16 unit (cGlyphs, pwszOrg; each glyph handle is its unit).
  std::u16string text;
  // The origin of each glyph in device coordinates, one per unit of text.
  std::vector<POINTL> positions;
  // Glyphs per run of STROBJ_bEnumPositionsOnly; 0 hands the whole string out as one run.
  ULONG runSize = 0;
  // pgp points to all positions (then they are handed out as one run whatever runSize says).
  bool carriesPositions = false;
  FLONG accel = 0;     // flAccel: SO_HORIZONTAL, SO_VERTICAL, SO_REVERSED ...
  RECTL background{};  // rclBkGround

  // The font.
  std::u16string faceName;            // at dpwszFaceName, also the family and unique name
  FLONG fontType = FO_TYPE_TRUETYPE;  // FO_TYPE_* with FO_SIM_BOLD and FO_SIM_ITALIC
  ULONG faceIndex = 0;                // iFace; for device fonts 1-based in the printer's font list
  USHORT weight = 400;                // usWinWeight
  USHORT selection = 0;               // fsSelection: FM_SEL_ITALIC, FM_SEL_BOLD
  LONG dpi = 300;                     // sizLogResPpi, both directions
};

// A string object and its font object, known to the engine while this lives.
class TextObject {
 public:
  // String() and Font() are null when the fields do not give exactly one position per glyph.
  explicit TextObject(const TextObjectFields& fields);
  ~TextObject();
  TextObject(const TextObject&) = delete;
  TextObject& operator=(const TextObject&) = delete;

  STROBJ* String() const { return string_; }
  FONTOBJ* Font() const { return font_; }

 private:
  STROBJ* string_ = nullptr;
  FONTOBJ* font_ = nullptr;
};

}  // namespace xjsim
