// The names a font file tells: a TrueType or OpenType file's 'name' and 'OS/2' tables, or the text
// form of the test fixtures (platform/fonts.h describes both).
#pragma once

#include <string_view>
#include <vector>

#include "platform/sim_fonts.h"

namespace xj {

// The fonts of a font file's bytes, empty when they are neither form or tell no family.
std::vector<xjsim::ui::InstalledFont> FontsOfFile(std::string_view bytes);

}  // namespace xj
