// The names by which the clean-up knows the driver family's traces: the maker's and its partner
// firms' words in an INF file's manufacturer line, and the providers of the family's drivers.
// Each row is matched as a case-sensitive part of the text.
#pragma once

#include <span>

#include "platform.h"

namespace FamilyNames {

// Words of the first line of an OEM INF file's [Manufacturer] section.
extern const std::span<const LPCWSTR> InfWords;
// Providers of a driver that a printer uses.
extern const std::span<const LPCWSTR> ProvidersInUse;
// Providers of a driver that no printer uses.
extern const std::span<const LPCWSTR> ProvidersUnused;

// Whether the text holds a row of the list.
bool Holds(LPCWSTR text, std::span<const LPCWSTR> rows);

}  // namespace FamilyNames
