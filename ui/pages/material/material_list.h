// The entries of the material list: the material names that the settings import stored as the
// printer data value "MaterialName", or numbered names when there are none.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform.h"

// Characters of a material name as the list shows it.
inline constexpr size_t kMaterialEntryChars = 259;

// The value "MaterialName" of the printer, whole whatever its size (its size is asked first);
// nullopt when it is missing or cannot be read.
std::optional<std::u16string> ReadMaterialNameValue(HANDLE hPrinter);

// The list's entries for a model whose highest material number is maxMaterial: the value's texts
// in order, at most maxMaterial + 1 of them, each cut to kMaterialEntryChars; an empty text is not
// listed but counts. Without a value, or when its first text is empty, "Material 1" up to
// "Material <maxMaterial + 1>".
std::vector<std::u16string> MaterialListEntries(const std::optional<std::u16string>& value,
                                                WORD maxMaterial);
