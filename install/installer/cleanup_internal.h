// What the registry and port clean-ups share.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

// The names of a key's subkeys (or values), in the enumeration's order; names longer than the
// registry's 259 characters are skipped.
std::vector<std::u16string> RegistryNamesOf(HKEY key, bool values);
