// The provider names of the printer drivers of this printer family: this package's maker and the
// partner firms that ship drivers for the same printers. A driver whose provider name contains
// one of them (case-sensitive) is a family driver.
#pragma once

#include <iterator>
#include <string_view>

#include "platform.h"

// The providers of a driver that a printer uses: the maker's full firm name, seven partner firms'
// names and one partner firm's short name.
inline constexpr const WCHAR* FamilyProvidersInUse[] = {
    TEXT("Pell Quorvant GmbH"),
    TEXT("Brannek Labeltechnik GmbH"),
    TEXT("Ostvelde Kennzeichnung AG"),
    TEXT("Marivelt Print Systems Ltd."),
    TEXT("Quendry Etiquetas S.L."),
    TEXT("Solvane Marquage SAS"),
    TEXT("Tirabel Coding Solutions Inc."),
    TEXT("Hallwirt Drucktechnik GmbH & Co. KG"),
    TEXT("Kestrova"),
};
static_assert(std::size(FamilyProvidersInUse) == 9);

// True when the provider name contains one of the names of FamilyProvidersInUse.
inline bool IsFamilyProviderInUse(std::u16string_view provider) {
  for (const WCHAR* name : FamilyProvidersInUse) {
    if (provider.find(name) != std::u16string_view::npos) return true;
  }
  return false;
}
