// The graphics engine's table of the text objects it made: the string objects with their glyph
// positions and enumeration state, the font objects with their metrics.
#pragma once

#include "platform/gdi.h"
#include "platform/sim_gdi.h"

namespace xj::gdi {

// Makes the string object and the font object from the fields and keeps them; false (and nothing
// kept) when the fields do not give exactly one position per glyph.
bool CreateTextObjects(const xjsim::TextObjectFields& fields, STROBJ*& string, FONTOBJ*& font);
// Forgets objects made by CreateTextObjects; unknown or null pointers are ignored.
void DestroyTextObjects(STROBJ* string, FONTOBJ* font);

// Restarts the enumeration of a string object; false for an object the engine did not make.
bool RestartEnumeration(const STROBJ* string);

// The next run of a string object's glyph positions.
struct GlyphRun {
  ULONG count = 0;
  GLYPHPOS* positions = nullptr;
  bool more = false;  // further runs follow
};
// False for an object the engine did not make.
bool NextGlyphRun(const STROBJ* string, GlyphRun& run);

// The metrics of a font object; null for an object the engine did not make.
IFIMETRICS* MetricsOf(const FONTOBJ* font);

}  // namespace xj::gdi
