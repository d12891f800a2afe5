// The faces that the font page offers as substitutes for Unicode text.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

// The font families that the system enumerates for the Western character set, by the full name of
// each, in enumeration order; a name that occurs in the name listed just before it, and names
// holding "XJ" (the printer faces) or "@" (vertical faces), are left out.
std::vector<std::u16string> UnicodeFaceNames(HWND hDlg);
